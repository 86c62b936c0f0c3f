#pragma once
// The four-facing skeletal object of every character and projectile: one
// SkeletonAnim per facing (0 up, 1 down, 2 left, 3 right), each from its own
// .anm file, with everything forwarded to the current facing. It adds a
// colour flash, a short tint for hit feedback that starts at white, reaches
// the flash colour half-way and returns to white.
//
// Objects that load the same files share one loaded container per file
// (a process-wide table, guarded for the level loader thread); an object
// that replaces images gets a private copy first.
#include <cstdint>

#include "skirmer/scene/SkeletonAnim.h"
#include "zelk/graphics/Color.h"

namespace Skirmer {
namespace Scene {

class SkeletonAnimDirected : public AnimObject {
public:
    enum Facing { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, FACINGS = 4 };

    // Facing 0 current, no flash.
    SkeletonAnimDirected(const Vec2& position, uint32_t layer, bool depthSorted);
    ~SkeletonAnimDirected() override;

    // files: four .anm paths, null for a facing without a file. The first
    // given facing becomes current when it and every earlier one loaded.
    bool Load(const char* const files[4], const char* atlasPath);
    // keepProgress: the new facing continues the playing marker at the same
    // relative position.
    void SetDirection(int facing, bool keepProgress);
    int GetDirection() const { return m_facing; }
    SkeletonAnim* GetFacing(int facing) const { return m_facings[facing]; }
    SkeletonAnim* GetCurrent() const { return m_current; }

    bool PlayAnimation(const char* name, bool loop) { return m_current->PlayAnimation(name, loop); }
    bool PlayAnimationByHash(uint32_t hash, bool loop) { return m_current->PlayAnimationByHash(hash, loop); }
    // On every facing with a file; true when all of those have the marker.
    bool PrepareAnimation(const char* name);
    bool IsFinished() const { return m_current->IsFinished(); }
    float GetProgress() const { return m_current->GetProgress(); }
    void SetProgress(float t) { m_current->SetProgress(t); }
    void RenderAt(Zelk::Surface& target, const Vec2& position) { m_current->RenderAt(target, position); }
    void ReplaceImage(const char* from, const char* to);
    // Starts a flash of that colour lasting that long, replacing a running one.
    void Flash(const Zelk::Color& color, float seconds);
    // The tint the facings draw with during a flash.
    const Zelk::Color& GetTint() const { return m_tint; }
    float GetFlashTimeLeft() const { return m_flashLeft; }

    Pellux::Scene::AABB2* GetBoundingArea() override { return m_current->GetBoundingArea(); }
    Pellux::Scene::AABB2* GetLocalBoundingArea() override { return m_current->GetLocalBoundingArea(); }
    void Draw(Zelk::Surface& target) override { m_current->Draw(target); }
    void Update(float dt) override;
    void SetPosition(const Vec2& position) override;

    // Containers held by the shared table (tests and benchmarks).
    static size_t SharedContainerCount();

private:
    void SetFacingTints(const Zelk::Color* tint);

    int m_facing = 0;
    SkeletonAnim* m_current;
    SkeletonAnim* m_facings[FACINGS];
    bool m_hasFile[FACINGS] = { false, false, false, false };
    Zelk::Color m_flashBase = Zelk::Color(0, 0, 0, 255);
    Zelk::Color m_flashColor;
    Zelk::Color m_tint;
    float m_flashDuration = 0.0f;
    float m_flashLeft = 0.0f;
};

} // namespace Scene
} // namespace Skirmer
