/*
 * Moves each shot through three states: waiting for its trace line, counting down frames, and
 * taken. Reset fills the shared list from the command-line texts, OnTraceLine starts the
 * countdowns, and OnFrame advances them and writes the files that are due. One mutex guards the
 * list, since trace lines may come from other threads than the drawing one. Valid and Writable
 * only examine a text and leave the list alone.
 */
#include "platform/FrameShots.h"

#include <GLES2/gl2.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace Platform {
namespace FrameShots {

namespace {

struct Shot {
    std::string file;
    std::string prefix;
    int delay = 0;
    int armedFrames = -1; // frames still to wait; -1 not armed yet
    // Stays true after the one attempt, so later matching lines cannot arm the shot again.
    bool taken = false;
};

std::mutex s_lock;
std::vector<Shot> s_shots;

// Cuts at the first two commas only: "a.ppm,2,load,end" gives file "a.ppm", delay 2 and prefix
// "load,end". The file name itself therefore cannot hold a comma.
bool Split(const std::string& spec, Shot& shot)
{
    const size_t first = spec.find(',');
    if (first == std::string::npos || first == 0) return false;
    const size_t second = spec.find(',', first + 1);
    // An empty prefix is refused because it would match every trace line.
    if (second == std::string::npos || second + 1 >= spec.size()) return false;
    const std::string count = spec.substr(first + 1, second - first - 1);
    // Digits only, so no sign or space, and at most six of them, which keeps atoi within int
    // range.
    if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos) return false;
    shot.file = spec.substr(0, first);
    shot.delay = std::atoi(count.c_str());
    shot.prefix = spec.substr(second + 1);
    return true;
}

bool WritePpm(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    bool ok = true;
    // GL rows run bottom to top; the file's run top to bottom.
    for (int y = height - 1; y >= 0 && ok; --y) {
        const unsigned char* src = &rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = src[x * 4 + 0];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        ok = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    // Closing comes first so that the file is closed even after a failed write; it also flushes
    // buffered bytes, so its own failure counts.
    return std::fclose(out) == 0 && ok;
}

} // namespace

bool Valid(const std::string& spec, std::string& error)
{
    Shot shot;
    if (Split(spec, shot)) return true;
    error = "--shot needs FILE,FRAMES,TRACE-PREFIX, not " + spec;
    return false;
}

bool Writable(const std::string& spec, std::string& error)
{
    Shot shot;
    // Valid is called here for its error text; it fails on the same form.
    if (!Split(spec, shot)) return Valid(spec, error);
    const size_t slash = shot.file.rfind('/');
    // "a.ppm" gives ".", "/a.ppm" gives "/" and "out/a.ppm" gives "out".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : shot.file.substr(0, slash);
    struct stat info;
    if (stat(shot.file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || access(shot.file.c_str(), W_OK) != 0) {
            error = "--shot: cannot write " + shot.file + (S_ISREG(info.st_mode) ? "" : ": not a regular file");
            return false;
        }
        return true;
    }
    // Reached only when the file could not be found; creating it needs both write and search
    // permission on the folder.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "--shot: cannot write " + shot.file + ": no writable folder " + folder;
        return false;
    }
    return true;
}

void Reset(const std::vector<std::string>& specs)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_shots.clear();
    for (const std::string& spec : specs) {
        Shot shot;
        if (Split(spec, shot)) s_shots.push_back(shot);
    }
}

void OnTraceLine(const std::string& line)
{
    std::lock_guard<std::mutex> guard(s_lock);
    // A shot already counting down is left alone, so a repeated trigger line does not restart it.
    for (Shot& shot : s_shots)
        if (shot.armedFrames < 0 && !shot.taken && line.compare(0, shot.prefix.size(), shot.prefix) == 0)
            shot.armedFrames = shot.delay;
}

void OnFrame(int width, int height)
{
    std::vector<std::string> written;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (s_shots.empty() || width <= 0 || height <= 0) return;
        std::vector<unsigned char> pixels;
        for (Shot& shot : s_shots) {
            if (shot.taken || shot.armedFrames < 0) continue;
            // With a delay of 2, two calls lower the count to 1 and 0, and the third takes the
            // picture.
            if (shot.armedFrames > 0) {
                --shot.armedFrames;
                continue;
            }
            shot.taken = true;
            // The frame is read back at most once per call, and shots due together share the
            // pixels.
            if (pixels.empty()) {
                pixels.resize(static_cast<size_t>(width) * height * 4);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            }
            if (WritePpm(shot.file, width, height, pixels)) written.push_back(shot.file);
            else ReportOutputFailure("cannot write shot " + shot.file);
        }
    }
    // Traced outside the lock: tracing arms shots.
    for (const std::string& file : written) Trace("shot " + file);
}

} // namespace FrameShots
} // namespace Platform
