// PNG and JPEG decoding through the engine's stream loaders against libpng's
// and libjpeg's own decoding of the same bytes from memory. Compare each
// BM_Engine* time with its BM_Lib* twin: the ratio is the engine's overhead
// (stream reads through the read callback, row-by-row decoding, the memory
// pixel data and the padded texture copy the surface makes).
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "ImageGen.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"

namespace {

const int SIDE = 256;

struct Fixture {
    ImageGen::Bytes png;
    ImageGen::Bytes jpeg;

    Fixture()
    {
        std::vector<ImageGen::Rgba> pixels;
        ImageGen::Bytes rgb;
        uint32_t x = 12345;
        for (int y = 0; y < SIDE; ++y)
            for (int i = 0; i < SIDE; ++i) {
                x = x * 1664525u + 1013904223u;
                uint8_t noise = static_cast<uint8_t>((x >> 24) & 15);
                ImageGen::Rgba p{ static_cast<uint8_t>(i + noise), static_cast<uint8_t>(y), static_cast<uint8_t>(i ^ y),
                                  static_cast<uint8_t>(255 - noise) };
                pixels.push_back(p);
                rgb.insert(rgb.end(), { p.r, p.g, p.b });
            }
        png = ImageGen::MakePng(SIDE, SIDE, pixels, ImageGen::PngOptions());
        jpeg = ImageGen::MakeJpeg(SIDE, SIDE, rgb, 3, 90);
    }
};

const Fixture& GetFixture()
{
    static Fixture f;
    return f;
}

void EngineLoad(benchmark::State& state, const ImageGen::Bytes& bytes)
{
    for (auto _ : state) {
        Zelk::SmartPtr<Zelk::SeekableStream> stream =
            new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        Zelk::SmartPtr<Zelk::Surface> surface = Zelk::ImageLoader::LoadImage(stream.Get());
        if (!surface) state.SkipWithError("image did not load");
        benchmark::DoNotOptimize(surface.Get());
    }
    state.SetBytesProcessed(state.iterations() * SIDE * SIDE * 4);
}

void BM_EnginePng(benchmark::State& state) { EngineLoad(state, GetFixture().png); }
void BM_EngineJpeg(benchmark::State& state) { EngineLoad(state, GetFixture().jpeg); }

void BM_LibPngMemory(benchmark::State& state)
{
    const ImageGen::Bytes& bytes = GetFixture().png;
    std::vector<uint8_t> out(SIDE * SIDE * 4);
    for (auto _ : state) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            state.SkipWithError("libpng refused the image");
            break;
        }
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * SIDE * SIDE * 4);
}

void BM_LibJpegMemory(benchmark::State& state)
{
    const ImageGen::Bytes& bytes = GetFixture().jpeg;
    std::vector<uint8_t> out(SIDE * SIDE * 3);
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = &out[static_cast<size_t>(info.output_scanline) * SIDE * 3];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * SIDE * SIDE * 4);
}

} // namespace

BENCHMARK(BM_EnginePng);
BENCHMARK(BM_LibPngMemory);
BENCHMARK(BM_EngineJpeg);
BENCHMARK(BM_LibJpegMemory);
