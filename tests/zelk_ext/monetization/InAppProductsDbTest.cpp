// The product query interface: observer registration and the single-product
// query that forwards to the list query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk_ext/monetization/InAppProductsDb.h"

namespace {

class FakeProducts : public ZelkExt::InAppProductsDb {
public:
    bool Initialize(void*) override { return true; }
    // Keeps the arguments for the test to inspect and answers before it returns, so the observers'
    // lines are in the log as soon as the query call ends.
    bool QueryProducts(const std::vector<std::string>& productIds, void* extra) override
    {
        queried = productIds;
        lastExtra = extra;
        NotifyProductsReceived(extra);
        return true;
    }
    void Fail(void* error) { NotifyProductsFailed(error); }

    std::vector<std::string> queried;
    void* lastExtra = nullptr;
};

// log and name have to be set before the first notification, since log starts as null and is used
// unchecked.
struct Log : ZelkExt::InAppProductsDb::ProductsObserver {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnProductsReceived(void*) override { log->push_back(name + " received"); }
    void OnProductsFailed(void*) override { log->push_back(name + " failed"); }
};

} // namespace

TEST(InAppProductsDb, QueryProductAsksForThatOneIdAndObserversHearItOnceInOrder)
{
    std::vector<std::string> log;
    Log a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    FakeProducts products;
    // b joins before a so that registration order differs from name order; joining a second time
    // answers false and adds no entry.
    EXPECT_TRUE(products.AddObserver(&b));
    EXPECT_TRUE(products.AddObserver(&a));
    EXPECT_FALSE(products.AddObserver(&b));

    int extra = 0;
    EXPECT_TRUE(products.QueryProduct("gems", &extra));
    // The single id must arrive as a list of one, with the extra pointer passed on unchanged.
    EXPECT_EQ(products.queried, std::vector<std::string>{"gems"});
    EXPECT_EQ(products.lastExtra, &extra);

    // b is gone before the failure, so only a logs it; a second removal answers false.
    EXPECT_TRUE(products.RemoveObserver(&b));
    EXPECT_FALSE(products.RemoveObserver(&b));
    products.Fail(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b received", "a received", "a failed"}));
}
