#pragma once
// The bounds a downloaded copy of each synchronised data set must keep
// before anything of it is applied: a size, a nesting depth, a number of
// records, and a range for every value the game reads from it, read as the
// game reads it (a configuration key of another type than its reader takes
// is refused). The ranges are where play stays possible: an energy maximum
// of at least one point, no award that takes from the player or grants one
// mission more than play could ever hold. Keys, elements and texts this
// build does not read are not looked at: a newer data set with more of
// them passes, whatever they hold, within the size of the whole.
#include <cstdint>
#include <string>

namespace Skirmer {
namespace SyncBounds {

// Largest plain text of any synchronised file, the creature script included.
const uint32_t MAX_TEXT = 1024 * 1024;
// Largest stored (enciphered) file: the text, its marker byte and padding.
const uint32_t MAX_STORED = MAX_TEXT + 16;
// Deepest element nesting of an XML data set.
const int MAX_DEPTH = 32;
// Most records (weapons, armours, perks, ranks, quests, packs, potions) in
// one data set, and most elements of any kind.
const int MAX_RECORDS = 1024;
const int MAX_ELEMENTS = 65536;
// Longest id, kind, name, description or icon the game reads.
const size_t MAX_VALUE_TEXT = 4096;

// Empty when the plain text of a downloaded copy of the task keeps the
// task's bounds; otherwise the first cause, one short phrase.
std::string Check(const std::string& task, const std::string& text);

} // namespace SyncBounds
} // namespace Skirmer
