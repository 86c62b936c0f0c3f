/*
 * Starts the intro movie on entry, then asks on each update whether it has ended and, once it has,
 * requests state 4.
 */
#include "skirmer/app_states/AppStateIntro.h"

#include "skirmer/common/ApplicationSettings.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

// Both names give the same file, so the scale test in OnEnter changes nothing until they differ.
const char* const AppStateIntro::MOVIE_SMALL = "intro.mp4";
const char* const AppStateIntro::MOVIE_LARGE = "intro.mp4";

void AppStateIntro::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    const char* movie = ApplicationSettings::s_gameScale <= 0.5f ? MOVIE_SMALL : MOVIE_LARGE;
    if (Zelk::AbstractApp::s_application) Zelk::AbstractApp::s_application->PlayMovie(movie);
}

void AppStateIntro::Update(SkirmerApplication*, AppStateMachine& machine, int)
{
    // With no application object OnEnter started no movie, so the state moves on at once.
    if (!Zelk::AbstractApp::s_application || Zelk::AbstractApp::s_application->IsMovieFinished())
        machine.RequestChange(4);
}

// The movie plays in its own window above the game's.
void AppStateIntro::Render(Zelk::Surface& target) { target.Clear(Zelk::Color(0, 0, 0, 255)); }

} // namespace Skirmer
