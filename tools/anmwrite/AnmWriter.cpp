/*
 * Turns an Animation into the bytes of an .anm file, with multi-byte values stored low byte first
 * on any host. Write lays down the canvas fields, then the layers, then the markers; WriteLayer
 * calls itself for child layers and hands the key tracks of the layer and of its bones to
 * WriteTracks. They share one ByteWriter over a scratch vector, so the order of the calls is the
 * file layout. Strings and order keys are checked on the way, and the first failure ends the whole
 * write.
 */
#include "AnmWriter.h"

#include <cstring>

namespace AnmWrite {

namespace {

class ByteWriter {
public:
    // Keeps a reference, so the vector must outlive the writer.
    explicit ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void U8(uint8_t v) { m_out.push_back(v); }
    void U32(uint32_t v)
    {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void S32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v)
    {
        uint32_t bits;
        // Copies the bit pattern, since a pointer cast would break the aliasing rules; 1.0f
        // becomes 00 00 80 3F.
        memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    bool String(const std::string& text, const char* what, std::string& error)
    {
        // The length prefix is a single byte, so 255 bytes still fit and 256 fail before anything
        // of the string is written.
        if (text.size() > 255) {
            error = std::string(what) + " longer than 255 bytes: " + text.substr(0, 40) + "...";
            return false;
        }
        U8(static_cast<uint8_t>(text.size()));
        m_out.insert(m_out.end(), text.begin(), text.end());
        return true;
    }

private:
    std::vector<uint8_t>& m_out;
};

void WriteTracks(ByteWriter& w, const Tracks& tracks)
{
    w.U32(static_cast<uint32_t>(tracks.translation.size()));
    for (const TranslationKey& k : tracks.translation) {
        w.S32(k.frame);
        w.U8(k.interpolation);
        w.F32(k.x);
        w.F32(k.y);
    }
    w.U32(static_cast<uint32_t>(tracks.rotation.size()));
    for (const RotationKey& k : tracks.rotation) {
        w.S32(k.frame);
        w.U8(k.interpolation);
        w.F32(k.angle);
    }
    w.U32(static_cast<uint32_t>(tracks.scale.size()));
    // Unlike the other two tracks, scale keys carry no interpolation byte.
    for (const ScaleKey& k : tracks.scale) {
        w.S32(k.frame);
        w.F32(k.sx);
        w.F32(k.sy);
    }
}

bool WriteLayer(ByteWriter& w, const Layer& layer, std::string& error)
{
    w.U32(layer.typeCode);
    w.S32(layer.skeletonLayer);
    w.S32(layer.parentBone);
    w.U32(layer.additive);
    w.F32(layer.originX);
    w.F32(layer.originY);
    if (!w.String(layer.image, "image name", error)) return false;
    WriteTracks(w, layer.tracks);
    w.U32(static_cast<uint32_t>(layer.flips.size()));
    for (const FlipKey& k : layer.flips) {
        w.S32(k.frame);
        w.U8(k.value);
    }
    w.U32(static_cast<uint32_t>(layer.bones.size()));
    for (const Bone& bone : layer.bones) {
        w.S32(bone.parent);
        WriteTracks(w, bone.tracks);
    }
    w.U32(static_cast<uint32_t>(layer.children.size()));
    for (const Layer& child : layer.children) {
        // A child is a complete layer record nested between the bones and the order keys.
        if (!WriteLayer(w, child, error)) return false;
    }
    // The index list of an order key has no count of its own, so its length must follow from the
    // child count: 3 children give 3 bytes, 258 give 2.
    const size_t orderBytes = layer.children.size() % 256;
    w.U32(static_cast<uint32_t>(layer.order.size()));
    for (const OrderKey& k : layer.order) {
        if (k.children.size() != orderBytes) {
            error = "order key at frame " + std::to_string(k.frame) + " lists " + std::to_string(k.children.size()) +
                    " children; the layer has " + std::to_string(layer.children.size());
            return false;
        }
        w.U32(k.frame);
        for (uint8_t index : k.children) w.U8(index);
    }
    // For other type codes even the count is left out, and switch keys held by the layer are
    // ignored.
    if (layer.typeCode == SWITCH_TYPE_CODE) {
        w.U32(static_cast<uint32_t>(layer.switches.size()));
        for (const SwitchKey& k : layer.switches) {
            w.S32(k.frame);
            w.S32(k.child);
        }
    }
    return true;
}

} // namespace

bool Write(const Animation& animation, std::vector<uint8_t>& out, std::string& error)
{
    // Collecting here first leaves the caller's out untouched when a layer or marker fails.
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.S32(animation.canvasWidth);
    w.S32(animation.canvasHeight);
    w.S32(animation.fps);
    w.U32(animation.frameCount);
    w.U32(static_cast<uint32_t>(animation.layers.size()));
    for (const Layer& layer : animation.layers) {
        if (!WriteLayer(w, layer, error)) return false;
    }
    w.U32(static_cast<uint32_t>(animation.markers.size()));
    for (const Marker& marker : animation.markers) {
        if (!w.String(marker.name, "marker name", error)) return false;
        w.U32(marker.start);
        w.U32(marker.end);
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

} // namespace AnmWrite
