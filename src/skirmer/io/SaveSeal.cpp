#include "skirmer/io/SaveSeal.h"

#include "zelk/base/Sha256.h"

namespace Skirmer {
namespace Io {
namespace SaveSeal {

namespace {

const char OPEN[] = "<!-- sha256 ";
const char CLOSE[] = " -->\n";
const size_t OPEN_LENGTH = sizeof(OPEN) - 1;
const size_t CLOSE_LENGTH = sizeof(CLOSE) - 1;
const size_t HEX_LENGTH = 2 * Zelk::Sha256::DIGEST_SIZE;
const size_t LINE_LENGTH = OPEN_LENGTH + HEX_LENGTH + CLOSE_LENGTH;

// The end tag of a registry document's root; XML allows white space before
// its closing ">".
const char ROOT_END[] = "</registry";
const size_t ROOT_END_LENGTH = sizeof(ROOT_END) - 1;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && IsXmlSpace(text[at])) ++at;
    return at;
}

// Just past the root's end tag; npos when the text has none. The last one
// is the root's: the writer escapes "<" in every name and value.
size_t DocumentEnd(const std::string& text)
{
    const size_t tag = text.rfind(ROOT_END);
    if (tag == std::string::npos) return std::string::npos;
    const size_t close = SkipSpace(text, tag + ROOT_END_LENGTH);
    if (close >= text.size() || text[close] != '>') return std::string::npos;
    return close + 1;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether the text from at on is a line as Seal writes it, whatever digest
// it holds.
bool IsSealLine(const std::string& text, size_t at)
{
    if (text.size() - at != LINE_LENGTH || text.compare(at, OPEN_LENGTH, OPEN) != 0 ||
        text.compare(at + OPEN_LENGTH + HEX_LENGTH, CLOSE_LENGTH, CLOSE) != 0)
        return false;
    for (size_t i = at + OPEN_LENGTH; i < at + OPEN_LENGTH + HEX_LENGTH; ++i)
        if (!IsHexDigit(text[i])) return false;
    return true;
}

// The seal line of the document's bytes; false when the digest cannot be
// made.
bool SealLine(const char* document, size_t length, std::string& line)
{
    Zelk::Sha256::Digest digest;
    if (!Zelk::Sha256::Of(document, length, digest)) return false;
    line = OPEN + Zelk::Sha256::Hex(digest) + CLOSE;
    return true;
}

} // namespace

bool Seal(const std::string& document, std::string& sealed)
{
    sealed.clear();
    std::string line;
    if (!SealLine(document.data(), document.size(), line)) return false;
    sealed = document + line;
    return true;
}

Verdict Check(const std::string& text, size_t& documentLength)
{
    documentLength = text.size();
    const size_t end = DocumentEnd(text);
    if (end == std::string::npos) return BROKEN;
    const size_t at = SkipSpace(text, end);
    if (at == text.size()) return UNSEALED;
    // What follows the root must be the very line Seal writes, ending the
    // text: a line cut short, changed or opened wrongly is as damaged as the
    // document it guards. Only a digest made and compared says so of a line
    // of the right form; one that cannot be made says nothing.
    if (!IsSealLine(text, at)) return BROKEN;
    std::string line;
    if (!SealLine(text.data(), at, line)) return UNCHECKED;
    if (text.compare(at, LINE_LENGTH, line) != 0) return BROKEN;
    documentLength = at;
    return SEALED;
}

} // namespace SaveSeal
} // namespace Io
} // namespace Skirmer
