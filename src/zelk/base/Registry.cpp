/*
 * Finds typed keys by walking slash-separated paths through nested maps, creating missing nodes
 * and keys on writes but not on reads. Getters and setters take m_treeMutex first and then call
 * FindKey, which relies on ResolveNode; neither of those locks anything itself. A successful set
 * drops the tree lock and hands the path and key to FireCallbacks, which copies the matching
 * entries under m_callbackMutex and calls them with neither lock held.
 */
#include "zelk/base/Registry.h"

#include <cstring>

namespace Zelk {

SmartPtr<Registry> g_registry;

void BuildMachineKeys(Registry& registry);

namespace {

// Splits a key path into its node path and key name. False when either part
// is empty (a key directly under the root, or a path ending in '/').
bool SplitKeyPath(const std::string& path, std::string& nodePath, std::string& keyName)
{
    // rfind finds a slash here because ResolveNode has already required a leading '/'.
    // "/settings/music-volume" splits into "/settings" and "music-volume".
    size_t slash = path.rfind('/');
    nodePath = path.substr(0, slash);
    keyName = path.substr(slash + 1);
    return !nodePath.empty() && !keyName.empty();
}

bool IsValidPath(const char* path)
{
    if (!path || path[0] != '/') return false;
    // The limit covers the whole path, leading slash and key name included; exactly 255 characters
    // still pass.
    return std::strlen(path) <= Registry::MAX_PATH_LENGTH;
}

} // namespace

// The root node and both mutexes are already constructed when this body runs, so keys can be
// installed from here.
Registry::Registry() { BuildMachineKeys(*this); }

Registry::~Registry() {}

Registry::Node* Registry::ResolveNode(const char* path, bool isKeyPath, bool create)
{
    if (!IsValidPath(path)) return nullptr;
    std::string nodePath = path;
    if (isKeyPath) {
        std::string keyName;
        if (!SplitKeyPath(path, nodePath, keyName)) return nullptr;
    }
    Node* node = &m_root;
    if (nodePath == "/") return node;

    // Components between slashes; a trailing slash ends the walk and two
    // slashes in a row name a node with an empty name.
    size_t start = 1;
    // For "/settings", start 1 and end 9 give "settings", then start becomes 10 and the loop
    // stops. For "/settings/", the second pass has start and end both at 10, the size, and breaks.
    while (start <= nodePath.size()) {
        size_t end = nodePath.find('/', start);
        if (end == std::string::npos) end = nodePath.size();
        if (end == nodePath.size() && start == end) break;
        std::string name = nodePath.substr(start, end - start);
        auto it = node->children.find(name);
        if (it == node->children.end()) {
            if (!create) return nullptr;
            it = node->children.emplace(name, std::make_unique<Node>()).first;
        }
        node = it->second.get();
        start = end + 1;
    }
    return node;
}

const Registry::Node* Registry::ResolveNode(const char* path, bool isKeyPath) const
{
    // With create false the walk inserts nothing, so casting away const leaves the tree unchanged.
    return const_cast<Registry*>(this)->ResolveNode(path, isKeyPath, false);
}

// The tree keeps ownership of the returned key. Callers in this class already hold m_treeMutex,
// which is not recursive, so locking here would deadlock them.
RegistryKey* Registry::FindKey(const char* path, bool create)
{
    Node* node = ResolveNode(path, true, create);
    if (!node) return nullptr;
    std::string keyName = std::string(path).substr(std::string(path).rfind('/') + 1);
    auto it = node->keys.find(keyName);
    if (it != node->keys.end()) return it->second.get();
    if (!create) return nullptr;
    return node->keys.emplace(keyName, std::make_unique<RegistryKey>()).first->second.get();
}

const RegistryKey* Registry::FindKey(const char* path) const
{
    return const_cast<Registry*>(this)->FindKey(path, false);
}

bool Registry::InstallKey(const char* path, RegistryKey* key)
{
    // Takes ownership before anything can fail, so a rejected path deletes the key and the caller
    // must not use it afterwards.
    std::unique_ptr<RegistryKey> owned(key);
    std::lock_guard<std::mutex> lock(m_treeMutex);
    Node* node = ResolveNode(path, true, true);
    if (!node) return false;
    std::string keyName = std::string(path).substr(std::string(path).rfind('/') + 1);
    // Destroys any key already at this name, which invalidates pointers FindKey gave out for it.
    // No callbacks run.
    node->keys[keyName] = std::move(owned);
    return true;
}

bool Registry::GetBool(const char* path, bool* out) const
{
    std::lock_guard<std::mutex> lock(m_treeMutex);
    const RegistryKey* key = FindKey(path);
    // A key with no type yet passes and reads as false. Only the low byte counts: a float key
    // holding 1.0 has the bits 0x3F800000 and reads as false.
    if (!key || key->GetType() == RegistryKey::TYPE_STRING) return false;
    *out = key->GetData().AsBool();
    return true;
}

bool Registry::GetInt(const char* path, int32_t* out) const
{
    std::lock_guard<std::mutex> lock(m_treeMutex);
    const RegistryKey* key = FindKey(path);
    // The bits are reinterpreted, not converted: a float key holding 1.0 reads as 1065353216.
    if (!key || key->GetType() == RegistryKey::TYPE_STRING) return false;
    *out = key->GetData().AsInt();
    return true;
}

bool Registry::GetFloat(const char* path, float* out) const
{
    std::lock_guard<std::mutex> lock(m_treeMutex);
    const RegistryKey* key = FindKey(path);
    // An int key holding 1 reads here as about 1.4e-45, not 1.0, because its bits are taken as a
    // float.
    if (!key || key->GetType() == RegistryKey::TYPE_STRING) return false;
    *out = key->GetData().AsFloat();
    return true;
}

bool Registry::GetString(const char* path, const char** out) const
{
    std::lock_guard<std::mutex> lock(m_treeMutex);
    const RegistryKey* key = FindKey(path);
    if (!key || key->GetType() != RegistryKey::TYPE_STRING) return false;
    const char* text = key->GetData().text;
    *out = text ? text : "";
    return true;
}

bool Registry::GetBoolValue(const char* path) const
{
    // The preset value survives when GetBool fails, so a string key gives false just as a missing
    // one does.
    bool value = false;
    GetBool(path, &value);
    return value;
}

int32_t Registry::GetIntValue(const char* path) const
{
    int32_t value = 0;
    GetInt(path, &value);
    return value;
}

float Registry::GetFloatValue(const char* path) const
{
    float value = 0.0f;
    GetFloat(path, &value);
    return value;
}

const char* Registry::GetStringValue(const char* path) const
{
    const char* value = "";
    GetString(path, &value);
    return value;
}

template <class Setter>
bool Registry::Set(const char* path, Setter setter)
{
    RegistryKey* key;
    {
        std::lock_guard<std::mutex> lock(m_treeMutex);
        key = FindKey(path, true);
        // A protected key's setter returns false, which ends the write before any callback is told
        // of it.
        if (!key || !setter(key)) return false;
    }
    // Runs after the inner scope has released the tree lock; a callback that reads or writes the
    // registry would otherwise deadlock on it.
    FireCallbacks(NarrowString(path), key);
    return true;
}

bool Registry::SetBool(const char* path, bool value)
{
    return Set(path, [value](RegistryKey* k) { return k->SetBool(value); });
}

bool Registry::SetInt(const char* path, int32_t value)
{
    return Set(path, [value](RegistryKey* k) { return k->SetInt(value); });
}

bool Registry::SetFloat(const char* path, float value)
{
    return Set(path, [value](RegistryKey* k) { return k->SetFloat(value); });
}

bool Registry::SetString(const char* path, const char* value)
{
    return Set(path, [value](RegistryKey* k) { return k->SetString(value); });
}

void Registry::AddCallback(const char* prefix, RegistryCallback function, void* user, const char* functionName,
                           const char* fileName, int line)
{
    // A null prefix is stored as "", which matches every path. Duplicates are not checked for, so
    // registering twice makes the callback run twice per write.
    Callback entry;
    entry.function = function;
    entry.user = user;
    entry.prefix = prefix ? prefix : "";
    entry.description << (functionName ? functionName : "") << " (" << (fileName ? fileName : "") << ": " << line
                      << ")";
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_callbacks.push_back(entry);
}

bool Registry::RemoveCallback(const char* prefix, RegistryCallback function, void* user)
{
    const char* wanted = prefix ? prefix : "";
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    for (auto it = m_callbacks.begin(); it != m_callbacks.end(); ++it) {
        // All three values must match the registration, and only the first match goes, so a
        // callback added twice needs two removals.
        if (it->function == function && it->user == user && it->prefix == wanted) {
            m_callbacks.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<Registry::Callback> Registry::GetCallbacks() const
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    return m_callbacks;
}

void Registry::FireCallbacks(const NarrowString& path, RegistryKey* key)
{
    // Copy first so callbacks may write keys and add or remove callbacks.
    std::vector<std::pair<RegistryCallback, void*>> matching;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        for (const Callback& entry : m_callbacks) {
            // Matches text, not path components: the prefix "/settings/music" also matches
            // "/settings/music-volume".
            if (path.compare(0, entry.prefix.size(), entry.prefix) == 0 && path.size() >= entry.prefix.size())
                matching.emplace_back(entry.function, entry.user);
        }
    }
    // Calls follow registration order. An entry removed by an earlier callback in this round still
    // runs, since it is already in the copy.
    for (auto& call : matching) call.first(call.second, path, key);
}

} // namespace Zelk
