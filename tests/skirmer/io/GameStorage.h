#pragma once
// A game's file system for tests: the built-in data (copies of content/pak's
// text data) under "", save storage under "save/", both in a temporary folder,
// and a fresh global registry. Everything is undone on destruction.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/TestSupport.h"

namespace SkirmerTest {

class GameStorage {
public:
    GameStorage();
    ~GameStorage();

    // Native paths of a built-in file ("data/x.xml") and of the save file
    // "save/<name>".
    std::string DataPath(const std::string& name) const { return m_data + name; }
    std::string SavePath(const std::string& name) const { return m_saves + name; }
    // The save folder's place, as the game names its own.
    const std::string& SaveFolder() const { return m_saveFolder; }
    bool WriteData(const std::string& name, const std::string& text) const;

private:
    TestSupport::ScopedTempDir m_dir;
    std::string m_data;
    std::string m_saveFolder;
    std::string m_saves;
};

// The engine's enciphered form of text under key.
std::string Encipher(const std::string& text, const char* key);
// The plain text of an enciphered file's bytes; empty when they do not decipher.
std::string Decipher(const std::string& stored, const char* key);
// Patches the four bytes at offset so that the CRC-32 of bytes becomes
// target; false when it cannot.
bool ForgeCrc(std::string& bytes, size_t offset, uint32_t target);

} // namespace SkirmerTest
