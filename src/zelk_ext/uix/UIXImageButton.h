#pragma once
// A panel that shows one picture and changes it by touch state. Each of its
// three states (0 normal, 1 hover: a touch entered without pressing, 2
// pressed or selected) has a functor, normally an ImageChangeFunctor, that
// shows the state's picture when called; an empty state shows nothing new.
//
// Modes: a push button (0) shows the pressed picture while held and the
// normal one after release; a toggle (1) flips its selection on every click;
// a radio member (2) is selected by a click and stays so until its group
// deselects it. Pictures change on every event the button fires, even
// while it is disabled; the user's callbacks only fire while it is enabled.
#include <cstdint>

#include "zelk/base/WeakRefCounter.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {

class UIXRadioGroup;

class UIXImageButton : public UIPanel {
public:
    enum Mode { MODE_PUSH = 0, MODE_TOGGLE = 1, MODE_RADIO = 2 };
    enum State { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_COUNT = 3 };

    // The picture sits at the panel's top-left, or at imagePosition.
    explicit UIXImageButton(int mode);
    UIXImageButton(const UIPoint& imagePosition, int mode);
    // Releases the state functors, the selected one first.
    ~UIXImageButton() override;

    void Reserved() override {}
    // Changes the picture and flags for the event, calls the user's callback
    // (when enabled) and tells the radio group when the selection changed.
    void FireEvent(int event, int touchId, const UIPoint* position) override;

    // Shows image and lays the button out. While the normal state is empty,
    // image also becomes the normal picture. Null clears the picture.
    void SetImage(const Zelk::SmartPtr<Zelk::Surface>& image);
    // The asset dictionary's surface for name; null or unloadable: none.
    void SetImage(const char* name);
    // The picture for state (0-2; others are ignored). State 0 is shown at
    // once; the others wait for the touch that shows them.
    void SetStateImage(int state, const Zelk::SmartPtr<Zelk::Surface>& image);
    void SetStateImage(int state, const char* name);
    // The picture of state, null when the state is empty or out of range.
    Zelk::WeakPtr<Zelk::Surface> GetStateImage(int state) const;

    // Shows the selected or normal picture and tells the radio group; fires
    // no callback. The present value does nothing.
    void SetSelected(bool selected);
    // The group the button reports selection changes to; null for none.
    void SetRadioGroup(UIXRadioGroup* group) { m_radioGroup = group; }
    void SetMode(int mode) { m_mode = mode; }

    int32_t GetMode() const { return m_mode; }
    bool IsSelected() const { return m_selected; }
    bool IsInside() const { return m_inside; }
    UIXRadioGroup* GetRadioGroup() const { return m_radioGroup; }
    // The picture shown now; owned by the button as its first child.
    UIImage* GetImageChild() const { return m_image; }

private:
    // Calls state's functor (when set) as if it handled the event.
    void ShowState(int state, int event, int touchId, const UIPoint* position);
    void PushEvent(int event, int touchId, const UIPoint* position);
    void ToggleEvent(int event, int touchId, const UIPoint* position);
    // State 2 while selected, else 0.
    int SelectionState() const { return m_selected ? STATE_PRESSED : STATE_NORMAL; }

    UIImage* m_image;
    Zelk::SmartPtr<UIFunctor> m_stateImages[STATE_COUNT];
    int32_t m_mode;
    bool m_selected;
    bool m_inside;
    bool m_draggedOut;
    bool m_held;
    UIXRadioGroup* m_radioGroup;
};

} // namespace ZelkExt
