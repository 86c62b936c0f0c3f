#include "skirmer/ui/game/HudLinks.h"

#include "skirmer/common/Services.h"

namespace Skirmer {

// The interface's own answers, for Services.
template <>
Ui::HudLinks& Services::Absent<Ui::HudLinks>()
{
    static Ui::HudLinks none;
    return none;
}

} // namespace Skirmer
