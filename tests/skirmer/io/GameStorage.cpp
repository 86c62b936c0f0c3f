#include "GameStorage.h"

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

} // namespace

// Native mounts read below "./app/native/", and save storage keeps its files
// flat in "./data" ("save/x.dat" is "./data/save_x.dat"); the temporary
// folder is the working directory.
GameStorage::GameStorage() : m_data(m_dir.Path() + "/app/native/res/"), m_saves(m_dir.Path() + "/data/save_")
{
    TestSupport::MakeDirs(m_dir.Path() + "/data");
    for (const char* name : BUILT_IN)
        WriteData(name, TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + name));
    Zelk::g_registry = new Zelk::Registry;
    Zelk::Vfs::Init();
    Zelk::Vfs::MountNative("res/", "", Zelk::VfsMount::FLAG_FALL_THROUGH);
    Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
}

GameStorage::~GameStorage()
{
    Zelk::Vfs::Shutdown();
    Zelk::g_registry = nullptr;
}

bool GameStorage::WriteData(const std::string& name, const std::string& text) const
{
    std::string path = m_data + name;
    TestSupport::MakeDirs(path.substr(0, path.rfind('/')));
    return TestSupport::WriteFileText(path, text);
}

std::string Encipher(const std::string& text, const char* key)
{
    std::string plain = text;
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
    if (stored.size() < 9 || stored[0] != 0x01 || (stored.size() - 1) % 8) return std::string();
    std::string plain(stored.size() - 1, '\0');
    Zelk::SmartPtr<Zelk::RawCrypto> cipher(new Zelk::RawCrypto(key));
    cipher->Decrypt(&stored[1], static_cast<uint32_t>(plain.size()), &plain[0]);
    size_t padding = static_cast<unsigned char>(plain.back());
    if (padding < 1 || padding > 8) return std::string();
    plain.resize(plain.size() - padding);
    return plain;
}

} // namespace SkirmerTest
