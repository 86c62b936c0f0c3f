#pragma once
// The image loader of animated-image descriptions: an XML file starting with
// the XML declaration whose root lists <frame image time x y/> children, with
// optional root attributes loop (yes/no, 1/0, true/false) and script (an
// asset path of a Lua script). Frame images are requested by asset name.
#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

class AnimImageLoader : public ImageLoader {
public:
    // A new AnimatedSurface (count 0); null when the document does not parse,
    // has no frame, or a frame's image cannot be loaded.
    Surface* Load() override;

    // Plugs this loader into the image factory.
    static void Register();
    static ImageLoader* Create() { return new AnimImageLoader; }

    // Animated images naming animated images: deeper nesting is refused, so a
    // description that names itself cannot recurse without end.
    static constexpr int MAX_NESTING = 4;
};

} // namespace Zelk
