#pragma once
// The panel on the right of the world map that describes the selected
// location: its kind and energy cost, its description, its reward and, when
// it cannot be entered, why not and how much is missing or how long to wait.
// Its buttons BACK, GO and GET are wired by the map screen. The widget tree
// is built once; showing a location changes texts, images, visibility and
// the order of a few children.
#include "skirmer/ui/MapLocation.h"
#include "skirmer/ui/Popup.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIFunctor.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {
namespace Ui {

class LocationDetails : public Popup {
public:
    enum Button { BUTTON_GO = 0, BUTTON_GET = 1, BUTTON_BACK = 2, BUTTON_COUNT = 3 };

    static const Zelk::Color REQUIREMENT_COLOR;
    static const float COUNTDOWN_STEP_SECONDS;

    LocationDetails();
    ~LocationDetails() override;

    void Reserved() override {}
    // Runs the countdown of a location waiting for the next day; the
    // children are not updated.
    void Update(float dt) override;

    // Attaches callback to a button for a release inside, and for a release
    // outside after a press inside.
    void SetButtonCallback(int button, const Zelk::SmartPtr<ZelkExt::UIFunctor>& callback);
    // Shows a location (null: nothing changes).
    void SetLocation(const Zelk::SmartPtr<MapLocation>& location);
    // Refreshes the waiting time and returns the seconds left.
    int UpdateCountdown();

    // The screen GET opens (3 energy, 9 strength, 10 defence) or -1.
    int GetRequirementScreenId() const { return m_requirementScreenId; }
    bool IsCountdownRunning() const { return m_countdownRunning; }

    ZelkExt::UIXImageLabelButton* GetButton(int button) const;

private:
    void BuildWidgets();
    void BuildTitleRow(int titleHeight);
    // The separator, the reason and the row of what is missing.
    void BuildRequirementBlock(int gap, int valueDrop);
    // BACK, then GO and GET stacked in one holder.
    void BuildButtonRow();
    void ShowTitle(const MapLocation& place);
    // Shows the reward; true when its currency is a known one.
    bool ShowReward(const MapLocation& place);
    // Which buttons stand in the button row and which icon in the row of
    // what is missing.
    void ArrangeRows(const MapLocation& place);
    static ZelkExt::UIXImageLabelButton* MakeButton(const char* image, const char* pressed, const char* textId);
    // Takes every child out of a list without deleting it and resets its size.
    static void Empty(ZelkExt::UIList* list);

    Zelk::WeakPtr<MapLocation> m_location;
    ZelkExt::UILabel* m_title;
    ZelkExt::UILabel* m_energy;
    ZelkExt::UILabel* m_rewardValue;
    ZelkExt::UIXTextArea* m_description;
    ZelkExt::UIImage* m_rewardIcon;
    ZelkExt::UILabel* m_rewardCaption;
    ZelkExt::UILabel* m_requirementText;
    ZelkExt::UIImage* m_requirementIcon;
    ZelkExt::UILabel* m_requirementValue;
    ZelkExt::UIXImageLabelButton* m_buttons[BUTTON_COUNT];
    ZelkExt::UIList* m_titleRow;
    ZelkExt::UIList* m_mainList;
    ZelkExt::UIList* m_rewardRow;
    ZelkExt::UIList* m_requirementRow;
    ZelkExt::UIList* m_requirementBlock;
    ZelkExt::UIList* m_buttonRow;
    ZelkExt::UIPanel* m_goGetHolder;
    float m_countdownTimer;
    bool m_countdownRunning;
    int m_requirementScreenId;
};

} // namespace Ui
} // namespace Skirmer
