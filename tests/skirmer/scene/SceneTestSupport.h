#pragma once
// A recording batcher installed for the test and a target surface to draw
// on, with the vertices drawn since the last look.
#include <vector>

#include <gtest/gtest.h>

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/RecordingBatcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace SceneTest {

// Starts the file system with the archive the content build made mounted at
// its root, and a fresh asset dictionary; the test shuts both down.
inline ::testing::AssertionResult MountBuiltArchive(const char* path)
{
    Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
    if (!archive->OpenRead(path)) return ::testing::AssertionFailure() << "cannot open " << path;
    Zelk::Vfs::Init();
    Zelk::Vfs::MountPak(archive.Get(), "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict();
    return ::testing::AssertionSuccess();
}

class RecordedTarget {
public:
    RecordedTarget(int width = 256, int height = 256)
    {
        m_batcher = new Zelk::RecordingBatcher();
        Zelk::g_batcher = m_batcher.Get();
        m_surface = new Zelk::Surface();
        Zelk::SmartPtr<Zelk::PixelData> data = new Zelk::PixelData();
        data->m_width = width;
        data->m_height = height;
        data->m_format = Zelk::RGBA8888;
        data->m_uScale = 1.0f / width;
        data->m_vScale = 1.0f / height;
        m_surface->m_pixelData = data;
        m_surface->m_width = width;
        m_surface->m_height = height;
        m_surface->m_clipRect = Zelk::Rect{0, 0, width, height};
        m_surface->m_alpha = 255;
        m_surface->m_flags = 0;
    }
    ~RecordedTarget() { Zelk::g_batcher = nullptr; }

    Zelk::Surface& Surface() { return *m_surface; }

    // An image of width x height over its own stand-in pixel data, showing
    // the clip rectangle given.
    static Zelk::SmartPtr<Zelk::Surface> Image(int width, int height, const Zelk::Rect& clip)
    {
        Zelk::SmartPtr<Zelk::Surface> image = new Zelk::Surface();
        Zelk::SmartPtr<Zelk::PixelData> data = new Zelk::PixelData();
        data->m_width = 128;
        data->m_height = 128;
        data->m_format = Zelk::RGBA8888;
        data->m_uScale = 1.0f / 128;
        data->m_vScale = 1.0f / 128;
        image->m_pixelData = data;
        image->m_width = width;
        image->m_height = height;
        image->m_clipRect = clip;
        image->m_alpha = 255;
        image->m_flags = 0;
        return image;
    }

    // Every vertex flushed since the last call, in drawing order.
    std::vector<Zelk::Batcher::Vertex> Drawn()
    {
        m_batcher->Flush();
        std::vector<Zelk::Batcher::Vertex> all;
        for (const Zelk::RecordingBatcher::Batch& b : m_batcher->GetBatches()) {
            all.insert(all.end(), b.vertices.begin(), b.vertices.end());
        }
        m_batcher->ClearRecord();
        return all;
    }

private:
    Zelk::SmartPtr<Zelk::RecordingBatcher> m_batcher;
    Zelk::SmartPtr<Zelk::Surface> m_surface;
};

} // namespace SceneTest
