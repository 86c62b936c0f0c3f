#pragma once
// Where the program's files are. The engine keeps the tablet's relative names
// for application files, "./app/native/<name>", which the program maps to
// the resources next to the executable (or --resources). The save folder is
// a per-user directory (or --save-dir), mounted as itself. A folder left
// empty is not set: application names stay relative to the working
// directory, and the save folder is "./data" there (the tests rely on that).
#include <string>

namespace Platform {

struct Options;

struct Paths {
    std::string resources; // takes the place of ./app/native
    std::string saves;     // the save folder
};

void SetPaths(const Paths& paths);
const Paths& GetPaths();

// The native path of an engine path: the resources folder in place of
// ./app/native, or the path unchanged.
std::string MapPath(const std::string& enginePath);
// The folder the save files are kept in.
std::string SaveFolder();

// The program's folders: the options' own, else "<executable's folder>/app/native"
// and "$XDG_DATA_HOME/tarnwick" (default "~/.local/share/tarnwick").
Paths ProgramPaths(const Options& options);
std::string DefaultSaveDir();

// Whether the save folder can hold saves, and where it is: it is made when
// missing, and place is its place (PlaceOf), fixed here once for the run.
// False, with error saying why and what to give instead, when something
// other than a folder is in its way, its path or its place is too long for
// the save files' names beside it, or it cannot be made or written to.
bool CheckSaveFolder(const std::string& folder, std::string& place, std::string& error);

// Where an existing folder is: its absolute path with every link, ".", ".."
// and doubled slash resolved, so that every spelling of one folder names one
// place ("saves" in the working directory /home/x, "./saves/",
// "/home/x//saves", a link to it). A relative name is taken from the working
// directory as it is now. Empty, errno set, when it cannot be found.
std::string PlaceOf(const std::string& folder);

// Makes a directory and its parents; true when it exists afterwards, else
// false with errno saying why (ENOTDIR: something else holds a name).
bool MakeDirs(const std::string& path);

} // namespace Platform
