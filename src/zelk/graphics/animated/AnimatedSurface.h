#pragma once
// A flip-book surface: it shows one frame surface at a time (sharing its
// pixel data, size and atlas pieces, drawn at the frame's offset) and steps
// through the frames as Update is called. An optional Lua script takes over
// the stepping: its global "Update" (elapsed seconds) runs every frame and
// returns 1 while the animation runs; it can call FrameNum(), NumFrames(),
// FrameTime(i), SetFrame(i) and SetAlpha(a). Scripts come only from the
// resource archive, never from save storage or other writable places.
#include <cstdint>
#include <vector>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

class Lua;

class AnimatedSurface : public Surface {
public:
    struct Frame {
        SmartPtr<Surface> surface;
        float time; // seconds shown
        int32_t x;  // drawing offset
        int32_t y;
    };

    // Shows frame 0, then attaches the script (an asset path) when one is
    // given. Every frame needs a surface; without frames nothing is shown.
    AnimatedSurface(const std::vector<Frame>& frames, bool loop, const char* script);
    // The other's frames and loop flag, frame 0 shown, no script.
    AnimatedSurface(const AnimatedSurface& other);
    AnimatedSurface& operator=(const AnimatedSurface&) = delete;
    ~AnimatedSurface() override;

    // Shows frame index with its full time; an index at or past the frame
    // count changes nothing.
    void SetFrame(uint32_t index);
    // Advances at most one frame. False once an animation without loop has
    // run past its last frame, or when the script says it has ended.
    bool Update(float seconds) override;
    // Calls the script's SetState(state); null on success, else the error
    // text (valid until the next SetState). Without a script: an error text.
    const char* SetState(int state);

    uint32_t GetFrameCount() const { return static_cast<uint32_t>(m_frames.size()); }
    uint32_t GetCurrentFrame() const { return m_currentFrame; }
    const Frame& GetFrame(uint32_t index) const { return m_frames[index]; }
    float GetTimeLeft() const { return m_timeLeft; }
    Lua* GetScript() const { return m_script.Get(); }

    // After the last frame, start again at the first. Users may change it.
    bool m_loop;

private:
    void AttachScript(const char* script);

    std::vector<Frame> m_frames;
    uint32_t m_currentFrame;
    float m_timeLeft;
    SmartPtr<Lua> m_script;
    NarrowString m_error; // the last SetState error
};

} // namespace Zelk
