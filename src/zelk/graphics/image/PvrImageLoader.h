#pragma once
// PVRTC data (2 or 4 bits per pixel) in the PowerVR container. With PVRTC on
// the graphics processor all levels go to the texture unchanged; otherwise
// the first level is decoded in software to R, G, B, A.
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/image/PvrHeader.h"

namespace Zelk {

class PvrImageLoader : public ImageLoader {
public:
    PvrImageLoader();

    Surface* Load() override;

    // Version 2 with a PVRTC pixel type, version 3 with pixel format 0 to 3,
    // or a version 3 file of the other byte order.
    static bool IsPvr(SeekableStream* stream);

    // Software decode of a first level of the loaded header's size into
    // width x height R, G, B, A pixels.
    void Decompress(const uint8_t* compressed, uint8_t* destination) const;

private:
    PvrHeader m_header;
};

} // namespace Zelk
