#pragma once
// A key as the application queues it and the key dispatcher delivers it,
// once a frame.
namespace Skirmer {
namespace Io {

struct KeyEvent {
    enum Type { PRESSED = 0, RELEASED = 1 };
    static const int KEY_BACK = 9;
    int type;
    int key;
};

} // namespace Io
} // namespace Skirmer
