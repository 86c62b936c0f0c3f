#pragma once
// A quest item that monsters carry by chance while its collectible quest
// runs: its id, display-name text id, pickup animation and drop rate per
// creature kind, read from the quest objective's "collectible" element.
#include <memory>
#include <string>
#include <vector>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Skirmer {
namespace Logic {

class Collectible : public Io::SerializableXml, public Zelk::RefCounter {
public:
    class DropRate : public Io::SerializableXml {
    public:
        // True for a missing element; otherwise only when both attributes
        // ("enemyId", "rate") were read.
        bool LoadFromXml(Zelk::XmlIterator& element) override;
        Zelk::NarrowString enemyId;
        float rate = 0.0f;
    };

    Collectible() {}

    // A missing element loads nothing and answers true; an element without
    // "name" and "animation", or without an id, answers false. Drop rates
    // are appended in document order whatever their element names.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // The first matching record's rate; 0 without one.
    float GetDropRate(const std::string& enemyId) const;
    // The display name; a text id missing from the locale is shown as is.
    Zelk::WideString GetLocalizedName() const;

    const std::string& GetId() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetAnimation() const { return m_animation; }
    size_t GetDropRateCount() const { return m_dropRates.size(); }

private:
    Zelk::NarrowString m_id;
    Zelk::NarrowString m_name;
    Zelk::NarrowString m_animation;
    std::vector<std::unique_ptr<DropRate>> m_dropRates;
};

} // namespace Logic
} // namespace Skirmer
