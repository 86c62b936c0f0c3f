/*
 * Owns cameras and effects by name, tracks which camera is current, and runs the enabled effects
 * in ascending order. Effects sit in two containers: the map finds them by name and owns them, and
 * the sorted list holds the enabled flag and the order for Update and QueueEffects. Both must
 * change together. Effects reach the current camera through the static instance, which is set on
 * construction.
 */
#include "skirmer/scene/Director.h"

#include <algorithm>

#include "skirmer/scene/Effect.h"
#include "skirmer/scene/RenderQueue.h"

namespace Skirmer {
namespace Scene {

Director::Director() { s_pInstance = this; }

Director::~Director()
{
    for (auto& entry : m_cameras) delete entry.second;
    for (auto& entry : m_effects) delete entry.second;
}

bool Director::AddCamera(const char* name, Camera* camera)
{
    const bool first = m_cameras.empty();
    // When the name is taken nothing is stored, and the caller still owns the camera.
    if (!m_cameras.emplace(name, camera).second) return false;
    if (first) {
        m_current = camera;
        m_currentName = name;
    }
    return true;
}

bool Director::RemoveCamera(const char* name)
{
    auto it = m_cameras.find(name);
    if (it == m_cameras.end()) return false;
    Camera* camera = it->second;
    m_cameras.erase(it);
    // The current camera must not point at the one about to be deleted, so the first remaining
    // camera takes over, or null with an empty name when none is left.
    if (camera == m_current) {
        m_current = m_cameras.empty() ? nullptr : m_cameras.begin()->second;
        m_currentName = m_cameras.empty() ? std::string() : m_cameras.begin()->first;
    }
    delete camera;
    return true;
}

Camera* Director::GetCamera(const char* name) const
{
    auto it = m_cameras.find(name);
    return it == m_cameras.end() ? nullptr : it->second;
}

bool Director::SetCurrentCamera(const char* name)
{
    Camera* camera = GetCamera(name);
    // False also when the camera is already current, so false does not prove that the name is
    // unknown.
    if (!camera || camera == m_current) return false;
    m_current = camera;
    m_currentName = name;
    return true;
}

void Director::SetViewportSize(int width, int height)
{
    // Reaches just the cameras present now; one added later keeps its own view size until the next
    // call.
    for (auto& entry : m_cameras)
        entry.second->SetViewSize(static_cast<float>(width), static_cast<float>(height));
}

bool Director::AddEffect(const char* name, Effect* effect, int order)
{
    // As with cameras, a refused effect stays with the caller.
    if (m_effects.count(name)) return false;
    // Order 0 turns depth sorting off for the effect; other orders are also its depth.
    effect->m_depthSorted = order != 0;
    effect->SetDepth(static_cast<float>(order));
    m_effects.emplace(name, effect);
    m_effectList.push_back(EffectEntry{effect, true, order});
    // Stable, so effects of equal order keep the order in which they were added: A at 5, B at 0,
    // then C at 5 run as B, A, C.
    std::stable_sort(m_effectList.begin(), m_effectList.end(),
                     [](const EffectEntry& a, const EffectEntry& b) { return a.order < b.order; });
    effect->Start();
    return true;
}

Effect* Director::GetEffect(const char* name) const
{
    auto it = m_effects.find(name);
    return it == m_effects.end() ? nullptr : it->second;
}

// The result points into m_effectList, so it is good only until an effect is added or removed.
Director::EffectEntry* Director::FindEntry(const char* name)
{
    Effect* effect = GetEffect(name);
    if (!effect) return nullptr;
    for (EffectEntry& entry : m_effectList)
        if (entry.effect == effect) return &entry;
    return nullptr;
}

bool Director::StartEffect(const char* name)
{
    EffectEntry* entry = FindEntry(name);
    if (!entry) return false;
    // A running effect is left alone and not restarted. A shake in progress, for example, is not
    // armed again.
    if (!entry->enabled) {
        entry->enabled = true;
        entry->effect->Start();
    }
    return true;
}

bool Director::StopEffect(const char* name)
{
    EffectEntry* entry = FindEntry(name);
    if (!entry) return false;
    if (entry->enabled) {
        entry->enabled = false;
        entry->effect->Stop();
    }
    return true;
}

bool Director::IsEffectEnabled(const char* name) const
{
    Effect* effect = GetEffect(name);
    for (const EffectEntry& entry : m_effectList)
        if (entry.effect == effect && effect) return entry.enabled;
    return false;
}

bool Director::RemoveEffect(const char* name)
{
    EffectEntry* entry = FindEntry(name);
    if (!entry) return false;
    // Saved first, because the erase below shifts later entries into the place that entry points
    // to.
    Effect* effect = entry->effect;
    if (entry->enabled) effect->Stop();
    m_effectList.erase(m_effectList.begin() + (entry - m_effectList.data()));
    m_effects.erase(name);
    delete effect;
    return true;
}

void Director::Update(float dt)
{
    // Index walk: an effect may enable another (the thunders start the
    // shake) while the list is walked.
    for (size_t i = 0; i < m_effectList.size(); ++i) {
        // A reference into the list, so an effect's Update may start or stop effects but must not
        // add or remove them. An effect started from here is updated in this same pass if it
        // stands later in the list, otherwise in the next.
        EffectEntry& entry = m_effectList[i];
        if (!entry.enabled) continue;
        entry.effect->Update(dt);
        if (entry.effect->TakeFinished()) {
            // Clearing the flag lets a later StartEffect call Start again; left set, that call
            // would do nothing.
            entry.enabled = false;
            entry.effect->Stop();
        }
    }
}

void Director::QueueEffects()
{
    RenderQueue* queue = RenderQueue::Instance();
    if (!queue) return;
    // Queued in list order, so lower orders are added first.
    for (const EffectEntry& entry : m_effectList)
        if (entry.enabled) queue->Add(entry.effect);
}

} // namespace Scene
} // namespace Skirmer
