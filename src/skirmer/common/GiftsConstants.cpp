#include "skirmer/common/GiftsConstants.h"

namespace Skirmer {
namespace GiftsConstants {

const char* ENERGY_PACK = "energy_pack";

} // namespace GiftsConstants
} // namespace Skirmer
