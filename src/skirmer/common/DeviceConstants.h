#pragma once
// Screen requirements.

namespace Skirmer {
namespace DeviceConstants {

extern const int SCREEN_HEIGHT_LOW;

} // namespace DeviceConstants
} // namespace Skirmer
