#pragma once
// The content-unit service: shows named placements, which may unlock an
// in-app purchase or grant a reward. One process-wide instance, created on
// first use; Win32Playhaven, the back-end of this platform, shows nothing
// and only reports, with a trace, the placements the screens ask for.
#include "zelk_ext/utils/ObserverList.h"
#include <set>
#include <string>

namespace ZelkExt {

class Playhaven {
public:
    class PlayhavenObserver {
    public:
        // The game buys productId and reports the outcome through
        // ReportPurchaseResolution.
        virtual void OnPurchaseUnlocked(const std::string& productId) = 0;
        // reward: "gems", "coins", "energy" or "xp".
        virtual void OnRewardUnlocked(const std::string& reward, int quantity) = 0;

    protected:
        ~PlayhavenObserver() = default;
    };

    // How an unlocked purchase ended.
    enum Resolution { RESOLUTION_CANCELLED = 0, RESOLUTION_COMPLETED = 1, RESOLUTION_FAILED = 2 };

    static Playhaven* GetInstance();
    static void Release();

    virtual void Start(const char* token, const char* secret) = 0;
    virtual void PreloadContent() = 0;
    // Closes the content unit being shown or loaded.
    virtual void CancelContent() = 0;
    virtual void ShowContent(const char* placement) = 0;
    // Asks for the content of a placement the game's screens name as they
    // open ("map", "stage_cleared", ...); back-ends without such content
    // keep this empty default.
    virtual void ShowPlacement(const char* placement) { (void)placement; }
    // 0 nothing on screen, 2 on screen, 3 failed, anything else loading.
    virtual int GetContentState() = 0;
    virtual void ReportPurchaseResolution(int resolution) = 0;

    void AddObserver(PlayhavenObserver* observer) { m_observers.Add(observer); }
    void RemoveObserver(PlayhavenObserver* observer) { m_observers.Remove(observer); }

    void NotifyPurchaseUnlocked(const std::string& productId);
    void NotifyRewardUnlocked(const std::string& reward, int quantity);

protected:
    Playhaven() = default;
    virtual ~Playhaven() = default;

private:
    Playhaven(const Playhaven&) = delete;
    Playhaven& operator=(const Playhaven&) = delete;

    ObserverList<PlayhavenObserver> m_observers; // told in join order
    static Playhaven* s_instance;
};

class Win32Playhaven : public Playhaven {
public:
    void Start(const char*, const char*) override {}
    void PreloadContent() override {}
    void CancelContent() override {}
    void ShowContent(const char*) override {}
    // Traces "adverts placement NAME" (a null name is ignored).
    void ShowPlacement(const char* placement) override;
    int GetContentState() override { return 0; }
    void ReportPurchaseResolution(int) override {}
};

} // namespace ZelkExt
