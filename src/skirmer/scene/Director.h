#pragma once
// Keeps the scene's named cameras; the first one added is current. Created
// at start-up.
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/scene/Camera.h"

namespace Skirmer {
namespace Scene {

class Director : public Pellux::Patterns::Singleton<Director> {
public:
    Director();
    ~Director() override;

    // A name already taken keeps its camera.
    void AddCamera(const std::string& name, const Camera& camera);
    void RemoveCamera(const std::string& name);
    // The current camera, null when there is none.
    Camera* GetCurrentCamera();
    const std::string& GetCurrentCameraName() const { return m_current; }
    // Every camera's view keeps its position and takes the new size.
    void SetViewportSize(int width, int height);

private:
    std::map<std::string, Camera> m_cameras;
    std::string m_current;
};

} // namespace Scene
} // namespace Skirmer
