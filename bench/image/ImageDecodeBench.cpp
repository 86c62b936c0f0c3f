// Loading PNG and JPEG images as the game does, against libpng and libjpeg
// loading the same files on their own.
//
// By path: the engine opens the image inside the game-like archive on disk
// (BenchArchive) and decodes it into a surface; the baseline decodes the same
// file from a plain file on disk with the library's stdio reader. From
// memory: the engine decodes from a memory stream; the baseline from the same
// bytes in memory. Both sides decode into a new pixel buffer per image, as a
// loader whose images outlive the call must; both ask for the same output
// (8-bit RGB or RGBA, no padding).
//
// Ratios are throughput ratios, engine / library, above 1 meaning the engine
// is faster: vs_libpng_throughput and vs_libjpeg_throughput.
#include <benchmark/benchmark.h>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "BenchArchive.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/Vfs.h"

namespace {

const char* const PNG_NAME = "ui/images/panel1.png";
const char* const JPEG_NAME = "ui/photos/scene1.jpg";
const int LOADS = 10;

using BenchArchive::Mounted;

// ---- libpng on its own

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void PngMemoryRead(png_structp png, png_bytep out, size_t length)
{
    MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->at) png_error(png, "short");
    memcpy(out, r->data + r->at, length);
    r->at += length;
}

// Decodes with the engine's transforms into a new buffer; false on failure.
bool LibPng(FILE* file, MemoryReader* memory)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    uint8_t* pixels = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        free(pixels);
        return false;
    }
    if (file) png_init_io(png, file);
    else png_set_read_fn(png, memory, PngMemoryRead);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_read_update_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    pixels = static_cast<uint8_t*>(malloc(rowBytes * height));
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + rowBytes * y, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels[0]);
    free(pixels);
    return true;
}

bool LibPngFile(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    bool ok = LibPng(f, nullptr);
    fclose(f);
    return ok;
}

// ---- libjpeg on its own

struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

bool LibJpeg(FILE* file, const std::vector<uint8_t>* memory)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JpegErrorExit;
    uint8_t* pixels = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        free(pixels);
        return false;
    }
    jpeg_create_decompress(&info);
    if (file) jpeg_stdio_src(&info, file);
    else jpeg_mem_src(&info, memory->data(), static_cast<unsigned long>(memory->size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    size_t rowBytes = static_cast<size_t>(info.output_width) * info.output_components;
    pixels = static_cast<uint8_t*>(malloc(rowBytes * info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels[0]);
    free(pixels);
    return true;
}

bool LibJpegFile(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    bool ok = LibJpeg(f, nullptr);
    fclose(f);
    return ok;
}

// ---- the engine

bool EngineByPath(const char* name)
{
    Zelk::SmartPtr<Zelk::Surface> surface = Zelk::ImageLoader::LoadImage(Zelk::NarrowString(name));
    return surface.Get() != nullptr;
}

bool EngineFromMemory(const std::vector<uint8_t>& bytes)
{
    Zelk::SmartPtr<Zelk::SeekableStream> stream =
        new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    Zelk::SmartPtr<Zelk::Surface> surface = Zelk::ImageLoader::LoadImage(stream.Get());
    return surface.Get() != nullptr;
}

// Runs engine in the benchmark loop, then reports the best time of LOADS
// baseline loads over the best time of LOADS engine loads.
void Compare(benchmark::State& state, const char* counter, const std::function<bool()>& engine,
             const std::function<bool()>& baseline)
{
    for (auto _ : state)
        if (!engine()) state.SkipWithError("the engine did not load the image");
    auto repeat = [](const std::function<bool()>& load) {
        return [&load] {
            for (int i = 0; i < LOADS; ++i)
                if (!load()) abort();
        };
    };
    state.counters[counter] = BenchArchive::ThroughputRatio(repeat(engine), repeat(baseline));
}

void BM_PngByPathFromArchive(benchmark::State& state)
{
    Mounted mounted;
    std::string plain = BenchArchive::Archive::PlainPath(PNG_NAME);
    Compare(state, "vs_libpng_throughput", [] { return EngineByPath(PNG_NAME); },
            [&] { return LibPngFile(plain.c_str()); });
}

void BM_JpegByPathFromArchive(benchmark::State& state)
{
    Mounted mounted;
    std::string plain = BenchArchive::Archive::PlainPath(JPEG_NAME);
    Compare(state, "vs_libjpeg_throughput", [] { return EngineByPath(JPEG_NAME); },
            [&] { return LibJpegFile(plain.c_str()); });
}

void BM_PngFromMemory(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = BenchArchive::Get().Get(PNG_NAME).data;
    Compare(state, "vs_libpng_throughput", [&] { return EngineFromMemory(bytes); }, [&] {
        MemoryReader reader{bytes.data(), bytes.size(), 0};
        return LibPng(nullptr, &reader);
    });
}

void BM_JpegFromMemory(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = BenchArchive::Get().Get(JPEG_NAME).data;
    Compare(state, "vs_libjpeg_throughput", [&] { return EngineFromMemory(bytes); },
            [&] { return LibJpeg(nullptr, &bytes); });
}

} // namespace

BENCHMARK(BM_PngByPathFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegByPathFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegFromMemory)->Unit(benchmark::kMillisecond);
