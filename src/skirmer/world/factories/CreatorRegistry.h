#pragma once
// The type-to-creator table behind the entity and object factories, and the
// steps both take to build one level element: look its "type" up, read its
// placement and add the sector's origin.
#include <map>
#include <string>

#include "skirmer/world/Transform.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace World {

// Reads an element's placement: its "transform" child when it has one, else
// the zero placement; the offset moves the position, not the pivot.
Transform PlaceElement(const Zelk::XmlIterator& element, const Pellux::Math::Vector2<float>& offset);

template <class CreatorT>
class CreatorRegistry {
public:
    ~CreatorRegistry() { Clear(); }

    // A creator registered under a taken key replaces the earlier one, which
    // is destroyed (the same creator registered again stays).
    void Register(const char* key, CreatorT* creator)
    {
        if (!key || !creator) return;
        CreatorT*& slot = m_creators[key];
        if (slot != creator) delete slot;
        slot = creator;
    }

    bool Unregister(const char* key)
    {
        if (!key) return false;
        typename Table::iterator it = m_creators.find(key);
        if (it == m_creators.end()) return false;
        delete it->second;
        m_creators.erase(it);
        return true;
    }

    // Destroys every creator.
    void Clear()
    {
        for (typename Table::value_type& entry : m_creators) delete entry.second;
        m_creators.clear();
    }

    // The creator of the element's "type"; null for an element without one
    // or of a type nobody registered.
    CreatorT* Find(const Zelk::XmlIterator& element) const
    {
        const char* type = element.GetAttribute("type");
        if (!type) return nullptr;
        typename Table::const_iterator it = m_creators.find(type);
        return it == m_creators.end() ? nullptr : it->second;
    }

    template <class Fn>
    void ForEach(Fn fn) const
    {
        for (const typename Table::value_type& entry : m_creators) fn(entry.second);
    }

    size_t Size() const { return m_creators.size(); }

private:
    typedef std::map<std::string, CreatorT*> Table;
    Table m_creators; // byte-wise key order
};

} // namespace World
} // namespace Skirmer
