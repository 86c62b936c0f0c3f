// Calendar helpers under a fixed time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "skirmer/common/TimeUtils.h"

namespace {

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // Kept apart from the text so that a TZ that was set but empty is told from one that was
        // not set at all.
        m_had = old != nullptr;
        // Copied before the setenv below, which may overwrite or free the text getenv points to.
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; a changed variable alone need not reach its local
        // time conversions.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

// 2013-01-01 00:00:00 UTC.
const int64_t NEW_YEAR_2013_UTC = 1356998400;

} // namespace

TEST(TimeUtils, NextMidnightCountsTheRestOfTheLocalDay)
{
    struct Case {
        const char* zone;
        int64_t now;
        // Seconds from now to the next local midnight; a time exactly on midnight counts a whole
        // day, 86400, not 0.
        int64_t ahead;
    } cases[] = {
        {"UTC0", NEW_YEAR_2013_UTC + 12 * 3600, 43200},
        {"UTC0", NEW_YEAR_2013_UTC, 86400},
        {"UTC0", NEW_YEAR_2013_UTC - 1, 1},
        // Five hours west: 07:00 UTC is 02:00 local, 22 hours to go.
        {"EST5", NEW_YEAR_2013_UTC + 7 * 3600, 22 * 3600},
        // Local midnight there is 05:00 UTC.
        {"EST5", NEW_YEAR_2013_UTC + 5 * 3600, 86400},
    };
    for (const Case& c : cases) {
        // Destroyed at the end of each pass, so the old zone is back before the next case sets its
        // own.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(Skirmer::TimeUtils::NextMidnightAfter(c.now), static_cast<uint32_t>(c.now + c.ahead))
            << c.zone << " " << c.now;
    }
}

TEST(TimeUtils, DateKeyUsesTheLocalDateFields)
{
    struct Case {
        const char* zone;
        int64_t now;
        // Years since 1900, month from 0, day from 1, without padding: 01:00 UTC on 1 January 2013
        // is still 20:00 on 31 December in EST5, so 112-11-31.
        const char* key;
    } cases[] = {
        {"UTC0", NEW_YEAR_2013_UTC, "113-0-1"},
        {"UTC0", NEW_YEAR_2013_UTC - 1, "112-11-31"},
        {"EST5", NEW_YEAR_2013_UTC + 3600, "112-11-31"},
        {"UTC0", 1330905600, "112-2-5"}, // 2012-03-05
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(Skirmer::TimeUtils::DateStringAt(c.now), c.key) << c.zone << " " << c.now;
    }
    ScopedTimeZone zone("UTC0");
    EXPECT_EQ(Skirmer::TimeUtils::GetDateString(), Skirmer::TimeUtils::DateStringAt(std::time(nullptr)));
}

TEST(TimeUtils, DurationIsClockTextThatWrapsAtADay)
{
    struct Case {
        // Whole days drop out: 0xFFFFFFFF is 49710 days and 23295 seconds, which reads 06:28:15.
        uint32_t seconds;
        const char32_t* text;
    } cases[] = {
        {0, U"00:00:00"},     {59, U"00:00:59"},       {3661, U"01:01:01"},
        {86399, U"23:59:59"}, {86400, U"00:00:00"},    {25 * 3600, U"01:00:00"},
        {0xFFFFFFFFu, U"06:28:15"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Skirmer::TimeUtils::FormatDuration(c.seconds) == Zelk::WideString(c.text)) << c.seconds;
}
