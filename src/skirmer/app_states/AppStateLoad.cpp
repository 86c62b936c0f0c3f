#include "skirmer/app_states/AppStateLoad.h"

#include "skirmer/StartupContent.h"

namespace Skirmer {

void AppStateLoad::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    StartupContent::LoadConfiguration();
    StartupContent::LoadSettings();
}

void AppStateLoad::Update(SkirmerApplication*, AppStateMachine& machine, int) { machine.RequestChange(2); }

} // namespace Skirmer
