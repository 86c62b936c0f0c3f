// levelwrite DESCRIPTION... OUTPUT_DIR: writes the map, sector and isometric
// set files the descriptions give (format in LevelWriter.h) below OUTPUT_DIR.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "LevelWriter.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: levelwrite DESCRIPTION... OUTPUT_DIR\n");
        return 2;
    }
    for (int i = 1; i < argc - 1; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::fprintf(stderr, "levelwrite: cannot read %s\n", argv[i]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        LevelWrite::Files files;
        std::string error;
        if (!LevelWrite::Build(text.str(), files, error) || !LevelWrite::WriteFiles(files, argv[argc - 1], error)) {
            std::fprintf(stderr, "levelwrite: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    return 0;
}
