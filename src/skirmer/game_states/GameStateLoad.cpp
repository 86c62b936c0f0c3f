/*
 * Runs the loading screen: it builds the widget tree once, then on each entry picks a tip, starts
 * the level load and polls its progress. OnEnter sets texts and flags before it starts the loader,
 * Update animates the dots and requests the play screen once progress reaches 1, and OnExit joins
 * the thread. SetLevel has to come before SetTownFlag, because it clears the return flag, and both
 * before OnEnter. When no thread starts, the whole load runs inside OnEnter.
 */
#include "skirmer/game_states/GameStateLoad.h"

#include "platform/Platform.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/UiFileConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/ScreenHost.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/scene/AtlasUploads.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/RNG.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/graphics/text/Typesetter.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXTextArea.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIComponent;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {

const char* const GameStateLoad::FIRST_LEVEL = "game/worlds/world_01/level1.xml";

namespace {

const int DOTS_STEP_MS = 333;
const int DOT_STEPS = 6;
// The strings grow and shrink again, so the wrap from the last to the first changes by one dot
// like every other step.
const char* const DOTS[DOT_STEPS] = {"", ".", "..", "...", "..", "."};
const int TIP_COUNT = 18;
const char* const UI_ATLAS_ID = "GAME_UI";
const char* const UI_ATLAS_FILE = "ui/ui_atlas.xml@linear";
const char* const TOWN_MARK = "town.xml";

// Without a text dictionary the id itself is shown, so the screen can be built before or without
// the texts.
Zelk::WideString Text(const std::string& id)
{
    return Zelk::g_textDict ? Zelk::g_textDict->Get(id.c_str()) : Zelk::WideString(id.c_str());
}

// One corner picture serves all four corners; the flip value sets how it is turned for the corner
// given by the alignment.
ZelkExt::UIImage* Corner(int vertical, int horizontal, int flip)
{
    ZelkExt::UIImage* image = new ZelkExt::UIImage(UIPoint(0, 0));
    image->SetImage(UiFileConstants::BORDER_CORNER);
    image->m_flip = static_cast<uint16_t>(flip);
    image->SetAlignment(UIAlignment(vertical, horizontal), true);
    return image;
}

ZelkExt::UILabel* Label(const char* font, const Zelk::WideString& text)
{
    ZelkExt::UILabel* label = new ZelkExt::UILabel(UIPoint(0, 0), font, FontConstants::DEFAULT_FONT_COLOR);
    label->SetText(text);
    return label;
}

} // namespace

// pthread_create returns 0 on success and an error number otherwise, hence the comparison.
bool GameStateLoad::StartPosixThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*entry)(void*),
                                     void* arg)
{
    return pthread_create(thread, attributes, entry, arg) == 0;
}

// A null path becomes an empty string, since std::string must not be built from a null pointer.
GameStateLoad::GameStateLoad(const char* levelPath, StartThreadFn startThread)
    : m_startThread(startThread), m_thread(), m_levelPath(levelPath ? levelPath : "")
{
    // The mission files this screen's loader reads name their objectives
    // and awards by these kinds; a kind registered already stays.
    Logic::Missions::RegisterKinds();
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->LoadAtlas(UI_ATLAS_ID, UI_ATLAS_FILE);
    BuildUi();
}

GameStateLoad::~GameStateLoad()
{
    // The loader works on this object, so it has to finish before anything is taken down.
    JoinLoader();
    Logic::Missions::UnregisterKinds();
    // The tree goes before the atlas its images come from.
    DropRoot();
    if (AtlasManager* atlases = AtlasManager::Instance()) atlases->UnloadAtlas(UI_ATLAS_ID);
}

void GameStateLoad::SetLevel(const std::string& path, bool keepCurrentWorld, bool tutorial)
{
    m_levelPath = path;
    // Once set, the request to keep the world survives later calls that pass false; this method
    // can only turn it on.
    m_keepCurrentWorld = m_keepCurrentWorld || keepCurrentWorld;
    m_tutorialFlag = tutorial;
    m_returnFlag = false;
}

bool GameStateLoad::IsTownLevel(const std::string& path) const
{
    // The mark may stand anywhere in the path, and the return flag makes any path count as the
    // town.
    return m_returnFlag || path.rfind(TOWN_MARK) != std::string::npos;
}

void GameStateLoad::SetProgress(float progress)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_progress = progress;
}

float GameStateLoad::GetProgress()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_progress;
}

// Builds the corners, the title row and the tip row under a new root. The members keep plain
// pointers to the labels, the tip row and the text area for later updates, so they must not be
// used after DropRoot.
void GameStateLoad::BuildUi()
{
    int width = 0, height = 0;
    UIComponent::ScreenSize(width, height);
    SetRoot(new ZelkExt::UIPanel());
    m_root->SetSize(UISize(width, height));
    m_root->AddChild(Corner(ZelkExt::ALIGN_START, ZelkExt::ALIGN_START, 1));
    m_root->AddChild(Corner(ZelkExt::ALIGN_END, ZelkExt::ALIGN_START, 0));
    m_root->AddChild(Corner(ZelkExt::ALIGN_END, ZelkExt::ALIGN_END, 2));
    m_root->AddChild(Corner(ZelkExt::ALIGN_START, ZelkExt::ALIGN_END, 3));

    ZelkExt::UIList* titleRow = new ZelkExt::UIList();
    titleRow->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    titleRow->SetSpacing(ZelkExt::UIList::SPACING_FIXED, 0);
    titleRow->SetAlignment(UIAlignment(ZelkExt::ALIGN_END, ZelkExt::ALIGN_CENTER), true);
    titleRow->m_relativeMask = UIComponent::RELATIVE_X | UIComponent::RELATIVE_Y;
    titleRow->m_relativeX = 0.0f;
    titleRow->m_relativeY = -0.05f;
    m_title = Label(FontConstants::LOADING_FONT_TITLE, Text("IDS_LOADING_TEXT_LOAD"));
    m_dots = Label(FontConstants::LOADING_FONT_TITLE, Zelk::WideString(U"..."));
    titleRow->AddChild(m_title);
    titleRow->AddChild(m_dots);

    m_tipRow = new ZelkExt::UIList();
    m_tipRow->SetOrientation(ZelkExt::UIList::HORIZONTAL);
    // The gap is half the height of the dots label, so the title row has to be built first.
    m_tipRow->SetSpacing(ZelkExt::UIList::SPACING_FIXED, m_dots->GetHeight() / 2);
    m_tipRow->SetAlignment(UIAlignment(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER), true);
    ZelkExt::UILabel* tipLabel = Label(FontConstants::LOADING_FONT_TITLE, Text("IDS_LOADING_TIP_LABEL"));
    tipLabel->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_END), true);
    m_tipWidth = m_root->GetWidth() / 2;
    m_tipText = new ZelkExt::UIXTextArea(FontConstants::LOADING_FONT_TEXT, FontConstants::DEFAULT_FONT_COLOR);
    m_tipText->SetSize(UISize(m_tipWidth, m_tipWidth));
    m_tipText->SetAlignment(UIAlignment(ZelkExt::ALIGN_START, ZelkExt::ALIGN_START), true);
    m_tipText->SetTextAlignment(0);
    m_tipText->SetPosition(UIPoint(0, tipLabel->GetHeight() / 5));
    m_tipRow->AddChild(tipLabel);
    m_tipRow->AddChild(m_tipText);

    m_root->AddChild(titleRow);
    m_root->AddChild(m_tipRow);
}

void GameStateLoad::ShowRandomTip()
{
    Zelk::RNG random;
    // The remainder plus one is the number in the text id: a remainder of 17 gives tip 18.
    m_tipNumber = static_cast<int>(random.GetInt() % TIP_COUNT) + 1;
    const Zelk::WideString tip = Text("IDS_LOADING_TIP_" + std::to_string(m_tipNumber));
    // The text box is as wide as the tip wrapped at half the screen, so the
    // centred row puts a short tip in the middle.
    int width = m_tipWidth;
    // If the font is not found or typesetting yields no run, the box keeps the full half-screen
    // width.
    Zelk::SmartPtr<Zelk::FontEx> font = Zelk::AssetDict::Get<Zelk::FontEx>(FontConstants::LOADING_FONT_TEXT);
    if (font) {
        Zelk::SmartPtr<Zelk::Text::Typesetter> typesetter = new Zelk::Text::Typesetter();
        const Zelk::Rect box = {0, 0, m_tipWidth, 0};
        if (Zelk::Text::DrawBit* run = typesetter->TypesetWithFont(tip, box, font.Get())) {
            width = Zelk::Text::GlyphRunWidth(run);
            // The run is an array that belongs to the caller, so it is freed here once measured.
            delete[] run;
        }
    }
    m_tipText->SetSize(UISize(width, width));
    m_tipText->SetText(tip);
    m_tipRow->SetSize(UISize(0, 0));
}

void GameStateLoad::OnEnter(ScreenHost* host, Machine&, const int& previous)
{
    m_travelling = previous == SCREEN_PLAY;
    m_title->SetText(Text(m_travelling ? "IDS_LOADING_TEXT_TRAVEL" : "IDS_LOADING_TEXT_LOAD"));
    ShowRandomTip();
    // Layout comes after the new title and tip, since both change the sizes it works with.
    m_root->Layout();
    if (m_travelling)
        if (ServerSync* sync = ServerSync::Instance()) sync->Start();
    // The cast gives null when the host has no play screen, and the flag is then skipped. Any
    // entry that does not come from play marks the town; a journey from play follows the return
    // flag.
    if (host)
        if (GameStatePlay* play = dynamic_cast<GameStatePlay*>(host->GetState(SCREEN_PLAY)))
            play->SetTownFlag(m_travelling ? m_returnFlag : true);
    int width = 0, height = 0;
    UIComponent::ScreenSize(width, height);
    OnResize(width, height);
    // The loader starts last, because from here on it runs beside this thread, or completes the
    // load within this call if there is no thread.
    StartLoader();
    // Under a fixed frame step the screen waits for the loader before its
    // first frame: play then starts the same number of frames after the load
    // began in every run however long the loader took, and nothing the main
    // thread does meanwhile races with it.
    if (Platform::GetOptions().frameMs > 0) JoinLoader();
}

void GameStateLoad::Update(ScreenHost*, Machine& machine, int dtMs)
{
    FlushTrace();
    // The start-up's atlases that the logo's frames had no time for, one a
    // frame while the level loads: the first village frame finds them
    // uploaded.
    Scene::AtlasUploads::UploadNext(false);
    // The progress is read directly below: GetProgress would lock the same mutex again, and
    // std::mutex does not allow that.
    std::lock_guard<std::mutex> hold(m_mutex);
    m_dotsTimer += dtMs;
    // The timer restarts from zero and drops the excess: at 16 ms a frame the dots change every 21
    // frames, at 336 ms.
    if (m_dotsTimer > DOTS_STEP_MS) {
        m_dotsIndex = (m_dotsIndex + 1) % DOT_STEPS;
        m_dotsTimer = 0;
        const char* dots = DOTS[m_dotsIndex];
        m_dots->SetText(Zelk::WideString(dots));
    }
    // Without a play screen in the machine nothing is requested and this screen stays.
    if (m_progress >= 1.0f && machine.GetState(SCREEN_PLAY)) machine.Request(Machine::REQUEST_CHANGE, SCREEN_PLAY);
}

void GameStateLoad::OnExit(ScreenHost*, Machine&, const int&)
{
    // Progress can reach 1 before the thread has returned, so leaving waits for its end; the flush
    // after it then also catches the last steps.
    JoinLoader();
    FlushTrace();
}

void GameStateLoad::Render(Zelk::Surface& target)
{
    target.Clear(0);
    WidgetScreen::Render(target);
}

void GameStateLoad::OnResize(int width, int height)
{
    // The root is sized to the screen here, not by the layout.
    m_root->SetSize(UISize(width, height));
    WidgetScreen::OnResize(width, height);
}

void GameStateLoad::StartLoader()
{
    // The screen is reused, so a 1 left by the previous load would make Update leave at once. The
    // reset must precede the thread start, or it could wipe out progress already reported.
    SetProgress(0.0f);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, LOADER_STACK_BYTES);
    // A null starter counts as a failed start and leads to the direct call below.
    m_threadRunning = m_startThread && m_startThread(&m_thread, &attributes, &LoaderThreadEntry, this);
    pthread_attr_destroy(&attributes);
    if (!m_threadRunning) RunLoader();
}

void GameStateLoad::JoinLoader()
{
    // OnEnter, OnExit and the destructor may all come here for one load. The flag lets only the
    // first join, as joining a thread twice is undefined.
    if (!m_threadRunning) return;
    m_threadRunning = false;
    pthread_join(m_thread, nullptr);
}

// A static function, because pthreads takes a plain function pointer; the object comes back
// through the argument StartLoader passes.
void* GameStateLoad::LoaderThreadEntry(void* screen)
{
    static_cast<GameStateLoad*>(screen)->RunLoader();
    return nullptr;
}

} // namespace Skirmer
