// The highscores screen over the local social back-end: login and friends
// panels, the ranking rows built once the picture download has ended, the
// gift buttons, invites, and a cached picture in place of the placeholder.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ImageGen.h"
#include "NoticeFixture.h"
#include "TestHttpServer.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/game_states/notice_states/GameStateHighscores.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/store/GiftButton.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

using namespace Skirmer;

namespace {

// Counts what the screen asks of the network.
class Watcher : public FaceBook::Observer {
public:
    void OnRequestSent(const char*) override { ++requests; }
    void OnFriendsReceived(const std::vector<FaceBook::Friend>& friends) override { lists.push_back(friends.size()); }
    int requests = 0;
    std::vector<size_t> lists;
};

template <class T>
void Collect(ZelkExt::UIComponent* widget, std::vector<T*>& out)
{
    if (T* found = dynamic_cast<T*>(widget)) out.push_back(found);
    if (ZelkExt::UIContainer* box = dynamic_cast<ZelkExt::UIContainer*>(widget))
        for (ZelkExt::UIComponent* child : box->GetChildren()) Collect(child, out);
}

class HighscoresTest : public NoticeTest::NoticeFixture {
protected:
    HighscoresTest() : m_screen(new GameStateHighscores())
    {
        m_assets.Image("ui/game/menu/facebook_profile_picture.png@linear", 50, 50);
        m_assets.Image("ui/game/menu/frame_gold.png@linear", 60, 64);
        m_assets.Image("ui/game/menu/frame_silver.png@linear", 60, 60);
        m_assets.Image("ui/game/menu/frame_brown.png@linear", 62, 60);
        FacebookProvider::Init();
        FacebookProvider::Get()->AddObserver(&m_watcher);
        m_machine.Register(GameStateHighscores::SCREEN_ID, m_screen);
    }
    ~HighscoresTest() override
    {
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP_ALL, -1);
        Frame();
        // No download thread outlives the test's save storage.
        PictureDownload::JoinStopped();
        FacebookProvider::Get()->RemoveObserver(&m_watcher);
        FacebookProvider::Release();
    }
    void Open()
    {
        m_machine.RequestPush(GameStateHighscores::SCREEN_ID);
        Frame();
    }
    // Frames until the rows are built (the download ends on its own thread).
    void UntilRows()
    {
        for (int i = 0; i < 2000 && m_screen->IsLoading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frame();
        }
    }
    // The screen's two popups, the login panel, then the friends panel;
    // the one shown; a button by its caption.
    Ui::Popup* Panel(size_t panel) const
    {
        return dynamic_cast<Ui::Popup*>(m_screen->GetRoot()->GetChildren().at(panel));
    }
    Ui::Popup* LoginPanel() const { return Panel(0); }
    Ui::Popup* FriendsPanel() const { return Panel(1); }
    Ui::Popup* Shown() const
    {
        EXPECT_NE(LoginPanel()->IsVisible(), FriendsPanel()->IsVisible()) << "one panel at a time";
        return LoginPanel()->IsVisible() ? LoginPanel() : FriendsPanel();
    }
    ZelkExt::UIComponent* Button(const char* caption) const
    {
        return UiTest::FindButton(m_screen->GetRoot(), caption);
    }
    // The ranking rows: one horizontal list per friend, in the friends
    // panel's scrolled view.
    std::vector<ZelkExt::UIList*> Rows() const
    {
        std::vector<ZelkExt::UIList*> rows;
        if (!m_screen->GetRoot()) return rows;
        const auto* view = UiTest::FindOnly<ZelkExt::UIXScrolledComponent>(FriendsPanel());
        const auto* list = view ? dynamic_cast<const ZelkExt::UIContainer*>(view->GetContent()) : nullptr;
        if (!list) return rows;
        for (ZelkExt::UIComponent* child : list->GetChildren())
            if (ZelkExt::UIList* row = dynamic_cast<ZelkExt::UIList*>(child)) rows.push_back(row);
        return rows;
    }

    GameStateHighscores* m_screen;
    Watcher m_watcher;
};

} // namespace

TEST_F(HighscoresTest, LoggedOutShowsTheLoginPanelAndLoggingInLoadsTheFriends)
{
    Open();
    ASSERT_NE(m_screen->GetRoot(), nullptr);
    EXPECT_EQ(Shown(), LoginPanel());
    EXPECT_FALSE(FriendsPanel()->IsVisible());
    EXPECT_TRUE(m_watcher.lists.empty());

    Tap(Button("IDS_HIGHSCORES_FACEBOOK_LOGIN_BUTTON"));
    Frame();
    EXPECT_EQ(Shown(), FriendsPanel()) << "the back-end logs in inside the call";
    EXPECT_EQ(m_watcher.lists, (std::vector<size_t>{15})) << "asked once";
    UntilRows();
    ASSERT_FALSE(m_screen->IsLoading());

    const std::vector<ZelkExt::UIList*> rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<ZelkExt::UILabel*> labels;
        Collect(rows[i], labels);
        ASSERT_GE(labels.size(), 3u);
        EXPECT_EQ(labels[0]->GetText(), Zelk::WideString(("#" + std::to_string(i + 1)).c_str()));
        std::vector<Ui::GiftButton*> gifts;
        Collect(rows[i], gifts);
        // The first friend is the player (id 123): no gift to oneself.
        EXPECT_EQ(gifts.size(), i == 0 ? 0u : 1u);
    }
    // Placeholder pictures: the back-end gives no picture addresses.
    std::vector<ZelkExt::UIImage*> images;
    Collect(rows[0], images);
    bool placeholder = false;
    for (ZelkExt::UIImage* image : images) placeholder |= image->GetWidth() == 50 && image->GetHeight() == 50;
    EXPECT_TRUE(placeholder);

    // Back button and back key send the pop with value 0.
    Tap(Button("IDS_HIGHSCORES_FACEBOOK_LIST_BACK_BUTTON"));
    Frame();
    m_screen->OnBackKey();
    EXPECT_EQ(m_events->Count("8:0.000000"), 2);
}

TEST_F(HighscoresTest, InvitingWhileLoggedOutLogsInThenSendsOneInvite)
{
    Open();
    Tap(Button("IDS_HIGHSCORES_FACEBOOK_LIST_INVITE_BUTTON")); // hidden panel: nothing
    Frame();
    EXPECT_EQ(m_watcher.requests, 0);
    m_screen->OnInviteButton();
    EXPECT_EQ(m_watcher.requests, 1);
    EXPECT_EQ(Shown(), LoginPanel()) << "an invite does not open the friends";
    m_screen->OnInviteButton();
    EXPECT_EQ(m_watcher.requests, 2);
}

TEST_F(HighscoresTest, ACachedPictureReplacesThePlaceholderAndRowsSurviveAReentry)
{
    const std::vector<ImageGen::Rgba> pixels(12 * 10, ImageGen::Rgba{10, 200, 10, 255});
    const ImageGen::Bytes png = ImageGen::MakePng(12, 10, pixels, ImageGen::PngOptions());
    const std::string url = "http://pics.example/me.png";
    const std::string name = PictureDownload::GetPictureCacheName(url).substr(5);
    ASSERT_TRUE(TestSupport::WriteFileBytes(m_storage.SavePath(name), std::vector<unsigned char>(png.begin(), png.end())));
    const std::string junk = PictureDownload::GetPictureCacheName("http://pics.example/junk").substr(5);
    ASSERT_TRUE(TestSupport::WriteFileText(m_storage.SavePath(junk), "<html>not a picture</html>"));

    FacebookProvider::Get()->Login(true, 0);
    Open();
    FaceBook::Friend me{"me", "Me", url, 7};
    FaceBook::Friend other{"other", "Other", "http://pics.example/junk", 3};
    UntilRows();
    ASSERT_EQ(Rows().size(), 15u) << "the back-end's own list first";
    // A second list replaces the rows once its download has ended.
    m_screen->OnFriendsReceived({me, other});
    for (int i = 0; i < 2000 && Rows().size() != 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frame();
    }
    const std::vector<ZelkExt::UIList*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    std::vector<ZelkExt::UIImage*> first, second;
    Collect(rows[0], first);
    Collect(rows[1], second);
    auto sourceWidth = [](const std::vector<ZelkExt::UIImage*>& images, int w) {
        for (ZelkExt::UIImage* image : images)
            if (image->GetImage() && image->GetImage()->m_width == w) return true;
        return false;
    };
    EXPECT_TRUE(sourceWidth(first, 12)) << "the cached picture";
    EXPECT_FALSE(sourceWidth(second, 12));
    EXPECT_TRUE(sourceWidth(second, 50)) << "a file that is no picture shows the placeholder";

    m_machine.RequestPop(GameStateHighscores::SCREEN_ID);
    Frame();
    EXPECT_EQ(m_screen->GetRoot(), nullptr) << "the rows went with the screen's tree";
    const size_t asked = m_watcher.lists.size();
    Open();
    EXPECT_EQ(Shown(), FriendsPanel());
    EXPECT_EQ(m_watcher.lists.size(), asked + 1) << "the friends are asked again";
    UntilRows();
    EXPECT_EQ(Rows().size(), 15u) << "and their rows built anew";
}

TEST_F(HighscoresTest, LeavingWhileAPictureTricklesClosesAtOnceAndTheDownloadEndsOnItsOwn)
{
    // The picture's server sends a byte now and then for as long as it is
    // asked, and the fetch may take an hour: only cancelling it ends the
    // download, so a screen whose exit waited for its download would hold
    // this test until the test runner gives up.
    TestHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n", TestHttpServer::REPLY_TRICKLE, "x");
    Zelk::g_registry->SetString(PictureDownload::HOSTS_KEY, "127.0.0.1");
    PictureDownload::Settings settings;
    settings.timeoutMs = 3600 * 1000;
    m_screen->GetDownload().SetSettings(settings);
    FacebookProvider::Get()->Login(true, 0);
    Open();
    UntilRows();
    const std::string url = server.Url("/me.png");
    m_screen->OnFriendsReceived({FaceBook::Friend{"me", "Me", url, 7}});
    while (server.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // A list that arrives meanwhile does not wait for the trickle either.
    m_screen->OnFriendsReceived({FaceBook::Friend{"me", "Me", url, 7}, FaceBook::Friend{"you", "You", "", 1}});
    while (server.Requests() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frame();
    EXPECT_EQ(Rows().size(), 15u) << "no rows from a download still running";

    m_screen->OnBackKey();
    PopOnEvent();
    Frame();
    EXPECT_NE(m_machine.GetCurrentId(), GameStateHighscores::SCREEN_ID) << "closed in the frame of the back key";
    EXPECT_EQ(m_screen->GetRoot(), nullptr) << "the rows went with the screen's tree";
    EXPECT_FALSE(m_screen->GetDownload().HasThread());

    // The cancelled fetches end by themselves: no picture, no rows.
    PictureDownload::JoinStopped();
    EXPECT_EQ(PictureDownload::RunningThreads(), 0);
    for (const std::string& file : TestSupport::ListDir(m_storage.SavePath("")))
        EXPECT_EQ(file.find(PictureDownload::GetPictureCacheName(url).substr(5)), std::string::npos) << file;
    EXPECT_FALSE(m_screen->GetDownload().TakeDone());
}
