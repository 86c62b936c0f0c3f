/*
 * Adapts JpegDecoder to the row interface: ReadHeader starts the decoder on the attached stream,
 * and LoadByRows then pulls the lines through it.
 */
#include "zelk/graphics/image/JpegImageLoader.h"

namespace Zelk {

JpegImageLoader::JpegImageLoader() {}
JpegImageLoader::~JpegImageLoader() {}

bool JpegImageLoader::IsJpeg(SeekableStream* stream)
{
    uint8_t bytes[4];
    return stream && stream->Read(bytes, 4) == 4 && bytes[0] == 0xFF && bytes[1] == 0xD8
        && bytes[2] == 0xFF && bytes[3] == 0xE0;
}

bool JpegImageLoader::ReadHeader() { return m_decoder.Start(m_stream.Get()); }

int32_t JpegImageLoader::GetFormat()
{
    // Before a header is read there are zero components, giving PixelFormatNone, which LoadByRows
    // rejects.
    return m_decoder.Components() == 1 ? A8 : m_decoder.Components() == 3 ? RGB888 : PixelFormatNone;
}

Surface* JpegImageLoader::Load() { return LoadByRows(); }

} // namespace Zelk
