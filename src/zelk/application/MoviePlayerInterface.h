#pragma once
// A movie playback. The application base creates one per PlayMovie, asks
// IsFinished every frame and releases it once finished.
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class MoviePlayerInterface : public RefCounter {
public:
    ~MoviePlayerInterface() override {}
    // Starts playing file; true when it started.
    virtual bool Play(const NarrowString& file) { (void)file; return false; }
    virtual bool IsFinished() { return true; }
};

} // namespace Zelk
