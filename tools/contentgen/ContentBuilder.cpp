/*
 * Collects the game content as a set of paths and bytes in memory, and writes such a set out as a
 * folder tree. The builders listed in one table each add their files through a shared signature,
 * and the first failure ends the run with its reason in error. BuildContent or BuildContentPart
 * fills the set and WriteTree then replaces the output folder with it. ReadRecipe and AddFile are
 * helpers open to other code.
 */
#include "ContentBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace ContentGen {

namespace {

// Appended to the folder's own name, so "out/pak" is marked by "out/pak.made-by-contentgen" next
// to it.
const char MARKER[] = ".made-by-contentgen";

bool ReadBytes(const fs::path& path, Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Text data: every file below content/pak goes into the archive as it is.
bool CopyData(const Settings& settings, Files& files, std::string& error)
{
    fs::path root = fs::path(settings.sourceDir) / "pak";
    std::error_code ec;
    // A missing folder or a failed step sets ec and ends the loop, so ec is tested again
    // afterwards to tell an error from a normal end.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        Bytes bytes;
        if (!ReadBytes(it->path(), bytes)) {
            error = "cannot read " + it->path().string();
            return false;
        }
        // Names are relative to root and use forward slashes on every platform.
        if (!AddFile(files, fs::relative(it->path(), root).generic_string(), std::move(bytes), error)) return false;
    }
    if (ec) error = "cannot list " + root.string() + ": " + ec.message();
    return !ec;
}

} // namespace

// Appends to lines without clearing it. Blank and comment lines are dropped but still counted, so
// number matches the line in the file.
bool ReadRecipe(const std::string& path, std::vector<RecipeLine>& lines)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        size_t hash = text.find('#');
        // A '#' cuts the line wherever it stands, so a field such as "#ff8000" would vanish.
        if (hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        RecipeLine line;
        line.number = number;
        for (std::string word; words >> word;) line.fields.push_back(word);
        if (!line.fields.empty()) lines.push_back(std::move(line));
    }
    return !in.bad();
}

bool AddFile(Files& files, const std::string& path, Bytes bytes, std::string& error)
{
    // emplace leaves an existing entry alone, so on a duplicate path the first file stays.
    if (!files.emplace(path, std::move(bytes)).second) {
        error = path + " is made twice";
        return false;
    }
    return true;
}

namespace {

typedef bool (*PartBuilder)(const Settings&, Files&, std::string&);
struct Part {
    const char* name;
    PartBuilder build;
};
// Run in this order by BuildContent. The names are repeated in the message of BuildContentPart, so
// a new part belongs in both places.
const Part PARTS[] = {{"data", &CopyData}, {"art", &BuildArt}, {"fonts", &BuildFonts}, {"sounds", &BuildSounds}};

} // namespace

// After a failure files may still hold what the earlier parts added.
bool BuildContent(const Settings& settings, Files& files, std::string& error)
{
    files.clear();
    for (const Part& part : PARTS)
        if (!part.build(settings, files, error)) return false;
    return true;
}

// The set ends up with this part alone, so passing it to WriteTree leaves a tree without the
// others.
bool BuildContentPart(const Settings& settings, const std::string& part, Files& files, std::string& error)
{
    files.clear();
    for (const Part& p : PARTS)
        if (part == p.name) return p.build(settings, files, error);
    error = "no content part named " + part + " (data, art, fonts, sounds)";
    return false;
}

bool WriteTree(const Files& files, const std::string& folder, std::string& error)
{
    // Trailing slashes must go before the marker's name is formed: "out/" would put the marker
    // inside the folder instead of beside it.
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Only a folder this tool made (it leaves a marker file beside it, as
    // everything inside goes into the archive) or an empty one is emptied:
    // a mistyped output folder must not cost anybody their files.
    const fs::path marker = fs::path(dir + MARKER);
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec) && !fs::exists(marker, ec)) {
        error = dir + " holds files this tool did not make; not emptying it";
        return false;
    }
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    // Written before the files, so a run that stops halfway leaves a folder the next run may
    // empty.
    std::ofstream(marker).put('\n');
    if (ec) {
        error = "cannot make " + dir + ": " + ec.message();
        return false;
    }
    for (const auto& file : files) {
        fs::path path = fs::path(dir) / file.first;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.second.data()), static_cast<std::streamsize>(file.second.size()));
        // This also catches a file that could not be opened, for instance because its parent
        // folder could not be made.
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

} // namespace ContentGen
