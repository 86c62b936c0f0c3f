#pragma once
// ETC1 data in the PowerVR container. With ETC1 on the graphics processor the
// blocks go to the texture unchanged; otherwise the first level is decoded in
// software to R, G, B.
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/image/PvrHeader.h"

namespace Zelk {

class EtcImageLoader : public ImageLoader {
public:
    EtcImageLoader();

    Surface* Load() override;

    // Version 2 with pixel type 0x36 or version 3 with pixel format 6.
    static bool IsEtc(SeekableStream* stream);

private:
    PvrHeader m_header;
};

} // namespace Zelk
