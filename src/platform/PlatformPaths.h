#pragma once
// Where the engine's native file names lead. The engine keeps the tablet's
// relative names: application files are "./app/native/<name>" and save files
// "./data/<name>". The program maps those two folders to real directories:
// the resources next to the executable (or --resources) and a per-user save
// directory (or --save-dir). A folder left empty is not mapped, so its names
// stay relative to the working directory (the tests rely on that).
#include <string>

namespace Platform {

struct Options;

struct Paths {
    std::string resources; // takes the place of ./app/native
    std::string saves;     // takes the place of ./data
};

void SetPaths(const Paths& paths);
const Paths& GetPaths();

// The native path of an engine path: the mapped folder in place of the
// engine's, or the path unchanged.
std::string MapPath(const std::string& enginePath);

// The program's folders: the options' own, else "<executable's folder>/app/native"
// and "$XDG_DATA_HOME/tarnwick" (default "~/.local/share/tarnwick").
Paths ProgramPaths(const Options& options);
std::string DefaultSaveDir();

// Makes a directory and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);

} // namespace Platform
