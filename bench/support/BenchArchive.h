#pragma once
// A resource archive like the game's, written to disk for the benchmarks:
// PNG and JPEG images, Ogg-like sound files (incompressible), level and data
// XML, packed by the packer with its default settings. The two level files
// together are larger than the archive reader's cache of decoded blocks, so
// reading them decodes their blocks every time. The benchmarks run in
// a temporary folder that holds ./app/native/res.pak and every entry as a
// plain file under ./plain/, for the baselines that read files directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace BenchArchive {

struct File {
    std::string name;
    std::vector<uint8_t> data;
};

struct Archive {
    std::vector<File> files;        // in the archive's directory order
    std::vector<uint8_t> packed;    // the archive's bytes
    std::string folder;             // the temporary folder (the working directory)

    const File& Get(const std::string& name) const;
    // Names of the XML entries, in directory order.
    std::vector<std::string> XmlNames() const;
    // ./plain/<name> for the baselines.
    static std::string PlainPath(const std::string& name);
};

// Built once, written, and made the working directory on first use.
const Archive& Get();

// The best of a few runs of run, in seconds.
double BestTime(const std::function<void()>& run, int runs = 5);

// Best time of baseline over best time of engine, the two run in turns so a
// busy machine slows both alike: engine throughput / baseline throughput.
double ThroughputRatio(const std::function<void()>& engine, const std::function<void()>& baseline, int runs = 9);

// While it lives, the file system is up with the archive (made on first use)
// mounted at its root.
struct Mounted {
    Mounted();
    ~Mounted();
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
};

} // namespace BenchArchive
