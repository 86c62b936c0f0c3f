/*
 * Builds the engine's wide strings for the interface from a locale table entry, a std::wstring or
 * an int.
 */
#include "skirmer/ui/UiText.h"

namespace Skirmer {
namespace Ui {

Zelk::WideString Text(const Zelk::NarrowString& id)
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id) : Zelk::WideString(id);
}

Zelk::WideString FromWide(const std::wstring& text)
{
    Zelk::WideString out;
    out.reserve(text.size());
    // One wchar_t becomes one character; surrogate pairs are not joined here.
    for (wchar_t c : text) out.push_back(static_cast<char32_t>(c));
    return out;
}

Zelk::WideString Decimal(int value)
{
    return Zelk::WideString(Zelk::NarrowString(std::to_string(value)));
}

} // namespace Ui
} // namespace Skirmer
