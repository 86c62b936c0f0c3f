#pragma once
// PVR+: the tag "PVR+", a flag byte (bits 0-1 the colour part's kind, bits
// 2-3 the alpha part's), then the two complete image files back to back. Kinds:
// 0 PNG, 1 PVRTC and 2 ETC1 in the PowerVR container; alpha kind 3 reads the
// alpha part with the colour part's loader. The alpha part's red channel holds
// transparency (255 transparent).
#include "zelk/graphics/image/ImageLoader.h"

namespace Zelk {

class PvrPlusImageLoader : public ImageLoader {
public:
    PvrPlusImageLoader();

    Surface* Load() override;

    static bool IsPvrPlus(SeekableStream* stream);
};

} // namespace Zelk
