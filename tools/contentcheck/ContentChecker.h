#pragma once
// Checks a resource archive against the names the game asks for. The list
// of names is kept with the content (content/manifest.txt), one a line:
//
//   locale   PATH            the locale file the texts come from
//   text     ID              a text id that must be in it
//   atlas    NAME            an atlas to register (all its images must load)
//   image    NAME            an image asset name that must resolve
//   font     NAME            a font asset name that must load, with a glyph
//                            for every character of the locale's texts
//   glyph    NAME CODE       a character (hexadecimal) the font must have
//   marker   PATH NAME       an animation file (.anm) that must load and
//                            have that named marker
//   library  PATH            the sound library
//   group    NAME            a group that must be in it
//   sound    ID              a sound id that must be in one of the listed groups
//   registry PATH KEY TYPE   a registry file and a key it must set (bool,
//                            int, float or string)
//   script   PATH            a script to run
//   function NAME            a function the script must define
//   data     PATH            a game-data file: every item id in it must be
//                            fit for a saved name (not empty, no "/" or
//                            ".."), every text id it names ("name",
//                            "description", "briefing", "summary") must be
//                            in the locale and every
//                            image it names ("storeIconPath", "icon",
//                            "iconGray", "iconDisabled") must resolve
//   item     PATH ID         an item id the game asks a data file for
//   file     PATH            a file that must be in the archive (a name
//                            with load flags, "PATH@flags", by its path)
//   made     PATH            a name the program makes or carries itself:
//                            no file, image, font or atlas line of that
//                            name (or of that path with any load flags) is
//                            looked for in the archive
//   anysound ID              a sound id that must be in some group of the
//                            library
//   registers NAME           an atlas the program registers by a name it
//                            builds (or the tests register)
//   scanned                  the code's names are among the lines: every
//                            atlas line must then name an atlas the code
//                            registers ("registers" lines, and "joined NAME"
//                            for a name the code joins to a folder)
//   level    PATH            a level map file: its sectors parse, their
//                            pictures and tile sets resolve, and it has a
//                            player spawner and obstacles
//   reach    level PATH      a level the program opens by itself (beside
//                            the world map's): with any reach line, every
//                            creature kind, critter, daily quest and
//                            collectible the data defines must be met in the
//                            levels the game loads (Reach.h)
//   reach    common KIND     a common monster kind a level's "Normal" draws
//                            from (when the script makes it available)
//   reach    critter ID      a critter the levels' bug creator makes
//   reach    squashable ID   one the hero can squash
//
// A line listed twice is checked once. Whatever the manifest says, every XML file of the archive must parse with
// the engine's reader and hold only numbers its game reader reads whole
// (NumberFields.h), every sound of the library's listed groups must
// decode, and no entry may lie under "save/" (it would stand in for a saved
// file). Names are resolved through the engine itself, with the archive
// mounted at the root of its file system.
#include <string>
#include <vector>

namespace Zelk {
class PakMount;
}

namespace ContentCheck {

// The problems found, one message each; empty when the archive passes. The
// caller has mounted the archive and set up the asset and text dictionaries.
std::vector<std::string> Check(Zelk::PakMount& pak, const std::string& manifest);

// Mounts the archive file at a native path on a fresh file system and
// checks it; a manifest that cannot be read is a problem too.
// extraLines are manifest lines checked with the file's (names found in the
// code, SourceScan.h).
std::vector<std::string> CheckFile(const std::string& pakPath, const std::string& manifestPath,
                                   const std::string& extraLines = std::string());

} // namespace ContentCheck
