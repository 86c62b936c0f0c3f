#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <string>
#include <unistd.h>

#include "zelk/application/GameClock.h"
#include "zelk/application/Version.h"
#include "zelk/application/doruvori/DoruvoriTime.h"

namespace {

TEST(SleepSplit, WholeSecondsThenMicroseconds)
{
    struct Case {
        float seconds;
        unsigned whole, micro;
    };
    const Case cases[] = {
        {1.5f, 1, 500000}, {0.25f, 0, 250000}, {2.0f, 2, 0}, {0.0f, 0, 0}, {-1.5f, 0, 0}, {NAN, 0, 0},
    };
    for (const Case& c : cases) {
        Zelk::SleepSplit split = Zelk::SplitSleep(c.seconds);
        EXPECT_EQ(split.seconds, c.whole) << c.seconds;
        EXPECT_EQ(split.microseconds, c.micro) << c.seconds;
    }
}

// A fixed clock starts on a whole second of the wall clock and moves only by
// the steps it is given; released, it follows the wall clock again.
TEST(GameClock, FixedMovesOnlyByItsStepsReleasedFollowsTheWall)
{
    const uint64_t before = Zelk::GetTimeMs();
    Zelk::GameClock::Fix();
    EXPECT_TRUE(Zelk::GameClock::IsFixed());
    const uint64_t start = Zelk::GameClock::NowMs();
    EXPECT_EQ(start % 1000u, 0u);
    EXPECT_LE(start, Zelk::GetTimeMs());
    EXPECT_GE(start + 1000u, before);
    usleep(20000);
    EXPECT_EQ(Zelk::GameClock::NowMs(), start) << "wall time does not move a fixed clock";
    for (int frame = 0; frame < 40; ++frame) Zelk::GameClock::Advance(25);
    EXPECT_EQ(Zelk::GameClock::NowMs(), start + 1000u);
    EXPECT_EQ(Zelk::GameClock::Now(), static_cast<int32_t>(start / 1000u) + 1);

    Zelk::GameClock::Release();
    EXPECT_FALSE(Zelk::GameClock::IsFixed());
    Zelk::GameClock::Advance(60000); // ignored
    const uint64_t wall = Zelk::GetTimeMs();
    const uint64_t now = Zelk::GameClock::NowMs();
    EXPECT_GE(now, wall);
    EXPECT_LE(now, wall + 1000u);
}

// A clock fixed at a chosen time reads that time, in the past or near the
// end of the 32-bit seconds, and moves on from it by its steps only.
TEST(GameClock, FixedAtAChosenTimeReadsItAndMovesByItsSteps)
{
    for (uint64_t ms : {uint64_t(1800000000500), uint64_t(1000), uint64_t(2147483000000)}) {
        Zelk::GameClock::FixAt(ms);
        EXPECT_TRUE(Zelk::GameClock::IsFixed());
        EXPECT_EQ(Zelk::GameClock::NowMs(), ms);
        Zelk::GameClock::Advance(1500);
        EXPECT_EQ(Zelk::GameClock::NowMs(), ms + 1500u);
        EXPECT_EQ(Zelk::GameClock::Now(), static_cast<int32_t>((ms + 1500u) / 1000u));
    }
    Zelk::GameClock::Release();
    EXPECT_FALSE(Zelk::GameClock::IsFixed());
}

TEST(Version, NamesBranchRevisionAndBuildTime)
{
    // Form, one character each: 'h' hex digit, 'd' digit, 'U' upper case,
    // 'l' lower case; anything else stands for itself.
    const std::string form = "ZELK master.hhhhhhhh built Ull dd dddd dd:dd:dd";
    const std::string& text = Zelk::Version::String;
    ASSERT_EQ(text.size(), form.size()) << text;
    for (size_t i = 0; i < form.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool ok = form[i] == 'h'   ? (std::isdigit(c) || (c >= 'a' && c <= 'f'))
                  : form[i] == 'd' ? std::isdigit(c) != 0
                  : form[i] == 'U' ? std::isupper(c) != 0
                  : form[i] == 'l' ? std::islower(c) != 0
                                   : text[i] == form[i];
        EXPECT_TRUE(ok) << text << " at " << i;
    }
}

} // namespace
