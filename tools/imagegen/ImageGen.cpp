/*
 * Encodes test and tool images into byte vectors: PNG through libpng, JPEG through libjpeg, and
 * DDS, PVR and small custom containers by hand. The container makers write a header at fixed
 * offsets with PutLe32, then add the payload with Append; they do not check that the payload fits
 * the stated size. The block helpers pack single compressed blocks that callers can join into such
 * a payload. MakeFrameStyle draws a set of border pieces and encodes them with MakePng. Functions
 * keep no state between calls.
 */
#include "ImageGen.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace ImageGen {

namespace {

// Stores v low byte first and grows the vector with zeros if needed, so it can patch a header or
// extend a short vector: 0x01020304 is stored as 04 03 02 01.
void PutLe32(Bytes& b, size_t at, uint32_t v)
{
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// libpng hands over its output in pieces; the io pointer is the out vector that MakePng
// registered.
void PngWrite(png_structp png, png_bytep data, size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Must exist although it does nothing: given a null flush function, libpng would use its own,
// which expects a FILE.
void PngFlush(png_structp) {}

} // namespace

void Append(Bytes& to, const Bytes& more)
{
    size_t at = to.size();
    to.resize(at + more.size());
    // With nothing to add, to[at] would be past the end, hence the test.
    if (!more.empty()) memcpy(&to[at], more.data(), more.size());
}

// Values are not masked, so they must already fit 0..31, 0..63 and 0..31, or they spill into the
// next channel. 31, 0, 0 gives 0xF800.
uint16_t Rgb565(int r5, int g6, int b5) { return static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5); }

// Pixels are width x height, top row first, always given as 8-bit RGBA and converted to the chosen
// colour type and depth. Grey types use the red channel alone. The palette or colour key has to be
// set before png_write_info, which writes the header chunks. Returns an empty vector on a libpng
// error.
Bytes MakePng(int width, int height, const std::vector<Rgba>& pixels, const PngOptions& o)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must be set before the calls that can
    // fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, width, height, o.bitDepth, o.colorType,
                 o.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<Rgba> palette;
    // Returns a colour's index, adding it when new, so indices follow first appearance. All four
    // bytes are compared: the same colour with two alphas takes two entries. The row loop calls it
    // again and finds every colour already there.
    auto paletteIndex = [&](const Rgba& c) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (!memcmp(&palette[i], &c, sizeof c)) return static_cast<int>(i);
        palette.push_back(c);
        return static_cast<int>(palette.size() - 1);
    };
    if (o.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (const Rgba& c : pixels) paletteIndex(c);
        std::vector<png_color> entries;
        std::vector<png_byte> alphas;
        for (const Rgba& c : palette) {
            entries.push_back(png_color{ c.r, c.g, c.b });
            alphas.push_back(c.a);
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        if (o.transparency) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (o.transparency && (o.colorType == PNG_COLOR_TYPE_GRAY || o.colorType == PNG_COLOR_TYPE_RGB)) {
        png_color_16 key = {};
        // Multiplying by 257 repeats the byte, 0x12 becoming 0x1212, just as the 16-bit rows below
        // do; the key only matches if both widen alike.
        int scale = o.bitDepth == 16 ? 257 : 1;
        for (const Rgba& c : pixels)
            if (c.a == 0) {
                // The first pixel with alpha 0 gives the key. Low-depth grey is cut to its top
                // bits as the rows are: 200 at 4 bits is 12.
                key.gray = static_cast<png_uint_16>((c.r >> (o.bitDepth < 8 ? 8 - o.bitDepth : 0)) * scale);
                key.red = static_cast<png_uint_16>(c.r * scale);
                key.green = static_cast<png_uint_16>(c.g * scale);
                key.blue = static_cast<png_uint_16>(c.b * scale);
                break;
            }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);

    int channels = o.colorType == 0 || o.colorType == 3 ? 1 : o.colorType == 4 ? 2 : o.colorType == 2 ? 3 : 4;
    // Rows are rounded up to whole bytes: three 4-bit grey pixels are 12 bits, so 2 bytes.
    size_t rowBytes = (static_cast<size_t>(width) * channels * o.bitDepth + 7) / 8;
    std::vector<Bytes> rows(height, Bytes(rowBytes, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& c = pixels[static_cast<size_t>(y) * width + x];
            uint8_t grey = c.r;
            int values[4];
            switch (o.colorType) {
            case 0: values[0] = grey; break;
            case 2: values[0] = c.r; values[1] = c.g; values[2] = c.b; break;
            case 3: values[0] = paletteIndex(c); break;
            case 4: values[0] = grey; values[1] = c.a; break;
            default: values[0] = c.r; values[1] = c.g; values[2] = c.b; values[3] = c.a; break;
            }
            for (int ch = 0; ch < channels; ++ch) {
                int v = values[ch];
                if (o.bitDepth == 16) {
                    size_t at = (static_cast<size_t>(x) * channels + ch) * 2;
                    rows[y][at] = static_cast<uint8_t>(v);
                    rows[y][at + 1] = static_cast<uint8_t>(v);
                } else if (o.bitDepth == 8) {
                    rows[y][static_cast<size_t>(x) * channels + ch] = static_cast<uint8_t>(v);
                } else {
                    // A palette index is stored as it is, while grey keeps its top bits: 200 at
                    // depth 2 becomes 3.
                    int sample = o.colorType == 3 ? v : v >> (8 - o.bitDepth);
                    size_t bit = static_cast<size_t>(x) * o.bitDepth;
                    // Pixels fill a byte from the high end: at depth 2, x = 1 starts at bit 2 and
                    // is shifted left by 4. The OR relies on rows starting at zero.
                    rows[y][bit / 8] |= static_cast<uint8_t>(sample << (8 - o.bitDepth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows) pointers.push_back(r.data());
    // Takes the whole image at once, which lets libpng make the Adam7 passes itself when
    // interlacing is on.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Samples are interleaved bytes, width x height x components, with 1 component for grey or 3 for
// RGB. The standard error handler ends the process on a fatal error, so there is no failure
// result.
Bytes MakeJpeg(int width, int height, const Bytes& samples, int components, int quality, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and enlarges this buffer itself, but leaves freeing it to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Defaults depend on the input colour space and overwrite quality and sampling, so they come
    // after the one and before the others.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Gives all three components full resolution; the default would halve the chroma on both axes.
    if (components == 3)
        for (int i = 0; i < 3; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which drives the loop. The cast is needed
        // because the API takes a non-const row, though it only reads it.
        JSAMPROW row = const_cast<JSAMPROW>(&samples[static_cast<size_t>(info.next_scanline) * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress, so the copy waits for it.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// The payload begins at byte 128, after the 4-byte tag and the 124-byte header, or at 148 for
// "DX10". fourCC must have at least four characters; dxgi is ignored for other codes.
Bytes MakeDds(int width, int height, const char* fourCC, const Bytes& data, int mipCount, uint32_t dxgi)
{
    Bytes out(128, 0);
    memcpy(out.data(), "DDS ", 4);
    PutLe32(out, 4, 124);
    // The mip-count flag is set only when a count is given.
    PutLe32(out, 8, 0x1007 | (mipCount > 0 ? 0x20000 : 0));
    PutLe32(out, 12, static_cast<uint32_t>(height));
    PutLe32(out, 16, static_cast<uint32_t>(width));
    PutLe32(out, 28, static_cast<uint32_t>(mipCount));
    PutLe32(out, 76, 32);
    PutLe32(out, 80, 4); // pixel format flags: FourCC
    memcpy(out.data() + 84, fourCC, 4);
    // This code announces a second, 20-byte header that carries the real format.
    if (memcmp(fourCC, "DX10", 4) == 0) {
        Bytes extended(20, 0);
        PutLe32(extended, 0, dxgi);
        PutLe32(extended, 4, 3); // 2D texture
        PutLe32(extended, 12, 1);
        Append(out, extended);
    }
    Append(out, data);
    return out;
}

// Makes 8 bytes: two colours, then sixteen 2-bit indices. The order of c0 and c1 is kept because
// it matters to a decoder: c0 > c1 selects four colours, otherwise three and transparent black.
Bytes Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices)
{
    Bytes b = { static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
                static_cast<uint8_t>(c1 >> 8) };
    PutLe32(b, 4, indices);
    return b;
}

// Makes 16 bytes: two alpha ends, 48 bits of alpha indices and a colour block. The top 16 bits of
// alphaIndices are dropped.
Bytes Dxt5Block(uint8_t a0, uint8_t a1, uint64_t alphaIndices, uint16_t c0, uint16_t c1, uint32_t indices)
{
    Bytes b = { a0, a1 };
    for (int i = 0; i < 6; ++i) b.push_back(static_cast<uint8_t>(alphaIndices >> (8 * i)));
    Append(b, Dxt1Block(c0, c1, indices));
    return b;
}

// Height comes before width in this header, the tag sits near its end at 44, and the data size
// covers all of data, including any mip levels.
Bytes MakePvrV2(int width, int height, uint32_t pixelType, int bitsPerPixel, bool alphaFlag, int mipCount,
                const Bytes& data)
{
    Bytes out(52, 0);
    PutLe32(out, 0, 52);
    PutLe32(out, 4, static_cast<uint32_t>(height));
    PutLe32(out, 8, static_cast<uint32_t>(width));
    PutLe32(out, 12, static_cast<uint32_t>(mipCount));
    PutLe32(out, 16, pixelType | (alphaFlag ? 0x8000 : 0));
    PutLe32(out, 20, static_cast<uint32_t>(data.size()));
    PutLe32(out, 24, static_cast<uint32_t>(bitsPerPixel));
    memcpy(out.data() + 44, "PVR!", 4);
    PutLe32(out, 48, 1);
    Append(out, data);
    return out;
}

// The 64-bit format is stored as two words, low one first. Metadata lies between header and
// pixels, and its size at offset 48 tells a reader where the pixels start.
Bytes MakePvrV3(int width, int height, uint64_t pixelFormat, int mipCount, const Bytes& metadata,
                const Bytes& data)
{
    Bytes out(52, 0);
    // Stored low byte first, this reads "PVR" followed by 3.
    PutLe32(out, 0, 0x03525650);
    PutLe32(out, 8, static_cast<uint32_t>(pixelFormat));
    PutLe32(out, 12, static_cast<uint32_t>(pixelFormat >> 32));
    PutLe32(out, 24, static_cast<uint32_t>(height));
    PutLe32(out, 28, static_cast<uint32_t>(width));
    // Depth, surface count and face count: one plain 2D image.
    PutLe32(out, 32, 1);
    PutLe32(out, 36, 1);
    PutLe32(out, 40, 1);
    PutLe32(out, 44, static_cast<uint32_t>(mipCount));
    PutLe32(out, 48, static_cast<uint32_t>(metadata.size()));
    Append(out, metadata);
    Append(out, data);
    return out;
}

Bytes PvrtcWord(uint32_t modulation, uint32_t color)
{
    Bytes b;
    PutLe32(b, 0, modulation);
    PutLe32(b, 4, color);
    return b;
}

// Packs colour A into the low half and B into the high half, each with its opaque bit set. A's
// blue has only 4 bits because the mode bit takes the lowest place. A red of 31 with all else zero
// gives 0x8000FC00.
uint32_t PvrtcOpaqueColors(int ar, int ag, int ab, int br, int bg, int bb, bool modeBit)
{
    uint32_t a = 0x8000u | ((ar & 31) << 10) | ((ag & 31) << 5) | ((ab & 15) << 1) | (modeBit ? 1 : 0);
    uint32_t b = 0x8000u | ((br & 31) << 10) | ((bg & 31) << 5) | (bb & 31);
    return a | (b << 16);
}

// Builds the block as two 32-bit words: high holds colours, tables and flags, low holds the pixel
// indices.
Bytes Etc1Block(const Etc1Fields& f)
{
    uint32_t high = 0, low = 0;
    for (int c = 0; c < 3; ++c) {
        if (f.differential) {
            // Differential mode stores a 5-bit base and a signed 3-bit step; masking keeps the
            // two's complement form, so -1 becomes 7. The other mode stores two separate 4-bit
            // colours.
            high |= static_cast<uint32_t>(f.base1[c] & 31) << (27 - 8 * c);
            high |= static_cast<uint32_t>(f.base2[c] & 7) << (24 - 8 * c);
        } else {
            high |= static_cast<uint32_t>(f.base1[c] & 15) << (28 - 8 * c);
            high |= static_cast<uint32_t>(f.base2[c] & 15) << (24 - 8 * c);
        }
    }
    high |= static_cast<uint32_t>(f.table1 & 7) << 5;
    high |= static_cast<uint32_t>(f.table2 & 7) << 2;
    high |= (f.differential ? 2u : 0u) | (f.flip ? 1u : 0u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // ETC1 numbers pixels down the columns, while f.index runs along the rows. The pixel
            // at x = 1, y = 0 is index[1] but uses bits 4 and 20, for the low and high index bit.
            int p = x * 4 + y, index = f.index[y * 4 + x];
            low |= static_cast<uint32_t>(index & 1) << p;
            low |= static_cast<uint32_t>((index >> 1) & 1) << (p + 16);
        }
    Bytes b(8);
    for (int i = 0; i < 4; ++i) {
        // ETC1 words are stored high byte first, unlike the other formats here, so PutLe32 cannot
        // be used.
        b[i] = static_cast<uint8_t>(high >> (24 - 8 * i));
        b[4 + i] = static_cast<uint8_t>(low >> (24 - 8 * i));
    }
    return b;
}

// No lengths are stored, so nothing in this wrapper marks where the colour part ends and the alpha
// part begins.
Bytes MakePvrPlus(uint8_t flags, const Bytes& colorPart, const Bytes& alphaPart)
{
    Bytes out = { 'P', 'V', 'R', '+', flags };
    Append(out, colorPart);
    Append(out, alphaPart);
    return out;
}

Bytes MakeC565(int width, int height, const std::vector<uint16_t>& pixels)
{
    Bytes out = { 'C', '5', '6', '5' };
    // The vector holds only the tag here; PutLe32 extends it to the 12-byte header.
    PutLe32(out, 4, static_cast<uint32_t>(width));
    PutLe32(out, 8, static_cast<uint32_t>(height));
    for (uint16_t p : pixels) {
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(static_cast<uint8_t>(p >> 8));
    }
    return out;
}

// Writes three lines, each ended the same way, the last one too: the tag with its number, the
// colour path and the alpha path.
std::string MakeJpga(const std::string& colorPath, const std::string& alphaPath, bool crlf)
{
    const char* end = crlf ? "\r\n" : "\n";
    return "JPGA 1" + std::string(end) + colorPath + end + alphaPath + end;
}

// Draws the top-left corner, a horizontal and a vertical edge, then derives the bottom pieces by
// flipping rows.
FrameStyleImages MakeFrameStyle(int cornerSize, int thickness, int length, Rgba line, Rgba accent)
{
    const Rgba clear = { 0, 0, 0, 0 };
    cornerSize = cornerSize < 1 ? 1 : cornerSize;
    // Sizes are raised to at least 1, and the line may not be thicker than the corner: 5 with a
    // corner of 3 becomes 3.
    thickness = thickness < 1 ? 1 : thickness > cornerSize ? cornerSize : thickness;
    length = length < 1 ? 1 : length;
    std::vector<Rgba> corner;
    for (int y = 0; y < cornerSize; ++y)
        for (int x = 0; x < cornerSize; ++x)
            corner.push_back(x < thickness && y < thickness ? accent : x < thickness || y < thickness ? line : clear);
    // Across the edge (a), along it (b): the outer side and the first pixel
    // carry the accent.
    auto edge = [&](int a, int b) { return a == 0 || (b == 0 && a == thickness - 1) ? accent : line; };
    // With thickness 3, the outermost row or column is accent, and so is the innermost pixel at
    // the start of the edge; the rest is line.
    std::vector<Rgba> horizontal, vertical;
    for (int y = 0; y < thickness; ++y)
        for (int x = 0; x < length; ++x) horizontal.push_back(edge(y, x));
    for (int y = 0; y < length; ++y)
        for (int x = 0; x < thickness; ++x) vertical.push_back(edge(x, y));
    auto upsideDown = [](const std::vector<Rgba>& pixels, int width) {
        std::vector<Rgba> flipped;
        // Testing before the decrement lets row 0 be copied and stops an unsigned row from
        // wrapping. Width is never 0, thanks to the limits above.
        for (size_t row = pixels.size() / width; row-- > 0;)
            flipped.insert(flipped.end(), pixels.begin() + row * width, pixels.begin() + (row + 1) * width);
        return flipped;
    };
    // A piece whose encoding fails is left empty.
    FrameStyleImages images;
    images.corner = MakePng(cornerSize, cornerSize, corner, PngOptions());
    images.horizontal = MakePng(length, thickness, horizontal, PngOptions());
    images.vertical = MakePng(thickness, length, vertical, PngOptions());
    images.bottomCorner = MakePng(cornerSize, cornerSize, upsideDown(corner, cornerSize), PngOptions());
    images.bottomHorizontal = MakePng(length, thickness, upsideDown(horizontal, length), PngOptions());
    return images;
}

} // namespace ImageGen
