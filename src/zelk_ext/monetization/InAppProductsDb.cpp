#include "zelk_ext/monetization/InAppProductsDb.h"

#include <algorithm>

namespace ZelkExt {

bool InAppProductsDb::QueryProduct(const std::string& productId, void* extra)
{
    return QueryProducts(std::vector<std::string>(1, productId), extra);
}

bool InAppProductsDb::AddObserver(ProductsObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return false;
    m_observers.push_back(observer);
    return true;
}

bool InAppProductsDb::RemoveObserver(ProductsObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end()) return false;
    m_observers.erase(it);
    return true;
}

void InAppProductsDb::NotifyProductsReceived(void* result)
{
    for (ProductsObserver* observer : m_observers) observer->OnProductsReceived(result);
}

void InAppProductsDb::NotifyProductsFailed(void* error)
{
    for (ProductsObserver* observer : m_observers) observer->OnProductsFailed(error);
}

} // namespace ZelkExt
