// The real program from start-up with the tutorial done, over a store that
// takes purchase requests and never answers them (--store silent): the
// smith's store, its currency packs, a pack bought. The purchase gives up
// after the configured wait with the failure popup, and the game goes on:
// the popup closes over the store and the run ends by its script. Read back
// from the trace, keyed to its order.
#include <gtest/gtest.h>

#include "support/StoreRunScript.h"
#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

TEST(PurchaseRun, ASilentStoreEndsThePurchaseWithTheFailurePopupAndTheGameGoesOn)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string script = dir.Path() + "/purchase.txt";
    std::string lines;
    TestSupport::AppendStoreRun(lines, "cash", "Cash_001", TestSupport::STORE_RUN_FAILED);
    // Up to the failure popup's button; the page does not trace its close
    // button again after a failure, so the run ends a second later.
    lines.erase(lines.find("after \"store close"));
    lines += "+40 exit\n";
    ASSERT_TRUE(TestSupport::WriteFileText(script, lines));
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
    ASSERT_EQ(TestSupport::RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0",
                                       "--script", script, "--trace", trace, "--save-dir", dir.Path() + "/saves",
                                       "--seed", "7", "--frame-ms", "25", "--store", "silent", "--no-launch-urls"}),
              0);
    const Lines out = TestSupport::ReadFileLines(trace);
    int at = TestSupport::FindLine(out, "store cell Cash_001 confirm");
    ASSERT_GE(at, 0) << "the pack is for sale";
    at = TestSupport::FindLine(out, "payment-request 1 com.tarnwick.coins_small from Grim Skirmer", at);
    ASSERT_GE(at, 0) << "the request went out, in the purchasing application's name";
    at = TestSupport::FindLine(out, "notice purchase 1 of com.tarnwick.coins_small got no answer in time", at);
    ASSERT_GE(at, 0) << "the wait gave up";
    at = TestSupport::FindLine(out, "game screen 32", at);
    ASSERT_GE(at, 0) << "the failure popup";
    at = TestSupport::FindLine(out, "game screen 4", at);
    EXPECT_GE(at, 0) << "the popup closed over the store";
    EXPECT_EQ(TestSupport::FindLine(out, "frame-limit"), -1) << "the run ended by its script";
}

} // namespace
