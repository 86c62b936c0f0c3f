#pragma once
// Keys of a desktop keyboard as further fingers on the tablet's screen, so a
// window's player can hold the pad's stick and strike with its attack
// button at once, as two thumbs do: the arrow keys (or W, A, S, D) hold a
// finger on the stick pushed their way, the space bar a finger on the
// attack button. The mouse stays finger 0; these are fingers 1 and 2.
#include <vector>

#include "platform/PlatformEvent.h"

namespace Platform {

class KeyFingers {
public:
    enum Key { KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_ATTACK, KEY_COUNT };

    static const int STICK_FINGER = 1;
    static const int ATTACK_FINGER = 2;
    // Where the fingers go on the 1024 x 600 display, scaled to the window:
    // the pad's stick and attack button, and how far the stick is pushed
    // (its full speed).
    static const int STICK_X = 130;
    static const int STICK_Y = 515;
    static const int ATTACK_X = 866;
    static const int ATTACK_Y = 515;
    static const int STICK_REACH = 100;

    void SetWindowSize(int width, int height);
    // A key went down or up: appends the touches it makes. A key that is
    // already in that state (a repeat) makes none.
    void OnKey(Key key, bool down, std::vector<Event>& events);
    // Lets go of every key held (the window lost the keyboard, whose
    // releases then never come).
    void ReleaseAll(std::vector<Event>& events);

private:
    void Touch(int code, int finger, int x, int y, std::vector<Event>& events) const;
    // The stick finger's point for the direction keys held now.
    void StickPoint(int& x, int& y) const;
    int ScaleX(int x) const { return x * m_width / 1024; }
    int ScaleY(int y) const { return y * m_height / 600; }

    bool m_down[KEY_COUNT] = {};
    bool m_stickTouching = false;
    int m_stickX = 0, m_stickY = 0; // the stick finger's last point
    int m_width = 1024;
    int m_height = 600;
};

} // namespace Platform
