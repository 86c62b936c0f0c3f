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

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/';
}

// A file name: a folder, a name and one of the archive's extensions.
bool IsFileName(const std::string& text)
{
    static const char* const EXTENSIONS[] = {".xml", ".anm", ".png", ".lua", ".isoset", ".ogg", ".wav",
                                             ".xm",  ".rtac", ".fnt", ".jpg", ".pvr"};
    const size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || text.find("..") != std::string::npos) return false;
    for (const char* extension : EXTENSIONS)
        if (EndsWith(text, extension) && text.size() > std::string(extension).size() + slash + 1) return true;
    return false;
}

// Every string literal made only of name characters; a literal that ends in
// '_' or '/' is the start of a name built at run time and is left out.
void ScanText(const std::string& text, CodeNames& names)
{
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        if (end >= text.size() || text[end] != '"' || end == at + 1) continue;
        const std::string name = text.substr(at + 1, end - at - 1);
        at = end;
        if (name.back() == '_' || name.back() == '/') continue;
        if (name.compare(0, 4, "IDS_") == 0 && name.find_first_of("./") == std::string::npos)
            names.texts.insert(name);
        else if (name.compare(0, 4, "SFX_") == 0 && name.find_first_of("./") == std::string::npos)
            names.sounds.insert(name);
        else if (IsFileName(name) && name.compare(0, 5, "save/") != 0) // saves are written, never shipped
            names.files.insert(name);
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

bool ScanSources(const std::string& dir, CodeNames& names)
{
    return ScanDir(dir, names, 0);
}

std::string ManifestLines(const CodeNames& names)
{
    std::string lines;
    for (const std::string& id : names.texts) lines += "text " + id + "\n";
    for (const std::string& id : names.sounds) lines += "anysound " + id + "\n";
    for (const std::string& file : names.files) lines += "file " + file + "\n";
    return lines;
}

} // namespace ContentCheck
