/*
 * Ties an object's place among the progress manager's observers to its lifetime.
 */
#include "skirmer/io/ProgressObserver.h"

#include "skirmer/io/ProgressManager.h"

namespace Skirmer {
namespace Io {

ProgressObserver::ProgressObserver(bool observe)
{
    if (observe) ProgressManager::Instance()->AddObserver(this);
}

ProgressObserver::~ProgressObserver()
{
    // Runs even when observe was false and nothing was added.
    if (ProgressManager* manager = ProgressManager::Instance()) manager->RemoveObserver(this);
}

} // namespace Io
} // namespace Skirmer
