#include "skirmer/common/ResConstants.h"

namespace Skirmer {
namespace ResConstants {

const char* RES_PAK = "res.pak";

} // namespace ResConstants
} // namespace Skirmer
