/*
 * Reads a GL-backed surface's pixels back, packs them to three bytes each and encodes them as a
 * PNG through the virtual file system. Save hands the object's own capture to the static WritePng,
 * which takes other surfaces too, the display's included. Present goes the other way and copies
 * the capture onto a borrowed target; its draw flags have no bearing on saving.
 */
#include "skirmer/io/ScreenSaver.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/PixelData.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk_ext/utils/PngWriter.h"

namespace Skirmer {
namespace Io {

ScreenSaver::ScreenSaver(int width, int height)
    : m_target(nullptr), m_capture(new Zelk::Surface(width, height, Zelk::RGB888)), m_draw(false), m_once(false),
      m_pending(false)
{
}

ScreenSaver::~ScreenSaver() {}

bool ScreenSaver::Save(const char* path) { return m_capture && WritePng(path, *m_capture); }

bool ScreenSaver::WritePng(const char* path, Zelk::Surface& surface)
{
    // Null for pixel data of another kind, which the check below refuses before the path is
    // opened.
    Zelk::PixelDataGL* gl = dynamic_cast<Zelk::PixelDataGL*>(surface.GetPixelData());
    const int width = surface.GetWidth(), height = surface.GetHeight();
    if (!path || !gl || width <= 0 || height <= 0) return false;
    if (gl->GetFramebufferName() == Zelk::PixelDataGL::invalid_fbo) return false;

    bool written = false;
    {
        // The inner scope drops this reference to the file before Remove is called on its path.
        Zelk::SmartPtr<Zelk::File> file(Zelk::Vfs::OpenWrite(path));
        if (!file) return false;
        // Whatever the batcher holds for the surface is drawn first.
        if (Zelk::g_batcher) Zelk::g_batcher->Flush();
        // The alpha bytes of the read-back are dropped below.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        gl->ReadFramebuffer(width, height, rgba.data());
        std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
        // Pixel 2, for example, moves from bytes 8-10 to bytes 6-8.
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
            std::copy_n(&rgba[i * 4], 3, &rows[i * 3]);
        // A render target keeps the surface's top row in GL's first row; the
        // display's frame buffer is upside down, so its rows are turned over.
        if (gl->GetFramebufferName() == 0) {
            const size_t stride = static_cast<size_t>(width) * 3;
            std::vector<uint8_t> row(stride);
            // With height 5, rows 0 and 4 then 1 and 3 change places, and row 2 stays.
            for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
                std::copy_n(&rows[top * stride], stride, row.data());
                std::copy_n(&rows[bottom * stride], stride, &rows[top * stride]);
                std::copy_n(row.data(), stride, &rows[bottom * stride]);
            }
        }
        // A failed flush counts as a failed write, so the file is removed then too.
        written = ZelkExt::PngWriter::Write(*file, rows.data(), width, height, ZelkExt::PngWriter::RGB) &&
                  file->Flush();
    }
    if (!written) Zelk::Vfs::Remove(path);
    return written;
}

void ScreenSaver::Present()
{
    if (m_draw && m_target && m_capture) {
        m_target->Clear(0);
        m_target->Blit(0, 0, m_capture.Get(), nullptr);
        // A one-time request is used up only by a real draw; without a target it stays set for a
        // later call.
        if (m_once) m_draw = m_once = false;
    }
    m_pending = false;
}

} // namespace Io
} // namespace Skirmer
