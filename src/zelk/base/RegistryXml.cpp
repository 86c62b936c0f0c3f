// Registry persistence: subtrees written as XML text and merged back in.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk/system/CUtils.h"
#include "zelk/vfs/SafeWrite.h"
#include "zelk/vfs/Vfs.h"

namespace Zelk {

namespace {

// Escapes the characters XML reserves; the double quote only matters inside
// attribute values.
void AppendEscaped(NarrowString& out, const std::string& text, bool inAttribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (inAttribute)
                out += "&quot;";
            else
                out += c;
            break;
        default: out += c; break;
        }
    }
}

void AppendFloat(NarrowString& out, float value)
{
    // Non-finite values have no decimal form the reader accepts; they are
    // written as 0 so the document stays readable.
    if (!std::isfinite(value)) value = 0.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    out += buffer;
}

void WriteKey(NarrowString& out, int depth, const std::string& name, const RegistryKey& key)
{
    static const char* const TYPE_NAMES[] = {nullptr, "bool", "int", "float", "string"};
    int32_t type = key.GetType();
    if (type < RegistryKey::TYPE_BOOL || type > RegistryKey::TYPE_STRING) return; // untyped keys are not saved
    RegistryKey::Data data = key.GetData();
    out.append(static_cast<size_t>(depth), '\t');
    out += "<key name=\"";
    AppendEscaped(out, name, true);
    out += "\" type=\"";
    out += TYPE_NAMES[type];
    out += "\">";
    switch (type) {
    case RegistryKey::TYPE_BOOL: out += data.AsBool() ? "true" : "false"; break;
    case RegistryKey::TYPE_INT: out << static_cast<int>(data.AsInt()); break;
    case RegistryKey::TYPE_FLOAT: AppendFloat(out, data.AsFloat()); break;
    case RegistryKey::TYPE_STRING: AppendEscaped(out, data.text ? data.text : "", false); break;
    }
    out += "</key>\n";
}

void WriteNode(NarrowString& out, int depth, const std::string& name, const Registry::Node& node)
{
    out.append(static_cast<size_t>(depth), '\t');
    out += "<node name=\"";
    AppendEscaped(out, name, true);
    out += "\">\n";
    for (const auto& key : node.keys) WriteKey(out, depth + 1, key.first, *key.second);
    for (const auto& child : node.children) WriteNode(out, depth + 1, child.first, *child.second);
    out.append(static_cast<size_t>(depth), '\t');
    out += "</node>\n";
}

} // namespace

NarrowString Registry::ToXml(const char* subtree) const
{
    std::lock_guard<std::mutex> lock(m_treeMutex);
    const Node* node = ResolveNode(subtree, false);
    if (!node) return NarrowString();
    NarrowString out("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<registry>\n");
    WriteNode(out, 1, subtree, *node);
    out += "</registry>\n";
    return out;
}

} // namespace Zelk

// ---------------------------------------------------------------------------
// Loading

namespace Zelk {

namespace {

// "%i" semantics: decimal, 0x hexadecimal, leading-0 octal. Text that does
// not convert gives 0.
int32_t ParseInt(const char* text)
{
    int value = 0;
    if (std::sscanf(text, "%i", &value) != 1) return 0;
    return static_cast<int32_t>(value);
}

// The path of a key or child below nodePath ("/" names the root).
NarrowString JoinPath(const NarrowString& nodePath, const char* name)
{
    NarrowString path(nodePath == "/" ? NarrowString() : nodePath);
    path << "/" << name;
    return path;
}

// Key changes to announce once the tree is unlocked.
typedef std::vector<std::pair<NarrowString, RegistryKey*>> Notifications;

void ApplyKey(Notifications& changed, Registry::Node& node, const XmlIterator& element, bool notify,
              const NarrowString& nodePath)
{
    const char* name = element.GetAttribute("name");
    const char* type = element.GetAttribute("type");
    if (!name) return;
    auto it = node.keys.find(name);
    if (it == node.keys.end()) it = node.keys.emplace(name, std::make_unique<RegistryKey>()).first;
    RegistryKey* key = it->second.get();
    const char* text = element.GetText();
    if (!text) text = "";
    if (type) {
        if (std::strcmp(type, "bool") == 0) {
            // Only the exact words convert; anything else reads as false.
            key->SetBool(std::strcmp(text, "true") == 0);
        } else if (std::strcmp(type, "int") == 0) {
            key->SetInt(ParseInt(text));
        } else if (std::strcmp(type, "float") == 0) {
            key->SetFloat(static_cast<float>(StrToFloat(text)));
        } else if (std::strcmp(type, "string") == 0) {
            key->SetString(text);
        }
    }
    if (notify) changed.emplace_back(JoinPath(nodePath, name), key);
}

// One node element still to read, with the registry node it goes into.
struct PendingNode {
    XmlIterator element;
    Registry::Node* node;
    NarrowString path;  // kept only when notifying
    size_t shortest;    // length of the shortest path a node this deep can have
};

// Reads a node element and everything below it into node, depth first, in
// document order, keys before the child nodes of the same element. A node
// nested deeper than any registry path can name (each level adds at least
// a "/") is skipped with everything below it, and the rest of the document
// still loads. Walked with a list instead of recursion, so a hostile
// nesting depth costs no stack.
void ApplyNode(Notifications& changed, Registry::Node& node, const XmlIterator& element, bool notify,
               const NarrowString& nodePath)
{
    std::vector<PendingNode> pending;
    pending.push_back({element, &node, nodePath, nodePath == "/" ? 0 : nodePath.size()});
    std::vector<PendingNode> children;
    while (!pending.empty()) {
        PendingNode at = std::move(pending.back());
        pending.pop_back();
        for (XmlIterator key = at.element.Child("key"); key.IsValid(); key.Next())
            ApplyKey(changed, *at.node, key, notify, at.path);
        children.clear();
        for (XmlIterator child = at.element.Child("node"); child.IsValid(); child.Next()) {
            const char* name = child.GetAttribute("name");
            if (!name) continue;
            const size_t shortest = at.shortest + 1;
            if (shortest > Registry::MAX_PATH_LENGTH) continue;
            auto it = at.node->children.find(name);
            if (it == at.node->children.end())
                it = at.node->children.emplace(name, std::make_unique<Registry::Node>()).first;
            children.push_back({child, it->second.get(), notify ? JoinPath(at.path, name) : NarrowString(),
                                shortest});
        }
        // Last child on top, so the first is read next.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(std::move(*it));
    }
}

} // namespace

bool Registry::LoadXml(XmlIterator root, bool notify, const char* targetPath)
{
    const char* rootName = root.GetName();
    if (!rootName || std::strcmp(rootName, "registry") != 0) return false;
    XmlIterator saved = root.Child("node");
    if (!saved.IsValid()) return false;
    const char* destination = (targetPath && *targetPath) ? targetPath : saved.GetAttribute("name");
    if (!destination) return false;
    NarrowString path(destination);
    // A trailing slash does not name another node; keep key paths clean.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    Notifications changed;
    {
        std::lock_guard<std::mutex> lock(m_treeMutex);
        Node* node = ResolveNode(destination, false, true);
        if (!node) return false;
        ApplyNode(changed, *node, saved, notify, path);
    }
    for (auto& change : changed) FireCallbacks(change.first, change.second);
    return true;
}

bool Registry::LoadFromString(const NarrowString& text, bool notify, const char* targetPath)
{
    SmartPtr<Xml> document(Xml::CreateFromString(text));
    if (!document) return false;
    return LoadXml(XmlIterator::Root(document.Get()), notify, targetPath);
}

bool Registry::LoadFromStream(SeekableStream* stream, bool notify, const char* targetPath)
{
    if (!stream) return false;
    SmartPtr<Xml> document(Xml::CreateFromStream(stream));
    if (!document) return false;
    return LoadXml(XmlIterator::Root(document.Get()), notify, targetPath);
}

bool Registry::Load(const char* filePath, bool notify, const char* targetPath)
{
    SmartPtr<File> file(Vfs::Open(filePath));
    return LoadFromStream(file.Get(), notify, targetPath);
}

} // namespace Zelk

namespace Zelk {

bool Registry::Save(const char* filePath, const char* subtree) const
{
    NarrowString text = ToXml(subtree);
    if (text.empty()) return false;
    return SafeWriteFile(filePath, text.data(), static_cast<uint32_t>(text.size()));
}

bool Registry::SaveEncrypted(const char* filePath, const char* key, const char* subtree) const
{
    NarrowString text = ToXml(subtree);
    if (text.empty()) return false;
    return Vfs::StoreEncrypted(filePath, key, text.data(), text.size());
}

bool Registry::LoadEncrypted(const char* filePath, const char* key, bool notify, const char* targetPath)
{
    SmartPtr<File> file(Vfs::OpenEncrypted(filePath, key));
    return LoadFromStream(file.Get(), notify, targetPath);
}

} // namespace Zelk
