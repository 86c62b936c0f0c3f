// The screens that show pictures named by the game data hold the atlases
// those pictures live in for as long as they exist: the store its item
// icons, the perks screens the perk icons, the quests screen the rank
// badges and the bestiary's creatures, the pause menu the rank badges. Two
// screens holding one atlas keep it registered until the last one goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skirmer/common/AtlasManager.h"
#include "skirmer/game_states/GameStatePause.h"
#include "skirmer/game_states/GameStatePerkDetails.h"
#include "skirmer/game_states/GameStatePerks.h"
#include "skirmer/game_states/GameStateQuests.h"
#include "skirmer/game_states/store_states/GameStateStore.h"

namespace {

std::vector<std::string> s_registered;

void Add(const Zelk::NarrowString& file) { s_registered.push_back(file.c_str()); }
void Remove(const Zelk::NarrowString& file)
{
    auto it = std::find(s_registered.begin(), s_registered.end(), std::string(file.c_str()));
    ASSERT_NE(it, s_registered.end()) << file.c_str() << " removed without being registered";
    s_registered.erase(it);
}

const char* const PERKS = "ui/game/perks/perks_atlas.xml";
const char* const RANKS = "ui/game/ranks/ranks_atlas.xml";
const char* const BESTIARY = "ui/game/bestiary/bestiary_atlas.xml";
const char* const STORE_ICONS = "ui/game/store/icons/store_icons_atlas.xml";

class ScreenAtlasesTest : public ::testing::Test {
protected:
    ScreenAtlasesTest() { new Skirmer::AtlasManager(Skirmer::AtlasManager::Dictionary{&Add, &Remove}); }
    ~ScreenAtlasesTest() override
    {
        Skirmer::AtlasManager::DeleteInstance();
        s_registered.clear();
    }

    static std::vector<std::string> Registered()
    {
        std::vector<std::string> files = s_registered;
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(ScreenAtlasesTest, EachScreenHoldsTheAtlasesOfItsPicturesWhileItLives)
{
    struct Case {
        const char* screen;
        std::function<Skirmer::GameState*()> make;
        std::vector<std::string> atlases; // sorted
    };
    const Case cases[] = {
        {"store", [] { return new Skirmer::GameStateStore(); }, {STORE_ICONS}},
        {"perks", [] { return new Skirmer::GameStatePerks(); }, {PERKS}},
        {"perk details", [] { return new Skirmer::GameStatePerkDetails(); }, {PERKS}},
        {"quests", [] { return new Skirmer::GameStateQuests(); }, {BESTIARY, RANKS}},
        {"pause", [] { return new Skirmer::GameStatePause(); }, {RANKS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::unique_ptr<Skirmer::GameState> screen(c.make());
        EXPECT_EQ(Registered(), c.atlases);
        screen.reset();
        EXPECT_TRUE(Registered().empty());
    }
}

TEST_F(ScreenAtlasesTest, AnAtlasTwoScreensHoldStaysUntilTheLastGoes)
{
    std::unique_ptr<Skirmer::GameState> quests(new Skirmer::GameStateQuests());
    std::unique_ptr<Skirmer::GameState> pause(new Skirmer::GameStatePause());
    EXPECT_EQ(Registered(), (std::vector<std::string>{BESTIARY, RANKS}));
    quests.reset();
    EXPECT_EQ(Registered(), std::vector<std::string>{RANKS});
    pause.reset();
    EXPECT_TRUE(Registered().empty());
}

} // namespace
