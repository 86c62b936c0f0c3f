#pragma once
// A save file's document sealed with its own digest: the registry document,
// then one comment line holding the SHA-256 of every byte before it. A change
// anywhere in the document (a damaged block of the enciphered file) no longer
// matches, where the document alone would often still parse. Readers that do
// not know the seal see an XML comment after the root and ignore it.
//
// Saves of builds before the seal hold the document alone: the registry's
// root ends the text, followed by nothing but white space (those builds
// wrote one line feed). Anything else after the root, a seal line damaged
// at its opening as much as one with a wrong digest, marks a damaged save.
#include <cstddef>
#include <string>

namespace Skirmer {
namespace Io {
namespace SaveSeal {

// The document followed by its seal line into sealed; false, sealed left
// empty, when the digest cannot be made (the crypto library failed): no
// seal is better than a wrong one, which would mark the save as damaged.
bool Seal(const std::string& document, std::string& sealed);

enum Verdict {
    SEALED,    // the seal matches the document before it
    UNSEALED,  // the registry's root ends the text (white space aside)
    BROKEN,    // no root end, or anything after it but a whole, matching seal
    UNCHECKED, // a seal line of the right form whose digest could not be made
               // to compare (the crypto library failed): nothing is known
};

// Checks text; documentLength is the length of the document part (the
// whole text when unsealed or unchecked). Damage that shows without the
// digest (no root end, a seal line of the wrong form) is BROKEN even when
// no digest can be made.
Verdict Check(const std::string& text, size_t& documentLength);

} // namespace SaveSeal
} // namespace Io
} // namespace Skirmer
