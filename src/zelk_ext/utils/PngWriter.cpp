#include "zelk_ext/utils/PngWriter.h"

#include <png.h>

#include <climits>
#include <cstddef>

#include "zelk/base/IOStream.h"
#include "zelk/system/Memory.h"

namespace ZelkExt {

namespace {

png_voidp PngMalloc(png_structp, png_alloc_size_t size) { return ZelkMalloc(size); }
void PngFree(png_structp, png_voidp p) { ZelkFree(p); }

// Errors return to the setjmp in Write; the message is dropped.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// A stream that takes fewer bytes than offered (a full disk) fails the file.
void PngWriteData(png_structp png, png_bytep data, size_t length)
{
    Zelk::IOStream* out = static_cast<Zelk::IOStream*>(png_get_io_ptr(png));
    while (length > 0) {
        uint32_t chunk = length > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(length);
        if (out->Write(data, chunk) != static_cast<int32_t>(chunk)) png_error(png, "short write");
        data += chunk;
        length -= chunk;
    }
}

// The stream needs no flushing between chunks; the caller flushes at the end.
void PngFlushData(png_structp) {}

// Everything that holds libpng state lives here, outside the function that
// calls setjmp, so nothing the long jump skips is left undestroyed.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool Encode(PngWrite& state, Zelk::IOStream& out, const uint8_t* pixels, uint32_t width, uint32_t height,
            int colorType, size_t rowBytes)
{
    png_structp png = state.png;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, PngWriteData, PngFlushData);
    png_set_IHDR(png, state.info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, state.info);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, pixels + rowBytes * y);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PngWriter::Write(Zelk::IOStream& out, const uint8_t* pixels, int width, int height, Layout layout)
{
    if (!pixels || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
    if (layout != RGB && layout != RGBA) return false;
    PngWrite state;
    state.png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, nullptr, PngMalloc,
                                          PngFree);
    if (!state.png) return false;
    state.info = png_create_info_struct(state.png);
    if (!state.info) return false;
    int colorType = layout == RGBA ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    return Encode(state, out, pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), colorType,
                  static_cast<size_t>(width) * layout);
}

} // namespace ZelkExt
