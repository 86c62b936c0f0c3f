#include "skirmer/app_states/AppStateNewVersion.h"

namespace Skirmer {

void AppStateNewVersion::OnEnter(SkirmerApplication*, AppStateMachine&, const int&) {}

void AppStateNewVersion::Update(SkirmerApplication*, AppStateMachine& machine, int) { machine.RequestChange(3); }

} // namespace Skirmer
