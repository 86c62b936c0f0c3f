// contentcheck: checks a resource archive against the list of names kept
// with the content (see ContentChecker.h), and against the names the code
// asks for by literal (SourceScan.h).
//   contentcheck <res.pak> <manifest> [--sources DIR]... [--list]
// --sources adds every text id, sound id and file name found in the code
// under DIR; --list prints those names, one manifest line each. Prints one
// line per problem and ends with 1 when there is any.
#include <cstdio>
#include <cstring>

#include "ContentChecker.h"
#include "SourceScan.h"

int main(int argc, char** argv)
{
    ContentCheck::CodeNames names;
    bool list = false, scanned = false;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--list")) {
            list = true;
        } else if (!std::strcmp(argv[i], "--sources") && i + 1 < argc) {
            scanned = true;
            if (!ContentCheck::ScanSources(argv[++i], names)) {
                std::fprintf(stderr, "contentcheck: cannot read the sources in %s\n", argv[i]);
                return 2;
            }
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: contentcheck <res.pak> <manifest> [--sources DIR]... [--list]\n");
        return 2;
    }
    const std::string extra = scanned ? ContentCheck::ManifestLines(names) : std::string();
    if (list) std::fputs(extra.c_str(), stdout);
    std::vector<std::string> problems = ContentCheck::CheckFile(paths[0], paths[1], extra);
    for (const std::string& problem : problems) std::fprintf(stderr, "contentcheck: %s\n", problem.c_str());
    if (!problems.empty()) return 1;
    std::printf("contentcheck: %s passes (%zu names from the code)\n", paths[0],
                names.texts.size() + names.sounds.size() + names.files.size());
    return 0;
}
