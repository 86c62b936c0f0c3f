#pragma once
// The key records of an animation's tracks, each read from its file record,
// and the marker range. Times are seconds (frame / fps); order keys keep
// their raw frame number.
#include <cstdint>
#include <vector>

#include "pellux/math/Vector2.h"

namespace AnimeStudio {

class Loader;

// Interpolation codes of the transform keys. Any other code makes the value
// of a track zero while its key is current; art relies on that.
enum KeyInterpolation : uint8_t {
    KEY_LINEAR = 0,
    KEY_LINEAR_TOO = 1,
    KEY_HOLD = 3,
};

struct TranslationKey {
    typedef Pellux::Math::Vector2<float> Value;

    float time = 0.0f;
    uint8_t interpolation = KEY_LINEAR;
    Value value; // canvas units, global scale applied

    TranslationKey() {}
    // s32 frame, u8 interpolation, f32 x, f32 y; the position is multiplied by
    // the drawing bridge's global scale.
    explicit TranslationKey(Loader& loader);
    // (0, 0): a single key with it is dropped.
    bool IsDefault() const { return value.x == 0.0f && value.y == 0.0f; }
    static Value Zero() { return Value(0.0f, 0.0f); }
};

struct RotationKey {
    typedef float Value;

    float time = 0.0f;
    uint8_t interpolation = KEY_LINEAR;
    Value value = 0.0f; // radians

    RotationKey() {}
    // s32 frame, u8 interpolation, f32 angle.
    explicit RotationKey(Loader& loader);
    bool IsDefault() const { return value == 0.0f; }
    static Value Zero() { return 0.0f; }
};

struct ScaleKey {
    typedef Pellux::Math::Vector2<float> Value;

    float time = 0.0f;
    uint8_t interpolation = KEY_LINEAR; // the file stores none: always linear
    Value value = Value(1.0f, 1.0f);

    ScaleKey() {}
    // s32 frame, f32 sx, f32 sy.
    explicit ScaleKey(Loader& loader);
    bool IsDefault() const { return value.x == 1.0f && value.y == 1.0f; }
    static Value Zero() { return Value(0.0f, 0.0f); }
};

struct FlipKey {
    float time = 0.0f;
    uint8_t interpolation = KEY_HOLD;
    uint8_t value = 0; // 1: mirrored; any other value: not

    FlipKey() {}
    // s32 frame, u8 value.
    explicit FlipKey(Loader& loader);
};

struct SwitchKey {
    float time = 0.0f;
    uint8_t interpolation = KEY_HOLD;
    int32_t child = -1; // a negative index keeps the current choice

    SwitchKey() {}
    // s32 frame, s32 child index.
    explicit SwitchKey(Loader& loader);
};

struct OrderKey {
    uint32_t frame = 0;
    std::vector<uint8_t> children; // draw order, one child index per byte

    OrderKey() {}
    // count bytes, one child index each; the caller has read the frame.
    OrderKey(Loader& loader, uint8_t count, uint32_t frame);
};

struct MarkerRange {
    uint32_t start = 0;
    uint32_t end = 0;

    MarkerRange() {}
    MarkerRange(uint32_t first, uint32_t last) : start(first), end(last) {}
    // u32 start frame, u32 end frame.
    explicit MarkerRange(Loader& loader);
};

// Sizes of the file records, for checking counts against the bytes left.
enum KeyRecordSize : uint32_t {
    TRANSLATION_RECORD_SIZE = 13,
    ROTATION_RECORD_SIZE = 9,
    SCALE_RECORD_SIZE = 12,
    FLIP_RECORD_SIZE = 5,
    SWITCH_RECORD_SIZE = 8,
    ORDER_RECORD_BASE_SIZE = 4,
    MARKER_RECORD_MIN_SIZE = 9,
};

} // namespace AnimeStudio
