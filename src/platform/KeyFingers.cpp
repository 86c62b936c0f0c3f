/*
 * Turns key presses and releases into screen touch events for two extra fingers. OnKey records
 * which keys are held, and StickPoint derives the stick finger's place from that whole set rather
 * than from the key that changed. The stick finger's last point is kept between calls, so its
 * release can be sent from there.
 */
#include "platform/KeyFingers.h"

#include <cmath>

namespace Platform {

void KeyFingers::SetWindowSize(int width, int height)
{
    if (width > 0) m_width = width;
    if (height > 0) m_height = height;
}

void KeyFingers::Touch(int code, int finger, int x, int y, std::vector<Event>& events) const
{
    Event event;
    event.domain = DOMAIN_SCREEN;
    event.code = code;
    event.x = x;
    event.y = y;
    event.touchId = finger;
    events.push_back(event);
}

void KeyFingers::StickPoint(int& x, int& y) const
{
    const int dx = (m_down[KEY_RIGHT] ? 1 : 0) - (m_down[KEY_LEFT] ? 1 : 0);
    const int dy = (m_down[KEY_DOWN] ? 1 : 0) - (m_down[KEY_UP] ? 1 : 0);
    // A diagonal reaches as far as a straight push.
    const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    // Right and up give a length of about 1.414 and a reach of 70.7, so at 1024 x 600 the point is
    // (201, 444). Opposite keys cancel to length 0, which must not be divided by.
    const double reach = length > 0 ? STICK_REACH / length : 0;
    x = ScaleX(STICK_X + static_cast<int>(std::lround(dx * reach)));
    y = ScaleY(STICK_Y + static_cast<int>(std::lround(dy * reach)));
}

void KeyFingers::OnKey(Key key, bool down, std::vector<Event>& events)
{
    if (key < 0 || key >= KEY_COUNT || m_down[key] == down) return;
    m_down[key] = down;
    if (key == KEY_ATTACK) {
        Touch(down ? SCREEN_TOUCH : SCREEN_RELEASE, ATTACK_FINGER, ScaleX(ATTACK_X), ScaleY(ATTACK_Y), events);
        return;
    }
    // Opposite keys held together still count, so the finger rests on the centre instead of
    // lifting.
    const bool any = m_down[KEY_UP] || m_down[KEY_DOWN] || m_down[KEY_LEFT] || m_down[KEY_RIGHT];
    if (!any) {
        // The last direction let go: the finger leaves where it was.
        if (m_stickTouching) Touch(SCREEN_RELEASE, STICK_FINGER, m_stickX, m_stickY, events);
        m_stickTouching = false;
        return;
    }
    if (!m_stickTouching) {
        // Down on the stick's centre, then pushed, as a thumb takes it.
        m_stickTouching = true;
        Touch(SCREEN_TOUCH, STICK_FINGER, ScaleX(STICK_X), ScaleY(STICK_Y), events);
    }
    StickPoint(m_stickX, m_stickY);
    Touch(SCREEN_MOVE, STICK_FINGER, m_stickX, m_stickY, events);
}

void KeyFingers::ReleaseAll(std::vector<Event>& events)
{
    // Keys not held add nothing. With up and right held, the finger first moves to straight right,
    // then lifts there.
    for (int key = KEY_UP; key < KEY_COUNT; ++key) OnKey(static_cast<Key>(key), false, events);
}

} // namespace Platform
