#pragma once
// Walking a key track forward in time. Each playing instance keeps one cursor
// per track; cursors only move forward, and a restart resets them. A cursor
// points into the shared data's key arrays, which never change after
// loading. It stores the current key alone: the next key always follows it
// (with a single key that is the end), and the end is the track's, which
// the caller hands in. A crowd keeps thousands of cursors.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anime_studio/Keys.h"

namespace AnimeStudio {

// One past a track's last key: where every cursor walk over it stops.
template <class Key>
inline const Key* TrackEnd(const std::vector<Key>& keys)
{
    return keys.data() + keys.size();
}

// Translation, rotation and scale tracks. The cursor is the current key
// alone: the caller hands in the track it was reset to, whose end ends the
// walk.
template <class Key>
class TrackCursor {
public:
    typedef typename Key::Value Value;

    // Current = the first key (none for an empty track).
    void Reset(const std::vector<Key>& keys) { m_current = keys.data(); }

    // False for an empty track (or a cursor never reset), which
    // contributes nothing.
    bool HasValue(const std::vector<Key>& keys) const { return m_current && m_current != TrackEnd(keys); }

    // The track's value at time t into out; false for an empty track.
    //  - a single key gives its value whatever t and its code;
    //  - the cursors first move on while the next key is not the last and
    //    has begun (so a track never makes its last key current);
    //  - codes 0 and 1 interpolate linearly, clamped above at the next key
    //    but not below (earlier times extrapolate backwards); code 3 holds
    //    the current key; any other code gives zero;
    //  - two keys at the same time give the later key's value.
    bool Evaluate(const std::vector<Key>& keys, float t, Value& out)
    {
        const Key* end = TrackEnd(keys);
        if (!m_current || m_current == end) return false;
        const Key* next = m_current + 1;
        if (next == end) {
            out = m_current->value;
            return true;
        }
        while (next + 1 != end && next->time <= t) {
            ++m_current;
            ++next;
        }
        switch (static_cast<int8_t>(m_current->interpolation)) {
        case KEY_LINEAR:
        case KEY_LINEAR_TOO: {
            const float span = next->time - m_current->time;
            if (span == 0.0f) {
                out = next->value;
                return true;
            }
            float f = (t - m_current->time) / span;
            if (f > 1.0f) f = 1.0f;
            out = m_current->value + (next->value - m_current->value) * f;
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

private:
    const Key* m_current = nullptr;
};

// Flip and switch tracks: each key holds until the next one begins, and
// unlike the transform tracks the last key does become current. Like a
// track cursor, the current key alone, walked over the track handed in.
template <class Key>
class StepCursor {
public:
    void Reset(const std::vector<Key>& keys) { m_current = keys.data(); }

    // Null for an empty track (or a cursor never reset).
    const Key* Current(const std::vector<Key>& keys) const
    {
        return m_current && m_current != TrackEnd(keys) ? m_current : nullptr;
    }

    // Moves on over every key that has begun by time t, calling entered(key)
    // for each key that becomes current.
    template <class Entered>
    void Advance(const std::vector<Key>& keys, float t, Entered&& entered)
    {
        const Key* end = TrackEnd(keys);
        if (!m_current || m_current == end) return;
        while (m_current + 1 != end && m_current[1].time <= t) {
            ++m_current;
            entered(*m_current);
        }
    }

    void Advance(const std::vector<Key>& keys, float t)
    {
        Advance(keys, t, [](const Key&) {});
    }

private:
    const Key* m_current = nullptr;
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
