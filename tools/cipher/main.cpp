// cipher: enciphers or deciphers a file in the engine's enciphered-file
// format, to make fixtures.
//
//   cipher encrypt (--key TEXT | --key-file PATH) <input> <output>
//   cipher decrypt (--key TEXT | --key-file PATH) <input> <output>
//
// Both directions go through the engine's own enciphered file, so the output
// is exactly what the game writes and reads. A key file holds the key text on
// its first line (keeps the key out of the process list).
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "zelk/vfs/EncryptedFile.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"
#include "zelk/vfs/posix/PosixFile.h"

using Zelk::File;
using Zelk::SmartPtr;
using Zelk::Vfs;

namespace {

// Reads native paths as given; the engine's own native mounts read from the
// application's installation directory instead.
class PlainReadMount : public Zelk::VfsMount {
public:
    PlainReadMount() : VfsMount("", 0) {}
    File* OpenRead(const char* path) override
    {
        Zelk::PosixFile* file = new Zelk::PosixFile;
        if (!file->OpenRead(path)) {
            delete file;
            return nullptr;
        }
        return file;
    }
    File* OpenWrite(const char*) override { return nullptr; }
    File* OpenAppend(const char*) override { return nullptr; }
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: cipher encrypt|decrypt (--key TEXT | --key-file PATH) <input> <output>\n");
    return 2;
}

bool ReadNative(const char* path, std::vector<char>& bytes)
{
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

bool WriteNative(const char* path, const std::vector<char>& bytes)
{
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return (std::fclose(out) == 0) && ok;
}

bool ReadKeyFile(const char* path, std::string& key)
{
    std::vector<char> bytes;
    if (!ReadNative(path, bytes)) return false;
    key.assign(bytes.begin(), bytes.end());
    size_t end = key.find_first_of("\r\n");
    if (end != std::string::npos) key.resize(end);
    return true;
}

// The engine's native mounts write below the working directory, so the tool
// moves into the output's directory and writes the bare name.
int Encrypt(const std::string& key, const char* input, const char* output)
{
    std::vector<char> plain;
    if (!ReadNative(input, plain)) {
        std::fprintf(stderr, "cipher: cannot read %s\n", input);
        return 1;
    }
    std::string out(output);
    size_t slash = out.rfind('/');
    if (slash != std::string::npos) {
        std::string dir = slash == 0 ? "/" : out.substr(0, slash);
        if (chdir(dir.c_str()) != 0) {
            std::fprintf(stderr, "cipher: no directory %s\n", dir.c_str());
            return 1;
        }
        out = out.substr(slash + 1);
    }
    Vfs::Init();
    Vfs::MountNative("", "", 0);
    SmartPtr<File> file = Vfs::CreateEncrypted(out.c_str(), key.c_str());
    bool ok = file && (plain.empty() || file->Write(plain.data(), static_cast<uint32_t>(plain.size())) ==
                                            static_cast<int32_t>(plain.size()));
    ok = ok && static_cast<Zelk::EncryptedFile*>(file.Get())->Close();
    file = nullptr;
    Vfs::Shutdown();
    if (!ok) {
        std::fprintf(stderr, "cipher: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

int Decrypt(const std::string& key, const char* input, const char* output)
{
    Vfs::Init();
    Vfs::Mount(new PlainReadMount);
    SmartPtr<File> file = Vfs::OpenEncrypted(input, key.c_str());
    std::vector<char> plain;
    if (file) {
        plain.resize(file->Length());
        if (!plain.empty() && file->Read(plain.data(), static_cast<uint32_t>(plain.size())) !=
                                  static_cast<int32_t>(plain.size())) {
            file = nullptr;
        }
    }
    bool opened = static_cast<bool>(file);
    file = nullptr;
    Vfs::Shutdown();
    if (!opened) {
        std::fprintf(stderr, "cipher: %s is missing, not enciphered, or the key is wrong\n", input);
        return 1;
    }
    if (!WriteNative(output, plain)) {
        std::fprintf(stderr, "cipher: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) return Usage();
    const std::string command = argv[1];
    std::string key;
    if (std::strcmp(argv[2], "--key") == 0) {
        key = argv[3];
    } else if (std::strcmp(argv[2], "--key-file") == 0) {
        if (!ReadKeyFile(argv[3], key)) {
            std::fprintf(stderr, "cipher: cannot read key file %s\n", argv[3]);
            return 1;
        }
    } else {
        return Usage();
    }
    if (command == "encrypt") return Encrypt(key, argv[4], argv[5]);
    if (command == "decrypt") return Decrypt(key, argv[4], argv[5]);
    return Usage();
}
