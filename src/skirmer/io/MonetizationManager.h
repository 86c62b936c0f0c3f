#pragma once
// Front of the store, advert and offer-wall services. Created at start-up;
// told about focus changes before the application's states.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {
namespace Io {

class MonetizationManager : public Pellux::Patterns::Singleton<MonetizationManager> {
public:
    MonetizationManager();
    ~MonetizationManager() override;

    void OnFocusChanged(bool focused);
    void EnableOfferWallRefresh() { m_offerWallRefresh = true; }
    bool IsOfferWallRefreshEnabled() const { return m_offerWallRefresh; }

private:
    bool m_offerWallRefresh = false;
};

} // namespace Io
} // namespace Skirmer
