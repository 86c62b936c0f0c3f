#include "AnmTestSupport.h"

#include <gtest/gtest.h>

#include "AnmDescription.h"
#include "AnmWriter.h"
#include "anime_studio/Loader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/CachedFile.h"

namespace AnmTest {

std::vector<uint8_t> Make(const std::string& description)
{
    AnmWrite::Animation animation;
    std::vector<uint8_t> bytes;
    std::string error;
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
    if (m_previous) AnimeStudio::AnimeBridge::SetApi(m_previous);
    else AnimeStudio::AnimeBridge::ResetApi();
}

Zelk::Surface* ImageTable::Add(const std::string& name)
{
    Zelk::SmartPtr<Zelk::Surface>& image = m_images[name];
    if (!image) image = new Zelk::Surface();
    return image.Get();
}

Zelk::Surface* ImageTable::Find(const std::string& name) const
{
    auto it = m_images.find(name);
    return it == m_images.end() ? nullptr : it->second.Get();
}

Zelk::SmartPtr<Zelk::Surface> ImageTable::GetImage(const Zelk::NarrowString& name)
{
    m_requests.push_back(name);
    auto it = m_images.find(name);
    return it == m_images.end() ? Zelk::SmartPtr<Zelk::Surface>() : it->second;
}

} // namespace AnmTest
