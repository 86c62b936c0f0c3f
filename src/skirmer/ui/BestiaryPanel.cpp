/*
 * Lays out a row of picture, text column and kill counter once, then refills the same widgets for
 * whichever monster is set. SetMonster and SetBoss take the kill count from the registry and hand
 * it to Fill, which shows either the icon with the count or the grey icon with a hint. Build has
 * to run first, since Fill does nothing until the widgets exist.
 */
#include "skirmer/ui/BestiaryPanel.h"

#include <algorithm>
#include <climits>
#include <string>

#include "skirmer/common/FontConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/RegistryPath.h"
#include "skirmer/logic/BestiaryDb.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::ALIGN_START;
using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

const char* const BestiaryPanel::SKULL = "ui/game/menu/small_skull.@linear";

BestiaryPanel::BestiaryPanel()
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_built(false), m_iconBox(nullptr), m_picture(nullptr),
      m_nameLabel(nullptr), m_hint(nullptr), m_killsBox(nullptr), m_killsLabel(nullptr), m_textColumn(nullptr),
      m_row(nullptr)
{
}

void BestiaryPanel::Build()
{
    if (m_built) return;
    // The row's spacing, the hint's wrap width and the counter's least width are pixels worked out
    // from this one reading. An entry 1000 wide gets 20, 570 and 150; a later change of width does
    // not alter them.
    const float width = static_cast<float>(GetWidth());
    const UIAlignment centre(ALIGN_CENTER, ALIGN_CENTER);

    m_row = new ZelkExt::UIList();
    m_row->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    m_row->SetAlignment(centre, false);
    m_row->SetSpacing(ZelkExt::UIList::SPACING_FIXED, static_cast<int>(0.02f * width));
    AddChild(m_row);

    m_iconBox = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_iconBox->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_START), false);
    m_iconBox->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
    m_iconBox->m_relativeWidth = 0.22f;
    m_picture = new ZelkExt::UIImage(UIPoint(0, 0));
    m_picture->SetAlignment(centre, false);
    m_iconBox->AddChild(m_picture);
    m_row->AddChild(m_iconBox);

    m_textColumn = new ZelkExt::UIList();
    m_textColumn->SetAlignment(centre, false);
    m_nameLabel = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_nameLabel->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_START), false);
    m_hint = new ZelkExt::UIXTextArea(FontConstants::LOADING_FONT_TEXT, FontConstants::RED_FONT_COLOR);
    // The hint wraps at 57% of the entry and is as tall as its lines: a
    // square box would make every entry as tall as it is wide.
    m_hint->SetSize(UISize(static_cast<int>(0.57f * width), 0));
    m_hint->SetAlignment(UIAlignment(ALIGN_START, ALIGN_START), false);
    m_hint->SetTextAlignment(0);
    m_textColumn->AddChild(m_nameLabel);
    m_textColumn->AddChild(m_hint);
    m_row->AddChild(m_textColumn);

    m_killsBox = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_killsBox->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_END), false);
    m_killsBox->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH;
    m_killsBox->m_relativeWidth = 0.13f;
    m_killsBox->m_minWidth = static_cast<int>(0.15f * width);
    m_killsBox->m_minHeight = 0;
    ZelkExt::UIImage* skull = new ZelkExt::UIImage(UIPoint(0, 0));
    skull->SetImage(SKULL);
    skull->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_START), false);
    m_killsLabel = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::PAUSE_SMALL_FONT, FontConstants::DEFAULT_FONT_COLOR);
    m_killsLabel->SetAlignment(UIAlignment(ALIGN_CENTER, ALIGN_END), false);
    m_killsBox->AddChild(skull);
    m_killsBox->AddChild(m_killsLabel);
    m_row->AddChild(m_killsBox);

    // Set last, so that a true flag means every widget pointer Fill uses is filled in.
    m_built = true;
}

int BestiaryPanel::KillCount(const char* monster, int tier)
{
    if (!monster || !Zelk::g_registry) return 0;
    const std::string branch = RegistryPath::Join(ProgressConstants::BRANCH_PROGRESS, ProgressConstants::KEY_KILLS);
    const std::string kind = RegistryPath::Join(branch.c_str(), monster);
    // An empty result means the name cannot be a key. Going on would join the tier to an empty
    // branch and look up a path that has nothing to do with the monster.
    if (kind.empty()) return 0;
    const std::string path = RegistryPath::Join(kind.c_str(), std::to_string(tier));
    int32_t kills = 0;
    // A failed read counts as 0, whatever the call may have left in the variable.
    return Zelk::g_registry->GetInt(path.c_str(), &kills) ? kills : 0;
}

void BestiaryPanel::Fill(const char* monster, int tier, int kills, bool checkLevel)
{
    if (!m_built || !monster) return;
    Logic::MonsterTierData data;
    Logic::CharacterDatabase::Instance()->GetMonsterTier(monster, tier, data);
    m_nameLabel->SetText(data.GetLocalizedName());

    // A negative stored count is treated like none at all.
    if (kills < 1) {
        // The level the creature script asks for the tier; none (0) before
        // the script exists.
        Logic::EntityParamsDb* script = Logic::EntityParamsDb::s_pInstance;
        const int required = checkLevel && script ? script->GetEntityRequiredLevel(monster, tier) : 0;
        const float level = World::Player::CurrentLevel();
        // The level is rounded to the nearest whole number before the test. With 5 required, level
        // 4.5 becomes 5 and passes, while 4.4 becomes 4 and gets the level hint.
        if (checkLevel && static_cast<int>(level + 0.5f) < required) {
            Zelk::WideString hint = Text("IDS_BESTIARY_LEVEL_TOO_LOW");
            Zelk::TextDict::Substitute(hint, "TARGET", Decimal(required));
            m_hint->SetText(hint);
        } else {
            m_hint->SetText(Text("IDS_BESTIARY_NOT_YET_ENCOUNTERED"));
        }
        m_picture->SetImage(data.GetIconGray().c_str());
        m_iconBox->Layout();
        m_killsBox->m_visible = 0;
    } else {
        m_picture->SetImage(data.GetIcon().c_str());
        m_iconBox->Layout();
        // Keeps the wrap width but drops the height, so an entry that had a hint before does not
        // stay as tall as that text.
        m_hint->SetSize(UISize(m_hint->GetWidth(), 0));
        m_hint->SetText(Zelk::WideString());
        m_killsBox->m_visible = 1;
        m_killsLabel->SetText(Decimal(kills));
    }
    // The column is measured afresh, since the name and the hint may both have changed size.
    m_textColumn->SetSize(UISize(0, 0));
    Layout();
    // This second pass starts from the sizes the first one has set.
    Layout();
}

void BestiaryPanel::SetMonster(const char* monster, int tier)
{
    Fill(monster, tier, KillCount(monster, tier), true);
}

void BestiaryPanel::SetBoss(const char* boss)
{
    // Summed wide so that huge stored counts cannot overflow.
    long long kills = 0;
    // Each tier is read by itself, and a tier without a count adds 0. A null name gives 0 here and
    // is then turned away by Fill.
    for (int tier = 0; tier < BOSS_TIERS; ++tier) kills += KillCount(boss, tier);
    // Three counts of 2147483647 add up to 6442450941 and are shown as 2147483647. The level check
    // is off, so a boss without kills gets the "not yet encountered" hint at any player level.
    Fill(boss, 0, static_cast<int>(std::min<long long>(kills, INT_MAX)), false);
}

} // namespace Ui
} // namespace Skirmer
