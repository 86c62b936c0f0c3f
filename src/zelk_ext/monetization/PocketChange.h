#pragma once
// The engagement-reward service, which keeps running totals of the rewards a
// player has earned. One process-wide instance, created on first use;
// DummyPocketChange, the back-end of this platform, never grants anything.
namespace ZelkExt {

class PocketChange {
public:
    static PocketChange* GetInstance();
    static void Release();

    virtual void Start(const char* appKey) = 0;
    // Refreshes the totals; called just before GetRewardTotal.
    virtual bool Update() = 0;
    virtual void ShowRewardNotice() = 0;
    virtual bool HasPendingReward() = 0;
    // The running total of a reward ("Gems"); 0 means nothing to grant.
    virtual int GetRewardTotal(const char* rewardName) = 0;

protected:
    PocketChange() = default;
    virtual ~PocketChange() = default;

private:
    PocketChange(const PocketChange&) = delete;
    PocketChange& operator=(const PocketChange&) = delete;

    static PocketChange* s_instance;
};

class DummyPocketChange : public PocketChange {
public:
    void Start(const char*) override {}
    bool Update() override { return false; }
    void ShowRewardNotice() override {}
    bool HasPendingReward() override { return false; }
    int GetRewardTotal(const char*) override { return 0; }
};

} // namespace ZelkExt
