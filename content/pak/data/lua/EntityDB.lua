-- Creature parameters and the player's level curve.
--
-- The game calls the functions below by name. Before every call except
-- GetScriptVersion it sets the global PlayerLevel to the player's level.
-- The tables CollectionItem, CharacterAttrib, ArmorType and EntityTier and
-- the classes Humanoid and InventoryDbItem are provided by the game.
--
-- Numbers are plain decimals: the game's number parser takes no exponent.

local MAX_PLAYER_LEVEL = 20

-- The seven common monster kinds in the order they join the world, with the
-- player level from which each may appear. The first two are always there,
-- whatever the level, so a level can always pick two kinds.
local COMMON = {
    { name = "Snot",     fromLevel = 1, always = true },
    { name = "Rat",      fromLevel = 1, always = true },
    { name = "Bear",     fromLevel = 3 },
    { name = "Earwig",   fromLevel = 5 },
    { name = "Banshee",  fromLevel = 7 },
    { name = "Skeletor", fromLevel = 9 },
    { name = "Woodman",  fromLevel = 11 },
}

-- The bosses in the order the world map's boss places offer them (BossOne
-- to BossFour in data/map/locations.xml, a level step of 5 each): the level
-- of the boss fight in which each is met. The bestiary shows a boss from
-- that level on, and the boss's stats below suit a hero of that level.
local BOSSES = { Ball = 5, FishKing = 10, Ram = 15,
                 RamNormal = 15, RamArmored = 15, RamStrong = 15, SnakeBoss = 20 }

-- Base stats per kind, for tier 1. Tiers 2 and 3 scale life and damage.
-- speed and chase are pixels per second at game scale 1. Bosses are always
-- of tier 3. The Ball, the first boss, meets a hero of level 5 (life 140,
-- strength about 30 with the sword and armour the boss requirements ask
-- for): it takes some twenty of his blows, and its bite costs him about a
-- tenth of his life. The bosses' stars carry no xp of their own here: what
-- they are worth follows the level curve (StarExperience below).
-- The first adventures meet a hero fresh from the tutorial (level 2, life
-- 110, the second sword and helmet) among six snots or rats at a time, who
-- walks or strikes but not both: the rats' bites are light and slow enough
-- that he cuts them down two blows each before they wear him down, and the
-- bears that join from level 3 hit harder but still give him time. (The
-- snots keep their pace: the tutorial's two are snots.)
local STATS = {
    Player    = { life = 100, speed = 160, chase = 160, damage = 10, knockback = 40, delay = 0.35 },
    Snot      = { life = 20,  speed = 50,  chase = 80,  damage = 4,  knockback = 30, delay = 1.2, coins = 3,  xp = 34, coinDrops = 1, starDrops = 1 },
    Rat       = { life = 24,  speed = 70,  chase = 110, damage = 3,  knockback = 30, delay = 1.6, coins = 4,  xp = 20, coinDrops = 1, starDrops = 1 },
    Bear      = { life = 60,  speed = 45,  chase = 90,  damage = 7,  knockback = 60, delay = 1.8, coins = 8,  xp = 40, coinDrops = 2, starDrops = 1 },
    Earwig    = { life = 35,  speed = 60,  chase = 90,  damage = 6,  knockback = 30, delay = 1.4, coins = 6,  xp = 30, coinDrops = 1, starDrops = 1 },
    Banshee   = { life = 45,  speed = 80,  chase = 120, damage = 8,  knockback = 40, delay = 1.2, coins = 7,  xp = 36, coinDrops = 2, starDrops = 1 },
    Skeletor  = { life = 55,  speed = 55,  chase = 95,  damage = 10, knockback = 40, delay = 1.3, coins = 9,  xp = 44, coinDrops = 2, starDrops = 2 },
    Woodman   = { life = 80,  speed = 40,  chase = 80,  damage = 12, knockback = 70, delay = 1.6, coins = 12, xp = 55, coinDrops = 3, starDrops = 2 },
    Ball      = { life = 250, speed = 120, chase = 160, damage = 12, knockback = 90, delay = 1.6, coins = 60, coinDrops = 6, starDrops = 4 },
    FishKing  = { life = 400, speed = 0,   chase = 0,   damage = 15, knockback = 80, delay = 2.0, coins = 90, coinDrops = 8, starDrops = 5 },
    SnakeBoss = { life = 800, speed = 90,  chase = 120, damage = 22, knockback = 80, delay = 1.8, coins = 120, coinDrops = 10, starDrops = 6 },
    Ram       = { life = 700, speed = 100, chase = 200, damage = 20, knockback = 100, delay = 1.5, coins = 100, coinDrops = 9, starDrops = 6 },
}
STATS.RamNormal = STATS.Ram
STATS.RamArmored = STATS.Ram
STATS.RamStrong = STATS.Ram

-- Townsfolk and any kind not listed: they stand and talk, and only need to
-- be alive.
local DEFAULT_STATS = { life = 30, speed = 40, chase = 40, damage = 1, knockback = 10, delay = 1.0,
                        coins = 0, xp = 0, coinDrops = 0, starDrops = 0 }

-- Defence before armour and stamina, per kind; armour adds its strength.
local DEFENSE = { Player = 2, Bear = 3, Skeletor = 2, Woodman = 4, FishKing = 6, SnakeBoss = 6,
                  Ball = 8, Ram = 8, RamNormal = 8, RamArmored = 12, RamStrong = 10 }
local STAMINA = { Player = 100 }

-- The hero's armour softens every blow he takes: damage is multiplied by
-- ARMOR_SOFTENING / (ARMOR_SOFTENING + defence), so a defence of 25 takes a
-- third off. A monster's tier equipment is part of its tier's scale instead.
local ARMOR_SOFTENING = 50

local TIER_SCALE = { [0] = 1.0, [1] = 1.6, [2] = 2.4 }

function GetScriptVersion()
    return 3
end

function GetMaxPlayerLevel()
    return MAX_PLAYER_LEVEL
end

-- Experience needed at a level for the next one: 50 at level 1 (two tutorial
-- snots at 34 each reach it only when both are down), growing by 40 a level.
function GetLevelUpReq(level)
    if level < 1 then
        return 50
    end
    return 50 + 40 * (math.floor(level) - 1)
end

local function CommonEntry(name)
    for _, entry in ipairs(COMMON) do
        if entry.name == name then
            return entry
        end
    end
    return nil
end

function IsEntityAvailable(name)
    local entry = CommonEntry(name)
    if entry then
        return entry.always or (PlayerLevel or 1) >= entry.fromLevel
    end
    return BOSSES[name] ~= nil
end

-- Higher tiers become likelier as the player grows.
function GetRandomTier(name)
    local level = PlayerLevel or 1
    local roll = math.random(100)
    if level >= 10 and roll > 70 then
        return EntityTier.ET_TIER_3
    end
    if level >= 4 and roll > 45 then
        return EntityTier.ET_TIER_2
    end
    return EntityTier.ET_TIER_1
end

function GetEntityRequiredLevel(name, tier)
    local entry = CommonEntry(name)
    local base = entry and entry.fromLevel or BOSSES[name] or 1
    return base + 3 * tier
end

function GetEntitySwarmFactor(name)
    if name == "Snot" or name == "Rat" then
        return 3
    end
    if CommonEntry(name) then
        return 2
    end
    return 1
end

function GetDailyQuestRewardMultiplier()
    return 1.0 + 0.05 * math.floor((PlayerLevel or 1) - 1)
end

-- The experience one star carries. A boss's stars together are worth one
-- level at the level it is met (the requirement there, rounded to whole
-- points a star): the hero leaves the fight one level up, not five. Each
-- star that fills the bar raises the level once and starts the next one
-- empty, so the boss's worth is spread over its stars.
local function StarExperience(name, stats, scale)
    local bossLevel = BOSSES[name]
    if bossLevel and stats.starDrops > 0 then
        return math.floor(GetLevelUpReq(bossLevel) / stats.starDrops + 0.5)
    end
    return (stats.xp or 0) * scale
end

-- The strength of an equipment record, 0 when the humanoid has none.
local function Strength(item)
    if item then
        return item:GetStrength()
    end
    return 0
end

local function ArmorStrength(humanoid)
    local sum = 0
    for _, slot in pairs(ArmorType) do
        sum = sum + Strength(humanoid:GetArmor(slot))
    end
    return sum
end

local function SetCommonStats(humanoid, name, stats, scale)
    local C = CharacterAttrib
    local life = stats.life * scale
    local damage = stats.damage * scale
    local defense = (DEFENSE[name] or 0) * scale
    humanoid:SetStat(C.CA_LIFE, life)
    humanoid:SetStat(C.CA_LIFE_MAX, life)
    humanoid:SetStat(C.CA_BASE_STRENGTH, damage)
    humanoid:SetStat(C.CA_STRENGTH, damage + Strength(humanoid:GetWeapon()))
    humanoid:SetStat(C.CA_BASE_DEFENSE, defense)
    humanoid:SetStat(C.CA_DEFENSE, defense + ArmorStrength(humanoid))
    humanoid:SetStat(C.CA_STAMINA, STAMINA[name] or 0)
    humanoid:SetStat(C.CA_WALK_SPEED, stats.speed)
    humanoid:SetStat(C.CA_CHASE_SPEED, stats.chase)
    humanoid:SetStat(C.CA_BASE_DAMAGE, damage)
    humanoid:SetStat(C.CA_KNOCKBACK, stats.knockback)
    humanoid:SetStat(C.CA_ATTACK_DELAY, stats.delay)
    humanoid:SetStat(C.CA_DAMAGE_MULTIPLIER, 1.0)
    humanoid:SetStat(C.CA_ARMOR_MULTIPLIER, 1.0)
end

-- The hero's blows carry his whole strength, the sword he wears included,
-- and his armour's defence softens what he takes.
local function SetPlayerGear(humanoid)
    local C = CharacterAttrib
    humanoid:SetStat(C.CA_BASE_DAMAGE, humanoid:GetStat(C.CA_STRENGTH))
    local defense = humanoid:GetStat(C.CA_DEFENSE)
    if defense < 0 then
        defense = 0
    end
    humanoid:SetStat(C.CA_ARMOR_MULTIPLIER, ARMOR_SOFTENING / (ARMOR_SOFTENING + defense))
end

function SetEntityParams(humanoid, name)
    local stats = STATS[name] or DEFAULT_STATS
    if name == "Player" then
        local level = humanoid:GetInventory(CollectionItem.CI_LEVEL)
        if level < 1 then
            level = PlayerLevel or 1
        end
        SetCommonStats(humanoid, name, stats, 1.0 + 0.1 * (level - 1))
        SetPlayerGear(humanoid)
        humanoid:SetStat(CharacterAttrib.CA_REVIVE_COST, 5)
        humanoid:SetStat(CharacterAttrib.CA_RESTORE_ENERGY_COST, 3)
        return
    end
    local scale = TIER_SCALE[humanoid:GetTier()] or 1.0
    SetCommonStats(humanoid, name, stats, scale)
    humanoid:SetStat(CharacterAttrib.CA_CASH_IN_COIN, stats.coins * scale)
    humanoid:SetStat(CharacterAttrib.CA_XP_IN_STAR, StarExperience(name, stats, scale))
    humanoid:SetStat(CharacterAttrib.CA_COINS_DROP, stats.coinDrops)
    humanoid:SetStat(CharacterAttrib.CA_STARS_DROP, stats.starDrops)
end
