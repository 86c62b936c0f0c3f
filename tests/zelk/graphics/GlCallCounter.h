#pragma once
// Counts the GL calls made by the engine. The GL test program is linked with
// --wrap for each function below, so every call goes through a counting shim
// before it reaches Mesa.
#include <map>
#include <string>

namespace GlCallCounter {

// Calls per function name since the last Reset.
const std::map<std::string, int>& Counts();
int Count(const std::string& name);
int Total();
void Reset();
// Used by the shims.
int& Bump(const char* name);
// Index count of the last glDrawElements.
int LastDrawCount();
extern int g_lastDrawCount;

} // namespace GlCallCounter
