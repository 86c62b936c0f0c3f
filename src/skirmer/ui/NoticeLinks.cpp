#include "skirmer/ui/NoticeLinks.h"

#include "skirmer/common/Services.h"

namespace Skirmer {

// The interface's own answers, for Services.
template <>
Ui::NoticeLinks& Services::Absent<Ui::NoticeLinks>()
{
    static Ui::NoticeLinks none;
    return none;
}

} // namespace Skirmer
