#include "skirmer/ui/NotificationBanner.h"

#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Ui {

const float Notification::SHOW_SECONDS = 3.0f;

Notification::Notification(ZelkExt::UIContainer* parent)
    : ZelkExt::UIComponent(ZelkExt::UIPoint(0, 0), ZelkExt::UISize(WIDTH, HEIGHT)), m_shownSeconds(0.0f)
{
    (void)parent;
}

void Notification::Render(Zelk::Surface* target)
{
    if (!target || m_queue.empty() || !IsVisible()) return;
    const ZelkExt::UIPoint at = GetScreenOrigin();
    target->FillRect(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.x + GetWidth()),
                     static_cast<float>(at.y + GetHeight()), Zelk::Color(24, 20, 16, 200));
}

void Notification::Update(float dt)
{
    if (m_queue.empty()) return;
    m_shownSeconds += dt;
    if (m_shownSeconds < SHOW_SECONDS) return;
    m_queue.pop_front();
    m_shownSeconds = 0.0f;
}

void Notification::Push(const Zelk::SmartPtr<NotificationData>& data)
{
    if (!data) return;
    if (m_queue.empty()) m_shownSeconds = 0.0f;
    m_queue.push_back(data);
}

} // namespace Ui
} // namespace Skirmer
