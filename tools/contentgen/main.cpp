// contentgen: makes the game's resource files from content/ and writes them
// as a folder tree for the packer.
//   contentgen <content-dir> <font-dir> <out-dir> [data|art|fonts|sounds]
// With a part named, only that kind of file is made (the content build runs
// one contentgen a kind, so a changed recipe remakes only its own kind).
// <out-dir> is emptied first, so files whose sources went are gone too.
#include <cstdio>

#include "ContentBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: contentgen <content-dir> <font-dir> <out-dir> [data|art|fonts|sounds]\n");
        return 2;
    }
    ContentGen::Settings settings;
    settings.sourceDir = argv[1];
    settings.fontDir = argv[2];
    ContentGen::Files files;
    std::string error;
    const bool built = argc == 5 ? ContentGen::BuildContentPart(settings, argv[4], files, error)
                                 : ContentGen::BuildContent(settings, files, error);
    if (!built || !ContentGen::WriteTree(files, argv[3], error)) {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("contentgen: %zu files\n", files.size());
    return 0;
}
