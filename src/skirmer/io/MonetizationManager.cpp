#include "skirmer/io/MonetizationManager.h"

namespace Skirmer {
namespace Io {

MonetizationManager::MonetizationManager() { s_pInstance = this; }
MonetizationManager::~MonetizationManager() {}

void MonetizationManager::OnFocusChanged(bool focused) { (void)focused; }

} // namespace Io
} // namespace Skirmer
