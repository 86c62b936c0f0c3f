// anmwrite: makes a skeletal animation file from its readable description.
//
//   anmwrite <description> <output.anm>
//   anmwrite --seeds <dir>     writes every sample as <dir>/<name>.anm
//                              (the loader's fuzzing corpus)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AnmDescription.h"
#include "AnmSamples.h"
#include "AnmWriter.h"

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool Build(const std::string& description, const std::string& what, std::vector<uint8_t>& bytes)
{
    AnmWrite::Animation animation;
    std::string error;
    if (!AnmWrite::ParseDescription(description, animation, error) || !AnmWrite::Write(animation, bytes, error)) {
        fprintf(stderr, "anmwrite: %s: %s\n", what.c_str(), error.c_str());
        return false;
    }
    return true;
}

int WriteSeeds(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const AnmWrite::Sample& sample : AnmWrite::Samples()) {
        std::vector<uint8_t> bytes;
        const fs::path path = dir / (std::string(sample.name) + ".anm");
        if (!Build(sample.description, sample.name, bytes)) return 1;
        if (!WriteFile(path, bytes)) {
            fprintf(stderr, "anmwrite: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int Usage()
{
    fprintf(stderr,
            "usage: anmwrite <description> <output.anm>\n"
            "       anmwrite --seeds <dir>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--seeds") == 0) return WriteSeeds(argv[2]);
    if (argc != 3 || argv[1][0] == '-') return Usage();

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "anmwrite: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    if (!Build(description, argv[1], bytes)) return 1;
    if (!WriteFile(argv[2], bytes)) {
        fprintf(stderr, "anmwrite: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
