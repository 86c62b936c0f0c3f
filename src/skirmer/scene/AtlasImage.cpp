#include "skirmer/scene/AtlasImage.h"

#include "skirmer/common/AtlasManager.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

AtlasImage::AtlasImage(const std::string& name)
{
    AtlasManager* atlases = AtlasManager::Instance();
    if (name.empty() || !atlases) return;
    image = atlases->GetSurface(name.c_str());
    // One lookup serves both: the key is the identity of the image's own
    // pixel data, as GetPixelData would report it.
    batchKey = AtlasManager::PixelDataKey(image.Get());
}

AtlasImage::~AtlasImage() = default;

} // namespace Scene
} // namespace Skirmer
