/*
 * Builds one animation in memory, with no input and no randomness, so benchmarks that call it work
 * on identical data. A single top-level layer holds the bones, the child layers that hang on them
 * and the draw order; a shared helper fills the key tracks, varied by a seed. Frames count from 1,
 * and child indices in the draw order refer to the order in which the layers are appended.
 */
#pragma once
// The benchmarks' character-sized rig, written in code.
#include <string>

#include "AnmWriter.h"

namespace BenchRig {

// A character-sized rig: 20 bones and 30 image layers (two of them switch
// layers), keys every 4 frames over 60 frames, a draw-order track and markers.
inline AnmWrite::Animation MakeRig()
{
    AnmWrite::Animation a;
    a.frameCount = 60;
    AnmWrite::Layer skeleton;
    auto tracks = [](AnmWrite::Tracks& t, int seed) {
        // Frames 1, 5, ... 57 give 15 keys per track. The second rotation value alternates between
        // 3 and 0, since f % 8 is 1 at frames 1, 9, 17 and 5 at the others.
        for (int f = 1; f <= 60; f += 4) {
            t.translation.push_back({f, 0, 0.01f * static_cast<float>(seed + f), -0.02f * static_cast<float>(f)});
            t.rotation.push_back({f, static_cast<uint8_t>(f % 8 == 1 ? 3 : 0), 0.05f * static_cast<float>(seed - f)});
            t.scale.push_back({f, 1.0f + 0.01f * static_cast<float>(f), 1.0f});
        }
    };
    for (int b = 0; b < 20; ++b) {
        AnmWrite::Bone bone;
        // A binary tree in which parents precede their children: bones 1 and 2 hang on 0, bones 3
        // and 4 on 1.
        bone.parent = b == 0 ? -1 : (b - 1) / 2;
        tracks(bone.tracks, b);
        skeleton.bones.push_back(bone);
    }
    for (int l = 0; l < 30; ++l) {
        AnmWrite::Layer layer;
        layer.parentBone = l % 20;
        layer.image = "character/part_" + std::to_string(l) + ".png";
        layer.originX = 0.01f * static_cast<float>(l);
        // True for layers 0 and 15 only.
        if (l % 15 == 0) {
            layer.typeCode = AnmWrite::SWITCH_TYPE_CODE;
            layer.skeletonLayer = 0;
            for (int m = 0; m < 3; ++m) {
                AnmWrite::Layer member;
                member.image = "character/option_" + std::to_string(l) + "_" + std::to_string(m) + ".png";
                layer.children.push_back(member);
            }
            // Keys at 1, 11, 21, 31, 41, 51 select 1, 2, 0, 1, 2, 0, within the three members.
            for (int f = 1; f <= 60; f += 10) layer.switches.push_back({f, f % 3});
        } else {
            tracks(layer.tracks, l);
            layer.flips.push_back({1, 0});
            layer.flips.push_back({30, 1});
        }
        skeleton.children.push_back(layer);
    }
    for (uint32_t f = 1; f <= 60; f += 20) {
        AnmWrite::OrderKey key{f, {}};
        // Each key is a rotation of all 30 children, none missing or repeated: frame 21 gives 21
        // to 29, then 0 to 20. The 30 must match the layer count above.
        for (uint8_t c = 0; c < 30; ++c) key.children.push_back(static_cast<uint8_t>((c + f) % 30));
        skeleton.order.push_back(key);
    }
    a.layers.push_back(skeleton);
    a.markers = {{"idle", 1, 20}, {"walk", 21, 40}, {"attack", 41, 60}};
    return a;
}

} // namespace BenchRig
