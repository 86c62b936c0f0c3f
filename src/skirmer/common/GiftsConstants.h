#pragma once
// The kinds of gift kept under the gifts branch.

namespace Skirmer {
namespace GiftsConstants {

extern const char* ENERGY_PACK;

} // namespace GiftsConstants
} // namespace Skirmer
