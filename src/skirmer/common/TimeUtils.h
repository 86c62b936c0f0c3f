#pragma once
// Calendar helpers on the device's local time (the C library's conversion,
// so TZ applies): the next local midnight, a key of the current local date,
// and a countdown text.
#include <cstdint>
#include <string>

#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace TimeUtils {

// Seconds since 1970 of the coming local midnight: at 00:00:00 a whole day
// ahead, at 23:59:59 one second ahead.
uint32_t GetNextMidnight();
// "years since 1900-month from 0-day" of the local date, e.g. "112-2-5";
// compared for equality and stored, never shown.
std::string GetDateString();
// "hh:mm:ss", two digits each; the hours wrap at a day.
Zelk::WideString FormatDuration(uint32_t seconds);

// The same on a given moment, for callers that hold one.
uint32_t NextMidnightAfter(int64_t now);
std::string DateStringAt(int64_t now);

} // namespace TimeUtils
} // namespace Skirmer
