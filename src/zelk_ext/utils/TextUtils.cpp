/*
 * A stub that returns null for every text and format.
 */
#include "zelk_ext/utils/TextUtils.h"

namespace ZelkExt {

Zelk::Surface* TextUtils::RenderTextToSurface(const Zelk::WideString&, const Zelk::Text::Format*, int)
{
    return nullptr;
}

} // namespace ZelkExt
