#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <string>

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
