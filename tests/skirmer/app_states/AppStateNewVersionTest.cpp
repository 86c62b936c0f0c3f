// The new-version check: how published versions compare with the built-in
// one, and what the state does with the downloaded version document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStorage.h"
#include "skirmer/app_states/AppStateLoad.h"
#include "skirmer/app_states/AppStateNewVersion.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::AppState;
using Skirmer::AppStateMachine;
using Skirmer::AppStateNewVersion;
using Skirmer::SkirmerApplication;

// Three numbers decide, the major first: "0.10.1" stays older than "1.0.0" despite its larger
// minor. Missing parts count as zero, so "1" equals "1.0.0", and a fourth part is ignored.
TEST(AppVersion, PublishedVersionsCompareNumberByNumberInOrder)
{
    struct Case {
        const char* published;
        bool newer;
    };
    // "1.x.5" shows that a part that is no number also drops those after it: were the 5 kept,
    // 1.0.5 would count as newer. Blanks around the numbers do no harm.
    const Case cases[] = {
        {"1.0.0", false},  {"1.0.1", true},   {"1.1.0", true},    {"2.0", true},     {"10.0.0", true},
        {"0.9.0", false},  {"0.9.9", false},  {"1.0", false},     {"1", false},      {"", false},
        {"abc", false},    {"1.x.5", false},  {"1.0.0.9", false}, {"0.10.1", false}, {"1.-1.5", false},
        {" 1 . 0 . 2", true},
    };
    for (const Case& c : cases) EXPECT_EQ(AppStateNewVersion::IsNewer(c.published, "1.0.0"), c.newer) << c.published;

    // Starting at -1 proves that the zeros of "3.x.7" are written by the parser and not left over
    // from the caller.
    int major = -1, minor = -1, patch = -1;
    AppStateNewVersion::ParseVersion("3.x.7", major, minor, patch);
    EXPECT_EQ(std::vector<int>({major, minor, patch}), std::vector<int>({3, 0, 0}));
    AppStateNewVersion::ParseVersion("4.5.6", major, minor, patch);
    EXPECT_EQ(std::vector<int>({major, minor, patch}), std::vector<int>({4, 5, 6}));
}

// Gives the machine a state 3 to change to, without running a real one.
class IntroStandIn : public AppState {
public:
    void OnEnter(SkirmerApplication*, AppStateMachine&, const int&) override {}
    void Update(SkirmerApplication*, AppStateMachine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

// The storage is a member, so it exists before SetUp creates the save manager and is still there
// when TearDown deletes the managers.
class NewVersionState : public ::testing::Test {
protected:
    void SetUp() override
    {
        new Skirmer::Io::SaveManager();
        // No loading state is entered in these tests, so its sync tasks are registered directly.
        Skirmer::AppStateLoad::RegisterSyncTasks();
    }
    void TearDown() override
    {
        ServerSync::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }
    // Puts an enciphered version document where a download would leave it. The version goes into
    // the XML unescaped, so it must not contain markup characters. Call this before the state is
    // entered.
    void Publish(const std::string& version, bool mandatory)
    {
        const std::string document = "<registry><node name=\"/app-version\"><key name=\"value\" type=\"string\">" +
                                     version + "</key><key name=\"mandatory\" type=\"bool\">" +
                                     (mandatory ? "true" : "false") + "</key></node></registry>";
        TestSupport::WriteFileText(m_storage.SavePath("version.dat"),
                                   SkirmerTest::Encipher(document, Skirmer::CipherKeys::SYNC_KEY));
    }
    // Enters the state and updates it once; the state it changed to.
    static int EnterAndUpdate(AppStateNewVersion& state, AppStateMachine& machine)
    {
        machine.Register(3, new IntroStandIn());
        // The state is driven by hand and is not registered, so the machine keeps its initial id
        // of -1 unless the update asks for a change, which Process then carries out.
        state.OnEnter(nullptr, machine, 1);
        state.Update(nullptr, machine, 25);
        machine.Process(nullptr, 0);
        const int reached = machine.GetCurrentId();
        machine.Unregister(3);
        return reached;
    }
    std::vector<std::string> Captions(AppStateNewVersion& state)
    {
        std::vector<std::string> captions;
        // The cast is unchecked: each child must be an image label button, and the dialog must
        // exist.
        for (ZelkExt::UIComponent* child : state.GetDialog()->GetButtons().GetChildren())
            captions.push_back(Zelk::NarrowString(
                static_cast<ZelkExt::UIXImageLabelButton*>(child)->GetCaption()->GetText()));
        return captions;
    }

    SkirmerTest::GameStorage m_storage;
};

TEST_F(NewVersionState, WithoutADownloadedVersionTheIntroFollowsAtOnce)
{
    AppStateNewVersion state;
    AppStateMachine machine(-1);
    EXPECT_EQ(EnterAndUpdate(state, machine), 3);
    EXPECT_FALSE(state.GetDialog());
}

TEST_F(NewVersionState, ANewerVersionWaitsInItsDialog)
{
    struct Case {
        std::string version;
        bool mandatory;
        std::vector<std::string> captions; // none: no dialog
    };
    // The rows need a built-in version from 1.0.0 up to, but not including, 1.0.1. The mandatory
    // flag matters only for a newer version, where it leaves no button to continue: 0.9.0 is
    // mandatory, yet opens no dialog.
    const std::vector<Case> cases = {
        {"1.0.0", false, {}},
        {"0.9.0", true, {}},
        {"1.0.1", false, {"IDS_BUTTON_CONTINUE", "IDS_BUTTON_GET_IT"}},
        {"2.0", true, {"IDS_BUTTON_UPDATE"}},
    };
    for (const Case& c : cases) {
        Publish(c.version, c.mandatory);
        AppStateNewVersion state;
        AppStateMachine machine(-1);
        const int reached = EnterAndUpdate(state, machine);
        if (c.captions.empty()) {
            EXPECT_EQ(reached, 3) << c.version;
            EXPECT_FALSE(state.GetDialog()) << c.version;
        } else {
            EXPECT_EQ(reached, -1) << c.version;
            // Stops here on failure, because Captions dereferences the dialog.
            ASSERT_TRUE(state.GetDialog()) << c.version;
            EXPECT_EQ(Captions(state), c.captions) << c.version;
            state.OnExit(nullptr, machine, 3);
            EXPECT_FALSE(state.GetDialog());
        }
    }
}

} // namespace
