/*
 * Stops the start-up with a message whose single button quits the application. OnEnter loads the
 * interface and font atlases and the click sound, then builds the dialog for the current screen
 * size. Touches go from OnEvent through the dialog to QuitButtonCallback. Nothing here requests
 * another state, so the screen stays until the application ends or something else changes the
 * state.
 */
#include "skirmer/app_states/AppStateNotSupported.h"

#include "platform/Platform.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

const char* const AppStateNotSupported::SOUND_LIBRARY = "sounds/library.xml";
const char* const AppStateNotSupported::SOUND_GROUP = "game-common";

namespace {

// Needs no pointer to the state, since quitting goes through the global application object;
// without one a click only makes its sound.
class QuitButtonCallback : public ZelkExt::UIFunctor {
public:
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        StartupDialog::PlayClick();
        if (Platform::Tracing()) Platform::Trace("not-supported quit");
        if (Zelk::AbstractApp* app = Zelk::AbstractApp::s_application) app->Quit();
    }
};

} // namespace

AppStateNotSupported::AppStateNotSupported() : Io::TouchEventHandler(true) {}

AppStateNotSupported::~AppStateNotSupported() {}

void AppStateNotSupported::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        // Fonts are loaded here as well as the interface images, all before CreateDialog makes the
        // text and button that name them.
        atlases->LoadAtlas(AtlasConstants::GAME_UI_ID, AtlasConstants::GAME_UI_PATH);
        atlases->LoadAtlas(AtlasConstants::GAME_FONTS_ID, AtlasConstants::GAME_FONTS_PATH);
        atlases->LoadAtlas(AtlasConstants::GAME_FONTS_RGBA_ID, AtlasConstants::GAME_FONTS_RGBA_PATH);
    }
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) {
        // The library comes before the group, which is looked up by name. Both precede the dialog,
        // so the click sound is requested before a button can be pressed.
        sound->LoadLibrary(SOUND_LIBRARY);
        sound->LoadGroup(SOUND_GROUP);
    }
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    CreateDialog(width, height);
}

// Replaces any earlier dialog. Finish must follow AddButton, because it attaches the button row
// and computes the positions.
void AppStateNotSupported::CreateDialog(int width, int height)
{
    m_dialog.reset(new StartupDialog(width, height, "IDS_DEVICE_NOT_SUPPORTED"));
    m_dialog->AddButton(StartupDialog::BUTTON_RED, "IDS_BUTTON_QUIT",
                        Zelk::SmartPtr<ZelkExt::UIFunctor>(new QuitButtonCallback()));
    m_dialog->Finish();
}

void AppStateNotSupported::OnExit(SkirmerApplication*, AppStateMachine&, const int&) { m_dialog.reset(); }

void AppStateNotSupported::Render(Zelk::Surface& target)
{
    // Clears to opaque black first, as the dialog's corners, text and button do not cover the
    // whole screen.
    target.Clear(Zelk::Color(0, 0, 0, 255));
    if (m_dialog) m_dialog->Render(target);
}

void AppStateNotSupported::OnResize(int width, int height)
{
    if (m_dialog) m_dialog->Resize(width, height);
}

bool AppStateNotSupported::OnEvent(const Io::TouchEvent& touch)
{
    // Tests the dialog first because touches can arrive before OnEnter or after OnExit, when there
    // is none.
    return m_dialog && m_dialog->Touch(touch.type, touch.x, touch.y, touch.pointer);
}

} // namespace Skirmer
