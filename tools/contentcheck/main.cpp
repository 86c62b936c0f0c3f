// contentcheck: checks a resource archive against the list of names kept
// with the content (see ContentChecker.h).
//   contentcheck <res.pak> <manifest>
// Prints one line per problem and ends with 1 when there is any.
#include <cstdio>

#include "ContentChecker.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contentcheck <res.pak> <manifest>\n");
        return 2;
    }
    std::vector<std::string> problems = ContentCheck::CheckFile(argv[1], argv[2]);
    for (const std::string& problem : problems) std::fprintf(stderr, "contentcheck: %s\n", problem.c_str());
    if (!problems.empty()) return 1;
    std::printf("contentcheck: %s passes\n", argv[1]);
    return 0;
}
