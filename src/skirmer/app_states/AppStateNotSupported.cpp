#include "skirmer/app_states/AppStateNotSupported.h"

namespace Skirmer {

void AppStateNotSupported::OnEnter(SkirmerApplication*, AppStateMachine&, const int&) {}

void AppStateNotSupported::Update(SkirmerApplication*, AppStateMachine&, int) {}

} // namespace Skirmer
