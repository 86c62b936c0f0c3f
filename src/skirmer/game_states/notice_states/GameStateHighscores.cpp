/*
 * Shows a login panel or a friends panel and fills the latter with ranked friend lines. OnEnter
 * builds both panels hidden, starts observing the social network and lets ShowPanel pick one;
 * showing the friends panel without a list requests the friends. Their arrival starts m_download,
 * and Update, polling for its end, builds the lines and hands them to the viewport. Unfinished
 * wishes to invite or see friends are kept as flags until a login is reported. OnExit stops the
 * download and releases the widgets, so each opening starts with a new tree.
 */
#include "skirmer/game_states/notice_states/GameStateHighscores.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/GiftsConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/notice_states/NoticeSupport.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/UiText.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/store/GiftButton.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/image/ImageLoader.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/ScreenText.h"
#include "zelk/vfs/Vfs.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace Skirmer {

namespace {

using ZelkExt::ALIGN_CENTER;
using ZelkExt::ALIGN_END;
using ZelkExt::ALIGN_START;

const char* const BIG_FONT = "fonts/font_big.xml@linear";
const char* const RANK_FONT = "fonts/rgba/victory_small.xml@linear";
const char* const NAME_FONT = "fonts/font_normal.xml@linear";
const char* const ICON = "ui/game/menu/victory_icon.png@linear";
// Indexed by place in the list: the first two friends get their own frame, and the last frame
// serves everyone from third place on.
const char* const FRAMES[] = {"ui/game/menu/frame_gold.png@linear", "ui/game/menu/frame_silver.png@linear",
                              "ui/game/menu/frame_brown.png@linear"};
const char* const PLACEHOLDER = "ui/game/menu/facebook_profile_picture.png@linear";
const char* const GLOW = "ui/game/menu/glow.png@linear";
const char* const SKULL = "ui/game/menu/skull.png@linear";
const Zelk::Color PALE(248, 236, 198, 255);
const Zelk::Color WHITE(255, 255, 255, 255);
const Zelk::Color FIRST_NAME(0, 0, 0, 255);
// Render also draws the waiting dots in this colour.
const Zelk::Color OTHER_NAME(255, 177, 39, 255);
const ZelkExt::UIAlignment CENTRED(ALIGN_CENTER, ALIGN_CENTER);
const ZelkExt::UIAlignment ROW(ALIGN_CENTER, ALIGN_START);

// Orientation 0 makes a column and 1 a row; the gap goes between neighbouring children.
ZelkExt::UIList* List(int orientation, int gap, const ZelkExt::UIAlignment& alignment)
{
    ZelkExt::UIList* list = new ZelkExt::UIList();
    list->SetOrientation(orientation);
    list->SetSpacing(0, gap);
    list->SetAlignment(alignment, false);
    return list;
}

ZelkExt::UIPanel* Panel(int width, int height, const ZelkExt::UIAlignment& alignment)
{
    ZelkExt::UIPanel* panel = new ZelkExt::UIPanel();
    panel->SetSize(ZelkExt::UISize(width, height));
    panel->SetAlignment(alignment, false);
    return panel;
}

ZelkExt::UIImage* Picture(const Zelk::SmartPtr<Zelk::Surface>& surface, const ZelkExt::UIAlignment& alignment)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(ZelkExt::UIPoint(0, 0));
    // A missing surface leaves an empty image widget, so the caller can still size it and add it
    // to a row.
    if (surface) image->SetImage(surface);
    image->SetAlignment(alignment, false);
    return image;
}

// A picture that failed to load counts as zero wide, so measures taken from it shrink instead of
// reading through a null pointer.
int Width(const Zelk::SmartPtr<Zelk::Surface>& s) { return s ? s->m_width : 0; }
int Height(const Zelk::SmartPtr<Zelk::Surface>& s) { return s ? s->m_height : 0; }

// Clears both the enabled state and the visibility; Show sets both again. ShowPanel relies on the
// pair to keep one panel active at a time.
void Hide(ZelkExt::UIComponent* widget)
{
    widget->SetEnabled(false);
    widget->m_visible = 0;
}

void Show(ZelkExt::UIComponent* widget)
{
    widget->SetEnabled(true);
    widget->m_visible = 1;
}

// The cached picture of an address when the file holds an image that loads.
Zelk::SmartPtr<Zelk::Surface> CachedPicture(const std::string& url)
{
    const std::string name = PictureDownload::GetPictureCacheName(url);
    {
        // The inner scope drops this file reference before the asset dictionary loads the same
        // name. A missing file, or one that holds no image, yields null, and FriendLine then uses
        // the placeholder.
        Zelk::SmartPtr<Zelk::File> file = Zelk::Vfs::Open(name.c_str());
        if (!file || !Zelk::ImageLoader::IsImage(file.Get())) return nullptr;
    }
    return Zelk::AssetDict::Get<Zelk::Surface>(Zelk::NarrowString(name + "@linear"));
}

} // namespace

GameStateHighscores::GameStateHighscores()
    : m_loginPanel(nullptr), m_friendsPanel(nullptr),
      m_current(nullptr), m_viewport(nullptr), m_list(nullptr),
      m_buttons{nullptr, nullptr, nullptr, nullptr}, m_loading(false), m_loadingTime(0.0f),
      m_inviteAfterLogin(false), m_friendsAfterLogin(false)
{
}

GameStateHighscores::~GameStateHighscores()
{
    // Covers destruction without a preceding OnExit. After a normal exit this is a second pass,
    // and the pointers ReleaseUi has nulled keep it from deleting the list again.
    if (FaceBook* social = FacebookProvider::Get()) social->RemoveObserver(this);
    Cleanup();
}

void GameStateHighscores::BuildUi()
{
    SetRoot(new ZelkExt::UIPanel());
    m_root->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    m_root->m_relativeWidth = m_root->m_relativeHeight = 1.0f;
    // The root is laid out before the panels are built because BuildFriendsPanel takes the
    // viewport height from it.
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();
    m_loginPanel = BuildLoginPanel();
    m_friendsPanel = BuildFriendsPanel();
    for (Ui::Popup* panel : {m_loginPanel, m_friendsPanel}) {
        m_root->AddChild(panel);
        // Both start hidden; ShowPanel reveals the one that is needed.
        Hide(panel);
    }
}

Ui::Popup* GameStateHighscores::BuildLoginPanel()
{
    ZelkExt::UILabel* title = Notices::MakeLabel(BIG_FONT, PALE, Ui::Text("IDS_HIGHSCORES_FACEBOOK_LOGIN_TITLE"),
                                                 ALIGN_CENTER, ALIGN_CENTER);
    // The title's height is the unit for this panel: at 40 pixels the gaps are 20 and the value
    // given to the popup with its content is 40.
    const int t = title->GetHeight();
    ZelkExt::UIList* content = List(0, t / 2, CENTRED);
    content->AddChild(title);
    ZelkExt::UIXTextArea* message = new ZelkExt::UIXTextArea(FontConstants::STORE_FONT_DEFAULT, PALE);
    int32_t width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    // The message is given half the screen's width, 480 on a screen 960 wide, and no height of its
    // own.
    message->SetSize(ZelkExt::UISize(width / 2, 0));
    message->SetAlignment(CENTRED, false);
    message->SetTextAlignment(ALIGN_CENTER);
    message->SetText(Ui::Text("IDS_HIGHSCORES_FACEBOOK_LOGIN_MESSAGE"));
    content->AddChild(message);
    ZelkExt::UIList* buttons = List(1, t / 2, CENTRED);
    typedef Notices::MemberCallback<GameStateHighscores> Callback;
    // m_buttons keeps plain pointers to widgets that live in the tree, which is why ReleaseUi
    // nulls them after dropping the root.
    m_buttons[LOGIN_BUTTON] =
        Notices::MakeButton("IDS_HIGHSCORES_FACEBOOK_LOGIN_BUTTON", UiFileConstants::BUTTON_BLUE_LONG,
                            UiFileConstants::BUTTON_BLUE_LONG_PRESSED, new Callback(this, &GameStateHighscores::OnLoginButton));
    m_buttons[LOGIN_BACK] =
        Notices::MakeButton("IDS_HIGHSCORES_FACEBOOK_LOGIN_BACK_BUTTON", UiFileConstants::BUTTON_RED,
                            UiFileConstants::BUTTON_RED_PRESSED, new Callback(this, &GameStateHighscores::OnBackButton));
    for (int i : {LOGIN_BUTTON, LOGIN_BACK}) {
        m_buttons[i]->SetAlignment(CENTRED, false);
        buttons->AddChild(m_buttons[i]);
    }
    content->AddChild(buttons);
    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    popup->SetAlignment(CENTRED, false);
    popup->SetContent(content, t);
    return popup;
}

Ui::Popup* GameStateHighscores::BuildFriendsPanel()
{
    ZelkExt::UIImage* icon = Notices::MakeImage(ICON, ALIGN_START, ALIGN_START);
    // The icon's width sets the spacing here: 50 pixels give 20 between the sections, 10 within
    // the header and 40 for the popup.
    const int iw = icon->GetWidth(), ih = icon->GetHeight();
    ZelkExt::UIList* content = List(0, static_cast<int>(iw * 0.4), CENTRED);
    ZelkExt::UIList* header = List(1, static_cast<int>(iw * 0.2), ZelkExt::UIAlignment(ALIGN_START, ALIGN_CENTER));
    header->AddChild(icon);
    // The box takes the icon's height so that the title is centred vertically against the icons on
    // both sides.
    ZelkExt::UIPanel* titleBox = Panel(0, ih, ZelkExt::UIAlignment(ALIGN_START, ALIGN_START));
    titleBox->AddChild(Notices::MakeLabel(RANK_FONT, WHITE, Ui::Text("IDS_HIGHSCORES_FACEBOOK_LIST_TITLE"),
                                          ALIGN_CENTER, ALIGN_CENTER));
    header->AddChild(titleBox);
    ZelkExt::UIImage* mirrored = Notices::MakeImage(ICON, ALIGN_START, ALIGN_START);
    mirrored->m_flip = ZelkExt::UIImage::FLIP_HORIZONTAL;
    header->AddChild(mirrored);
    content->AddChild(header);

    m_viewport = new ZelkExt::UIXScrolledComponent();
    m_viewport->SetAlignment(ZelkExt::UIAlignment(ALIGN_START, ALIGN_CENTER), false);
    const Zelk::SmartPtr<Zelk::Surface> separator = Zelk::AssetDict::Get<Zelk::Surface>(Notices::SEPARATOR_IMAGE);
    // Wider than the separator because each line is a separator-wide row followed by a gap and,
    // for other people, a gift button. A separator of 500 gives 650, and a root height of 640
    // gives 256. The viewport stays empty until Update supplies the lines.
    m_viewport->SetSize(ZelkExt::UISize(static_cast<int>(Width(separator) * 1.3),
                                        static_cast<int>(m_root->GetHeight() * 0.4)));
    content->AddChild(m_viewport);

    typedef Notices::MemberCallback<GameStateHighscores> Callback;
    m_buttons[INVITE_BUTTON] =
        Notices::MakeButton("IDS_HIGHSCORES_FACEBOOK_LIST_INVITE_BUTTON", UiFileConstants::BUTTON_GREEN_LONG,
                            UiFileConstants::BUTTON_GREEN_LONG_PRESSED, new Callback(this, &GameStateHighscores::OnInviteButton));
    m_buttons[FRIENDS_BACK] =
        Notices::MakeButton("IDS_HIGHSCORES_FACEBOOK_LIST_BACK_BUTTON", UiFileConstants::BUTTON_RED,
                            UiFileConstants::BUTTON_RED_PRESSED, new Callback(this, &GameStateHighscores::OnBackButton));
    m_buttons[INVITE_BUTTON]->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_START), false);
    m_buttons[FRIENDS_BACK]->SetAlignment(ZelkExt::UIAlignment(ALIGN_END, ALIGN_CENTER), false);
    ZelkExt::UIList* buttons = List(1, m_buttons[FRIENDS_BACK]->GetHeight() / 4, CENTRED);
    buttons->AddChild(m_buttons[INVITE_BUTTON]);
    buttons->AddChild(m_buttons[FRIENDS_BACK]);
    content->AddChild(buttons);

    Ui::Popup* popup = new Ui::Popup(Ui::Popup::ALL_CORNERS);
    popup->SetAlignment(CENTRED, false);
    popup->SetContent(content, static_cast<int>(iw * 0.8));
    return popup;
}

namespace {

// What every friend's line shares: its pictures, and the measures that line
// the ranks, pictures and scores up in columns.
struct FriendsLook {
    Zelk::SmartPtr<Zelk::Surface> separator;
    Zelk::SmartPtr<Zelk::Surface> frames[3];
    Zelk::SmartPtr<Zelk::Surface> placeholder;
    Zelk::SmartPtr<Zelk::Surface> skull;
    int frameW = 0, frameH = 0; // the largest frame
    int rankW = 0, rankH = 0;   // the widest and tallest "#n"
    int gap = 0;
    std::string ownId; // the player's own line has no gift button
};

// Measures the whole list once before any line is built, since a line cannot know how wide the
// others' ranks are.
FriendsLook LookOf(const std::vector<FaceBook::Friend>& friends)
{
    FriendsLook look;
    look.separator = Zelk::AssetDict::Get<Zelk::Surface>(Notices::SEPARATOR_IMAGE);
    for (int i = 0; i < 3; ++i) {
        look.frames[i] = Zelk::AssetDict::Get<Zelk::Surface>(FRAMES[i]);
        // Width and height are maximised separately, so the box fits every frame even if the
        // widest is not the tallest.
        look.frameW = std::max(look.frameW, Width(look.frames[i]));
        look.frameH = std::max(look.frameH, Height(look.frames[i]));
    }
    look.placeholder = Zelk::AssetDict::Get<Zelk::Surface>(PLACEHOLDER);
    const Zelk::SmartPtr<Zelk::FontEx> font = Zelk::AssetDict::Get<Zelk::FontEx>(RANK_FONT);
    // Every rank is measured rather than just the last, because digits can differ in width and the
    // last need not be the widest. Without the font the loop is skipped and both measures stay 0.
    for (size_t i = 0; font && i < friends.size(); ++i) {
        Zelk::SmartPtr<Zelk::ScreenText> text =
            new Zelk::ScreenText(font.Get(), Zelk::WideString(("#" + std::to_string(i + 1)).c_str()));
        look.rankW = std::max(look.rankW, static_cast<int>(text->GetWidth()));
        look.rankH = std::max(look.rankH, static_cast<int>(text->GetHeight()));
    }
    look.skull = Zelk::AssetDict::Get<Zelk::Surface>(SKULL);
    // A seventh of the skull's width, cut to whole pixels: 35 gives 5.
    look.gap = Width(look.skull) / 7;
    FaceBook* social = FacebookProvider::Get();
    look.ownId = social ? social->GetUserId() : std::string();
    return look;
}

// The line of the friend at index i: rank, framed picture and name, the
// score at the right end, and a gift button unless it is the player's own.
ZelkExt::UIList* FriendLine(size_t i, const FaceBook::Friend& person, const FriendsLook& look)
{
    // All rank boxes have the same size and the text is aligned to the right end, so "#9" and
    // "#10" finish at the same edge.
    ZelkExt::UIPanel* rank = Panel(look.rankW, look.rankH, CENTRED);
    rank->AddChild(Notices::MakeLabel(RANK_FONT, WHITE, Zelk::WideString(("#" + std::to_string(i + 1)).c_str()),
                                      ALIGN_CENTER, ALIGN_END));
    const Zelk::SmartPtr<Zelk::Surface> cached = CachedPicture(person.pictureUrl);
    ZelkExt::UIImage* picture = Picture(cached ? cached : look.placeholder, CENTRED);
    // A downloaded picture can have any size; giving it the placeholder's size keeps it matched to
    // the frame and the lines even.
    picture->SetSize(ZelkExt::UISize(Width(look.placeholder), Height(look.placeholder)));
    ZelkExt::UIPanel* pictureBox = Panel(look.frameW, look.frameH, ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_START));
    pictureBox->AddChild(picture);
    // Added after the picture so that it lies over it. The index is capped: friends 0, 1 and 2 use
    // frames 0, 1 and 2, and friend 7 uses frame 2 again.
    pictureBox->AddChild(Picture(look.frames[std::min<size_t>(i, 2)], CENTRED));

    ZelkExt::UIList* head = List(1, pictureBox->GetWidth() / 8, ROW);
    head->AddChild(rank);
    head->AddChild(pictureBox);
    // Names are UTF-8 from the network; text that does not decode shows
    // empty.
    ZelkExt::UILabel* name = Notices::MakeLabel(NAME_FONT, WHITE, Zelk::WideString(Zelk::NarrowString(person.name)),
                                                ALIGN_CENTER, ALIGN_START);
    // Replaces the white set at creation. The first name is black because that line alone has the
    // glow behind it.
    name->SetColor(i == 0 ? FIRST_NAME : OTHER_NAME);
    head->AddChild(name);

    ZelkExt::UIList* score = List(1, look.gap, ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_END));
    score->AddChild(Picture(look.skull, CENTRED));
    score->AddChild(Notices::MakeLabel(RANK_FONT, WHITE, Ui::Decimal(person.score), ALIGN_CENTER, ALIGN_END));

    // The row's width is fixed to the separator's, so the scores end at the same edge on every
    // line, including the player's own, which has no gift button. Its height is that of the taller
    // half.
    ZelkExt::UIPanel* row = Panel(Width(look.separator), std::max(head->GetHeight(), score->GetHeight()), ROW);
    // Added before the other children to stay behind them.
    if (i == 0) row->AddChild(Notices::MakeImage(GLOW, ALIGN_CENTER, ALIGN_CENTER));
    row->AddChild(head);
    row->AddChild(score);

    ZelkExt::UIList* line = List(1, look.gap, ROW);
    line->AddChild(row);
    if (person.id != look.ownId) {
        Ui::GiftButton* gift = new Ui::GiftButton(person.id.c_str(), GiftsConstants::ENERGY_PACK);
        gift->SetAlignment(ZelkExt::UIAlignment(ALIGN_CENTER, ALIGN_END), false);
        line->AddChild(gift);
    }
    return line;
}

} // namespace

ZelkExt::UIList* GameStateHighscores::BuildFriendsList()
{
    // Reads the list held by the download, so this runs only after Update has seen the download
    // end. The order is kept as received, and the index becomes the rank.
    const std::vector<FaceBook::Friend>& friends = m_download.GetFriends();
    const FriendsLook look = LookOf(friends);
    ZelkExt::UIList* content = List(0, 0, ZelkExt::UIAlignment(ALIGN_START, ALIGN_CENTER));
    for (size_t i = 0; i < friends.size(); ++i) {
        // Separators go between lines only: four friends get three. With no friends the result is
        // an empty list, not null.
        if (i > 0) content->AddChild(Picture(look.separator, ZelkExt::UIAlignment(ALIGN_START, ALIGN_START)));
        content->AddChild(FriendLine(i, friends[i], look));
    }
    return content;
}

void GameStateHighscores::OnEnter(ScreenHost*, Machine& machine, const int&)
{
    m_loading = false;
    m_loadingTime = 0.0f;
    m_hud = Notices::TakeHud(machine);
    BuildUi();
    RegisterTouch();
    FaceBook* social = FacebookProvider::Get();
    // Observing starts before ShowPanel, because the friends request made there can be answered
    // within the call itself.
    if (social) social->AddObserver(this);
    ShowPanel(social && social->IsLoggedIn() ? m_friendsPanel : m_loginPanel);
}

// Needs the widgets built by BuildUi. The layout is run again after the switch of visibility,
// before anything is requested.
void GameStateHighscores::ShowPanel(Ui::Popup* panel)
{
    if (m_current) Hide(m_current);
    Show(panel);
    m_current = panel;
    m_root->ApplyRelativeLayout(nullptr);
    m_root->Layout();
    // Only the first showing without a list asks for friends; once m_list is set, showing the
    // panel again reuses it. The loading state is set before the request so that an immediate
    // answer finds it in place.
    if (panel == m_friendsPanel && !m_list) {
        m_loading = true;
        m_loadingTime = 0.0f;
        // The list may arrive inside this call.
        if (FaceBook* social = FacebookProvider::Get()) social->FetchFriends(0);
    }
}

void GameStateHighscores::OnLoginButton()
{
    // Set before Login so that a result reported during the call already finds the wish recorded.
    m_friendsAfterLogin = true;
    if (FaceBook* social = FacebookProvider::Get()) social->Login(true, 0);
}

// Sends at once when logged in; otherwise the invitation is remembered and OnLoginChanged sends it
// after the login. The event is logged for each press, whichever way it goes.
void GameStateHighscores::OnInviteButton()
{
    FaceBook* social = FacebookProvider::Get();
    if (social && social->IsLoggedIn()) {
        SendInvite();
    } else {
        m_inviteAfterLogin = true;
        if (social) social->Login(true, 0);
    }
    Io::AnalyticsManager::LogEvent("invite", "type", "facebook");
}

void GameStateHighscores::OnLoginChanged(bool loggedIn)
{
    // A report of being logged out changes nothing, and both wishes stay recorded.
    if (!loggedIn) return;
    if (m_inviteAfterLogin) {
        // Each flag is cleared before its action, so a further report arriving during the action
        // does not repeat it. Both wishes can be served by the same login.
        m_inviteAfterLogin = false;
        SendInvite();
    }
    if (m_friendsAfterLogin) {
        m_friendsAfterLogin = false;
        // A login can be reported when no widgets exist, and ShowPanel cannot work without them.
        if (m_root) ShowPanel(m_friendsPanel);
    }
}

void GameStateHighscores::OnBackButton()
{
    if (m_current && (m_current == m_loginPanel || m_current == m_friendsPanel)) Close();
}

void GameStateHighscores::SendInvite()
{
    FaceBook* social = FacebookProvider::Get();
    if (!social) return;
    Zelk::WideString text = Ui::Text("IDS_INVITE_MESSAGE_FACEBOOK_TEXT");
    // Puts the localized download address in place of the "url" placeholder before the text is
    // narrowed for the request.
    Zelk::TextDict::Substitute(text, "url", Ui::Text("IDS_DOWNLOAD_URL"));
    FaceBook::Request request;
    request.message = Zelk::NarrowString(text);
    social->SendRequest(request);
}

// Touches no widgets: it only hands the list to the download, and the waiting dots go on until
// Update sees the end of it.
void GameStateHighscores::OnFriendsReceived(const std::vector<FaceBook::Friend>& friends)
{
    // A download still running over the previous list is stopped, not
    // waited for: the new list supersedes it.
    m_download.Start(friends);
}

void GameStateHighscores::Update(ScreenHost*, Machine&, int dtMs)
{
    if (!m_root) return;
    const float dt = static_cast<float>(dtMs) * 0.001f;
    m_root->Update(dt);
    // The lines are built here and not on arrival, since FriendLine looks for the pictures in the
    // cache that the download fills.
    if (m_download.TakeDone()) {
        m_loading = false;
        ZelkExt::UIList* rows = BuildFriendsList();
        // SetContent gives back what the viewport held before, which this method must free. The
        // comparison keeps the new list from being deleted should it be the one returned; on the
        // first fill a null result is harmless to delete.
        ZelkExt::UIComponent* previous = m_viewport->SetContent(rows, true);
        if (previous != rows) delete previous;
        m_list = rows;
    }
    if (m_loading) m_loadingTime += dt;
}

void GameStateHighscores::Render(Zelk::Surface& target)
{
    if (!m_root) return;
    // The widgets are drawn first so that the dots appear on top of them.
    m_root->Render(&target);
    if (!m_loading) return;
    const float cx = static_cast<float>(target.m_width / 2), cy = static_cast<float>(target.m_height / 2);
    for (int k = 0; k < 3; ++k) {
        // Each dot swells from radius 4 to 8 and back, then rests at 4 while the sine is negative;
        // a full cycle takes about 0.79 seconds. Every dot trails the one to its left by 0.1
        // seconds. At 0.196 seconds the radii are about 8, 6.8 and 4.
        const float swell = std::max(0.0f, std::sin(8.0f * (m_loadingTime - 0.1f * static_cast<float>(k))));
        // The dots stand 40 pixels apart around the centre: on a target 800 wide they are at 360,
        // 400 and 440.
        target.FillCircle(cx + 40.0f * static_cast<float>(k - 1), cy, 4.0f + 4.0f * swell, OTHER_NAME);
    }
}

void GameStateHighscores::OnBackKey() { Close(); }

// Only requests the pop; the widgets and the download are released in OnExit.
void GameStateHighscores::Close() { Notices::SendPop(0.0f); }

void GameStateHighscores::OnExit(ScreenHost*, Machine&, const int&)
{
    // Observing ends first, so a late friends list cannot restart the download that Cleanup stops.
    if (FaceBook* social = FacebookProvider::Get()) social->RemoveObserver(this);
    Cleanup();
    m_hud = nullptr;
}

// Shared by OnExit and the destructor, so it has to cope with a screen that has already been
// released.
void GameStateHighscores::Cleanup()
{
    m_download.Stop();
    UnregisterTouch();
    ReleaseUi();
}

void GameStateHighscores::ReleaseUi()
{
    // A list that the viewport holds is left to the widget tree; one that it does not hold is
    // deleted here. The test reads m_viewport, itself part of the tree, so it must come before
    // DropRoot.
    if (m_list && m_viewport && m_viewport->GetContent() != m_list) delete m_list;
    DropRoot();
    // These all pointed into the dropped tree. With m_list null again, the next opening requests
    // the friends afresh.
    m_current = m_loginPanel = m_friendsPanel = nullptr;
    m_viewport = nullptr;
    m_list = nullptr;
    for (ZelkExt::UIComponent*& button : m_buttons) button = nullptr;
    m_loading = false;
}

} // namespace Skirmer
