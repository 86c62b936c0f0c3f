#pragma once
// The set-up the creature benchmarks share: the built archive mounted with
// its asset dictionary and the skeletal animation bridge at game scale 1,
// and its release.
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace RigArchive {

inline void Mount()
{
    Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
    archive->OpenRead(TARNWICK_RES_PAK);
    Zelk::Vfs::Init();
    Zelk::Vfs::MountPak(archive.Get(), "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict();
    AnimeStudio::AnimeBridge::SetApi(new Skirmer::AnimeStudioApi());
    Skirmer::ApplicationSettings::SetGameScale(1.0f);
}

inline void Release()
{
    AnimeStudio::AnimeBridge::ReleaseApi();
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
    Zelk::g_assetDict = nullptr;
    Zelk::Vfs::Shutdown();
}

} // namespace RigArchive
