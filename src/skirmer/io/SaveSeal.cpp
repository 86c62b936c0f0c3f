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

} // namespace

std::string Seal(const std::string& document)
{
    std::string sealed(document);
    sealed += OPEN;
    sealed += Zelk::Sha256::Hex(Zelk::Sha256::Of(document.data(), document.size()));
    sealed += CLOSE;
    return sealed;
}

Verdict Check(const std::string& text, size_t& documentLength)
{
    documentLength = text.size();
    const size_t at = text.rfind(OPEN);
    if (at == std::string::npos) return UNSEALED;
    // Nothing but the digest and the close may follow: a line cut short or
    // changed is as damaged as the document it guards.
    if (text.size() != at + OPEN_LENGTH + HEX_LENGTH + CLOSE_LENGTH ||
        text.compare(at + OPEN_LENGTH + HEX_LENGTH, CLOSE_LENGTH, CLOSE) != 0)
        return BROKEN;
    Zelk::Sha256::Digest stored;
    if (!Zelk::Sha256::ParseHex(text.substr(at + OPEN_LENGTH, HEX_LENGTH), stored)) return BROKEN;
    if (Zelk::Sha256::Of(text.data(), at) != stored) return BROKEN;
    documentLength = at;
    return SEALED;
}

} // namespace SaveSeal
} // namespace Io
} // namespace Skirmer
