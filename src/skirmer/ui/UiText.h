#pragma once
// Text helpers of the game UI: localized texts by id, wide strings of the
// notice records and plain decimal numbers.
#include <string>

#include "zelk/base/NarrowString.h"
#include "zelk/base/TextDict.h"

namespace Skirmer {
namespace Ui {

// The text of an id in the locale table; the id itself when it is missing
// or no table is loaded.
Zelk::WideString Text(const Zelk::NarrowString& id);
// A std::wstring (UTF-32 on this platform) as the engine's wide string.
Zelk::WideString FromWide(const std::wstring& text);
// Plain decimal, a leading minus sign, no separators.
Zelk::WideString Decimal(int value);

} // namespace Ui
} // namespace Skirmer
