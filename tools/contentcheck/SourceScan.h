#pragma once
// The names the program's code asks for by literal: text ids ("IDS_..."),
// sound ids ("SFX_...", "ID_SFX_...", "VO_...", "MUSIC_..."), sound groups
// ("game-..."), archive file names (a path with a folder and one of the
// archive's file extensions) and asset names, which carry load flags after
// an "@" ("ui/game/hud/clock.png@linear", "ui/fullscreen/map.@linear",
// "fonts/font_big.xml@linear"). Comments are skipped, so a name written
// there as an example is not asked for. Names the code builds at run time
// are not seen here; the manifest lists those.
#include <set>
#include <string>

namespace ContentCheck {

struct CodeNames {
    std::set<std::string> texts;
    std::set<std::string> sounds;
    std::set<std::string> groups;
    std::set<std::string> files;   // opened as they are
    std::set<std::string> images;  // asset names of pictures, flags kept
    std::set<std::string> atlases; // atlas descriptions ("..._atlas.xml[@flags]")
    std::set<std::string> fonts;   // font descriptions under "fonts/", with flags
    std::set<std::string> joined;  // atlas names the code joins to a folder at run time
};

// Reads every .cpp and .h file under dir (recursively) into names; false
// when dir cannot be read.
bool ScanSources(const std::string& dir, CodeNames& names);

// Adds the names that the string literals of one source text ask for.
void ScanText(const std::string& text, CodeNames& names);

// The names as manifest lines: "text ID", "anysound ID", "group NAME",
// "file PATH", "image NAME", "atlas NAME", "font NAME", and the lines that
// tell the check which atlases the program registers: "scanned" first, then
// "registers NAME" for each atlas named whole and "joined NAME" for each
// one joined to a folder.
std::string ManifestLines(const CodeNames& names);

} // namespace ContentCheck
