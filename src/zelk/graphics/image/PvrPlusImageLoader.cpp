/*
 * Builds one composite image from two image files stored back to back, a colour part and an alpha
 * part. Load picks a loader for each from the flag byte and runs them one after the other on the
 * same stream, so the colour loader has to stop exactly where the alpha file begins.
 */
#include "zelk/graphics/image/PvrPlusImageLoader.h"

#include <cstring>

#include "zelk/graphics/image/EtcImageLoader.h"
#include "zelk/graphics/image/PngImageLoader.h"
#include "zelk/graphics/image/PvrImageLoader.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {

ImageLoader* PartLoader(int kind)
{
    switch (kind) {
    case 0: return new PngImageLoader;
    case 1: return new PvrImageLoader;
    case 2: return new EtcImageLoader;
    default: return nullptr;
    }
}

// The GL pixel data of a part's surface; null when the part did not load.
SmartPtr<PixelDataGL> LoadPart(ImageLoader* loader)
{
    SmartPtr<Surface> surface = loader->Load();
    PixelData* data = surface ? surface->GetPixelData() : nullptr;
    // The cast below is valid only for this kind; pixel data of another kind counts as not loaded.
    if (!data || data->m_kind != PIXELDATA_GL) return SmartPtr<PixelDataGL>();
    return SmartPtr<PixelDataGL>(static_cast<PixelDataGL*>(data));
}

} // namespace

PvrPlusImageLoader::PvrPlusImageLoader() {}

bool PvrPlusImageLoader::IsPvrPlus(SeekableStream* stream)
{
    // Moves the stream past the tag. Load reads the tag again, so the stream has to be put back in
    // between.
    char bytes[4];
    return stream && stream->Read(bytes, 4) == 4 && memcmp(bytes, "PVR+", 4) == 0;
}

Surface* PvrPlusImageLoader::Load()
{
    uint8_t header[5];
    if (!m_stream || !m_stream->ReadExact(header, sizeof header) || memcmp(header, "PVR+", 4) != 0)
        return nullptr;
    // Flag byte 0x0D gives colour kind 1 and alpha kind 3: PVRTC, then the same loader again.
    int colorKind = header[4] & 3, alphaKind = (header[4] >> 2) & 3;
    SmartPtr<ImageLoader> loader = PartLoader(colorKind);
    if (!loader) return nullptr;
    loader->SetStream(m_stream.Get());
    SmartPtr<PixelDataGL> color = LoadPart(loader.Get());
    if (!color) return nullptr;
    if (alphaKind != 3) {
        // alphaKind is 0 to 2 here, so PartLoader returns a loader.
        loader = PartLoader(alphaKind);
        loader->SetStream(m_stream.Get());
    }
    SmartPtr<PixelDataGL> alpha = LoadPart(loader.Get());
    // Both parts are drawn with the colour part's texture coordinates.
    if (!alpha || alpha->m_width != color->m_width || alpha->m_height != color->m_height) return nullptr;
    return new Surface(new PixelDataComposite(color.Get(), alpha.Get()));
}

} // namespace Zelk
