/*
 * Turns text descriptions into animation bytes, loads such bytes from memory, and stands in for
 * the drawing bridge. An image table owns its surfaces by name and appends each draw call and
 * image request to lists that tests compare. It is the active bridge from the end of its
 * constructor until its destructor.
 */
#include "AnmTestSupport.h"

#include <gtest/gtest.h>

#include "AnmDescription.h"
#include "AnmWriter.h"
#include "anime_studio/Loader.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"

namespace AnmTest {

std::vector<uint8_t> Make(const std::string& description)
{
    AnmWrite::Animation animation;
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed expectation does not stop here, so the caller still gets bytes back, possibly
    // empty.
    EXPECT_TRUE(AnmWrite::ParseDescription(description, animation, error)) << error;
    EXPECT_TRUE(AnmWrite::Write(animation, bytes, error)) << error;
    return bytes;
}

bool Load(const std::vector<uint8_t>& bytes, AnimeStudio::AnimationData& data)
{
    Zelk::SmartPtr<Zelk::CachedFile> file =
        new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    AnimeStudio::Loader loader(file.Get());
    return data.Load(loader);
}

ImageTable::ImageTable(const std::vector<std::string>& names)
{
    for (const std::string& name : names) Add(name);
    m_previous = AnimeStudio::AnimeBridge::SetApi(this);
}

ImageTable::~ImageTable()
{
    // Null means the default bridge was in use. Nested tables must die in reverse order, or a dead
    // one could be reinstalled.
    if (m_previous) AnimeStudio::AnimeBridge::SetApi(m_previous);
    else AnimeStudio::AnimeBridge::ResetApi();
}

Zelk::Surface* ImageTable::Add(const std::string& name, int width, int height)
{
    Zelk::SmartPtr<Zelk::Surface>& image = m_images[name];
    // Adding a name again with a size replaces its surface, so pointers returned earlier no longer
    // match; without a size the existing surface stays.
    if (width > 0 && height > 0) image = new Zelk::Surface(new Zelk::MemPixelData(width, height, 3));
    else if (!image) image = new Zelk::Surface();
    return image.Get();
}

void ImageTable::Record(DrawCall::Kind kind, Zelk::Surface* image, const AnimeStudio::AnimeBridge::Vec2& position,
                        const float matrix[4], const AnimeStudio::AnimeBridge::Vec2& pivot, const Zelk::Color& color)
{
    DrawCall call{kind, image, position, {matrix[0], matrix[1], matrix[2], matrix[3]}, pivot, color, {0, 0, 0, 0}};
    m_calls.push_back(call);
}

void ImageTable::DrawRect(Zelk::Surface*, int32_t left, int32_t top, int32_t width, int32_t height,
                          const Zelk::Color& color)
{
    const float none[4] = {0, 0, 0, 0};
    Record(DrawCall::RECT, nullptr, AnimeStudio::AnimeBridge::Vec2(), none, AnimeStudio::AnimeBridge::Vec2(), color);
    // Record has just appended this call with a zero rectangle, so back() is the entry to fill in.
    m_calls.back().rect[0] = left;
    m_calls.back().rect[1] = top;
    m_calls.back().rect[2] = width;
    m_calls.back().rect[3] = height;
}

Zelk::Surface* ImageTable::Find(const std::string& name) const
{
    auto it = m_images.find(name);
    return it == m_images.end() ? nullptr : it->second.Get();
}

Zelk::SmartPtr<Zelk::Surface> ImageTable::GetImage(const Zelk::NarrowString& name)
{
    // Logged before the lookup, so names that are not found count as requests too.
    m_requests.push_back(name);
    auto it = m_images.find(name);
    return it == m_images.end() ? Zelk::SmartPtr<Zelk::Surface>() : it->second;
}

} // namespace AnmTest
