#pragma once
// The player's ranks in promotion order; a rank's index is its position in
// the file.
#include <vector>

#include "skirmer/io/SerializableXml.h"
#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace Logic {

class Rank : public Io::SerializableXml {
public:
    explicit Rank(int index) : m_index(index) {}

    // A "rank" element's "name", "icon" and "reward-gem"; false, reading
    // nothing, for an element of another name. A reward that is not a
    // whole number at or above zero is refused and keeps its value.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    Zelk::WideString GetLocalizedName() const;

    int GetIndex() const { return m_index; }
    int GetRewardGem() const { return m_rewardGem; }
    const Zelk::NarrowString& GetName() const { return m_name; }
    const Zelk::NarrowString& GetIcon() const { return m_icon; }

private:
    int m_index;
    int m_rewardGem = 0;
    Zelk::NarrowString m_name;
    Zelk::NarrowString m_icon;
};

class RankDb : public Io::SerializableXml {
public:
    using Io::SerializableXml::Load;
    bool Load(const std::string& path) override { return Io::SerializableXml::Load(path); }
    bool Load(Zelk::File* stream) override { return Io::SerializableXml::Load(stream); }
    // Appends every "rank" child when the root is "ranks"; false, loading
    // nothing, for another root.
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    size_t GetRankCount() const { return m_ranks.size(); }
    // The rank at a position below the count.
    const Rank& GetRank(size_t position) const { return m_ranks[position]; }

private:
    std::vector<Rank> m_ranks;
};

} // namespace Logic
} // namespace Skirmer
