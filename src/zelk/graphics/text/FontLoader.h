#pragma once
// Loading fonts by asset name. The asset dictionary's font loader
// (AssetDict::LoadFont, compiled with the widget kit's labels) forwards here;
// LoadFontEx can also be called directly.
#include "zelk/base/NarrowString.h"

namespace Zelk {

class FontEx;

// The font image's asset name for a font asset name: the XML path without
// its last three characters ("xml"), so the image is searched under every
// image extension, followed by the asset's "@" and load flags when it has
// them. "fonts/main.xml@linear" gives "fonts/main.@linear".
NarrowString FontImageName(const NarrowString& fontAssetName);

// A new font (count 0; never null) from the XML path of the asset name and
// the image named by FontImageName.
FontEx* LoadFontEx(const NarrowString& fontAssetName);

} // namespace Zelk
