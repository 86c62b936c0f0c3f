#pragma once
// Helpers for the animation tests: files made from descriptions, loading from
// memory, and a drawing bridge that serves a fixed set of images.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "anime_studio/AnimationData.h"
#include "anime_studio/AnimeBridge.h"

namespace AnmTest {

// The .anm bytes of a description; fails the current test when it does not
// parse or write.
std::vector<uint8_t> Make(const std::string& description);

// Loads bytes through a stream loader, as files are read.
bool Load(const std::vector<uint8_t>& bytes, AnimeStudio::AnimationData& data);

// Installed while it lives: GetImage answers with a surface for the names
// added, null for any other; the draw operations do nothing.
class ImageTable : public AnimeStudio::AnimeBridge::AbstractApi {
public:
    explicit ImageTable(const std::vector<std::string>& names = {});
    ~ImageTable() override;

    Zelk::Surface* Add(const std::string& name);
    Zelk::Surface* Find(const std::string& name) const;
    // Every name asked for, in order.
    const std::vector<std::string>& Requests() const { return m_requests; }

    void DrawImage(Zelk::Surface*, Zelk::Surface*, const AnimeStudio::AnimeBridge::Vec2&, const float[4],
                   const AnimeStudio::AnimeBridge::Vec2&) override {}
    void DrawImageColored(Zelk::Surface*, Zelk::Surface*, const AnimeStudio::AnimeBridge::Vec2&, const float[4],
                          const AnimeStudio::AnimeBridge::Vec2&, const Zelk::Color&) override {}
    void DrawImageAdditive(Zelk::Surface*, Zelk::Surface*, const AnimeStudio::AnimeBridge::Vec2&, const float[4],
                           const AnimeStudio::AnimeBridge::Vec2&) override {}
    void DrawImageAdditiveColored(Zelk::Surface*, Zelk::Surface*, const AnimeStudio::AnimeBridge::Vec2&,
                                  const float[4], const AnimeStudio::AnimeBridge::Vec2&,
                                  const Zelk::Color&) override {}
    void DrawRect(Zelk::Surface*, int32_t, int32_t, int32_t, int32_t, const Zelk::Color&) override {}
    void DrawLine(Zelk::Surface*, const AnimeStudio::AnimeBridge::Vec2&, const AnimeStudio::AnimeBridge::Vec2&,
                  const Zelk::Color&) override {}
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) override;

private:
    std::map<std::string, Zelk::SmartPtr<Zelk::Surface>> m_images;
    std::vector<std::string> m_requests;
    AnimeStudio::AnimeBridge::AbstractApi* m_previous;
};

// Sets the global scale while it lives.
class ScopedGlobalScale {
public:
    ScopedGlobalScale(float x, float y) : m_previous(AnimeStudio::AnimeBridge::s_globalScale)
    {
        AnimeStudio::AnimeBridge::s_globalScale = AnimeStudio::AnimeBridge::Vec2(x, y);
    }
    ~ScopedGlobalScale() { AnimeStudio::AnimeBridge::s_globalScale = m_previous; }

private:
    AnimeStudio::AnimeBridge::Vec2 m_previous;
};

} // namespace AnmTest
