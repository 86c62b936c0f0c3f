#pragma once
// The engine's key codes. The platform layer translates its keys into these,
// the application base and the debug console receive them, and every script
// state sees them as the table "keys" (for example keys.KEY_LEFT == 1).
// The numbering is fixed: scripts and stored settings rely on the values.
#include <cstdint>

namespace Zelk {

enum KeyCode : int32_t {
    KEY_INVALID = 0,
    KEY_LEFT = 1,
    KEY_RIGHT = 2,
    KEY_UP = 3,
    KEY_DOWN = 4,
    KEY_LSOFT = 5,
    KEY_SELECT = 6,
    KEY_RSOFT = 7,
    KEY_ESCAPE = 8,
    KEY_BACK = 9,
    KEY_SHIFT = 10,
    KEY_GAMING_A = 11,
    KEY_GAMING_B = 12,

    KEY_0 = 13,
    KEY_1 = 14,
    KEY_2 = 15,
    KEY_3 = 16,
    KEY_4 = 17,
    KEY_5 = 18,
    KEY_6 = 19,
    KEY_7 = 20,
    KEY_8 = 21,
    KEY_9 = 22,

    KEY_HASH = 23,
    KEY_ASTERISK = 24,
    KEY_VOLUME_UP = 25,
    KEY_VOLUME_DOWN = 26,
    KEY_SPACE = 27,
    KEY_AT = 28,
    KEY_APOSTROPHE = 29,
    KEY_TILDE = 30,
    KEY_QUOTE = 31,
    KEY_SLASH = 32,
    KEY_PERIOD = 33,
    KEY_EQUALS = 34,
    // 35 to 37 are unused.
    KEY_LEFT_BRACKET = 38,
    KEY_RIGHT_BRACKET = 39,
    // 40 is unused.

    KEY_A = 41,
    KEY_B = 42,
    KEY_C = 43,
    KEY_D = 44,
    KEY_E = 45,
    KEY_F = 46,
    KEY_G = 47,
    KEY_H = 48,
    KEY_I = 49,
    KEY_J = 50,
    KEY_K = 51,
    KEY_L = 52,
    KEY_M = 53,
    KEY_N = 54,
    KEY_O = 55,
    KEY_P = 56,
    KEY_Q = 57,
    KEY_R = 58,
    KEY_S = 59,
    KEY_T = 60,
    KEY_U = 61,
    KEY_V = 62,
    KEY_W = 63,
    KEY_X = 64,
    KEY_Y = 65,
    KEY_Z = 66,
    // 67 to 70 are unused.

    KEY_PS_TRIANGLE = 71,
    KEY_PS_CIRCLE = 72,
    KEY_PS_CROSS = 73,
    KEY_PS_SQUARE = 74,
    KEY_PS_LT = 75,
    KEY_PS_RT = 76,
    KEY_PS_START = 77,
    KEY_PS_SELECT = 78,
    KEY_MENU = 79,
};

// One past the highest key code: the size of a table indexed by key code.
constexpr int32_t KEY_CODE_LIMIT = 80;

} // namespace Zelk
