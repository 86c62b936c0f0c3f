#pragma once
// A keyed factory: an ordered map from a key to a function that makes one
// concrete product and returns it as the base type. An unknown key makes
// nothing.
#include <map>

namespace Patterns {

template <class Base, class Derived> Base* CreateObject() { return new Derived(); }

template <class Base, class Key> class Factory {
public:
    using Creator = Base* (*)();

    // Registers the creator unless the key already has one; true when added.
    bool Register(const Key& key, Creator creator) { return m_creators.emplace(key, creator).second; }
    bool IsRegistered(const Key& key) const { return m_creators.count(key) != 0; }
    // The new product, or null for a key without creator.
    Base* Create(const Key& key) const
    {
        typename std::map<Key, Creator>::const_iterator it = m_creators.find(key);
        return it == m_creators.end() ? nullptr : it->second();
    }

private:
    std::map<Key, Creator> m_creators;
};

} // namespace Patterns
