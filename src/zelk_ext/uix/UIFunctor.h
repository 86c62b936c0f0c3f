#pragma once
// The callback a widget calls when one of its events fires. Reference
// counted: the widget holds it through a smart pointer (which adds the first
// reference), and one functor may serve several widgets.
#include "zelk/base/RefCounter.h"
#include "zelk_ext/ui/UITypes.h"

namespace ZelkExt {

class UIComponent;

class UIFunctor : public Zelk::RefCounter {
public:
    ~UIFunctor() override {}

    // sender fired event; touchId is the touch's index, or -1 with the
    // position (-1, -1) when the call does not come from a touch.
    virtual void operator()(UIComponent* sender, int event, int touchId, const UIPoint* position) = 0;
};

} // namespace ZelkExt
