/*
 * Plays one animation file through a single runtime instance created from its container. Playing a
 * marker looks up its hash in the container and points that instance at the marker's range; Update
 * advances it and copies its bounds into the object's box. Until a load succeeds there is no
 * instance, and playing, updating and drawing do nothing.
 */
#include "skirmer/scene/SkeletonAnim.h"

#include <cstring>

#include "anime_studio/AnimationContainer.h"
#include "anime_studio/AtlasMgr.h"
#include "anime_studio/NameHash.h"

namespace Skirmer {
namespace Scene {

namespace {

// Marker slots of the playing instance; slot 0 is the whole file.
const uint64_t MARKER_SLOT = uint64_t(1) << 32;

} // namespace

SkeletonAnim::SkeletonAnim(const Vec2& position, uint32_t layer, bool depthSorted)
    : AnimObject(position, layer, depthSorted)
{
}

SkeletonAnim::~SkeletonAnim()
{
    // The instance points to its container without a reference: drop it
    // first.
    m_animation = nullptr;
    m_container = nullptr;
}

uint32_t SkeletonAnim::Hash(const char* name)
{
    // A null name hashes like an empty one, which keeps null away from strlen.
    return name ? AnimeStudio::NameHash(name, std::strlen(name)) : AnimeStudio::NameHash("", 0);
}

bool SkeletonAnim::Load(const char* anmPath, const char* atlasPath)
{
    if (atlasPath) AnimeStudio::AtlasMgr::GetInstance()->LoadAtlas(atlasPath, false);
    Zelk::SmartPtr<AnimeStudio::AnimationContainer> container =
        AnimeStudio::AnimationContainer::Load(anmPath ? anmPath : "");
    if (!Load(container, anmPath)) return false;
    // The other overload marks the container as shared, so the flag can be cleared only after it
    // returns.
    m_sharedContainer = false;
    return true;
}

bool SkeletonAnim::Load(const Zelk::SmartPtr<AnimeStudio::AnimationContainer>& container, const char* anmPath)
{
    // The instance goes first, as in the destructor: assigning the container could free the old
    // one while the instance still points to it. A null container therefore leaves the object
    // empty, not with its former animation.
    m_animation = nullptr;
    m_container = container;
    m_path = anmPath ? anmPath : "";
    m_sharedContainer = true;
    if (!m_container) return false;
    StartFullRange();
    return true;
}

void SkeletonAnim::StartFullRange()
{
    m_animation = m_container->CreateAnimation();
    // Hash 0 stands for the whole file; ReplaceImage and the directed object test for it to tell
    // whether a marker is playing.
    m_currentHash = 0;
    if (m_animation) {
        m_animation->m_loop = true;
        m_animation->SetScale(AnimeStudio::Animation::Vec2(1, 1));
    }
    RefreshBounds();
}

bool SkeletonAnim::PlayAnimation(const char* name, bool loop)
{
    return PlayAnimationByHash(Hash(name), loop);
}

// Both lookups come before any change, so a failure leaves the current animation untouched. The
// slot puts bit 32 above the hash, which keeps it apart from slot 0 even for hash 0: hash 0x12
// gives 0x100000012.
bool SkeletonAnim::PlayAnimationByHash(uint32_t hash, bool loop)
{
    if (!m_container || !m_animation) return false;
    const AnimeStudio::MarkerRange* range = m_container->m_data.FindMarker(hash);
    if (!range) return false;
    // One instance plays every marker: a marker's slot keeps apart what the
    // runtime remembers from one play of it to the next.
    m_animation->PlayRange(range->start, range->end, MARKER_SLOT | hash);
    m_currentHash = hash;
    m_animation->m_loop = loop;
    // A scale set through GetAnimation lasts only until the next play.
    m_animation->SetScale(AnimeStudio::Animation::Vec2(1, 1));
    RefreshBounds();
    return true;
}

bool SkeletonAnim::PrepareAnimation(const char* name)
{
    return m_container && m_container->m_data.FindMarker(Hash(name));
}

bool SkeletonAnim::IsFinished() const
{
    return !m_animation || m_animation->m_currentTime >= m_animation->m_endTime;
}

float SkeletonAnim::GetProgress() const
{
    // The negated comparison also catches a NaN duration. With start 2, duration 4 and current
    // time 3 the result is 0.25.
    if (!m_animation || !(m_animation->m_duration > 0.0f)) return 1.0f;
    const float p = (m_animation->m_currentTime - m_animation->m_startTime) / m_animation->m_duration;
    return p > 1.0f ? 1.0f : p;
}

void SkeletonAnim::SetProgress(float t)
{
    if (!m_animation || !(m_animation->m_duration > 0.0f)) return;
    // Only the time moves; the bounds follow at the next Update.
    m_animation->m_currentTime = m_animation->m_startTime + t * m_animation->m_duration;
}

void SkeletonAnim::ReplaceImage(const char* from, const char* to)
{
    if (!m_container || !from || !to) return;
    if (m_sharedContainer) {
        // Others draw from the shared container: change a copy of our own,
        // keeping what plays and where it stands.
        Zelk::SmartPtr<AnimeStudio::AnimationContainer> own = AnimeStudio::AnimationContainer::Load(m_path);
        if (!own) return;
        // Saved before Load, which discards the instance and resets the hash. If the private copy
        // could not be loaded, the method has already returned with nothing changed.
        const uint32_t hash = m_currentHash;
        const bool loop = m_animation ? m_animation->m_loop : true;
        const float time = m_animation ? m_animation->m_currentTime : 0.0f;
        Load(own, m_path.c_str());
        m_sharedContainer = false;
        // Playing the marker starts it from its beginning, so the saved time has to be written
        // back afterwards.
        if (hash != 0) PlayAnimationByHash(hash, loop);
        if (m_animation) {
            m_animation->m_loop = loop;
            m_animation->m_currentTime = time;
        }
    }
    m_container->ReplaceImageSuffix(from, to);
}

void SkeletonAnim::RenderAt(Zelk::Surface& target, const Vec2& position)
{
    if (m_animation) m_animation->Draw(&target, position, m_tint);
}

void SkeletonAnim::Draw(Zelk::Surface& target)
{
    RenderAt(target, m_position);
}

void SkeletonAnim::Update(float dt)
{
    if (!m_animation) return;
    m_animation->Update(dt);
    RefreshBounds();
}

void SkeletonAnim::RefreshBounds()
{
    // Left 5 and width 10 become 5 to 15. Without an instance the last local box stays in use.
    if (m_animation) {
        const AnimeStudio::Box box = m_animation->GetBounds();
        m_localBox.m_min = Vec2(box.left, box.top);
        m_localBox.m_max = Vec2(box.left + box.width, box.top + box.height);
    }
    UpdateBounds();
}

} // namespace Scene
} // namespace Skirmer
