#include "SourceScan.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace ContentCheck {

namespace {

bool EndsWith(const std::string& text, const char* tail)
{
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

bool StartsWith(const std::string& text, const char* head) { return text.compare(0, std::string(head).size(), head) == 0; }

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/';
}

bool IsIdentifierChar(char c) { return IsNameChar(c) && c != '-' && c != '.' && c != '/'; }

// Load flags: comma-separated lower-case words ("linear", "ck,linear").
bool IsFlagList(const std::string& flags)
{
    if (flags.empty() || flags.front() == ',' || flags.back() == ',') return false;
    for (char c : flags)
        if (!((c >= 'a' && c <= 'z') || c == ',')) return false;
    return true;
}

// A path with a folder: the program asks the archive for it as it is. A
// name without one is joined to a folder at run time ("decals_atlas.xml"
// after the level's folder) and is not a name of its own.
bool HasFolder(const std::string& path)
{
    const size_t slash = path.find('/');
    return slash != std::string::npos && slash > 0 && slash + 1 < path.size() &&
           path.find("..") == std::string::npos && path.find("//") == std::string::npos;
}

// A file name: a folder, a name and one of the archive's file extensions.
bool IsFileName(const std::string& path)
{
    static const char* const EXTENSIONS[] = {".xml", ".anm", ".png", ".lua", ".isoset", ".ogg", ".wav",
                                             ".xm",  ".rtac", ".fnt", ".jpg", ".pvr"};
    if (!HasFolder(path)) return false;
    const std::string base = path.substr(path.rfind('/') + 1);
    for (const char* extension : EXTENSIONS)
        if (EndsWith(base, extension) && base.size() > std::string(extension).size()) return true;
    return false;
}

bool IsAtlasDescription(const std::string& path)
{
    return EndsWith(path, ".xml") && path.substr(path.rfind('/') + 1).find("atlas") != std::string::npos;
}

// A picture's asset name: an image file, or a name ending in "." that the
// loader completes with each image extension it knows.
bool IsPicturePath(const std::string& path)
{
    static const char* const EXTENSIONS[] = {".png", ".jpg", ".jpga", ".pvr", ".dds", "."};
    const std::string base = path.substr(path.rfind('/') + 1);
    for (const char* extension : EXTENSIONS)
        if (EndsWith(base, extension) && base.size() > std::string(extension).size()) return true;
    return false;
}

// An asset name "path@flags": an atlas, a font or a picture (an animated
// picture's description is an XML file asked for as a picture too); any
// other file is opened by its path.
void AddAssetName(const std::string& name, CodeNames& names)
{
    const size_t at = name.rfind('@');
    const std::string path = name.substr(0, at);
    if (!IsFlagList(name.substr(at + 1))) return;
    if (path.find('/') == std::string::npos && IsAtlasDescription(path) && path.size() > 4) {
        names.joined.insert(name);
        return;
    }
    if (!HasFolder(path) || StartsWith(path, "save/")) return;
    if (IsAtlasDescription(path)) names.atlases.insert(name);
    else if (EndsWith(path, ".xml") && StartsWith(path, "fonts/")) names.fonts.insert(name);
    else if (EndsWith(path, ".xml") || IsPicturePath(path)) names.images.insert(name);
    else if (IsFileName(path)) names.files.insert(path);
}

// One string literal's text; a literal that ends in '_' or '/' is the start
// of a name built at run time and is left out.
void AddLiteral(const std::string& name, CodeNames& names)
{
    if (name.empty() || name.back() == '_' || name.back() == '/') return;
    const size_t at = name.find('@');
    if (at != std::string::npos) {
        if (name.find('@', at + 1) == std::string::npos) AddAssetName(name, names);
        return;
    }
    for (char c : name)
        if (!IsNameChar(c)) return;
    const bool plain = name.find_first_of("./") == std::string::npos;
    if (plain && StartsWith(name, "IDS_")) names.texts.insert(name);
    else if (plain && (StartsWith(name, "SFX_") || StartsWith(name, "ID_SFX_") || StartsWith(name, "VO_") ||
                       StartsWith(name, "MUSIC_")))
        names.sounds.insert(name);
    else if (plain && StartsWith(name, "game-") && name.size() > 5) names.groups.insert(name);
    else if (IsFileName(name) && !StartsWith(name, "save/")) { // saves are written, never shipped
        if (IsAtlasDescription(name)) names.atlases.insert(name);
        else names.files.insert(name);
    }
}

bool ScanDir(const std::string& dir, CodeNames& names, int depth)
{
    if (depth > 16) return true;
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    while (dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        const std::string path = dir + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            ScanDir(path, names, depth + 1);
        } else if (S_ISREG(info.st_mode) && (EndsWith(name, ".cpp") || EndsWith(name, ".h"))) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            ScanText(text.str(), names);
        }
    }
    closedir(d);
    return true;
}

} // namespace

// Walks the text as C++ tokens far enough to tell string literals from
// comments and character literals; a literal with an escape in it is no
// name.
void ScanText(const std::string& text, CodeNames& names)
{
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) return;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) return;
            i += 2;
        } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' && (i == 0 || !IsIdentifierChar(text[i - 1]))) {
            // A raw literal R"delim(...)delim": skipped whole.
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) return;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            i = text.find(close, open + 1);
            if (i == std::string::npos) return;
            i += close.size();
        } else if (c == '"' || c == '\'') {
            std::string literal;
            bool escaped = false;
            size_t j = i + 1;
            for (; j < n && text[j] != c && text[j] != '\n'; ++j) {
                if (text[j] == '\\') {
                    escaped = true;
                    ++j;
                    continue;
                }
                literal += text[j];
            }
            if (c == '"' && !escaped && j < n && text[j] == c) AddLiteral(literal, names);
            i = j + 1;
        } else {
            ++i;
        }
    }
}

bool ScanSources(const std::string& dir, CodeNames& names)
{
    return ScanDir(dir, names, 0);
}

std::string ManifestLines(const CodeNames& names)
{
    std::string lines = "scanned\n";
    for (const std::string& atlas : names.atlases) lines += "registers " + atlas + "\n";
    for (const std::string& atlas : names.joined) lines += "joined " + atlas + "\n";
    for (const std::string& id : names.texts) lines += "text " + id + "\n";
    for (const std::string& id : names.sounds) lines += "anysound " + id + "\n";
    for (const std::string& group : names.groups) lines += "group " + group + "\n";
    for (const std::string& file : names.files) lines += "file " + file + "\n";
    for (const std::string& atlas : names.atlases) lines += "atlas " + atlas + "\n";
    for (const std::string& font : names.fonts) lines += "font " + font + "\n";
    for (const std::string& image : names.images) lines += "image " + image + "\n";
    return lines;
}

} // namespace ContentCheck
