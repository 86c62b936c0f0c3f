/*
 * Stores a value as one 32-bit word or an owned heap string, with a type tag saying which applies.
 * Each setter frees the old text before changing the tag, and GetData lends out the text without
 * copying it.
 */
#include "zelk/base/RegistryKey.h"

#include <cstring>

namespace Zelk {

float RegistryKey::Data::AsFloat() const
{
    float f;
    std::memcpy(&f, &word, sizeof(f));
    return f;
}

RegistryKey::~RegistryKey() { ReleaseString(); }

void RegistryKey::ReleaseString()
{
    delete[] m_string;
    m_string = nullptr;
}

bool RegistryKey::SetBool(bool value)
{
    ReleaseString();
    // Keeps the upper 24 bits: a key holding 512 reads as 513 through AsInt after SetBool(true).
    m_word = (m_word & ~0xFFu) | (value ? 1u : 0u);
    m_type = TYPE_BOOL;
    return true;
}

bool RegistryKey::SetInt(int32_t value)
{
    ReleaseString();
    m_word = static_cast<uint32_t>(value);
    m_type = TYPE_INT;
    return true;
}

bool RegistryKey::SetFloat(float value)
{
    ReleaseString();
    std::memcpy(&m_word, &value, sizeof(value));
    m_type = TYPE_FLOAT;
    return true;
}

bool RegistryKey::SetString(const char* value)
{
    // Copy before releasing: the caller may pass the text this key holds.
    const char* source = value ? value : "";
    size_t n = std::strlen(source);
    char* copy = new char[n + 1];
    std::memcpy(copy, source, n + 1);
    ReleaseString();
    m_string = copy;
    // Clears the word so a later SetBool finds no old upper bits to keep.
    m_word = 0;
    m_type = TYPE_STRING;
    return true;
}

RegistryKey::Data RegistryKey::GetData() const
{
    Data data;
    data.word = m_word;
    data.text = m_type == TYPE_STRING ? m_string : nullptr;
    return data;
}

} // namespace Zelk
