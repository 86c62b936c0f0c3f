/*
 * Turns a moment in seconds since 1970 into local calendar values and formats a countdown. The two
 * functions without a moment read GameClock and pass it on, and both calculations share one local
 * time conversion.
 */
#include "skirmer/common/TimeUtils.h"

#include <cstdio>
#include <ctime>

#include "zelk/application/GameClock.h"

namespace Skirmer {
namespace TimeUtils {

namespace {

bool LocalTime(int64_t now, std::tm& out)
{
    std::time_t moment = static_cast<std::time_t>(now);
    return localtime_r(&moment, &out) != nullptr;
}

} // namespace

uint32_t NextMidnightAfter(int64_t now)
{
    std::tm local{};
    // If the conversion fails, a plain day ahead stands in for midnight.
    if (!LocalTime(now, local)) return static_cast<uint32_t>(now + 86400);
    // A leap second (tm_sec 60) still counts as the day's last second.
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // Whole hours, whole minutes and seconds left: 22:30:15 gives 3600 + 1740 + 45 = 5385.
    int64_t left = (23 - local.tm_hour) * 3600 + (59 - local.tm_min) * 60 + (60 - second);
    return static_cast<uint32_t>(now + left);
}

std::string DateStringAt(int64_t now)
{
    std::tm local{};
    if (!LocalTime(now, local)) return std::string();
    char text[48];
    std::snprintf(text, sizeof(text), "%d-%d-%d", local.tm_year, local.tm_mon, local.tm_mday);
    return text;
}

uint32_t GetNextMidnight() { return NextMidnightAfter(Zelk::GameClock::Now()); }

std::string GetDateString() { return DateStringAt(Zelk::GameClock::Now()); }

Zelk::WideString FormatDuration(uint32_t seconds)
{
    char text[16];
    // 90061 seconds is 25:01:01, shown as "01:01:01".
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
    return Zelk::WideString(text);
}

} // namespace TimeUtils
} // namespace Skirmer
