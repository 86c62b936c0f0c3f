#pragma once
// The base of the one application object. It holds the display, drives each
// frame (movie, debug overlay, update, rendering between the display
// surface's begin and end), routes touches and keys to the debug console or
// to the application's input operations, turns activation changes into pause
// and sound suspension, and releases the engine's global services when it
// goes. The virtual operations keep a fixed order; the unnamed ones are empty
// placeholders.
#include <cstdint>
#include <vector>

#include "zelk/application/TimeSkew.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"

namespace Zelk {

class Display;
class Surface;
class MoviePlayerInterface;

// A counted token held while the batcher is frozen.
class BatcherFreeze : public RefCounter {};

// Process-wide application values; nothing in the engine reads them.
class AppGlobals : public RefCounter {
public:
    int32_t m_value = 0;
    NarrowString m_first;
    NarrowString m_second;
};

class Joystick : public RefCounter {};

// A three-axis input that no platform event feeds.
class Accelerometer : public Joystick {
public:
    Accelerometer() : m_axes(m_values) {}
    int32_t m_id = 0;
    int32_t m_axisCount = 3;
    float* m_axes;
    float m_values[3] = {0.0f, 0.0f, 0.0f};
};

// One entry of the screen size list.
struct ScreenRecord {
    int32_t id;
    int32_t width;
    int32_t height;
};

// The 16 zero bytes of an unnamed slot's result.
struct SlotValue16 {
    uint32_t words[4];
};

class AbstractApp : public RefCounter {
public:
    enum Flags : uint32_t {
        FLAG_UPDATE_WHILE_INACTIVE = 0x8, // activation changes do not pause (sound still suspends)
        FLAG_PURGE_TEXTURES = 0x40,       // purge idle GPU textures after every frame
        FLAG_GAME = 0x80,                 // what the game passes
        FLAG_COLOR32 = 0x200,             // 32-bit display buffers instead of 16-bit
        FLAG_WIDE_TOUCH_IDS = 0x400,      // pass touches with ids above 255 to the application
    };

    explicit AbstractApp(uint32_t flags);
    ~AbstractApp() override;

    virtual void OnStartup() {}
    virtual void OnShutdown() {}
    virtual void OnKeyDown(int key) { (void)key; }
    virtual void OnKeyUp(int key) { (void)key; }
    virtual void OnFocusChanged(bool active) { (void)active; }
    virtual void UnnamedSlot7() {}
    virtual void Update(float seconds) { (void)seconds; }
    virtual void Render(Surface& target) { (void)target; }
    virtual void OnResize(int width, int height) { (void)width; (void)height; }
    virtual void OnTouchDown(int x, int y, int id) { (void)x; (void)y; (void)id; }
    virtual void OnTouchUp(int x, int y, int id) { (void)x; (void)y; (void)id; }
    virtual void OnTouchMove(int x, int y, int id) { (void)x; (void)y; (void)id; }
    virtual int UnnamedSlot14() { return 0; }
    virtual void UnnamedSlot15() {}
    virtual void UnnamedSlot16() {}
    virtual void UnnamedSlot17() {}
    virtual int UnnamedSlot18() { return 0; }
    virtual SlotValue16 UnnamedSlot19() { return SlotValue16{{0, 0, 0, 0}}; }
    virtual void UnnamedSlot20() {}
    virtual void UnnamedSlot21() {}
    virtual void UnnamedSlot22() {}
    virtual void UnnamedSlot23() {}
    virtual void UnnamedSlot24() {}
    virtual void UnnamedSlot25() {}
    virtual void Quit() {}
    virtual bool OpenUrl(const WideString& url) { (void)url; return false; }
    virtual int UnnamedSlot28() { return 0; }
    virtual void UnnamedSlot29() {}
    virtual void UnnamedSlot30() {}
    virtual void UnnamedSlot31() {}
    virtual void UnnamedSlot32() {}
    virtual void UnnamedSlot33() {}
    // Pauses (unless FLAG_UPDATE_WHILE_INACTIVE) and suspends the sound while
    // inactive, then tells OnFocusChanged.
    virtual void SetActive(bool active);
    virtual void PostRender(Surface& target) { (void)target; }

    // One frame: releases a finished movie player; unless paused, updates the
    // overlay and the application (seconds × g_timeSkew) and draws.
    void Step(float seconds);
    void DrawFrame();

    void TouchDown(int x, int y, int id);
    void TouchUp(int x, int y, int id);
    void TouchMove(int x, int y, int id);
    void KeyDown(int key);
    void KeyUp(int key);

    // Holds display; the first call also records its surface size as screen 0.
    void SetDisplay(Display* display);
    Display* GetDisplay() const { return m_display.Get(); }
    void Resize(int width, int height);

    bool PlayMovie(const NarrowString& file);
    bool IsMovieFinished() const;
    MoviePlayerInterface* GetMoviePlayer() const { return m_moviePlayer.Get(); }

    void SetScale(float scale);
    void FreezeBatcher();

    uint32_t GetFlags() const { return m_flags; }
    bool IsPaused() const { return m_paused != 0; }
    // Null-terminated; null before the first SetDisplay.
    ScreenRecord* const* GetScreenSizes() const { return m_screenSizes; }

    static AbstractApp* s_application;

    static int32_t GetGlobalValue();
    static NarrowString& GetGlobalFirst();
    static NarrowString& GetGlobalSecond();
    static const std::vector<SmartPtr<Joystick>>& GetJoysticks();

protected:
    // Touch dispatch shared by the three touch operations; slot is the
    // application's handler.
    void DispatchTouch(int kind, int x, int y, int id);

    SmartPtr<Display> m_display;
    SmartPtr<RefCounter> m_secondHandle;
    uint32_t m_flags;
    uint8_t m_reservedByte;
    uint8_t m_paused;
    int32_t m_reservedWords[3];
    SmartPtr<MoviePlayerInterface> m_moviePlayer;
    SmartPtr<BatcherFreeze> m_batcherFreeze;
    ScreenRecord** m_screenSizes;

private:
    AbstractApp(const AbstractApp&) = delete;
    AbstractApp& operator=(const AbstractApp&) = delete;
};

} // namespace Zelk
