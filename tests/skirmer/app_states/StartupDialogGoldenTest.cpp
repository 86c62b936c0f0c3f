// The new-version dialogs and the not-supported screen drawn from the built
// archive at 480x300 and read back; the pictures are in data/ and are
// rewritten with TARNWICK_UPDATE_GOLDEN=1 after an intended change. Clicks
// reach the buttons through the states' touch handling.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveScreen.h"
#include "GoldenImage.h"
#include "skirmer/app_states/AppStateNewVersion.h"
#include "skirmer/app_states/AppStateNotSupported.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/io/TouchEvent.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIList.h"

namespace {

using Skirmer::AppStateNewVersion;
using Skirmer::AppStateNotSupported;
using Skirmer::Io::TouchEvent;

const int WIDTH = 480, HEIGHT = 300;
const int TOLERANCE = 8;
const int MAX_MISMATCHES = 200;

class StartupDialogs : public TestSupport::ArchiveScreenTest {
protected:
    // The states load their atlases through the game's atlas manager.
    StartupDialogs() : ArchiveScreenTest(WIDTH, HEIGHT, {}, NO_APP) {}

    void SetUp() override
    {
        ArchiveScreenTest::SetUp();
        if (HasFatalFailure()) return;
        Zelk::g_registry = new Zelk::Registry;
        new Skirmer::AtlasManager();
        using namespace Skirmer::AtlasConstants;
        Skirmer::AtlasManager::Instance()->LoadAtlas(GAME_UI_ID, GAME_UI_PATH);
        Skirmer::AtlasManager::Instance()->LoadAtlas(GAME_FONTS_ID, GAME_FONTS_PATH);
        Skirmer::AtlasManager::Instance()->LoadAtlas(GAME_FONTS_RGBA_ID, GAME_FONTS_RGBA_PATH);
    }

    void TearDown() override
    {
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_registry = nullptr;
        ArchiveScreenTest::TearDown();
    }

    template <class State>
    ::testing::AssertionResult Draws(State& state, const char* golden)
    {
        Zelk::SmartPtr<Zelk::Surface> screen(new Zelk::Surface(m_context.Display()));
        state.Render(*screen);
        Zelk::g_batcher->Flush();
        return TestSupport::MatchesGolden(m_context, TestSupport::SourceDir() + "/tests/skirmer/app_states/data/" + golden,
                                          TOLERANCE, MAX_MISMATCHES);
    }

    // A press and release at the middle of the row's button number index.
    template <class State>
    void Click(State& state, size_t index)
    {
        ZelkExt::UIComponent* button = state.GetDialog()->GetButtons().GetChildren().at(index);
        ZelkExt::UIPoint at = button->GetScreenOrigin();
        Click(state, at.x + button->GetWidth() / 2, at.y + button->GetHeight() / 2);
    }
    template <class State>
    void Click(State& state, int x, int y)
    {
        EXPECT_TRUE(state.OnEvent(TouchEvent{TouchEvent::DOWN, x, y, 0}));
        EXPECT_TRUE(state.OnEvent(TouchEvent{TouchEvent::UP, x, y, 0}));
    }
};

TEST_F(StartupDialogs, OptionalUpdateOffersContinueBesideGetIt)
{
    Zelk::g_registry->SetString(AppStateNewVersion::VERSION_KEY, "1.1.0");
    AppStateNewVersion state;
    Skirmer::AppStateMachine machine(-1);
    state.OnEnter(nullptr, machine, 1);
    ASSERT_TRUE(state.IsWaiting());
    state.CreateDialog(WIDTH, HEIGHT); // no application here to give the size
    EXPECT_TRUE(Draws(state, "new_version_optional.png"));

    // Touches of other kinds, and touches beside the buttons, change nothing.
    EXPECT_FALSE(state.OnEvent(TouchEvent{7, 10, 10, 0}));
    Click(state, 5, 5);
    EXPECT_TRUE(state.IsWaiting());
    // Continue, on the left, lets the intro follow.
    Click(state, 0);
    EXPECT_FALSE(state.IsWaiting());
}

TEST_F(StartupDialogs, MandatoryUpdateOffersOnlyTheUpdate)
{
    Zelk::g_registry->SetString(AppStateNewVersion::VERSION_KEY, "2.0.0");
    Zelk::g_registry->SetBool(AppStateNewVersion::MANDATORY_KEY, true);
    AppStateNewVersion state;
    state.CreateDialog(WIDTH, HEIGHT);
    EXPECT_EQ(state.GetDialog()->GetButtons().GetChildren().size(), 1u);
    EXPECT_TRUE(Draws(state, "new_version_mandatory.png"));
    // A smaller display lays the same dialog out anew.
    state.OnResize(400, 240);
    EXPECT_EQ(state.GetDialog()->GetRoot().GetWidth(), 400);
}

TEST_F(StartupDialogs, NotSupportedScreenShowsTheMessageAndQuit)
{
    AppStateNotSupported state;
    state.CreateDialog(WIDTH, HEIGHT);
    EXPECT_TRUE(Draws(state, "not_supported.png"));
    Click(state, 5, 5);
    Click(state, 0); // quits the application, when there is one
    EXPECT_TRUE(state.GetDialog());
}

} // namespace
