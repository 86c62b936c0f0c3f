#pragma once
// Writes skeletal animation files (.anm) from a plain description: header,
// layers (ordinary and switch), bones, key tracks and markers. The writer
// emits exactly the records it is given, in the file's field order; it adds
// nothing and drops nothing (the reader's dropping of single default keys is
// the reader's business). Used by the command-line tool, the tests, the fuzz
// seeds and the content build.
#include <cstdint>
#include <string>
#include <vector>

namespace AnmWrite {

struct TranslationKey {
    int32_t frame = 0;
    uint8_t interpolation = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct RotationKey {
    int32_t frame = 0;
    uint8_t interpolation = 0;
    float angle = 0.0f; // radians
};

struct ScaleKey {
    int32_t frame = 0;
    float sx = 1.0f;
    float sy = 1.0f;
};

struct FlipKey {
    int32_t frame = 0;
    uint8_t value = 0;
};

struct SwitchKey {
    int32_t frame = 0;
    int32_t child = 0;
};

struct OrderKey {
    uint32_t frame = 0;
    // One byte per child of the layer (the child count modulo 256).
    std::vector<uint8_t> children;
};

struct Tracks {
    std::vector<TranslationKey> translation;
    std::vector<RotationKey> rotation;
    std::vector<ScaleKey> scale;
};

struct Bone {
    int32_t parent = -1;
    Tracks tracks;
};

struct Layer {
    // 5 writes a switch layer record; any other code an ordinary one.
    uint32_t typeCode = 0;
    int32_t skeletonLayer = -1;
    int32_t parentBone = -1;
    uint32_t additive = 0;
    float originX = 0.0f;
    float originY = 0.0f;
    std::string image; // at most 255 bytes
    Tracks tracks;
    std::vector<FlipKey> flips;
    std::vector<Bone> bones;
    std::vector<Layer> children;
    std::vector<OrderKey> order;
    std::vector<SwitchKey> switches; // written only for type code 5
};

struct Marker {
    std::string name; // at most 255 bytes
    uint32_t start = 0;
    uint32_t end = 0;
};

struct Animation {
    int32_t canvasWidth = 800;
    int32_t canvasHeight = 600;
    int32_t fps = 30;
    uint32_t frameCount = 1;
    std::vector<Layer> layers;
    std::vector<Marker> markers;
};

const uint32_t SWITCH_TYPE_CODE = 5;

// Appends the file's bytes to out. False, with a message in error, for a
// string longer than 255 bytes or an order key whose byte count is not the
// layer's child count modulo 256.
bool Write(const Animation& animation, std::vector<uint8_t>& out, std::string& error);

} // namespace AnmWrite
