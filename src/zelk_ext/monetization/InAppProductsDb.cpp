/*
 * Implements the store-independent half of product queries: a single-id query is turned into a
 * list query, and a store's answer is fanned out to the registered observers.
 */
#include "zelk_ext/monetization/InAppProductsDb.h"

#include <algorithm>

namespace ZelkExt {

bool InAppProductsDb::QueryProduct(const std::string& productId, void* extra)
{
    // Builds a list of one id, so a derived store has to implement only the list query.
    return QueryProducts(std::vector<std::string>(1, productId), extra);
}

bool InAppProductsDb::AddObserver(ProductsObserver* observer)
{
    if (!m_observers.Add(observer)) return false;
    return true;
}

bool InAppProductsDb::RemoveObserver(ProductsObserver* observer)
{
    if (!m_observers.Remove(observer)) return false;
    return true;
}

void InAppProductsDb::NotifyProductsReceived(void* result)
{
    m_observers.Notify([&](ProductsObserver* observer) { observer->OnProductsReceived(result); });
}

void InAppProductsDb::NotifyProductsFailed(void* error)
{
    m_observers.Notify([&](ProductsObserver* observer) { observer->OnProductsFailed(error); });
}

} // namespace ZelkExt
