#pragma once
// A goal set to the player: the tutorial's stages, a level's kill-all goal,
// the captain's quests, the daily quests and the collectible quests. A
// mission holds its texts, its objectives (pending in file order, done in
// the order they finished) and its awards; whether it is active and whether
// it is completed live in the registry under "/missions/<id>".
#include <cstdint>
#include <list>
#include <vector>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class Mission : public Io::SerializableXml, public Zelk::RefCounter {
public:
    enum Type { TYPE_UNKNOWN = -1, TYPE_MISSION = 0, TYPE_QUEST = 1, TYPE_DAILY_QUEST = 2, TYPE_COLLECTIBLE_QUEST = 3 };

    // The texts of a mission, an objective or an award: the text ids of the
    // long and the short description and the icon's asset path.
    class Info : public Io::SerializableXml {
    public:
        // Reads the "info" child; true when it holds at least one of
        // "briefing", "summary" and "icon".
        bool LoadFromXml(Zelk::XmlIterator& element) override;
        virtual Zelk::WideString GetBriefing() const;
        virtual Zelk::WideString GetSummary() const;

        const Zelk::NarrowString& GetBriefingId() const { return m_briefing; }
        const Zelk::NarrowString& GetSummaryId() const { return m_summary; }
        const Zelk::NarrowString& GetIcon() const { return m_icon; }

    protected:
        Zelk::NarrowString m_briefing;
        Zelk::NarrowString m_summary;
        Zelk::NarrowString m_icon;
    };

    class Objective : public Info {
    public:
        // Reads "ordered" and the texts.
        bool LoadFromXml(Zelk::XmlIterator& element) override;
        ~Objective() override = default;
        virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
        // Clears the cached completion.
        virtual void Reset() { m_completed = false; }
        // False while the objective cannot be offered to the player.
        virtual bool IsAvailable() const { return true; }
        virtual bool IsCompleted() = 0;
        // False when what the element names could not be stored safely (a
        // registry key would leave the mission's branch); the mission then
        // drops the objective.
        virtual bool IsUsable() const { return true; }

        // The cached completion, else the kind's test, cached.
        bool CheckCompleted();
        bool IsCompletedFlag() const { return m_completed; }
        bool IsOrdered() const { return m_ordered; }
        bool IsEnabled() const { return m_enabled; }
        void SetMissionPath(const Zelk::NarrowString& path) { m_missionPath = path; }
        const Zelk::NarrowString& GetMissionPath() const { return m_missionPath; }

    protected:
        bool m_completed = false;
        bool m_ordered = false;
        Zelk::NarrowString m_missionPath;
        bool m_enabled = true;
    };

    class Award : public Info {
    public:
        ~Award() override = default;
        virtual void Give() = 0;
        virtual void SetMultiplier(float) {}
    };

    typedef std::list<Objective*> ObjectiveList;
    typedef std::vector<Award*> AwardList;

    explicit Mission(const Zelk::NarrowString& rootPath);
    ~Mission() override;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // Per frame, before the objectives are tested; nothing here.
    virtual void Update(float dt);

    bool IsActive() const { return m_active; }
    void SetActive(bool active);
    // The registry's "completed" key, read on every call.
    bool IsCompleted() const;
    void SetCompleted(bool completed);
    // Gives the awards and marks the mission completed (a cyclic one has its
    // objectives reset instead); nothing when it is completed already.
    void Complete();
    // The mission waits again: objectives reset, inactive, not completed.
    void Reset();
    void ResetObjectives();
    // Moves finished objectives to done; true when nothing is pending.
    bool UpdateObjectives();
    bool AreObjectivesAvailable() const;
    void SetAwardMultiplier(float multiplier);
    void AddObjective(Objective* objective);
    void AddAward(Award* award);

    const Zelk::NarrowString& GetId() const { return m_id; }
    int32_t GetType() const { return m_type; }
    bool IsCyclic() const { return m_cyclic; }
    const Info& GetInfo() const { return m_info; }
    const ObjectiveList& GetPending() const { return m_pending; }
    const ObjectiveList& GetDone() const { return m_done; }
    const AwardList& GetAwards() const { return m_awards; }
    uint32_t GetOrder() const { return m_order; }
    void SetOrder(uint32_t order) { m_order = order; }
    // rootPath + "/" + id.
    Zelk::NarrowString GetPath() const;
    // An id usable as one registry path component.
    static bool IsSafeId(const Zelk::NarrowString& id);

private:
    void ApplyActivation();
    // The key under the mission's path; empty when the id is unusable.
    Zelk::NarrowString KeyPath(const char* key) const;

    ObjectiveList m_pending;
    ObjectiveList m_done;
    AwardList m_awards;
    Info m_info;
    Zelk::NarrowString m_id;
    int32_t m_type = TYPE_UNKNOWN;
    Zelk::NarrowString m_rootPath;
    bool m_active = true;
    bool m_cyclic = false;
    uint32_t m_order = 0;
};

} // namespace Logic
} // namespace Skirmer
