#include "skirmer/scene/Director.h"

namespace Skirmer {
namespace Scene {

Director::Director() { s_pInstance = this; }
Director::~Director() {}

void Director::AddCamera(const std::string& name, const Camera& camera)
{
    if (!m_cameras.insert(std::make_pair(name, camera)).second) return;
    if (m_current.empty()) m_current = name;
}

void Director::RemoveCamera(const std::string& name)
{
    m_cameras.erase(name);
    if (name == m_current) m_current = m_cameras.empty() ? std::string() : m_cameras.begin()->first;
}

Camera* Director::GetCurrentCamera()
{
    std::map<std::string, Camera>::iterator found = m_cameras.find(m_current);
    return found == m_cameras.end() ? nullptr : &found->second;
}

void Director::SetViewportSize(int width, int height)
{
    for (auto& entry : m_cameras) entry.second.SetViewSize(static_cast<float>(width), static_cast<float>(height));
}

} // namespace Scene
} // namespace Skirmer
