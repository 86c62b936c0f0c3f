/*
 * Owns four animations, one per direction, and passes playing, drawing and bounds on to the
 * current one. Load takes their containers from a table keyed by path, so objects share file data
 * while each facing has a playing instance of its own. Only the current facing is advanced and
 * moved; another gets the object's position when it becomes current. Flashes are timed in Update,
 * and all four facings then point to the one tint computed there.
 */
#include "skirmer/scene/SkeletonAnimDirected.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "anime_studio/Animation.h"
#include "anime_studio/AnimationContainer.h"
#include "anime_studio/AtlasMgr.h"

namespace Skirmer {
namespace Scene {

namespace {

// Loaded containers by path, shared by every directed object that loads the
// file. An entry that only the table holds is dropped when an object goes.
class SharedContainers {
public:
    // Never destroyed, like the atlas manager: the rigs hold textures that
    // must not be released after the GL registries have gone at exit.
    static SharedContainers& Get()
    {
        static SharedContainers* table = new SharedContainers();
        return *table;
    }

    // The lock is held during the load, so two threads asking for one path load it once, and
    // requests for other paths wait too. The returned pointer is made before the lock is released,
    // so DropUnused cannot find the entry unused in between. A failed load is not stored and is
    // tried again at the next request.
    Zelk::SmartPtr<AnimeStudio::AnimationContainer> Load(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_containers.find(path);
        if (it != m_containers.end()) return it->second;
        Zelk::SmartPtr<AnimeStudio::AnimationContainer> container = AnimeStudio::AnimationContainer::Load(path);
        if (container) m_containers.emplace(path, container);
        return container;
    }

    void DropUnused()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_containers.begin(); it != m_containers.end();) {
            // A count of 1 is the table's own reference. The erased iterator is invalid, so the
            // walk goes on from the one erase returns.
            if (it->second->GetRefCount() == 1) {
                it = m_containers.erase(it);
            } else {
                ++it;
            }
        }
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_containers.size();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, Zelk::SmartPtr<AnimeStudio::AnimationContainer>> m_containers;
};

const float PI = 3.14159265358979323846f;

} // namespace

SkeletonAnimDirected::SkeletonAnimDirected(const Vec2& position, uint32_t layer, bool depthSorted)
    : AnimObject(position, layer, depthSorted)
{
    // All four exist even without a file, so m_current is never null and the forwarding methods
    // need no test.
    for (SkeletonAnim*& facing : m_facings) facing = new SkeletonAnim(position, layer, depthSorted);
    m_current = m_facings[0];
}

SkeletonAnimDirected::~SkeletonAnimDirected()
{
    // The facings must go first: their references would otherwise keep the containers they use
    // above a count of 1, and DropUnused would pass them over.
    for (SkeletonAnim* facing : m_facings) delete facing;
    SharedContainers::Get().DropUnused();
}

size_t SkeletonAnimDirected::SharedContainerCount()
{
    return SharedContainers::Get().Count();
}

bool SkeletonAnimDirected::Load(const char* const files[4], const char* atlasPath)
{
    if (atlasPath) AnimeStudio::AtlasMgr::GetInstance()->LoadAtlas(atlasPath, false);
    // Stays true when no file is given at all.
    bool all = true;
    int first = -1;
    bool firstUsable = false;
    for (int i = 0; i < FACINGS; ++i) {
        if (!files || !files[i]) continue;
        const bool loaded = m_facings[i]->Load(SharedContainers::Get().Load(files[i]), files[i]);
        m_hasFile[i] = loaded;
        all = all && loaded;
        // For files {null, A, B, null}, facing 1 becomes current if A loads, even when B fails and
        // the result is false. If A fails, the current facing stays as it was, even when B loads.
        if (first < 0) {
            first = i;
            firstUsable = all;
        }
    }
    if (first >= 0 && firstUsable) {
        m_facing = first;
        m_current = m_facings[first];
        m_current->SetPosition(m_position);
    }
    return all;
}

void SkeletonAnimDirected::SetDirection(int facing, bool keepProgress)
{
    if (facing < 0 || facing >= FACINGS || facing == m_facing) return;
    SkeletonAnim* old = m_current;
    SkeletonAnim* next = m_facings[facing];
    m_facing = facing;
    // Without progress to keep, or with hash 0, the new facing goes on with whatever it last
    // played, from where it stood.
    if (keepProgress && old->GetCurrentHash() != 0) {
        AnimeStudio::Animation* before = old->GetAnimation();
        const bool loop = before ? before->m_loop : true;
        // A facing without the marker still becomes current, with its own animation going on.
        // Success implies that the new facing has an instance, so after needs no null test.
        if (next->PlayAnimationByHash(old->GetCurrentHash(), loop) && before) {
            // Time 3 in a range with start 2 and duration 4 gives 0.25; in a new range with start
            // 10 and duration 8 that becomes time 12. A range without duration counts as finished.
            float p = 1.0f;
            if (before->m_duration > 0.0f) {
                p = (before->m_currentTime - before->m_startTime) / before->m_duration;
                if (p > 1.0f) p = 1.0f;
            }
            AnimeStudio::Animation* after = next->GetAnimation();
            if (after->m_duration > 0.0f) after->m_currentTime = after->m_startTime + p * after->m_duration;
        }
    }
    m_current = next;
    m_current->SetPosition(m_position);
}

void SkeletonAnimDirected::SetPosition(const Vec2& position)
{
    m_current->SetPosition(position);
    AnimObject::SetPosition(position);
}

bool SkeletonAnimDirected::PrepareAnimation(const char* name)
{
    bool all = true;
    for (int i = 0; i < FACINGS; ++i) {
        // The call stands left of &&, so the remaining facings are still asked after one has
        // failed.
        if (m_hasFile[i]) all = m_facings[i]->PrepareAnimation(name) && all;
    }
    return all;
}

void SkeletonAnimDirected::ReplaceImage(const char* from, const char* to)
{
    for (SkeletonAnim* facing : m_facings) facing->ReplaceImage(from, to);
}

// The facings receive the tint only at the next Update.
void SkeletonAnimDirected::Flash(const Zelk::Color& color, float seconds)
{
    m_flashBase = Zelk::Color(255, 255, 255, 255);
    m_flashColor = color;
    m_tint = Zelk::Color(255, 255, 255, 255);
    m_flashDuration = seconds;
    m_flashLeft = seconds;
}

// The facings keep the pointer, not a copy of the colour, so it has to be null or point to
// something that lives as long as they use it, such as m_tint.
void SkeletonAnimDirected::SetFacingTints(const Zelk::Color* tint)
{
    for (SkeletonAnim* facing : m_facings) facing->SetTint(tint);
}

void SkeletonAnimDirected::Update(float dt)
{
    // Comes before the flash test, so the animation advances whether or not a flash is running.
    m_current->Update(dt);
    if (!(m_flashLeft > 0.0f)) return;
    m_flashLeft = std::max(m_flashLeft - dt, 0.0f);
    // At the end the facings go back to null, the untinted drawing.
    if (m_flashLeft == 0.0f || !(m_flashDuration > 0.0f)) {
        m_flashLeft = 0.0f;
        SetFacingTints(nullptr);
        return;
    }
    // For a 0.4 s flash, s is 1 with 0.2 s left and about 0.707 with 0.1 s left. A channel with
    // flash 0 and base 255 is then 0 and 74, the fraction being cut off.
    const float s = std::sin(PI * m_flashLeft / m_flashDuration);
    auto blend = [s](uint8_t flash, uint8_t base) {
        return static_cast<uint8_t>(s * static_cast<float>(flash) + (1.0f - s) * static_cast<float>(base));
    };
    m_tint = Zelk::Color(blend(m_flashColor.r, m_flashBase.r), blend(m_flashColor.g, m_flashBase.g),
                         blend(m_flashColor.b, m_flashBase.b), blend(m_flashColor.a, m_flashBase.a));
    SetFacingTints(&m_tint);
}

} // namespace Scene
} // namespace Skirmer
