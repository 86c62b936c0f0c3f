// PNG files written onto engine streams, read back with the engine's loader;
// streams that refuse bytes and unusable arguments fail the write.
#include <gtest/gtest.h>

#include <vector>

#include "zelk/base/IOStream.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk_ext/utils/PngReadBack.h"
#include "zelk_ext/utils/PngWriter.h"
#include "zelk_ext/utils/TextUtils.h"

using ZelkExt::PngWriter;

namespace {

// Collects written bytes, taking at most capacity of them.
class ByteSink : public Zelk::IOStream {
public:
    // Without an argument the sink takes everything; a smaller capacity makes it stop at a chosen
    // byte.
    explicit ByteSink(size_t capacity = SIZE_MAX) : m_capacity(capacity) {}
    int32_t Read(void*, uint32_t) override { return 0; }
    int32_t Write(const void* data, uint32_t size) override
    {
        // Cannot wrap below zero, since no call adds more than the room left: with capacity 20 and
        // 8 bytes held, a write of 25 takes 12.
        size_t room = m_capacity - bytes.size();
        size_t taken = size < room ? size : room;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + taken);
        // A full sink reports a short count, down to 0, rather than a negative error; that count
        // is the sign of failure the writer has to notice.
        return static_cast<int32_t>(taken);
    }
    std::vector<uint8_t> bytes;

private:
    size_t m_capacity;
};

bool ReadBack(const std::vector<uint8_t>& file, PngReadBack::Image& image)
{
    return PngReadBack::Decode(new Zelk::CachedFile(file.data(), static_cast<uint32_t>(file.size()), true), image);
}

TEST(PngWriter, BothLayoutsReadBackWithTheirPixels)
{
    // 3 x 2, every channel of every pixel different.
    std::vector<uint8_t> rgba;
    // 24 values from 3 in steps of 11; the last is 256, which the cast turns into 0, still unlike
    // the others.
    for (int i = 0; i < 3 * 2 * 4; ++i) rgba.push_back(static_cast<uint8_t>(i * 11 + 3));
    std::vector<uint8_t> rgb;
    // 18 values falling from 250 to 29, so nothing wraps.
    for (int i = 0; i < 3 * 2 * 3; ++i) rgb.push_back(static_cast<uint8_t>(250 - i * 13));

    struct Case {
        PngWriter::Layout layout;
        const std::vector<uint8_t>& pixels;
        int colourType;
        int32_t format;
    };
    // The colour type is what the file's header says, the format what the loader makes of it; the
    // RGB case thus shows that the file itself has no alpha channel.
    const Case cases[] = {{PngWriter::RGBA, rgba, 6, Zelk::RGBA8888}, {PngWriter::RGB, rgb, 2, Zelk::RGB888}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourType);
        ByteSink sink;
        ASSERT_TRUE(PngWriter::Write(sink, c.pixels.data(), 3, 2, c.layout));
        EXPECT_EQ(PngReadBack::ColourType(sink.bytes), c.colourType);
        PngReadBack::Image image;
        ASSERT_TRUE(ReadBack(sink.bytes, image));
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

TEST(PngWriter, AStreamThatRefusesBytesFailsTheWrite)
{
    std::vector<uint8_t> pixels(16 * 16 * 4, 0x5a);
    ByteSink whole;
    // The full write comes first to learn the file's length; the last capacity below falls one
    // byte short of it.
    ASSERT_TRUE(PngWriter::Write(whole, pixels.data(), 16, 16, PngWriter::RGBA));
    // Cut short at the signature, in the header and in the last bytes.
    for (size_t capacity : {size_t(0), size_t(20), whole.bytes.size() - 1}) {
        SCOPED_TRACE(capacity);
        // A PNG starts with 8 bytes of signature and then the header chunk, so 20 ends inside that
        // chunk.
        ByteSink cut(capacity);
        EXPECT_FALSE(PngWriter::Write(cut, pixels.data(), 16, 16, PngWriter::RGBA));
    }
}

TEST(PngWriter, UnusableArgumentsWriteNothing)
{
    // Enough for the 1 x 1 cases; the widest one must be refused before its pixels are read, as
    // just 4 bytes stand behind the pointer.
    const uint8_t pixel[4] = {1, 2, 3, 4};
    struct Case {
        const uint8_t* pixels;
        int width;
        int height;
        // A plain int, so that the table can carry 2 as a layout to be refused.
        int layout;
    };
    const Case cases[] = {
        {nullptr, 1, 1, PngWriter::RGBA}, {pixel, 0, 1, PngWriter::RGBA}, {pixel, 1, -1, PngWriter::RGBA},
        {pixel, 1, 1, 2},
        // Wider than the writer allows.
        {pixel, 0x7fffffff, 1, PngWriter::RGBA},
    };
    for (const Case& c : cases) {
        ByteSink sink;
        EXPECT_FALSE(PngWriter::Write(sink, c.pixels, c.width, c.height, static_cast<PngWriter::Layout>(c.layout)));
    }
}

TEST(TextUtils, RendersNoTextOnThisPlatform)
{
    EXPECT_EQ(ZelkExt::TextUtils::RenderTextToSurface(Zelk::WideString(U"Gems: 20"), nullptr, 0), nullptr);
    EXPECT_EQ(ZelkExt::TextUtils::RenderTextToSurface(Zelk::WideString(), nullptr, 320), nullptr);
}

} // namespace
