#include "Sha256.h"

#include <openssl/evp.h>

namespace Zelk {

namespace {

// Fetched once: naming the algorithm at every start would look it up in
// the library's provider tables each time. Lives until the program ends;
// null when the library offers no SHA-256.
const EVP_MD* Algorithm()
{
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm;
}

bool Start(EVP_MD_CTX* context)
{
    const EVP_MD* algorithm = Algorithm();
    return algorithm && EVP_DigestInit_ex(context, algorithm, nullptr) == 1;
}

} // namespace

bool Sha256::Available()
{
    // A whole digest made once: the library may offer the algorithm yet
    // fail to start it.
    static const bool available = [] {
        Digest digest;
        return Of("", 0, digest);
    }();
    return available;
}

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    if (m_context && !Start(m_context)) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

Sha256::~Sha256() { EVP_MD_CTX_free(m_context); }

void Sha256::Update(const void* bytes, size_t length)
{
    if (!m_context || length == 0) return;
    if (EVP_DigestUpdate(m_context, bytes, length) != 1) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
}

bool Sha256::Finish(Digest& out)
{
    out.fill(0);
    if (!m_context) return false;
    unsigned int size = 0;
    const bool made = EVP_DigestFinal_ex(m_context, out.data(), &size) == 1 && size == DIGEST_SIZE;
    if (!made) out.fill(0);
    if (!made || !Start(m_context)) {
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
    }
    return made;
}

bool Sha256::Of(const void* bytes, size_t length, Digest& out)
{
    Sha256 hash;
    hash.Update(bytes, length);
    return hash.Finish(out);
}

Sha256::Digest Sha256::Of(const void* bytes, size_t length)
{
    Digest digest{};
    Of(bytes, length, digest);
    return digest;
}

std::string Sha256::Hex(const Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * DIGEST_SIZE);
    for (uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

bool Sha256::ParseHex(const std::string& text, Digest& out)
{
    if (text.size() != 2 * DIGEST_SIZE) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < DIGEST_SIZE; ++i) {
        const int hi = nibble(text[2 * i]), lo = nibble(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

} // namespace Zelk
