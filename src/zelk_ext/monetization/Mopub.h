#pragma once
// The banner-ad service. One process-wide instance, created on first use;
// Win32Mopub, the back-end of this platform, shows no banner.
namespace ZelkExt {

class Mopub {
public:
    // A banner placement: its text id and its size in pixels.
    struct AdUnit {
        const char* id;
        int width;
        int height;
    };

    static Mopub* GetInstance();
    static void Release();

    virtual ~Mopub() = default;

    virtual void CreateBanner(const AdUnit& unit, int flag) = 0;
    virtual void ChangeAdUnit(const AdUnit& unit, int flag) = 0;
    // Loads (or reloads) the banner of the current unit.
    virtual void LoadBanner() = 0;
    // The same, under the name the game's start-up shows its banner with.
    void ShowBanner() { LoadBanner(); }
    // 1 shows the banner, 0 hides it.
    virtual void SetBannerVisible(int visible) = 0;
    virtual void PauseRefresh() = 0;
    virtual void ResumeRefresh() = 0;

protected:
    Mopub() = default;

private:
    Mopub(const Mopub&) = delete;
    Mopub& operator=(const Mopub&) = delete;

    static Mopub* s_instance;
};

class Win32Mopub : public Mopub {
public:
    void CreateBanner(const AdUnit&, int) override {}
    void ChangeAdUnit(const AdUnit&, int) override {}
    void LoadBanner() override {}
    void SetBannerVisible(int) override {}
    void PauseRefresh() override {}
    void ResumeRefresh() override {}
};

} // namespace ZelkExt
