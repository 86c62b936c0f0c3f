/*
 * Reads an animation file into a layer tree and a table of marker ranges keyed by name hash, and
 * lets image names be swapped across the whole tree afterwards. Load wraps Read so that the data
 * is either complete or empty. Read follows the file's order: header, layers, markers; bind poses
 * are computed last, once everything has been read successfully.
 */
#include "anime_studio/AnimationData.h"

#include <functional>

#include "anime_studio/Loader.h"
#include "anime_studio/NameHash.h"

namespace AnimeStudio {

namespace {

// Visits every layer of the tree, parents before their children.
void VisitLayers(const std::vector<Zelk::SmartPtr<LayerData>>& layers, const std::function<void(LayerData&)>& visit)
{
    for (const Zelk::SmartPtr<LayerData>& layer : layers) {
        visit(*layer);
        VisitLayers(layer->m_children, visit);
    }
}

// Sets the new name; when it has no image, the old name and its image return.
void SwapImage(LayerData& layer, const Zelk::NarrowString& newName)
{
    // This has to be a copy, because SetImageName replaces the string it comes from.
    const Zelk::NarrowString oldName = layer.m_imageName;
    layer.SetImageName(newName);
    if (layer.m_image.IsNull()) layer.SetImageName(oldName);
}

} // namespace

AnimationData::AnimationData() {}

bool AnimationData::Load(const Zelk::NarrowString& path)
{
    Loader loader(path);
    return Load(loader);
}

bool AnimationData::Load(Loader& loader)
{
    Clear();
    if (Read(loader)) return true;
    // Read can stop halfway with layers already added, so the partial result is dropped.
    Clear();
    return false;
}

bool AnimationData::Read(Loader& loader)
{
    m_canvasWidth = loader.ReadS32();
    m_canvasHeight = loader.ReadS32();
    m_fps = loader.ReadS32();
    m_frameCount = loader.ReadU32();
    // Without a frame rate every key time would be infinite or undefined.
    if (!loader.IsOk() || m_fps == 0) return false;
    // Must precede the layers, whose key times depend on the frame rate.
    loader.SetFps(m_fps);
    m_frameTime = 1.0f / static_cast<float>(m_fps);

    const uint32_t layerCount = loader.ReadU32();
    // Checked before the reserve, so a count the loader cannot hold ends the read instead of
    // sizing the vector.
    if (!loader.CanHold(layerCount, LAYER_ENTRY_MIN_SIZE)) return false;
    m_layers.reserve(layerCount);
    for (uint32_t i = 0; i < layerCount; ++i) {
        Zelk::SmartPtr<LayerData> layer = LayerData::Create(loader.ReadU32());
        // Appended before it is read, so its own children can name it as
        // their skeleton layer.
        m_layers.push_back(layer);
        if (!loader.IsOk() || !layer->Load(loader, *this, 0)) return false;
    }

    const uint32_t markerCount = loader.ReadU32();
    if (!loader.CanHold(markerCount, MARKER_RECORD_MIN_SIZE)) return false;
    for (uint32_t i = 0; i < markerCount && loader.IsOk(); ++i) {
        const uint32_t hash = NameHash(loader.ReadString());
        const MarkerRange range(loader);
        // The first of two names with one hash wins.
        m_markers.emplace(hash, range);
    }
    if (!loader.IsOk()) return false;

    for (const Zelk::SmartPtr<LayerData>& layer : m_layers) layer->ComputeBindPose(Matrix4());
    return true;
}

void AnimationData::Clear()
{
    m_layers.clear();
    m_markers.clear();
    m_frameCount = 0;
    m_fps = 0;
    m_canvasWidth = 0;
    m_canvasHeight = 0;
    m_frameTime = 0.0f;
}

void AnimationData::ReplaceImageSuffix(const Zelk::NarrowString& suffix, const Zelk::NarrowString& replacement)
{
    VisitLayers(m_layers, [&](LayerData& layer) {
        const Zelk::NarrowString& name = layer.m_imageName;
        const size_t dot = name.rfind('.');
        if (name.empty() || dot == Zelk::NarrowString::npos) return;
        // The first test demands at least one character before the suffix and keeps the unsigned
        // subtraction from wrapping. With suffix "_a" and replacement "_b", "arm_a.png" has its
        // dot at 5 and becomes "arm_b.png", while "_a.png" is left alone.
        if (dot <= suffix.size() || name.compare(dot - suffix.size(), suffix.size(), suffix) != 0) return;
        SwapImage(layer, name.substr(0, dot - suffix.size()) + replacement + name.substr(dot));
    });
}

void AnimationData::ReplaceImagePrefix(const Zelk::NarrowString& prefix, const Zelk::NarrowString& replacement)
{
    VisitLayers(m_layers, [&](LayerData& layer) {
        const Zelk::NarrowString& name = layer.m_imageName;
        // An empty prefix matches every non-empty name, so the replacement is then simply put in
        // front.
        if (name.empty() || name.compare(0, prefix.size(), prefix) != 0) return;
        SwapImage(layer, replacement + name.substr(prefix.size()));
    });
}

const MarkerRange* AnimationData::FindMarker(uint32_t hash) const
{
    auto it = m_markers.find(hash);
    return it == m_markers.end() ? nullptr : &it->second;
}

} // namespace AnimeStudio
