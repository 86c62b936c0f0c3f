/*
 * Decides at start-up whether the player must be told of a newer version, and holds the state
 * machine until that is settled. OnEnter loads the version document into the registry, compares it
 * with the built-in number and raises m_waiting only when the published one is greater; the dialog
 * is built only then. Update moves on as soon as m_waiting is false, so a current version passes
 * straight through. A button click reaches the dialog through OnEvent and ends in ButtonCallback,
 * which either lowers the flag or opens the store and quits. The dialog itself lives until OnExit.
 */
#include "skirmer/app_states/AppStateNewVersion.h"

#include <algorithm>
#include <sstream>

#include "platform/Platform.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

const char* const AppStateNewVersion::BUILT_IN_VERSION = "1.0.0";
const char* const AppStateNewVersion::VERSION_KEY = "/app-version/value";
const char* const AppStateNewVersion::MANDATORY_KEY = "/app-version/mandatory";
// Not const, unlike the keys above, and read at the moment of the click, so a value assigned later
// still takes effect.
std::string AppStateNewVersion::s_storeUrl = "https://tarnwick.invalid/store";

namespace {

void Trace(const std::string& line)
{
    if (Platform::Tracing()) Platform::Trace("version " + line);
}

// One class serves both buttons, told apart by id. The owner is a plain pointer: the callback
// hangs in a dialog that the owner itself holds.
class ButtonCallback : public ZelkExt::UIFunctor {
public:
    ButtonCallback(AppStateNewVersion& owner, int id) : m_owner(&owner), m_id(id) {}
    void operator()(ZelkExt::UIComponent*, int, int, const ZelkExt::UIPoint*) override
    {
        StartupDialog::PlayClick();
        if (m_id == AppStateNewVersion::BUTTON_CONTINUE) {
            m_owner->Continue();
            // Leaves m_waiting lowered and the dialog standing, so the button is not destroyed
            // inside its own click; OnExit removes it later.
            return;
        }
        if (Zelk::AbstractApp* app = Zelk::AbstractApp::s_application) {
            // The page is requested before the application is told to quit. m_waiting stays true,
            // so the game does not move on to the next state meanwhile.
            app->OpenUrl(Zelk::WideString(AppStateNewVersion::s_storeUrl.c_str()));
            app->Quit();
        }
    }

private:
    AppStateNewVersion* m_owner;
    int m_id;
};

} // namespace

AppStateNewVersion::AppStateNewVersion() : Io::TouchEventHandler(true), m_waiting(false) {}

AppStateNewVersion::~AppStateNewVersion() {}

// Dots become spaces so that stream extraction can step from number to number. "1.2b.3" gives 1,
// 2, 0: the b stops the third read. A fourth number is ignored.
void AppStateNewVersion::ParseVersion(const std::string& text, int& major, int& minor, int& patch)
{
    major = minor = patch = 0;
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '.', ' ');
    std::istringstream in(spaced);
    int* parts[] = {&major, &minor, &patch};
    for (int* part : parts) {
        int value = 0;
        // Breaks before the assignment, so the failed read leaves the zero set at the top.
        if (!(in >> value)) break;
        *part = value;
    }
}

// Compares numbers, not text: 1.10.0 is newer than 1.9.5 because 9 < 10, while as strings the
// order would be reversed. The built-in triple goes first, so equal versions give false.
bool AppStateNewVersion::IsNewer(const std::string& published, const std::string& builtIn)
{
    int r[3], b[3];
    ParseVersion(published, r[0], r[1], r[2]);
    ParseVersion(builtIn, b[0], b[1], b[2]);
    return std::lexicographical_compare(b, b + 3, r, r + 3);
}

void AppStateNewVersion::LoadAppVersion()
{
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->LoadAppVersion();
}

// Without a registry or a published value the answer is no, so a failed download never holds the
// player here. Unreadable text counts as 0.0.0 and is not newer either.
bool AppStateNewVersion::IsNewVersionAvailable()
{
    const char* published = nullptr;
    if (!Zelk::g_registry || !Zelk::g_registry->GetString(VERSION_KEY, &published) || !published) return false;
    return IsNewer(published, BUILT_IN_VERSION);
}

void AppStateNewVersion::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    m_waiting = false;
    LoadAppVersion();
    if (!IsNewVersionAvailable()) {
        Trace("current");
        return;
    }
    m_waiting = true;
    // Reached only when a dialog will be shown, and ahead of building it; a current version loads
    // no atlas here.
    if (AtlasManager* atlases = AtlasManager::Instance())
        atlases->LoadAtlas(AtlasConstants::GAME_UI_ID, AtlasConstants::GAME_UI_PATH);
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    CreateDialog(width, height);
    Trace("newer");
}

void AppStateNewVersion::CreateDialog(int width, int height)
{
    m_dialog.reset(new StartupDialog(width, height, "IDS_NEW_VERSION"));
    bool mandatory = false; // a missing key: the update may wait
    ConfigurationKeys::ReadBool(Zelk::g_registry.Get(), ConfigurationKeys::APP_VERSION, "mandatory", mandatory);
    // Buttons run left to right: an optional update shows continue in red, then get-it in green; a
    // mandatory one shows the green update button alone, leaving no click that calls Continue.
    if (!mandatory)
        m_dialog->AddButton(StartupDialog::BUTTON_RED, "IDS_BUTTON_CONTINUE",
                            Zelk::SmartPtr<ZelkExt::UIFunctor>(new ButtonCallback(*this, BUTTON_CONTINUE)));
    m_dialog->AddButton(StartupDialog::BUTTON_GREEN, mandatory ? "IDS_BUTTON_UPDATE" : "IDS_BUTTON_GET_IT",
                        Zelk::SmartPtr<ZelkExt::UIFunctor>(new ButtonCallback(*this, BUTTON_UPDATE)));
    m_dialog->Finish();
}

void AppStateNewVersion::Update(SkirmerApplication*, AppStateMachine& machine, int)
{
    // Repeats the request on each update until the machine leaves this state.
    if (!m_waiting) machine.RequestChange(3);
}

void AppStateNewVersion::OnExit(SkirmerApplication*, AppStateMachine&, const int&) { m_dialog.reset(); }

void AppStateNewVersion::Render(Zelk::Surface& target)
{
    target.Clear(Zelk::Color(0, 0, 0, 255));
    if (m_dialog) m_dialog->Render(target);
}

void AppStateNewVersion::OnResize(int width, int height)
{
    if (m_dialog) m_dialog->Resize(width, height);
}

bool AppStateNewVersion::OnEvent(const Io::TouchEvent& touch)
{
    // The state receives touches for its whole life, also while it has no dialog; those are
    // reported as not handled.
    return m_dialog && m_dialog->Touch(touch.type, touch.x, touch.y, touch.pointer);
}

} // namespace Skirmer
