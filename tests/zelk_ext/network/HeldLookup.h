#pragma once
// Name lookups a test can hold open. The test program is linked with
// --wrap=getaddrinfo, so every lookup of the engine passes through here: it
// goes straight on unless the test holds lookups, and a held one waits until
// the test lets it go and then looks the name up as usual. The state is never
// destroyed, so a lookup may be let go even after main has returned.
#include <chrono>

namespace HeldLookup {

// Lookups that start from now on wait.
void Hold();
// Lets every waiting lookup go on, and those that start later.
void Release();
// Waits until count lookups have started waiting since Hold; false when the
// bound passes first.
bool WaitForHeld(int count, std::chrono::milliseconds bound);
// Lookups that were held and have since returned.
int Returned();
// The threads of this process: a fetch waiting in a held lookup keeps its
// thread until the lookup returns.
int ThreadCount();

} // namespace HeldLookup
