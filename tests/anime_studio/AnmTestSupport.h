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

// One call that reached the bridge.
struct DrawCall {
    enum Kind { IMAGE, COLORED, ADDITIVE, ADDITIVE_COLORED, RECT, LINE } kind;
    Zelk::Surface* image;
    AnimeStudio::AnimeBridge::Vec2 position; // image position, or a line's start
    float matrix[4];
    AnimeStudio::AnimeBridge::Vec2 pivot; // or a line's end
    Zelk::Color color;
    int32_t rect[4];
};

// Installed while it lives: GetImage answers with a surface for the names
// added, null for any other; draw calls are recorded.
class ImageTable : public AnimeStudio::AnimeBridge::AbstractApi {
public:
    explicit ImageTable(const std::vector<std::string>& names = {});
    ~ImageTable() override;

    // A surface of that size (0 x 0 without one) under name.
    Zelk::Surface* Add(const std::string& name, int width = 0, int height = 0);
    Zelk::Surface* Find(const std::string& name) const;
    // Every name asked for, in order.
    const std::vector<std::string>& Requests() const { return m_requests; }

    void DrawImage(Zelk::Surface*, Zelk::Surface* image, const AnimeStudio::AnimeBridge::Vec2& position,
                   const float matrix[4], const AnimeStudio::AnimeBridge::Vec2& pivot) override
    {
        Record(DrawCall::IMAGE, image, position, matrix, pivot, Zelk::Color());
    }
    void DrawImageColored(Zelk::Surface*, Zelk::Surface* image, const AnimeStudio::AnimeBridge::Vec2& position,
                          const float matrix[4], const AnimeStudio::AnimeBridge::Vec2& pivot,
                          const Zelk::Color& color) override
    {
        Record(DrawCall::COLORED, image, position, matrix, pivot, color);
    }
    void DrawImageAdditive(Zelk::Surface*, Zelk::Surface* image, const AnimeStudio::AnimeBridge::Vec2& position,
                           const float matrix[4], const AnimeStudio::AnimeBridge::Vec2& pivot) override
    {
        Record(DrawCall::ADDITIVE, image, position, matrix, pivot, Zelk::Color());
    }
    void DrawImageAdditiveColored(Zelk::Surface*, Zelk::Surface* image, const AnimeStudio::AnimeBridge::Vec2& position,
                                  const float matrix[4], const AnimeStudio::AnimeBridge::Vec2& pivot,
                                  const Zelk::Color& color) override
    {
        Record(DrawCall::ADDITIVE_COLORED, image, position, matrix, pivot, color);
    }
    void DrawRect(Zelk::Surface*, int32_t left, int32_t top, int32_t width, int32_t height,
                  const Zelk::Color& color) override;
    void DrawLine(Zelk::Surface*, const AnimeStudio::AnimeBridge::Vec2& from, const AnimeStudio::AnimeBridge::Vec2& to,
                  const Zelk::Color& color) override
    {
        const float none[4] = {0, 0, 0, 0};
        Record(DrawCall::LINE, nullptr, from, none, to, color);
    }
    std::vector<DrawCall> m_calls;
    Zelk::SmartPtr<Zelk::Surface> GetImage(const Zelk::NarrowString& name) override;

private:
    void Record(DrawCall::Kind kind, Zelk::Surface* image, const AnimeStudio::AnimeBridge::Vec2& position,
                const float matrix[4], const AnimeStudio::AnimeBridge::Vec2& pivot, const Zelk::Color& color);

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
