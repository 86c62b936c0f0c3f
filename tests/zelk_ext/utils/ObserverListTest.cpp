/*
 * Checks whom the list calls and in what order. Watchers append their names to one log shared by
 * pointer, so comparing that vector with the expected one settles both questions at once. The
 * tests register addresses of local watchers, which stay in scope until the last Notify.
 */
#include "zelk_ext/utils/ObserverList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Watcher {
    std::string name;
    std::vector<std::string>* log;
    // Runs after the name is logged, so a watcher that removes itself here still shows up in the
    // log.
    std::function<void()> onNotice;
    void Notice()
    {
        log->push_back(name);
        if (onNotice) onNotice();
    }
};

using ZelkExt::ObserverList;
using ZelkExt::ObserverOrder;

TEST(ObserverList, RegistrationOrderAndDuplicates)
{
    std::vector<std::string> log;
    Watcher a{"a", &log, nullptr}, b{"b", &log, nullptr};
    ObserverList<Watcher> list;
    // b goes in first, so the expected b, a differs from the order by name.
    EXPECT_TRUE(list.Add(&b));
    EXPECT_TRUE(list.Add(&a));
    EXPECT_FALSE(list.Add(&b)) << "registered already";
    EXPECT_FALSE(list.Add(nullptr));
    list.Notify([](Watcher* w) { w->Notice(); });
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_FALSE(list.Remove(&b));
    EXPECT_EQ(list.Size(), 1u);
}

TEST(ObserverList, AddressOrder)
{
    std::vector<std::string> log;
    Watcher pair[2] = {{"low", &log, nullptr}, {"high", &log, nullptr}};
    ObserverList<Watcher, ObserverOrder::ADDRESS> list;
    list.Add(&pair[1]);
    // Elements of an array have rising addresses, so pair[0] must be called first although it is
    // registered last.
    list.Add(&pair[0]);
    list.Notify([](Watcher* w) { w->Notice(); });
    EXPECT_EQ(log, (std::vector<std::string>{"low", "high"}));
}

// An observer that leaves, or removes the next one, from inside a notice:
// the walk goes on safely and skips whoever left; one added meanwhile hears
// the next notice only.
TEST(ObserverList, ObserversMayLeaveOrJoinDuringANotice)
{
    std::vector<std::string> log;
    ObserverList<Watcher> list;
    Watcher late{"late", &log, nullptr};
    Watcher c{"c", &log, nullptr};
    Watcher b{"b", &log, nullptr};
    Watcher a{"a", &log, nullptr};
    a.onNotice = [&] {
        list.Remove(&a);
        list.Remove(&b);
        list.Add(&late);
    };
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.Notify([](Watcher* w) { w->Notice(); });
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    log.clear();
    // a's callback went with a, so late is not added again; it follows c because it joined last.
    list.Notify([](Watcher* w) { w->Notice(); });
    EXPECT_EQ(log, (std::vector<std::string>{"c", "late"}));
}

} // namespace
