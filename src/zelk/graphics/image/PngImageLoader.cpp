/*
 * Decodes PNG through libpng, converting every accepted colour type to 8-bit grey, RGB or RGBA.
 * ReadHeader sets up libpng and its conversions, ReadRow delivers the rows, and ReadEnd checks the
 * rest of the file; Load runs them in that order and then frees the decoder. Interlaced images are
 * decoded whole in ReadHeader and ReadRow only copies from that buffer. Errors from libpng jump
 * back to the setjmp of the running method, which reports failure.
 */
#include "zelk/graphics/image/PngImageLoader.h"

#include <png.h>

#include <algorithm>

#include "zelk/graphics/surface/Surface.h"
#include "zelk/system/Memory.h"

namespace Zelk {

namespace {

png_voidp PngMalloc(png_structp, png_alloc_size_t size) { return ZelkMalloc(size); }
void PngFree(png_structp, png_voidp p) { ZelkFree(p); }

// Errors return to the setjmp of the operation that called libpng; the
// message is dropped (a damaged file is an ordinary outcome).
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped and decoding goes on; only PngError ends it.
void PngWarning(png_structp, png_const_charp) {}

// libpng's read function over the stream; a short read is a libpng error.
void PngRead(png_structp png, png_bytep data, size_t length)
{
    SeekableStream* stream = static_cast<SeekableStream*>(png_get_io_ptr(png));
    // ReadExact takes a 32-bit count, so a longer request is refused before the cast could cut it
    // short.
    if (length > UINT32_MAX || !stream->ReadExact(data, static_cast<uint32_t>(length)))
        png_error(png, "unexpected end of file");
}

} // namespace

PngImageLoader::PngImageLoader(SeekableStream* stream)
    : m_width(0), m_height(0), m_format(PixelFormatNone), m_png(nullptr), m_info(nullptr),
      m_failed(false), m_nextRow(0)
{
    m_stream = stream;
}

PngImageLoader::~PngImageLoader() { Destroy(); }

// Can be called repeatedly, since the pointers are null afterwards. ReadHeader uses it to start
// afresh and Load to release memory early.
void PngImageLoader::Destroy()
{
    if (m_png) {
        png_structp png = static_cast<png_structp>(m_png);
        png_infop info = static_cast<png_infop>(m_info);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    m_png = nullptr;
    m_info = nullptr;
    m_image.clear();
    // clear alone would keep the capacity, which for an interlaced image is the size of all its
    // pixels.
    m_image.shrink_to_fit();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_nextRow = 0;
}

bool PngImageLoader::IsPng(SeekableStream* stream)
{
    uint8_t bytes[4];
    // Only the first four signature bytes are compared here; libpng checks the full signature in
    // ReadHeader.
    return stream && stream->Read(bytes, 4) == 4 && png_sig_cmp(bytes, 0, 4) == 0;
}

bool PngImageLoader::ReadHeader()
{
    Destroy();
    // Stays true until the last check has passed, so each early return or error jump leaves
    // ReadRow and ReadEnd refusing to run.
    m_failed = true;
    m_width = m_height = 0;
    m_format = PixelFormatNone;
    if (!m_stream) return false;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, this, PngError, PngWarning,
                                               nullptr, PngMalloc, PngFree);
    if (!png) return false;
    // Stored at once, as is m_info below, so that Destroy can free them after an early return or
    // an error jump.
    m_png = png;
    png_infop info = png_create_info_struct(png);
    if (!info) return false;
    m_info = info;
    // Errors in the libpng calls below land here. It must come before them, because PngError jumps
    // to whatever was set last.
    if (setjmp(png_jmpbuf(png))) return false;

    // Set before png_read_info so that libpng itself rejects oversized headers.
    png_set_user_limits(png, MAX_SIDE, MAX_SIDE);
    png_set_read_fn(png, m_stream.Get(), PngRead);
    // Zero signature bytes have been consumed, because the stream was rewound after IsPng.
    png_set_sig_bytes(png, 0);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!SizeAllowed(width, height)) return false;

    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    else if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    // Grey with any kind of transparency becomes RGBA: there is no memory
    // format for grey plus alpha.
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || (colorType == PNG_COLOR_TYPE_GRAY && transparency))
        png_set_gray_to_rgb(png);
    // Must precede png_read_update_info, which fixes the conversions. The result is 7 passes for
    // an interlaced image and 1 otherwise.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Asked after the update, so this counts converted channels: a palette image gives 3, or 4
    // with transparency.
    int channels = png_get_channels(png, info);
    m_format = channels == 1 ? A8 : channels == 3 ? RGB888 : channels == 4 ? RGBA8888 : PixelFormatNone;
    if (m_format == PixelFormatNone || png_get_bit_depth(png, info) != 8) return false;
    size_t rowBytes = png_get_rowbytes(png, info);
    // ReadRow writes this many bytes into the caller's row, so it must match the format exactly:
    // 100 RGBA pixels are 400 bytes.
    if (rowBytes != static_cast<size_t>(channels) * width) return false;

    // An interlaced image has no complete rows until the last pass, so all of it is decoded now
    // for ReadRow to hand out in order.
    if (passes > 1) {
        m_image.resize(rowBytes * height);
        m_rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) m_rows[y] = &m_image[rowBytes * y];
        png_read_image(png, m_rows.data());
    }
    m_width = width;
    m_height = height;
    m_failed = false;
    return true;
}

bool PngImageLoader::ReadRow(uint8_t* row)
{
    if (m_failed || !m_png || m_nextRow >= m_height) return false;
    if (!m_image.empty()) {
        // All rows have equal length, so dividing the buffer by the height gives it back.
        size_t rowBytes = m_image.size() / m_height;
        std::copy(m_rows[m_nextRow], m_rows[m_nextRow] + rowBytes, row);
        ++m_nextRow;
        return true;
    }
    png_structp png = static_cast<png_structp>(m_png);
    // Set again for each row: the jump target from ReadHeader became invalid when that method
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        m_failed = true;
        return false;
    }
    png_read_row(png, row, nullptr);
    ++m_nextRow;
    return true;
}

bool PngImageLoader::ReadEnd()
{
    if (m_failed || !m_png) return false;
    png_structp png = static_cast<png_structp>(m_png);
    if (setjmp(png_jmpbuf(png))) {
        m_failed = true;
        return false;
    }
    // Reads on to the end of the file's chunks, so a file damaged or cut after its last row also
    // fails.
    png_read_end(png, nullptr);
    return true;
}

Surface* PngImageLoader::Load()
{
    Surface* surface = LoadByRows();
    if (surface && !ReadEnd()) {
        // The surface is new with a count of 0, so nothing else holds it and it is deleted
        // directly.
        delete surface;
        surface = nullptr;
    }
    // Frees libpng's state and the interlace buffer now instead of when the loader goes; the
    // surface has its own pixels.
    Destroy();
    return surface;
}

} // namespace Zelk
