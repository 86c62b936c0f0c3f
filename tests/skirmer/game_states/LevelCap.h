#pragma once
// The creature script's level cap as the screens read it: a script of the
// test's own whose GetMaxPlayerLevel answers the cap (the script's range
// starts at 1, so a cap of 0 reads as the answer without one). The script
// goes with the holder.
#include <string>

#include "skirmer/logic/EntityParamsDb.h"

namespace UiTest {

class LevelCap {
public:
    explicit LevelCap(int cap) { Set(cap); }
    ~LevelCap() { Skirmer::Logic::EntityParamsDb::DeleteInstance(); }
    LevelCap(const LevelCap&) = delete;
    LevelCap& operator=(const LevelCap&) = delete;

    void Set(int cap)
    {
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(
            "function GetMaxPlayerLevel() return " + std::to_string(cap) + " end\n", "=level cap");
    }
};

} // namespace UiTest
