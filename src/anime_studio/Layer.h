#pragma once
// A layer of a playing animation. Each evaluation turns the record's tracks,
// bone binding, flip and order keys into a world position, a pivot and a 2x2
// draw matrix for the record's image; the layer also carries its child layers
// and the root bones of the skeleton its record holds. Drawing and the
// queries read what the last evaluation left.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "anime_studio/Base.h"
#include "anime_studio/Bone.h"
#include "anime_studio/LayerData.h"
#include "zelk/base/NarrowString.h"
#include "zelk/graphics/Color.h"

namespace Zelk {
class Surface;
}

namespace AnimeStudio {

// A box in the animation's draw coordinates: x right, y down, origin where
// the animation is drawn. Empty when its width or height is 0 or below.
struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Mirror parity handed down the tree: a flipped layer without image
// toggles it for everything below; a bone-bound layer with an image reads it.
const uint32_t MIRROR_PARITY = 2;

// Line-aligned and kept within two cache lines (checked in Layer.cpp): an
// update and a draw of a crowd read every layer of every playing instance.
class alignas(64) Layer : public Base {
public:
    Layer(Animation* owner, LayerData* data) : Base(owner, data) {}

    // Child layers, root bones (which collect the children bound to them),
    // the pivot; then a reset.
    void Init() override;
    // The transform and flip cursors and the skeleton; child layers are
    // reset by their bones or by the instance.
    void Reset() override;
    void Update(Matrix4 matrix, uint32_t flags) override;
    // Translation and rotation, then the layer's scale (also (1, 1)).
    void ApplyTransform(Matrix4& matrix) override;
    // The owner goes from playing slot from to slot to (Animation::PlayRange):
    // the child layers follow.
    virtual void ChangeSlot(uint64_t from, uint64_t to);

    // Draws the image with its pivot at position + (x, -y) and then the
    // children, in the order key's order when one is active. tint: null for
    // none.
    virtual void Draw(Zelk::Surface* target, Vec2 position, const Zelk::Color* tint);
    // Outlines the image quad in red and the box so far in green.
    virtual void DrawDebug(Box& box, bool accumulate, Zelk::Surface* target);
    // Extends box (or, without accumulate or while it is empty, replaces it)
    // by this layer's box and then by its children's.
    virtual void GetBounds(Box& box, bool accumulate);
    // The screen box of the first layer whose image name matches (exactly,
    // or as a substring; the empty name matches layers without a name).
    // With accumulate the box given is extended, unless its size is
    // negative (a zero-sized box is a point or a line, not empty).
    virtual bool GetImageRect(Vec2* topLeft, Vec2* size, bool accumulate, const Zelk::NarrowString& name, bool exact);
    // The oriented box of the first matching layer: centre, half size (with
    // the layer's own scale) and orientation (m times the transposed draw
    // matrix, without the layer's own scale).
    virtual bool GetImageBox(Vec2* centre, Vec2* halfSize, float orientation[4], bool accumulate,
                             const Zelk::NarrowString& name, bool exact);

    LayerData* GetData() const { return static_cast<LayerData*>(m_data); }
    const std::vector<Zelk::SmartPtr<Layer>>& GetChildren() const
    {
        return m_tree ? m_tree->children : NoChildren();
    }
    const std::vector<Zelk::SmartPtr<Bone>>& GetBones() const { return m_tree ? m_tree->bones : NoBones(); }
    const OrderKey* GetOrderKey() const { return m_orderKey; }
    const float* GetDrawMatrix() const { return m_drawMatrix; }
    Vec2 GetPivot() const { return m_pivot; }
    // Whether the flip track's current key mirrors (false without one).
    bool IsFlipped() const
    {
        const FlipKey* key = m_flip.Current(GetData()->m_flipKeys);
        return key && AnimeStudio::IsFlipped(*key);
    }

protected:
    // Pivot from the origin in pixels to image pixels from the top-left.
    void UpdatePivot();
    // The four corners of the image quad; halves of the size in integers
    // (boxes) or floats (drawing and oriented boxes).
    void Corners(Vec2 corners[4], bool integerHalves) const;
    static void Unite(Box& box, const Box& layer, bool accumulate);
    bool Matches(const Zelk::NarrowString& name, bool exact) const;

    // Root bones and child layers; most layers have neither and keep none.
    struct Tree {
        std::vector<Zelk::SmartPtr<Bone>> bones;
        std::vector<Zelk::SmartPtr<Layer>> children;
    };
    static const std::vector<Zelk::SmartPtr<Layer>>& NoChildren();
    static const std::vector<Zelk::SmartPtr<Bone>>& NoBones();
    Tree& OwnTree();

    std::unique_ptr<Tree> m_tree;
    const OrderKey* m_orderKey = nullptr;
    float m_drawMatrix[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    StepCursor<FlipKey> m_flip;
    Vec2 m_pivot;
    // The image the pivot was computed for. Held, so a later image can never
    // reuse its address and pass for it.
    Zelk::SmartPtr<Zelk::Surface> m_cachedImage;
};

// Shows one of its members at a time, chosen by its switch keys; draws and
// answers queries through the selected member only.
class LayerSwitch : public Layer {
public:
    LayerSwitch(Animation* owner, LayerSwitchData* data) : Layer(owner, data) {}

    // One plain layer per child record, whatever its kind; then a reset.
    void Init() override;
    // The members, then the switch cursors; a valid first key selects.
    void Reset() override;
    // Moves the selection on, then evaluates the selected member only.
    void Update(Matrix4 matrix, uint32_t flags) override;
    // When the first switch key keeps the current choice, the choice is
    // remembered for slot from and the one remembered for slot to comes back
    // (none for a new slot); then the members follow.
    void ChangeSlot(uint64_t from, uint64_t to) override;

    void Draw(Zelk::Surface* target, Vec2 position, const Zelk::Color* tint) override;
    void DrawDebug(Box& box, bool accumulate, Zelk::Surface* target) override;
    void GetBounds(Box& box, bool accumulate) override;
    bool GetImageRect(Vec2* topLeft, Vec2* size, bool accumulate, const Zelk::NarrowString& name,
                      bool exact) override;
    bool GetImageBox(Vec2* centre, Vec2* halfSize, float orientation[4], bool accumulate,
                     const Zelk::NarrowString& name, bool exact) override;

    const std::vector<Zelk::SmartPtr<Layer>>& GetMembers() const { return m_members; }
    Layer* GetSelected() const { return m_selected; }

private:
    LayerSwitchData* SwitchData() const { return static_cast<LayerSwitchData*>(m_data); }
    // Selects member index when it names one; otherwise the choice stays.
    void Select(int32_t index);

    StepCursor<SwitchKey> m_switch;
    std::vector<Zelk::SmartPtr<Layer>> m_members;
    Layer* m_selected = nullptr;
    // The choice each slot left, kept only when a restart keeps the choice.
    std::vector<std::pair<uint64_t, Layer*>> m_slotChoices;
};

} // namespace AnimeStudio
