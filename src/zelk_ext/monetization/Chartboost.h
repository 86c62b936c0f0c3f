#pragma once
// The interstitial-ad service. One process-wide instance, created on first
// use; Win32Chartboost, the back-end of this platform, shows nothing, so its
// state is "nothing on screen" from the first query.
namespace ZelkExt {

class Chartboost {
public:
    static Chartboost* GetInstance();
    static void Release();

    virtual void Start(const char* appId, const char* signature) = 0;
    // Requests an interstitial; false when none will come.
    virtual bool ShowInterstitial() = 0;
    virtual void CancelInterstitial() = 0;
    // 0 nothing on screen, 2 on screen, 3 failed, anything else loading.
    virtual int GetInterstitialState() = 0;
    virtual void CacheInterstitial() = 0;

protected:
    Chartboost() = default;
    virtual ~Chartboost() = default;

private:
    Chartboost(const Chartboost&) = delete;
    Chartboost& operator=(const Chartboost&) = delete;

    static Chartboost* s_instance;
};

class Win32Chartboost : public Chartboost {
public:
    void Start(const char*, const char*) override {}
    bool ShowInterstitial() override { return false; }
    void CancelInterstitial() override {}
    int GetInterstitialState() override { return 0; }
    void CacheInterstitial() override {}
};

} // namespace ZelkExt
