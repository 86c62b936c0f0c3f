#pragma once
// The one-line view of a mission: its current objective, its awards, and on
// the right the objective's progress text or a check mark, with a
// cross-fade between the two. DailyQuestPanel lays the line out for the
// daily-quests list, with a bonus look for the all-done entry.
//
// The panels take what they show as a plain record that the mission logic
// fills, so they depend on nothing of it.
#include <cstdint>
#include <vector>

#include "zelk/base/NarrowString.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {
namespace Ui {

// What a panel shows of a mission.
struct QuestRecord {
    // An objective's texts, localized with its counts filled in.
    struct Objective {
        Zelk::WideString briefing;
        Zelk::WideString summary;
        Zelk::NarrowString icon;
    };
    struct Award {
        Zelk::WideString summary;
        Zelk::NarrowString icon;
    };

    Zelk::NarrowString name;
    std::vector<Objective> pending;   // in order
    std::vector<Objective> completed; // in the order they were done
    std::vector<Award> awards;

    // The objective shown: the first pending one, else the one completed
    // first; null when the mission has none.
    const Objective* Shown() const;
};

class QuestPanel : public ZelkExt::UIPanel {
public:
    QuestPanel();
    ~QuestPanel() override;

    void Reserved() override {}
    // Advances the cross-fade; the children are not updated.
    void Update(float dt) override;
    // Builds the line of a mission; the contents are rebuilt on every
    // assignment.
    virtual void Build(const QuestRecord& quest);

    // Replaces the contents with those of quest (null: like Clear).
    void SetQuest(const QuestRecord* quest);
    // Deletes the contents and forgets them: later SetCompleted and Update
    // calls do nothing until the next SetQuest.
    void Clear();
    // Shows the check mark (completed) or the progress text; fadeSeconds
    // above 0 cross-fades from the other over that time.
    void SetCompleted(bool completed, float fadeSeconds);

    const Zelk::NarrowString& GetQuestName() const { return m_questName; }
    int GetFadeDirection() const { return m_fadeDirection; }

    static const char* const CHECK_MARK;

protected:
    // The status panel at the line's right end: the progress text while an
    // objective is pending, else the check mark.
    ZelkExt::UIPanel* BuildStatus(const QuestRecord& quest, const QuestRecord::Objective& shown);

    ZelkExt::UIImage* m_checkMark;
    ZelkExt::UILabel* m_progressLabel;
    float m_fadeTime;
    float m_fadeTimer;
    int16_t m_fadeDirection;
    Zelk::NarrowString m_questName;
};

class DailyQuestPanel : public QuestPanel {
public:
    // The mission whose panel has the bonus look.
    static const char* const BONUS_MISSION;

    explicit DailyQuestPanel(bool bonus);

    void Reserved() override {}
    void Build(const QuestRecord& quest) override;

private:
    bool m_bonus;
};

} // namespace Ui
} // namespace Skirmer
