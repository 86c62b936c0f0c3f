#pragma once
// The video-ad service: zones (registered under a slot number) play videos
// that pay virtual currency after a number of views. The base keeps the zone
// bookkeeping; back-ends answer the per-zone questions. One process-wide
// instance, created on first use.
#include "zelk_ext/utils/ObserverList.h"
#include <map>
#include <set>
#include <string>

namespace ZelkExt {

class AdColony {
public:
    class AdColonyObserver {
    public:
        // The game grants gems when currencyName is "Gems" or "Gem", coins
        // otherwise.
        virtual void OnVirtualCurrencyAwarded(int zoneSlot, const std::string& currencyName, int amount) = 0;
        virtual void OnVideoStarted(int zoneSlot) = 0;
        virtual void OnVideoFinished(int zoneSlot) = 0;
        virtual void OnVideoFailed(int zoneSlot) = 0;
        virtual void OnVideoAvailable(const std::string& zoneId) = 0;
        virtual void OnVideoUnavailable(const std::string& zoneId) = 0;

    protected:
        ~AdColonyObserver() = default;
    };

    static AdColony* GetInstance();
    static void Release();

    virtual void Start(const std::string& appId) = 0;
    // Configures the zone with the back-end and records zoneId under
    // zoneSlot; a zone id registered before keeps its first slot. False,
    // with nothing recorded, when the back-end refuses the zone.
    virtual bool RegisterZone(int zoneSlot, const std::string& zoneId);
    virtual int GetZoneStatus(int zoneSlot) = 0;
    // False once the zone's reward limit is reached.
    virtual bool IsRewardAvailable(int zoneSlot, int flags) = 0;
    // Whether the last notice for the zone said a video is ready.
    virtual bool IsVideoAvailable(int zoneSlot);
    virtual std::string GetCurrencyName(int zoneSlot) = 0;
    virtual int GetRewardAmount(int zoneSlot) = 0;
    virtual int GetVideosPerReward(int zoneSlot) = 0;
    virtual int GetVideosWatched(int zoneSlot) = 0;
    // Videos per reward minus videos watched.
    virtual int GetVideosUntilReward(int zoneSlot);
    // Plays a video of the zone; false when none can be played (this
    // platform's back-end has none).
    virtual bool PlayVideo(int zoneSlot) { (void)zoneSlot; return false; }
    // The back-end's part of RegisterZone.
    virtual bool ConfigureZone(int zoneSlot, const std::string& zoneId) = 0;

    void AddObserver(AdColonyObserver* observer) { m_observers.Add(observer); }
    void RemoveObserver(AdColonyObserver* observer) { m_observers.Remove(observer); }

    void NotifyVirtualCurrencyAwarded(int zoneSlot, const std::string& currencyName, int amount);
    void NotifyVideoStarted(int zoneSlot);
    void NotifyVideoFinished(int zoneSlot);
    void NotifyVideoFailed(int zoneSlot);
    // Record the zone's availability (an unknown zone id is recorded under
    // slot 0) and then tell the observers.
    void NotifyVideoAvailable(const std::string& zoneId);
    void NotifyVideoUnavailable(const std::string& zoneId);

    // The slot a zone id is recorded under; -1 for an unknown id.
    int GetZoneSlot(const std::string& zoneId) const;

protected:
    AdColony() = default;
    virtual ~AdColony() = default;

private:
    AdColony(const AdColony&) = delete;
    AdColony& operator=(const AdColony&) = delete;

    void SetVideoAvailable(const std::string& zoneId, bool available);

    ObserverList<AdColonyObserver> m_observers; // told in join order
    std::map<std::string, int> m_zones;
    std::map<int, bool> m_videoAvailable;
    static AdColony* s_instance;
};

} // namespace ZelkExt
