#include "skirmer/app_states/AppStateIntro.h"

#include "zelk/application/AbstractApp.h"

namespace Skirmer {

void AppStateIntro::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    if (Zelk::AbstractApp::s_application) Zelk::AbstractApp::s_application->PlayMovie("intro.mp4");
}

void AppStateIntro::Update(SkirmerApplication*, AppStateMachine& machine, int)
{
    if (!Zelk::AbstractApp::s_application || Zelk::AbstractApp::s_application->IsMovieFinished())
        machine.RequestChange(4);
}

} // namespace Skirmer
