#include "skirmer/io/ProgressManager.h"

namespace Skirmer {
namespace Io {

ProgressManager::ProgressManager() { s_pInstance = this; }
ProgressManager::~ProgressManager() {}

void ProgressManager::Update(float seconds) { (void)seconds; }

} // namespace Io
} // namespace Skirmer
