// pakpack: packs directory trees into a pak archive.
//
//   pakpack [-b block-size] [--raw-table] [--stored] [--digest] <output.pak> <input-dir>...
// Several input folders are packed as one tree (each file under its path
// relative to its own folder); a name found in two of them is refused.
// Files that are compressed already (PNG, Ogg, JPEG) go into blocks stored
// as they are, after all the others, so the game reads them without an LZMA
// decode that would gain next to nothing. With --digest the digest file the
// game checks the pack against is written beside it, as <output.pak>.sha256.
//   pakpack --seeds <dir>    writes small sample archives (fuzzing corpus)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PakPacker.h"

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool CollectEntries(const fs::path& root, std::vector<PakPack::Entry>& entries)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        PakPack::Entry entry;
        entry.name = fs::relative(it->path(), root).generic_string();
        std::ifstream in(it->path(), std::ios::binary);
        entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        entries.push_back(std::move(entry));
    }
    return !ec;
}

// A handful of small archives covering each stored form.
int WriteSeeds(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::vector<PakPack::Entry> entries;
    entries.push_back({"ui/game/hud/chest_time.png", std::vector<uint8_t>(300, 'a')});
    entries.push_back({"Data/Lua/EntityDB.lua", std::vector<uint8_t>(700, 'b')});
    std::vector<uint8_t> noise(900);
    uint32_t x = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    entries.push_back({"sound/noise.raw", noise});
    entries.push_back({"empty.txt", {}});

    struct Form { const char* name; bool rawTable; bool allStored; bool mixed; };
    const Form forms[] = {
        {"compressed_table.pak", false, false, false},
        {"raw_table.pak", true, false, false},
        {"all_stored.pak", true, true, false},
        {"mixed_blocks.pak", false, false, true},
    };
    for (const Form& form : forms) {
        PakPack::Options options;
        options.blockSize = 512;
        options.rawTable = form.rawTable;
        options.allStored = form.allStored;
        if (form.mixed) options.storeBlock = [](uint32_t block) { return block % 2 == 1; };
        std::vector<uint8_t> archive;
        if (!PakPack::BuildArchive(entries, options, archive) || !WriteFile(dir / form.name, archive)) {
            fprintf(stderr, "pakpack: cannot write %s\n", form.name);
            return 1;
        }
    }
    return 0;
}

int Usage()
{
    fprintf(stderr,
            "usage: pakpack [-b block-size] [--raw-table] [--stored] [--digest] <output.pak> <input-dir>...\n"
            "       pakpack --seeds <dir>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    PakPack::Options options;
    options.storedKinds = {".png", ".ogg", ".jpg", ".jpeg"};
    std::vector<std::string> positional;
    bool digest = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--seeds") && i + 1 < argc) return WriteSeeds(argv[i + 1]);
        if (!strcmp(argv[i], "-b") && i + 1 < argc) {
            long size = strtol(argv[++i], nullptr, 0);
            if (size <= 0 || size > 0x7FFFFFFF) return Usage();
            options.blockSize = static_cast<uint32_t>(size);
        } else if (!strcmp(argv[i], "--raw-table")) {
            options.rawTable = true;
        } else if (!strcmp(argv[i], "--stored")) {
            options.allStored = true;
        } else if (!strcmp(argv[i], "--digest")) {
            digest = true;
        } else if (argv[i][0] == '-') {
            return Usage();
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() < 2) return Usage();

    std::vector<PakPack::Entry> entries;
    for (size_t i = 1; i < positional.size(); ++i) {
        if (!CollectEntries(positional[i], entries)) {
            fprintf(stderr, "pakpack: cannot read %s\n", positional[i].c_str());
            return 1;
        }
    }
    std::vector<uint8_t> archive;
    PakPack::Layout layout;
    if (!PakPack::BuildArchive(entries, options, archive, &layout)) {
        fprintf(stderr, "pakpack: cannot pack (empty or clashing names?)\n");
        return 1;
    }
    if (!WriteFile(positional[0], archive)) {
        fprintf(stderr, "pakpack: cannot write %s\n", positional[0].c_str());
        return 1;
    }
    if (digest) {
        const std::string text = PakPack::DigestText(archive, layout);
        if (text.empty()) {
            fprintf(stderr, "pakpack: the crypto library makes no SHA-256 digests; cannot write %s.sha256\n",
                    positional[0].c_str());
            return 1;
        }
        const std::string path = positional[0] + ".sha256";
        if (!WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()))) {
            fprintf(stderr, "pakpack: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    printf("pakpack: %zu entries, %zu bytes\n", entries.size(), archive.size());
    return 0;
}
