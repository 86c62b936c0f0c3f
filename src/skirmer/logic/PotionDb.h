#pragma once
// The potion catalogue: one record per potion id, made by kind name (the
// element name in the potion file). Loading a record restores its saved start
// time, so a potion bought before a restart is in force again at once.
#include <map>

#include "pellux/patterns/Singleton.h"
#include "skirmer/logic/TemporalPotion.h"

namespace Skirmer {
namespace Logic {

class PotionDb : public Io::SerializableXml,
                 public Pellux::Patterns::Singleton<PotionDb, Pellux::Patterns::LazyCreation> {
public:
    typedef std::map<Zelk::NarrowString, Zelk::SmartPtr<PotionDbItem>> PotionMap;

    PotionDb();
    ~PotionDb() override;

    using Io::SerializableXml::Load;
    bool Load(const std::string& path) override { return Io::SerializableXml::Load(path); }
    bool Load(Zelk::File* stream) override { return Io::SerializableXml::Load(stream); }
    // Every child of the root is a potion of the kind its name gives. An
    // unknown kind, an id seen before or an unusable id is skipped and makes
    // the result false; earlier records stay.
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    Zelk::SmartPtr<PotionDbItem> GetPotion(const Zelk::NarrowString& id) const;
    const PotionMap& GetPotions() const { return m_potions; }
    // The potion's time still runs; false for an unknown id.
    bool IsActive(const Zelk::NarrowString& id) const;
    // Starts or stops a potion and stores its start time; save also writes
    // the progress file. Starting one whose time has run out but that no
    // frame has stopped yet starts it afresh. Unknown ids do nothing.
    void SetActive(const Zelk::NarrowString& id, bool on, bool save);
    // Once a play-screen frame, every record in id order.
    void Update(PotionScreen* screen, float dt);

    // "/progress/potions/<id>".
    static Zelk::NarrowString StatePath(const Zelk::NarrowString& id);

private:
    typedef PotionDbItem* (*Creator)();
    std::map<Zelk::NarrowString, Creator> m_factory;
    PotionMap m_potions;
};

} // namespace Logic
} // namespace Skirmer
