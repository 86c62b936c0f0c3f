#include "skirmer/common/DeviceConstants.h"

namespace Skirmer {
namespace DeviceConstants {

const int SCREEN_HEIGHT_LOW = 320;

} // namespace DeviceConstants
} // namespace Skirmer
