#pragma once
// The names the program's code asks for by literal: text ids ("IDS_..."),
// sound ids ("SFX_...") and archive file names (a path with a folder and one
// of the archive's file extensions). Names the code builds at run time are
// not seen here; the manifest lists those.
#include <set>
#include <string>

namespace ContentCheck {

struct CodeNames {
    std::set<std::string> texts;
    std::set<std::string> sounds;
    std::set<std::string> files;
};

// Reads every .cpp and .h file under dir (recursively) into names; false
// when dir cannot be read.
bool ScanSources(const std::string& dir, CodeNames& names);

// The names as manifest lines: "text ID", "anysound ID", "file PATH".
std::string ManifestLines(const CodeNames& names);

} // namespace ContentCheck
