#pragma once
// Product information from the store (titles, prices) by product id. No
// store of this platform offers it; the interface is kept for those that do.
#include "zelk_ext/utils/ObserverList.h"
#include <list>
#include <string>
#include <vector>

namespace ZelkExt {

class InAppProductsDb {
public:
    class ProductsObserver {
    public:
        // A query's products arrived; result is the store's own record.
        virtual void OnProductsReceived(void* result) = 0;
        // A query failed; error is the store's own record.
        virtual void OnProductsFailed(void* error) = 0;

    protected:
        ~ProductsObserver() {}
    };

    virtual ~InAppProductsDb() {}

    // Prepares the store's product service with its own settings.
    virtual bool Initialize(void* settings) = 0;
    // Asks for one product: QueryProducts with just that id.
    virtual bool QueryProduct(const std::string& productId, void* extra);
    // Asks for the products; the answer comes as a notification. False when
    // the query could not be started.
    virtual bool QueryProducts(const std::vector<std::string>& productIds, void* extra) = 0;

    // True when observer was added (it was not registered yet).
    bool AddObserver(ProductsObserver* observer);
    // True when observer was registered and is removed.
    bool RemoveObserver(ProductsObserver* observer);

protected:
    InAppProductsDb() {}
    InAppProductsDb(const InAppProductsDb&) = delete;
    InAppProductsDb& operator=(const InAppProductsDb&) = delete;

    // Each calls one operation on every observer, in registration order.
    void NotifyProductsReceived(void* result);
    void NotifyProductsFailed(void* error);

private:
    ObserverList<ProductsObserver> m_observers;
};

} // namespace ZelkExt
