// The start-up loader's work on the built res.pak: the font atlases and
// fonts, the loading screen's, the screens' and the first village's
// atlases, the sound library and its groups, the saved gifts, progress and
// missions (defaults, as on a first start) and the creature database's
// load of its script, all as the game loads them; the three lanes run one
// after the other on the benchmark's thread with fresh singletons each
// time. Counters: files (the archive files the loader opened) and vs_reads,
// the loader's time over the time of merely reading those same files whole
// (best of three): what parsing and decoding add to the archive reads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "skirmer/app_states/AppStateLoad.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/sound/mixer/Mixer.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

// The archive in front of the list, noting every file it hands out.
class CountingMount : public Zelk::VfsMount {
public:
    explicit CountingMount(Zelk::PakMount* pak) : VfsMount("", FLAG_FALL_THROUGH), m_pak(pak) {}
    Zelk::File* OpenRead(const char* path) override
    {
        Zelk::File* file = m_pak->OpenRead(path);
        if (file) m_opened.push_back(path);
        return file;
    }
    Zelk::File* OpenWrite(const char*) override { return nullptr; }
    Zelk::File* OpenAppend(const char*) override { return nullptr; }
    std::vector<std::string> m_opened;

private:
    Zelk::SmartPtr<Zelk::PakMount> m_pak;
};

struct Startup {
    Startup()
    {
        setenv("TARNWICK_SOUND", "null", 1);
        Zelk::Vfs::Init();
        Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
        if (!archive->OpenRead(TARNWICK_RES_PAK)) std::fprintf(stderr, "no archive %s\n", TARNWICK_RES_PAK);
        counting = new CountingMount(new Zelk::PakMount(archive.Get(), "", 0));
        Zelk::Vfs::Mount(counting);
        Zelk::g_mixer = new Zelk::Mixer(Zelk::AudioFormat{1, 44100}, {4096, 4});
    }
    ~Startup()
    {
        Zelk::g_mixer = nullptr;
        Zelk::Vfs::Shutdown();
    }

    // Fresh singletons, as at start-up; saves are not written.
    void Open()
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        Zelk::g_registry = new Zelk::Registry();
        new Skirmer::AtlasManager();
        new Skirmer::Sfx::SoundManager();
        (new Skirmer::Io::SaveManager())->SetSaveEnabled(false);
        Skirmer::AppStateLoad::RegisterSyncTasks();
    }
    void Close()
    {
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
        ServerSync::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::Sfx::SoundManager::DeleteInstance();
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_registry = nullptr;
        Zelk::g_assetDict = nullptr;
    }

    double Seconds(void (*work)(const std::vector<std::string>&), const std::vector<std::string>& files)
    {
        auto start = std::chrono::steady_clock::now();
        work(files);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    CountingMount* counting;
};

void ReadWhole(const std::vector<std::string>& files)
{
    std::vector<uint8_t> bytes;
    for (const std::string& name : files) {
        Zelk::SmartPtr<Zelk::File> file(Zelk::Vfs::Open(name.c_str()));
        if (!file) continue;
        bytes.resize(file->Length());
        if (!bytes.empty()) file->ReadExact(bytes.data(), static_cast<uint32_t>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_StartupLoader(benchmark::State& state)
{
    Startup startup;
    double loader = 0.0;
    size_t files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startup.Open();
        startup.counting->m_opened.clear();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        Skirmer::AppStateLoad::RunLoaderSteps();
        loader += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        files = startup.counting->m_opened.size();
        startup.Close();
        state.ResumeTiming();
    }
    loader /= static_cast<double>(state.iterations());
    // The same files read whole, fresh dictionary or not, best of three.
    const std::vector<std::string> opened = startup.counting->m_opened;
    double reads = 1e9;
    for (int i = 0; i < 3; ++i) reads = std::min(reads, startup.Seconds(&ReadWhole, opened));
    state.counters["files"] = static_cast<double>(files);
    state.counters["vs_reads"] = reads > 0.0 ? loader / reads : 0.0;
}
BENCHMARK(BM_StartupLoader)->Unit(benchmark::kMillisecond);

} // namespace
