#pragma once
// A touch as the application queues it and the touch dispatcher delivers it,
// once a frame.
namespace Skirmer {
namespace Io {

struct TouchEvent {
    enum Type { DOWN = 0, UP = 1, MOVE = 2 };
    int type;
    int x;
    int y;
    int pointer; // 0 to 9, or -1 for the platform's ids 256 to 511
};

} // namespace Io
} // namespace Skirmer
