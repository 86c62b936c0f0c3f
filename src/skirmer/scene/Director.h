#pragma once
// The scene's named cameras and named whole-scene effects. The first camera
// added is current. Effects are kept in a list sorted by their order value
// (equal orders in registration order): that is the update order, and a
// non-zero order also becomes the effect's depth inside its render layer.
// Registered cameras and effects belong to the director; refused ones stay
// with the caller. Created at start-up; not locked (a loader thread uses it
// only while the main thread shows a loading screen).
#include <map>
#include <string>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/scene/Camera.h"

namespace Skirmer {
namespace Scene {

class Effect;

class Director : public Pellux::Patterns::Singleton<Director> {
public:
    struct EffectEntry {
        Effect* effect;
        bool enabled;
        int order;
    };

    Director();
    // Frees the cameras and effects still registered.
    ~Director() override;

    // False when the name is taken: the camera then stays the caller's.
    bool AddCamera(const char* name, Camera* camera);
    // Deletes the camera; a removed current camera passes the role to the
    // camera whose name sorts first.
    bool RemoveCamera(const char* name);
    Camera* GetCamera(const char* name) const;
    bool SetCurrentCamera(const char* name);
    Camera* GetCurrentCamera() const { return m_current; }
    const std::string& GetCurrentCameraName() const { return m_currentName; }
    // Every camera's view becomes width x height around its position.
    void SetViewportSize(int width, int height);

    // Registers, enables and starts the effect. False when the name is
    // taken: the effect is then neither stored nor started, and the caller
    // destroys it.
    bool AddEffect(const char* name, Effect* effect, int order);
    Effect* GetEffect(const char* name) const;
    // Enables and starts a disabled effect; an enabled one is left alone.
    bool StartEffect(const char* name);
    bool StopEffect(const char* name);
    bool IsEffectEnabled(const char* name) const;
    // Stops the effect when enabled, then destroys it.
    bool RemoveEffect(const char* name);
    // dt in seconds; updates the enabled effects in list order.
    void Update(float dt);
    // Adds every enabled effect to the render queue.
    void QueueEffects();

    const std::vector<EffectEntry>& GetEffectList() const { return m_effectList; }

private:
    EffectEntry* FindEntry(const char* name);

    std::map<std::string, Camera*> m_cameras;
    Camera* m_current = nullptr;
    std::string m_currentName;
    std::map<std::string, Effect*> m_effects;
    std::vector<EffectEntry> m_effectList;
};

} // namespace Scene
} // namespace Skirmer
