/*
 * Turns an XML description of frames into one AnimatedSurface. Load parses the stream, finds the
 * root element, loads an image for each frame child and hands the collected list to the surface.
 * Loading a frame's image can lead back into Load when that image is itself animated, so a
 * per-thread depth count limits the nesting. A failure on the way returns null, and the frames
 * gathered so far are released with the vector.
 */
#include "zelk/graphics/animated/AnimImageLoader.h"

#include <vector>

#include "zelk/base/AssetDict.h"
#include "zelk/base/Xml.h"
#include "zelk/graphics/animated/AnimatedSurface.h"

namespace Zelk {

namespace {

// Nesting of animated images being loaded on this thread.
thread_local int s_depth = 0;

// Counts one level for as long as it lives, so the early returns in Load also give the level back.
struct DepthGuard {
    DepthGuard() { ++s_depth; }
    ~DepthGuard() { --s_depth; }
};

SmartPtr<Surface> LoadFrameImage(const NarrowString& name)
{
    if (g_assetDict) return AssetDict::Get<Surface>(name);
    return SmartPtr<Surface>(ImageLoader::LoadImage(name));
}

} // namespace

void AnimImageLoader::Register() { ImageLoader::SetAnimLoaderFactory(&AnimImageLoader::Create); }

Surface* AnimImageLoader::Load()
{
    // Tested before the guard counts this level: depths 0 to 3 go on, and a fifth nested load sees
    // 4 and is refused.
    if (!m_stream || s_depth >= MAX_NESTING) return nullptr;
    DepthGuard guard;
    SmartPtr<Xml> document = Xml::CreateFromStream(m_stream.Get());
    if (!document || !document->IsParsed()) return nullptr;
    XmlIterator root = XmlIterator::Root(document.Get());
    while (root.IsValid() && root.GetNode().type() != pugi::node_element) root.Next();
    if (!root.IsValid()) return nullptr;

    bool loop = false;
    if (root.HasAttribute("loop", false)) root.ReadBoolAttribute("loop", loop);

    std::vector<AnimatedSurface::Frame> frames;
    int time = 0; // a frame without time keeps the previous frame's
    for (XmlIterator it = root.Child("frame"); it.IsValid(); it.Next()) {
        NarrowString image;
        it.ReadStringAttribute("image", image);
        if (it.HasAttribute("time", false)) it.ReadIntAttribute("time", time);
        int x = 0, y = 0;
        if (it.HasAttribute("x", false)) it.ReadIntAttribute("x", x);
        if (it.HasAttribute("y", false)) it.ReadIntAttribute("y", y);
        SmartPtr<Surface> surface = LoadFrameImage(image);
        // Every frame must be drawable: one missing image refuses the whole.
        if (!surface) return nullptr;
        // The time attribute is in milliseconds, the frame in seconds: 250 becomes 0.25.
        frames.push_back(AnimatedSurface::Frame{ surface, static_cast<float>(time) * 0.001f, x, y });
    }
    if (frames.empty()) return nullptr;

    NarrowString script;
    if (root.HasAttribute("script", false)) root.ReadStringAttribute("script", script);
    return new AnimatedSurface(frames, loop, script.empty() ? nullptr : script.c_str());
}

} // namespace Zelk
