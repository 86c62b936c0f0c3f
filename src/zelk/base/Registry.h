#pragma once
// The engine's hierarchical settings store: nodes holding typed keys,
// addressed by absolute paths ("/settings/music-volume"). Change callbacks run
// after every successful write below their path prefix. Subtrees persist as
// plain or enciphered XML.
//
// The tree has a lock of its own: the getters, setters, saves and loads may
// run on several threads (a loader thread loads saved branches while the main
// thread reads settings). Callbacks always run outside it. ResolveNode,
// FindKey and Root hand out the tree itself: hold LockTree while using them
// where other threads may write. A text from GetString stays valid until
// that key is next written.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/RegistryKey.h"
#include "zelk/base/ScriptMethod.h"

namespace Zelk {

class SeekableStream;
class XmlIterator;

typedef void (*RegistryCallback)(void* user, const NarrowString& path, RegistryKey* key);

class Registry : public RefCounter {
public:
    static const size_t MAX_PATH_LENGTH = 255;

    struct Node {
        // Ordered by byte comparison of the names.
        std::map<std::string, std::unique_ptr<Node>> children;
        std::map<std::string, std::unique_ptr<RegistryKey>> keys;
    };

    struct Callback {
        RegistryCallback function;
        void* user;
        NarrowString prefix;
        NarrowString description;
    };

    // Builds the read-only "/machine" branch.
    Registry();
    ~Registry() override;

    // Getters leave *out untouched and return false when the key is missing.
    // Numeric getters read the value word whatever the key's type; a string
    // key is only readable as a string, and only a string key gives text.
    bool GetBool(const char* path, bool* out) const;
    bool GetInt(const char* path, int32_t* out) const;
    bool GetFloat(const char* path, float* out) const;
    bool GetString(const char* path, const char** out) const;

    // For keys known to exist; a missing key gives false, 0, 0.0 or "".
    bool GetBoolValue(const char* path) const;
    int32_t GetIntValue(const char* path) const;
    float GetFloatValue(const char* path) const;
    const char* GetStringValue(const char* path) const;

    bool SetBool(const char* path, bool value);
    bool SetInt(const char* path, int32_t value);
    bool SetFloat(const char* path, float value);
    bool SetString(const char* path, const char* value);

    // Walks a path; with isKeyPath the last component names a key and the
    // node holding it is returned. Null for relative, empty, over-long or
    // malformed paths and, without create, for missing nodes.
    Node* ResolveNode(const char* path, bool isKeyPath, bool create);
    const Node* ResolveNode(const char* path, bool isKeyPath) const;
    RegistryKey* FindKey(const char* path, bool create);
    const RegistryKey* FindKey(const char* path) const;

    void AddCallback(const char* prefix, RegistryCallback function, void* user, const char* functionName,
                     const char* fileName, int line);
    bool RemoveCallback(const char* prefix, RegistryCallback function, void* user);
    std::vector<Callback> GetCallbacks() const;

    // Runs every callback whose prefix begins the path, outside the lock.
    void FireCallbacks(const NarrowString& path, RegistryKey* key);

    // Persistence. Saves never replace an existing file until the new text is
    // completely written; a failed save leaves the old file as it was.
    NarrowString ToXml(const char* subtree) const;
    bool Save(const char* filePath, const char* subtree) const;
    // When the write fails, errno says why.
    bool SaveEncrypted(const char* filePath, const char* key, const char* subtree) const;
    bool Load(const char* filePath, bool notify, const char* targetPath = nullptr);
    bool LoadEncrypted(const char* filePath, const char* key, bool notify, const char* targetPath = nullptr);
    bool LoadFromStream(SeekableStream* stream, bool notify, const char* targetPath = nullptr);
    bool LoadFromString(const NarrowString& text, bool notify, const char* targetPath = nullptr);
    bool LoadXml(XmlIterator root, bool notify, const char* targetPath = nullptr);

    // Places a key object (a computed or read-only one) at a key path,
    // replacing what was there. Used to build the machine branch.
    bool InstallKey(const char* path, RegistryKey* key);

    // Script methods "Set" and "Get" for the class binding ("Registry").
    static const char className[];
    static const ScriptMethod<Registry> methods[];
    int ScriptSet(lua_State* L);
    int ScriptGet(lua_State* L);

    std::unique_lock<std::mutex> LockTree() const { return std::unique_lock<std::mutex>(m_treeMutex); }

    Node& Root() { return m_root; }
    const Node& Root() const { return m_root; }

private:
    template <class Setter>
    bool Set(const char* path, Setter setter);

    Node m_root;
    mutable std::mutex m_treeMutex;
    std::vector<Callback> m_callbacks;
    mutable std::mutex m_callbackMutex;
};

extern SmartPtr<Registry> g_registry;

} // namespace Zelk
