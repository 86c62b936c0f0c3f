#pragma once
// Walking a key track forward in time. Each playing instance keeps one cursor
// pair (current key, next key) per track; cursors only move forward, and a
// restart resets them. The cursors point into the shared data's key arrays,
// which never change after loading.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anime_studio/Keys.h"

namespace AnimeStudio {

// Translation, rotation and scale tracks.
template <class Key>
class TrackCursor {
public:
    typedef typename Key::Value Value;

    // Current = the first key; next = the second, or the end with fewer keys.
    void Reset(const std::vector<Key>& keys)
    {
        m_current = keys.data();
        m_end = keys.data() + keys.size();
        m_next = keys.size() > 1 ? m_current + 1 : m_end;
    }

    // False for an empty track, which contributes nothing.
    bool HasValue() const { return m_current != m_end; }

    // The track's value at time t into out; false for an empty track.
    //  - a single key gives its value whatever t and its code;
    //  - the cursors first move on while the next key is not the last and
    //    has begun (so a track never makes its last key current);
    //  - codes 0 and 1 interpolate linearly, clamped above at the next key
    //    but not below (earlier times extrapolate backwards); code 3 holds
    //    the current key; any other code gives zero;
    //  - two keys at the same time give the later key's value.
    bool Evaluate(float t, Value& out)
    {
        if (m_current == m_end) return false;
        if (m_next == m_end) {
            out = m_current->value;
            return true;
        }
        while (m_next + 1 != m_end && m_next->time <= t) {
            ++m_current;
            ++m_next;
        }
        switch (static_cast<int8_t>(m_current->interpolation)) {
        case KEY_LINEAR:
        case KEY_LINEAR_TOO: {
            const float span = m_next->time - m_current->time;
            if (span == 0.0f) {
                out = m_next->value;
                return true;
            }
            float f = (t - m_current->time) / span;
            if (f > 1.0f) f = 1.0f;
            out = m_current->value + (m_next->value - m_current->value) * f;
            return true;
        }
        case KEY_HOLD:
            out = m_current->value;
            return true;
        default:
            out = Key::Zero();
            return true;
        }
    }

    const Key* Current() const { return m_current; }
    const Key* Next() const { return m_next; }

private:
    const Key* m_current = nullptr;
    const Key* m_next = nullptr;
    const Key* m_end = nullptr;
};

// Flip and switch tracks: each key holds until the next one begins, and
// unlike the transform tracks the last key does become current.
template <class Key>
class StepCursor {
public:
    void Reset(const std::vector<Key>& keys)
    {
        m_current = keys.data();
        m_end = keys.data() + keys.size();
        m_next = keys.size() > 1 ? m_current + 1 : m_end;
    }

    // Null for an empty track.
    const Key* Current() const { return m_current != m_end ? m_current : nullptr; }

    // Moves on over every key that has begun by time t, calling entered(key)
    // for each key that becomes current.
    template <class Entered>
    void Advance(float t, Entered&& entered)
    {
        while (m_next != m_end && m_next->time <= t) {
            ++m_current;
            ++m_next;
            entered(*m_current);
        }
    }

    void Advance(float t)
    {
        Advance(t, [](const Key&) {});
    }

private:
    const Key* m_current = nullptr;
    const Key* m_next = nullptr;
    const Key* m_end = nullptr;
};

// Whether a flip track mirrors at its current key (only the value 1 does).
inline bool IsFlipped(const FlipKey& key) { return key.value == 1; }

// The order key in force at frame: the last key, searched from the end,
// whose frame is at or before it; null before the first key.
inline const OrderKey* FindOrderKey(const std::vector<OrderKey>& keys, uint32_t frame)
{
    for (size_t i = keys.size(); i > 0; --i) {
        if (keys[i - 1].frame <= frame) return &keys[i - 1];
    }
    return nullptr;
}

} // namespace AnimeStudio
