#include "skirmer/logic/PotionDb.h"

#include "skirmer/common/ProgressConstants.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/PotionKinds.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

namespace {
template <class T>
PotionDbItem* Create()
{
    return new T();
}

struct Kind {
    const char* name;
    PotionDbItem* (*create)();
};

const Kind KINDS[] = {
    {"xp-potion", &Create<XpPotion>},         {"health-potion", &Create<HealthPotion>},
    {"greed-potion", &Create<CashPotion>},    {"speed-potion", &Create<SpeedPotion>},
    {"vision-potion", &Create<VisionPotion>}, {"map-potion", &Create<MapPotion>},
};
} // namespace

PotionDb::PotionDb()
{
    for (const Kind& kind : KINDS) m_factory[kind.name] = kind.create;
}

PotionDb::~PotionDb() {}

Zelk::NarrowString PotionDb::StatePath(const Zelk::NarrowString& id)
{
    return Zelk::NarrowString(ProgressConstants::BARNCH_POTIONS) + ProgressConstants::BRANCH_DELIMITER + id;
}

bool PotionDb::LoadFromXml(Zelk::XmlIterator& root)
{
    bool result = true;
    for (Zelk::XmlIterator element = root.Child(); element.IsValid(); element.Next()) {
        // Text runs and comments between the potions have no name.
        if (!*element.GetName()) continue;
        auto kind = m_factory.find(element.GetName());
        if (kind == m_factory.end()) {
            result = false;
            continue;
        }
        Zelk::SmartPtr<PotionDbItem> record(kind->second());
        const bool ok = record->LoadFromXml(element);
        // The id becomes a registry path; a record that could not be
        // saved or priced safely is not sold.
        if (!record->IsValid() || m_potions.count(record->GetId())) {
            result = false;
            continue;
        }
        record->LoadState(StatePath(record->GetId()));
        m_potions.emplace(record->GetId(), record);
        result = result && ok;
    }
    return result;
}

Zelk::SmartPtr<PotionDbItem> PotionDb::GetPotion(const Zelk::NarrowString& id) const
{
    auto found = m_potions.find(id);
    return found == m_potions.end() ? Zelk::SmartPtr<PotionDbItem>() : found->second;
}

bool PotionDb::IsActive(const Zelk::NarrowString& id) const
{
    Zelk::SmartPtr<PotionDbItem> potion = GetPotion(id);
    return potion && potion->IsActive();
}

void PotionDb::SetActive(const Zelk::NarrowString& id, bool on, bool save)
{
    Zelk::SmartPtr<PotionDbItem> potion = GetPotion(id);
    if (!potion) return;
    // A record still flagged after its time ran out would keep the old
    // start time and never run again: stop it first.
    TemporalPotion* timed = dynamic_cast<TemporalPotion*>(potion.Get());
    if (on && timed && timed->IsFlaggedActive() && !timed->IsActive()) potion->SetActive(false);
    potion->SetActive(on);
    potion->SaveState(StatePath(id));
    if (save) {
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
    }
}

void PotionDb::Update(PotionScreen* screen, float dt)
{
    // A record may stop itself (and so change its state) during the walk;
    // the map itself does not change.
    for (auto& entry : m_potions) entry.second->Update(screen, dt);
}

} // namespace Logic
} // namespace Skirmer
