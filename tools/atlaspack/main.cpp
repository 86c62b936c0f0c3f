// atlaspack: packs PNG files into an atlas PNG and its XML description.
//   atlaspack [--max N] [--padding N] [--tile N] [--transpose] OUT IMAGE[=ID]...
// writes OUT.png and OUT.xml; an image's id is its file name without folder
// and extension unless given after "=".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "AtlasPacker.h"

namespace {

// Returns 2, so a script can tell wrong arguments from a failed run, which exits with 1.
int Usage()
{
    fprintf(stderr, "usage: atlaspack [--max N] [--padding N] [--tile N] [--transpose] OUT IMAGE[=ID]...\n");
    return 2;
}

// An empty file counts as read and gives no bytes; it is left to the PNG decoder to refuse it.
bool ReadFile(const std::string& path, AtlasPack::Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A path that could not be opened ends here too, since writing to a failed stream leaves it
    // failed.
    return static_cast<bool>(out);
}

// The folder goes first, so a dot in it cannot cut the name: "a.b/hero" gives "hero". Only the
// last extension goes: "gfx/hero.big.png" gives "hero.big".
std::string DefaultId(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    // Refuses empty text, trailing characters as in "12x", and values outside 0 to 65536. Numbers
    // too big for long come back from strtol as its limit and fail the range test. value is
    // untouched on failure.
    if (!text[0] || *end || v < 0 || v > 65536) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    AtlasPack::Options options;
    int i = 1;
    // Options end at the first argument without a leading "--", so they must come before OUT.
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        std::string flag = argv[i];
        if (flag == "--transpose") {
            options.transpose = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        int* target = flag == "--max" ? &options.maxSize : flag == "--padding" ? &options.padding
                    : flag == "--tile" ? &options.tileSize : nullptr;
        // target is tested first, so an unknown flag does not consume the next argument.
        if (!target || !ParseInt(argv[++i], *target)) return Usage();
    }
    // OUT and at least one image must remain.
    if (argc - i < 2) return Usage();
    std::string out = argv[i++];

    std::vector<AtlasPack::Image> images;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // Splits at the first "=", so "a.png=b=c" reads a.png under the id "b=c", and a path
        // cannot contain "=" itself.
        size_t eq = arg.find('=');
        std::string path = eq == std::string::npos ? arg : arg.substr(0, eq);
        AtlasPack::Image image;
        image.id = eq == std::string::npos ? DefaultId(path) : arg.substr(eq + 1);
        AtlasPack::Bytes bytes;
        if (!ReadFile(path, bytes) || !AtlasPack::DecodePng(bytes, image)) {
            fprintf(stderr, "atlaspack: cannot read PNG %s\n", path.c_str());
            return 1;
        }
        images.push_back(std::move(image));
    }

    AtlasPack::Atlas atlas;
    std::string error;
    if (!AtlasPack::Pack(images, options, atlas, error)) {
        fprintf(stderr, "atlaspack: %s\n", error.c_str());
        return 1;
    }
    AtlasPack::Bytes png;
    std::string xml = AtlasPack::MakeXml(atlas);
    // The steps run in order and stop at the first failure, so a PNG already written stays when
    // the XML cannot be written.
    if (!AtlasPack::EncodePng(atlas.width, atlas.height, atlas.rgba, png) ||
        !WriteFile(out + ".png", png.data(), png.size()) || !WriteFile(out + ".xml", xml.data(), xml.size())) {
        fprintf(stderr, "atlaspack: cannot write %s.png / %s.xml\n", out.c_str(), out.c_str());
        return 1;
    }
    printf("%s.png: %d x %d, %zu images\n", out.c_str(), atlas.width, atlas.height, images.size());
    return 0;
}
