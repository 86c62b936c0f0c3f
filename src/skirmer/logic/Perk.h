#pragma once
// The player's permanent bonuses. A perk has a kind, numeric values whose
// meaning the kind decides, a price in coins or gems, texts and icons; a
// group holds the perks unlocked at one minimum player level.
#include <vector>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class PerkGroup;

class Perk : public Io::SerializableXml, public Zelk::RefCounter {
public:
    // The kinds, with the names the data uses ("Block" 0 ... "GearBrylls" 25).
    enum Type {
        NONE = -1,
        BLOCK = 0, ATHLETE, FAST_LEARNER, MEDIC, HYENA, CANNY, GEM_MASTER, MAGNETIC, NINJA, SWIMMER,
        UNSTOPPABLE, CONSUMER, COMBO_MASTER, FURIOUS, HULK, VAMPIRISM, DIVINE_ARMOR, BATTLE_CRY,
        GROUND_SLAM, CRITICAL_STRIKE, BASTION, ASSASSIN, BRAWLER, POISON, NIGHT_OWL, GEAR_BRYLLS,
        TYPE_COUNT
    };
    enum Currency { SOFT_CURRENCY = 0, HARD_CURRENCY = 1 };

    // A new perk of a group (not owned by it until the group appends it).
    explicit Perk(PerkGroup* group);
    // A perk of a kind with values, in no group.
    Perk(int type, const std::vector<float>& values);
    // Id, kind, texts, values and group; icons, currency and cost stay unset.
    Perk(const Perk& other);
    Perk& operator=(const Perk&) = delete;
    ~Perk() override;

    // A "perk" element. A kind name outside the table leaves the kind as it
    // is without failing; a cost reads its currency and value (an unknown
    // currency makes the perk invalid).
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // Id, kind, texts and values; icons, currency, cost and group stay.
    virtual void CopyTo(Perk& target) const;
    // A usable id, a price at or above zero in one of the two currencies.
    bool IsValid() const;

    // The kind named exactly so, or NONE.
    static int TypeFromName(const char* name);

    const Zelk::NarrowString& GetId() const { return m_id; }
    int GetType() const { return m_type; }
    // The value at that index; 0 for an index the data did not give.
    float GetValue(unsigned int index) const;
    size_t GetValueCount() const { return m_values.size(); }
    const Zelk::NarrowString& GetIcon() const { return m_icon; }
    const Zelk::NarrowString& GetIconDisabled() const { return m_iconDisabled; }
    int GetCurrencyType() const { return m_currency; }
    float GetCost() const { return m_cost; }
    // The group the perk was read into. A perk held on after its database
    // was reloaded keeps that group alive; null only for a perk in no group.
    PerkGroup* GetGroup() const { return m_group; }
    const Zelk::NarrowString& GetName() const { return m_name; }
    const Zelk::NarrowString& GetDescription() const { return m_description; }
    Zelk::WideString GetLocalizedName() const;
    // The description with "$(VALUE_<i>)" replaced by value i rounded.
    Zelk::WideString GetLocalizedDescription() const;

private:
    friend class PerkGroup;

    Zelk::NarrowString m_id;
    int m_type = NONE;
    Zelk::NarrowString m_name;
    Zelk::NarrowString m_description;
    Zelk::NarrowString m_icon;
    Zelk::NarrowString m_iconDisabled;
    int m_currency = SOFT_CURRENCY;
    float m_cost = 0.0f;
    std::vector<float> m_values;
    PerkGroup* m_group = nullptr;
    // Set when the group let go of its perks while this one was still held.
    Zelk::SmartPtr<PerkGroup> m_keptGroup;
};

} // namespace Logic
} // namespace Skirmer
