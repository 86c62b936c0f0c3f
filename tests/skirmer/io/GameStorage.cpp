/*
 * Lays out a throwaway copy of the game's files, mounts it in the engine's virtual file system and
 * takes it down again, and gives tests the means to write, read and forge stored files. The paths
 * are built from the temporary folder and from each other, so the members must keep their declared
 * order. Encipher and Decipher are inverses under one key, while ForgeCrc works on bytes in memory
 * and needs no mounts.
 */
#include "GameStorage.h"

#include <utility>

#include "platform/PlatformPaths.h"
#include "zelk/base/Crc32.h"
#include "zelk/base/RawCrypto.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

namespace SkirmerTest {

namespace {

const char* const BUILT_IN[] = {
    "data/configuration.xml",          "data/save/settings_defaults.xml", "data/save/missions_defaults.xml",
    "data/save/gifts_defaults.xml",    "data-premium/save/progress_defaults.xml", "data/lua/EntityDB.lua",
};

// The place of folder, made first.
std::string MadePlace(const std::string& folder)
{
    TestSupport::MakeDirs(folder);
    return Platform::PlaceOf(folder);
}

} // namespace

// Native mounts read below "./app/native/", and save storage keeps its files
// flat in "data" ("save/x.dat" is "data/save_x.dat"), named by its place as
// the game names its save folder; the temporary folder is the working
// directory.
GameStorage::GameStorage()
    : m_data(m_dir.Path() + "/app/native/res/"), m_saveFolder(MadePlace(m_dir.Path() + "/data")),
      m_saves(m_saveFolder + "/save_")
{
    for (const char* name : BUILT_IN)
        WriteData(name, TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + name));
    Zelk::g_registry = new Zelk::Registry;
    Zelk::Vfs::Init();
    Zelk::Vfs::MountNative("res/", "", Zelk::VfsMount::FLAG_FALL_THROUGH);
    Zelk::Vfs::MountSaveFolder(m_saveFolder.c_str(), "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
}

GameStorage::~GameStorage()
{
    // The temporary folder is a member and outlives this body, so the files are still there while
    // the mounts close.
    Zelk::Vfs::Shutdown();
    Zelk::g_registry = nullptr;
}

bool GameStorage::WriteData(const std::string& name, const std::string& text) const
{
    std::string path = m_data + name;
    // Makes the parent folders only. The data root ends in a slash, so rfind finds one even for a
    // bare file name.
    TestSupport::MakeDirs(path.substr(0, path.rfind('/')));
    return TestSupport::WriteFileText(path, text);
}

std::string Encipher(const std::string& text, const char* key)
{
    std::string plain = text;
    // The padding is 1 to 8 bytes, each holding the count: 5 bytes of text get three bytes of 3,
    // and 8 bytes get eight more, so the last byte tells how much to strip.
    size_t padding = 8 - plain.size() % 8;
    plain.append(padding, static_cast<char>(padding));
    std::string stored(1 + plain.size(), '\0');
    stored[0] = 0x01;
    Zelk::SmartPtr<Zelk::RawCrypto> cipher(new Zelk::RawCrypto(key));
    cipher->Encrypt(plain.data(), static_cast<uint32_t>(plain.size()), &stored[1]);
    return stored;
}

std::string Decipher(const std::string& stored, const char* key)
{
    // The shortest valid form is the marker byte and one block of eight. An empty text also comes
    // back as an empty string, so callers cannot tell it from a refusal.
    if (stored.size() < 9 || stored[0] != 0x01 || (stored.size() - 1) % 8) return std::string();
    std::string plain(stored.size() - 1, '\0');
    Zelk::SmartPtr<Zelk::RawCrypto> cipher(new Zelk::RawCrypto(key));
    cipher->Decrypt(&stored[1], static_cast<uint32_t>(plain.size()), &plain[0]);
    size_t padding = static_cast<unsigned char>(plain.back());
    // The range check also keeps the resize below from going under zero, as there are at least
    // eight bytes.
    if (padding < 1 || padding > 8) return std::string();
    plain.resize(plain.size() - padding);
    return plain;
}

// The CRC is affine in the bits of the patch, so 32 independent columns
// solve it over GF(2).
bool ForgeCrc(std::string& bytes, size_t offset, uint32_t target)
{
    // The caller must leave four bytes from offset on. They are overwritten even when the result
    // is false.
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = 0;
    const uint32_t base = Zelk::Crc32(bytes.data(), bytes.size());
    uint32_t columns[32];
    for (int bit = 0; bit < 32; ++bit) {
        // The patch is all zero here, so setting one bit flips just that bit, and the XOR with
        // base leaves its effect alone. Bit 10, for example, is value 4 in the second byte.
        std::string flipped = bytes;
        flipped[offset + bit / 8] = static_cast<char>(1 << (bit % 8));
        columns[bit] = Zelk::Crc32(flipped.data(), flipped.size()) ^ base;
    }
    // Rows of [column bits | which patch bits make them], reduced.
    uint64_t rows[32];
    for (int bit = 0; bit < 32; ++bit) rows[bit] = columns[bit] | (uint64_t(1) << (32 + bit));
    uint32_t want = target ^ base;
    uint64_t chosen = 0;
    // Clears each pivot from the rows above as well as below, so in the end the low half of
    // rows[p] is bit p alone and no back substitution is needed.
    for (int pivot = 0, row = 0; pivot < 32; ++pivot) {
        int found = -1;
        for (int r = row; r < 32 && found < 0; ++r)
            if (rows[r] >> pivot & 1) found = r;
        if (found < 0) return false;
        std::swap(rows[row], rows[found]);
        for (int r = 0; r < 32; ++r)
            if (r != row && (rows[r] >> pivot & 1)) rows[r] ^= rows[row];
        ++row;
    }
    // Each wanted bit adds the patch bits that produce it: a want of binary 101 combines the high
    // halves of rows 0 and 2.
    for (int pivot = 0; pivot < 32; ++pivot)
        if (want >> pivot & 1) chosen ^= rows[pivot] >> 32;
    for (int bit = 0; bit < 32; ++bit)
        if (chosen >> bit & 1) bytes[offset + bit / 8] ^= static_cast<char>(1 << (bit % 8));
    return Zelk::Crc32(bytes.data(), bytes.size()) == target;
}

} // namespace SkirmerTest
