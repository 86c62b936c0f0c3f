#include "zelk/graphics/text/FontLoader.h"

#include "zelk/base/AssetDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"

namespace Zelk {

// Through the asset dictionary when there is one: a live surface under the
// name (or under the name with another image extension), else the image
// loaded with the name's flags and indexed weakly. Without a dictionary the
// image is loaded the same way and not remembered.
void FontEx::FetchImage(const NarrowString& imageName)
{
    m_image = AssetDict::Get<Surface>(imageName, false);
}

NarrowString FontImageName(const NarrowString& fontAssetName)
{
    NarrowString path;
    NarrowString flags;
    AssetDict::SplitName(fontAssetName, path, flags);
    NarrowString base = path.size() >= 3 ? path.substr(0, path.size() - 3) : path;
    // The "@" stays whenever the asset name had one.
    return base + fontAssetName.substr(path.size());
}

FontEx* LoadFontEx(const NarrowString& fontAssetName)
{
    NarrowString path;
    NarrowString flags;
    AssetDict::SplitName(fontAssetName, path, flags);
    return new FontEx(path, FontImageName(fontAssetName));
}

} // namespace Zelk
