/*
 * Makes the notifier reachable through the singleton's instance pointer as soon as it is
 * constructed.
 */
#include "skirmer/common/EventNotifier.h"

namespace Skirmer {

EventNotifier::EventNotifier() { s_pInstance = this; }
EventNotifier::~EventNotifier() {}

void EventNotifier::Update(float seconds) { (void)seconds; }
void EventNotifier::Render(Zelk::Surface& target) { (void)target; }
void EventNotifier::Resize(int width, int height)
{
    (void)width;
    (void)height;
}

} // namespace Skirmer
