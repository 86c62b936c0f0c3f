// Behaviour sets: ownership, weighted sums and the order of the calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmer/logic/Behavior.h"

using namespace Skirmer::Logic;

namespace {

std::vector<std::string> g_calls;

class Named : public Behavior::LogicFunctor {
public:
    Named(const std::string& name, int* deleted = nullptr) : m_name(name), m_deleted(deleted) {}
    ~Named() override
    {
        // Without a counter the deletion goes unrecorded; with one, the int must outlive the
        // functor.
        if (m_deleted) ++*m_deleted;
    }
    void operator()(Skirmer::World::ActiveEntity*, float) override { g_calls.push_back(m_name); }

private:
    std::string m_name;
    int* m_deleted;
};

class Fixed : public Behavior::WeightedFunctor {
public:
    explicit Fixed(Behavior::Vec2 v) : m_v(v) {}
    Behavior::Vec2 Evaluate(Skirmer::World::ActiveEntity*, float) override { return m_v; }

private:
    Behavior::Vec2 m_v;
};

class Recording : public Behavior {
public:
    void ApplyWeightedSum(Skirmer::World::ActiveEntity*, float, const Vec2& sum) override
    {
        sums.push_back(sum);
        g_calls.push_back("sum");
    }
    std::vector<Vec2> sums;
};

// Detaches and deletes another functor of the same set while it runs.
class Remover : public Behavior::LogicFunctor {
public:
    Remover(Behavior& set, const std::string& victim) : m_set(set), m_victim(victim) {}
    void operator()(Skirmer::World::ActiveEntity*, float) override
    {
        g_calls.push_back("remover");
        m_set.Remove(m_victim, true);
    }

private:
    Behavior& m_set;
    std::string m_victim;
};

} // namespace

TEST(Behavior, WeightedSumComesFirstThenLogicInNameOrder)
{
    g_calls.clear();
    Recording set;
    // Added in reverse name order, so the expected FlyAway, Idle cannot come from the order of
    // insertion.
    set.Add(new Named("Idle"), "Idle");
    set.Add(new Named("FlyAway"), "FlyAway");
    set.Update(nullptr, 0.1f);
    EXPECT_TRUE(set.sums.empty()); // no weighted functor: the sum is not handed on
    EXPECT_EQ(g_calls, (std::vector<std::string>{"FlyAway", "Idle"}));

    g_calls.clear();
    EXPECT_TRUE(set.AddWeighted(new Fixed({1, 0}), "a", 2.0f));
    EXPECT_TRUE(set.AddWeighted(new Fixed({0, 4}), "b", 0.5f));
    // The two kinds keep their names apart; a taken name stays with the caller.
    EXPECT_TRUE(set.AddWeighted(new Fixed({9, 9}), "Idle", 1.0f));
    // Lives on the stack, so the refused add must not take it over: a set that kept it would later
    // delete an object that never came from new.
    Fixed spare({5, 5});
    EXPECT_FALSE(set.AddWeighted(&spare, "a", 1.0f));
    // Takes (9, 9) out before the update, which leaves 2 * (1, 0) + 0.5 * (0, 4) = (2, 2). The
    // logic functor of the same name must still run.
    EXPECT_TRUE(set.RemoveWeighted("Idle", true));
    set.Update(nullptr, 0.1f);
    ASSERT_EQ(set.sums.size(), 1u);
    EXPECT_EQ(set.sums[0].x, 2.0f);
    EXPECT_EQ(set.sums[0].y, 2.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"sum", "FlyAway", "Idle"}));
    EXPECT_FALSE(set.RemoveWeighted("missing", true));
}

TEST(Behavior, OwnershipOnAddRemoveAndDestruction)
{
    int deleted = 0;
    Named kept("kept", &deleted);
    {
        Behavior set;
        Named* first = new Named("first", &deleted);
        EXPECT_TRUE(set.Add(first, "PopUp"));
        EXPECT_FALSE(set.Add(&kept, "PopUp")); // the caller keeps the second
        EXPECT_EQ(deleted, 0);

        set.Remove("PopUp", false); // handed back, no longer called
        EXPECT_EQ(deleted, 0);
        g_calls.clear();
        set.Update(nullptr, 0.0f);
        EXPECT_TRUE(g_calls.empty());
        set.Remove("PopUp", true); // absent: nothing
        delete first;
        EXPECT_EQ(deleted, 1);

        set.Add(new Named("a", &deleted), "a");
        // Fixed has no counter, so the final 2 consists of first and "a" alone.
        set.AddWeighted(new Fixed({1, 1}), "w", 1.0f);
    }
    EXPECT_EQ(deleted, 2); // the set deleted what it still held
}

TEST(Behavior, FunctorMayDetachAnotherWhileTheSetRuns)
{
    g_calls.clear();
    int deleted = 0;
    Behavior set;
    // "a" sorts before "b", so the remover runs first and deletes "b" before its turn comes; the
    // log must then hold no "b".
    set.Add(new Remover(set, "b"), "a");
    set.Add(new Named("b", &deleted), "b");
    set.Update(nullptr, 0.0f);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"remover"}));
}
