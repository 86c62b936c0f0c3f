#pragma once
// One channel's entry of a packed XM pattern row.
#include <cstdint>

namespace Zelk {
namespace ModulePlayer {

struct PatternEntry {
    enum { HAS_NOTE = 1, HAS_INSTRUMENT = 2, HAS_VOLUME = 4, HAS_EFFECT = 8, HAS_PARAMETER = 16 };

    uint8_t present; // HAS_ bits
    uint8_t note;
    uint8_t instrument;
    uint8_t volume;
    uint8_t effect;
    uint8_t parameter;

    // Reads the entry at offset and advances it. A first byte with bit 7 set
    // is a mask of the fields that follow; otherwise it is the note and all
    // four other fields follow. Fields beyond the data are absent; the result
    // is false when the data ended before the entry did.
    bool Read(const uint8_t* data, uint32_t size, uint32_t& offset)
    {
        present = 0;
        note = instrument = volume = effect = parameter = 0;
        if (offset >= size) return false;
        uint8_t first = data[offset++];
        uint8_t mask;
        if (first & 0x80) {
            mask = first & 0x1F;
        } else {
            mask = 0x1F;
            present = HAS_NOTE;
            note = first;
            mask &= ~HAS_NOTE;
        }
        uint8_t* fields[5] = {&note, &instrument, &volume, &effect, &parameter};
        for (uint32_t bit = 0; bit < 5; ++bit) {
            if (!(mask & (1u << bit))) continue;
            if (offset >= size) return false;
            *fields[bit] = data[offset++];
            present |= static_cast<uint8_t>(1u << bit);
        }
        return true;
    }
};

} // namespace ModulePlayer
} // namespace Zelk
