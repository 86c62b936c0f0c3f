// anmwrite: makes a skeletal animation file from its readable description.
//
//   anmwrite <description> <output.anm>
//   anmwrite --tree <in-dir> <out-dir>
//                              writes every description <in-dir>/<path>.txt
//                              as <out-dir>/<path>.anm, in one run (the
//                              content build)
//   anmwrite --seeds <dir>     writes every sample as <dir>/<name>.anm
//                              (the loader's fuzzing corpus)
#include <algorithm>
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

bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One description file into one animation file; the message names the
// failing file.
int WriteOne(const fs::path& description, const fs::path& output)
{
    std::string text;
    if (!ReadText(description, text)) {
        fprintf(stderr, "anmwrite: cannot read %s\n", description.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!Build(text, description.string(), bytes)) return 1;
    if (!WriteFile(output, bytes)) {
        fprintf(stderr, "anmwrite: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

// Every description below in, each written below out at the same relative
// path with .anm for .txt. Any failure fails the run, after the rest have
// been tried, so one run reports every bad description.
int WriteTree(const fs::path& in, const fs::path& out)
{
    std::error_code ec;
    if (!fs::is_directory(in, ec)) {
        fprintf(stderr, "anmwrite: %s is not a folder\n", in.c_str());
        return 1;
    }
    std::vector<fs::path> descriptions;
    for (fs::recursive_directory_iterator it(in, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") descriptions.push_back(it->path());
    if (ec) {
        fprintf(stderr, "anmwrite: cannot list %s: %s\n", in.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(descriptions.begin(), descriptions.end());
    int result = 0;
    for (const fs::path& description : descriptions) {
        fs::path output = out / fs::relative(description, in);
        output.replace_extension(".anm");
        fs::create_directories(output.parent_path(), ec);
        if (ec) {
            fprintf(stderr, "anmwrite: cannot make %s: %s\n", output.parent_path().c_str(), ec.message().c_str());
            result = 1;
            continue;
        }
        if (WriteOne(description, output) != 0) result = 1;
    }
    return result;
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
            "       anmwrite --tree <in-dir> <out-dir>\n"
            "       anmwrite --seeds <dir>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--seeds") == 0) return WriteSeeds(argv[2]);
    if (argc == 4 && strcmp(argv[1], "--tree") == 0) return WriteTree(argv[2], argv[3]);
    if (argc != 3 || argv[1][0] == '-') return Usage();
    return WriteOne(argv[1], argv[2]);
}
