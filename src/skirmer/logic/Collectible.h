#pragma once
// An item that monsters may drop while a collectible quest asks for it: its
// id, display name, pickup animation and the chance per monster kind.
#include <vector>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class Collectible : public Io::SerializableXml, public Zelk::RefCounter {
public:
    struct DropRate {
        Zelk::NarrowString enemyId;
        float rate = 0.0f;
    };

    // Reads the "collectible" element: attribute "id", children "name",
    // "animation" and "dropRates" (each child with "enemyId" and "rate").
    // An invalid element changes nothing and reads as success.
    bool LoadFromXml(Zelk::XmlIterator& element) override;

    // The first matching kind's rate; 0 for a kind without one.
    float GetDropRate(const Zelk::NarrowString& enemyId) const;
    Zelk::WideString GetLocalizedName() const;

    const Zelk::NarrowString& GetId() const { return m_id; }
    const Zelk::NarrowString& GetName() const { return m_name; }
    const Zelk::NarrowString& GetAnimation() const { return m_animation; }
    const std::vector<DropRate>& GetDropRates() const { return m_dropRates; }

private:
    Zelk::NarrowString m_id;
    Zelk::NarrowString m_name;
    Zelk::NarrowString m_animation;
    std::vector<DropRate> m_dropRates;
};

} // namespace Logic
} // namespace Skirmer
