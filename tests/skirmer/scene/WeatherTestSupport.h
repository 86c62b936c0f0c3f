#pragma once
// Shared by the fog, night and rain tests: boxes, a camera over a view,
// stand-in images under asset names, seeded generators, and the quads drawn
// on the recording batcher read back as rectangles.
#include <algorithm>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/RNG.h"

namespace WeatherTest {

typedef Pellux::Math::Vector2<float> Vec2;

inline Pellux::Scene::AABB2 Box(float minX, float minY, float maxX, float maxY)
{
    Pellux::Scene::AABB2 box;
    box.m_min = Vec2(minX, minY);
    box.m_max = Vec2(maxX, maxY);
    return box;
}

// A view of width x height whose top-left corner is the world point topLeft.
inline void ViewAt(float left, float top, float width = 200, float height = 160)
{
    Skirmer::Scene::Renderer::s_camera.SetViewSize(width, height);
    Skirmer::Scene::Renderer::s_camera.SetPosition(Vec2(left + width / 2, top + height / 2));
}

inline Zelk::SmartPtr<Zelk::RNG> Seeded(uint32_t seed)
{
    Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    rng->Seed(seed);
    return rng;
}

// One drawn quad: its extent, the texture coordinates at its top-left
// corner (which tell the mirroring) and its colour.
struct Quad {
    float minX, minY, maxX, maxY;
    float u, v;
    uint8_t r, g, b, a;
    float Width() const { return maxX - minX; }
    float Height() const { return maxY - minY; }
};

inline std::vector<Quad> Quads(SceneTest::RecordedTarget& target)
{
    const std::vector<Zelk::Batcher::Vertex> drawn = target.Drawn();
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < drawn.size(); i += 4) {
        Quad q{1e9f, 1e9f, -1e9f, -1e9f, 0, 0, drawn[i].r, drawn[i].g, drawn[i].b, drawn[i].a};
        for (size_t k = i; k < i + 4; ++k) {
            q.minX = std::min(q.minX, drawn[k].x);
            q.minY = std::min(q.minY, drawn[k].y);
            q.maxX = std::max(q.maxX, drawn[k].x);
            q.maxY = std::max(q.maxY, drawn[k].y);
        }
        for (size_t k = i; k < i + 4; ++k) {
            if (drawn[k].x == q.minX && drawn[k].y == q.minY) {
                q.u = drawn[k].u;
                q.v = drawn[k].v;
            }
        }
        quads.push_back(q);
    }
    return quads;
}

// A fresh asset dictionary and atlas manager holding stand-in images; the
// camera goes back to its start on destruction.
class Images {
public:
    Images()
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        new Skirmer::AtlasManager();
    }
    ~Images()
    {
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_assetDict = nullptr;
        Skirmer::Scene::Renderer::s_camera = Skirmer::Scene::Camera();
    }
    void Add(const std::string& name, int width, int height)
    {
        Zelk::g_assetDict->Insert(name.c_str(), SceneTest::RecordedTarget::Image(width, height, {0, 0, width, height}),
                                  true);
    }
};

} // namespace WeatherTest
