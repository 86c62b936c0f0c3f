#pragma once
// Builds the game's resource files from the sources in content/: text data
// is taken as written (content/pak mirrors the archive's paths), art, fonts
// and sounds are made from the recipes in content/recipes. The result is a
// map of archive paths to bytes, the same for the same sources, which the
// content build writes out for the packer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ContentGen {

using Bytes = std::vector<uint8_t>;
// Files of the archive by path.
using Files = std::map<std::string, Bytes>;

struct Settings {
    std::string sourceDir; // the content/ folder
    std::string fontDir;   // where the recipes' font files are found
};

// One line of a recipe file, split at white space; '#' starts a comment.
struct RecipeLine {
    int number = 0;
    std::vector<std::string> fields;
};
// False when the file cannot be read.
bool ReadRecipe(const std::string& path, std::vector<RecipeLine>& lines);

// Each returns false with a message naming the recipe file and line.
bool BuildArt(const Settings& settings, Files& files, std::string& error);
class Canvas;
struct Colour;
// Draws one of the level shapes; false for a shape it does not know.
bool DrawIsoArt(Canvas& canvas, const std::string& shape, Colour colour);
bool BuildFonts(const Settings& settings, Files& files, std::string& error);
bool BuildSounds(const Settings& settings, Files& files, std::string& error);

// Everything: the copied text data, then art, fonts and sounds. A file made
// twice, or a recipe output that clashes with copied data, is an error.
bool BuildContent(const Settings& settings, Files& files, std::string& error);
// One kind only: "data" (the copied text data), "art", "fonts" or "sounds".
// A clash with another kind's files shows only when they are packed together.
bool BuildContentPart(const Settings& settings, const std::string& part, Files& files, std::string& error);

// Replaces the folder's content by the files (made folders as needed). The
// folder must be missing, empty or one this function wrote before.
bool WriteTree(const Files& files, const std::string& dir, std::string& error);

// Adds a file; false (with a message) when the path is taken already.
bool AddFile(Files& files, const std::string& path, Bytes bytes, std::string& error);

// One picture bound for an atlas: id (its asset path) and RGBA pixels.
struct Picture {
    std::string id;
    int width = 0;
    int height = 0;
    Bytes rgba;
};
// Packs pictures into "<base>.png" and "<base>.xml". A grey atlas keeps only
// the alpha channel (an 8-bit grey image the engine draws as coverage).
bool AddAtlas(Files& files, const std::string& base, const std::vector<Picture>& pictures, bool grey,
              std::string& error);

} // namespace ContentGen
