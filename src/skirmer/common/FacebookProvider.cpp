#include "skirmer/common/FacebookProvider.h"

namespace Skirmer {

void FacebookProvider::Init() {}
void FacebookProvider::Release() {}

} // namespace Skirmer
