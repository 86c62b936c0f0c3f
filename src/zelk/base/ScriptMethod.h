#pragma once
// One entry of a class's script method table (see Lunar.h): the name scripts
// call and the member that runs it. Apart from the Lua headers, so a class
// can declare its table in a header that many files include.
struct lua_State;

namespace Zelk {

template <class T>
struct ScriptMethod {
    const char* name;
    int (T::*member)(lua_State*);
};

} // namespace Zelk
