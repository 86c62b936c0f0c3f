#pragma once
// The offer-wall service: players complete offers and earn points that the
// game turns into gems. One process-wide instance, created on first use; the
// back-end for this platform is chosen in GetInstance.
#include "zelk_ext/utils/ObserverList.h"
#include <set>

namespace ZelkExt {

class Tapjoy {
public:
    class TapjoyObserver {
    public:
        virtual void OnPointsEarned(int points) = 0;
        // The offer wall was closed; the game asks for the points earned.
        virtual void OnOffersClosed() = 0;
        virtual void OnPointsSpent(int spent, int balance) = 0;
        virtual void OnPointsRequestFailed() = 0;
        virtual void OnPointsAwarded(int points) = 0;

    protected:
        ~TapjoyObserver() = default;
    };

    static Tapjoy* GetInstance();
    static void Release();

    virtual bool Start() = 0;
    virtual bool ShowOffers() = 0;
    virtual bool ShowFeaturedApp() = 0;
    virtual bool ShowVideoAd() = 0;
    // Asks for the points earned since the last report; the answer comes
    // through OnPointsEarned.
    virtual bool RequestPoints() = 0;
    virtual void SpendPoints(int points) = 0;

    // A pointer is held at most once; observers remove themselves before
    // they are destroyed.
    void AddObserver(TapjoyObserver* observer) { m_observers.Add(observer); }
    void RemoveObserver(TapjoyObserver* observer) { m_observers.Remove(observer); }

    void NotifyPointsEarned(int points);
    void NotifyOffersClosed();
    void NotifyPointsSpent(int spent, int balance);
    void NotifyPointsRequestFailed();
    void NotifyPointsAwarded(int points);

protected:
    Tapjoy() = default;
    virtual ~Tapjoy() = default;

private:
    Tapjoy(const Tapjoy&) = delete;
    Tapjoy& operator=(const Tapjoy&) = delete;

    ObserverList<TapjoyObserver> m_observers; // told in join order
    static Tapjoy* s_instance;
};

} // namespace ZelkExt
