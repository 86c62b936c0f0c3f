/*
 * Checks both creation policies of the singleton template: the explicit one yields null until a
 * caller constructs the object, the lazy one builds it inside Instance(). Both constructors count
 * into the shared g_made, so each test zeroes it first.
 */
#include "pellux/patterns/Singleton.h"

#include <gtest/gtest.h>

namespace {

int g_made = 0;

class Explicit : public Pellux::Patterns::Singleton<Explicit, Pellux::Patterns::ExplicitCreation> {
public:
    Explicit() { s_pInstance = this; ++g_made; }
};

class Lazy : public Pellux::Patterns::Singleton<Lazy, Pellux::Patterns::LazyCreation> {
public:
    Lazy() { s_pInstance = this; ++g_made; }
};

TEST(Singleton, ExplicitInstancesExistOnlyBetweenCreationAndDeletion)
{
    g_made = 0;
    EXPECT_EQ(Explicit::Instance(), nullptr);
    Explicit* made = new Explicit();
    EXPECT_EQ(Explicit::Instance(), made);
    Explicit::DeleteInstance();
    EXPECT_EQ(Explicit::Instance(), nullptr);
    EXPECT_EQ(g_made, 1);
}

TEST(Singleton, LazyInstancesAreMadeOnceOnFirstUse)
{
    g_made = 0;
    Lazy* first = Lazy::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Lazy::Instance(), first);
    EXPECT_EQ(g_made, 1);
    Lazy::DeleteInstance();
    // Reads the pointer directly, because calling Instance() here would construct a new object.
    EXPECT_EQ(Lazy::s_pInstance, nullptr);
    Lazy* second = Lazy::Instance();
    EXPECT_EQ(g_made, 2);
    EXPECT_NE(second, nullptr);
    Lazy::DeleteInstance();
}

} // namespace
