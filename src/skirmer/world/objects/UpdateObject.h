#pragma once
// Anything the world map updates every frame. Disabling is how an object
// ends: the world map deletes it when its update pass next reaches it.
namespace Skirmer {
namespace World {

class UpdateObject {
public:
    UpdateObject() {}
    virtual ~UpdateObject() {}

    // dt in seconds.
    virtual void Update(float dt) = 0;
    // Called only on enabled objects.
    virtual void OnPause() {}
    virtual void OnResume() {}
    // Both return the previous value of the flag.
    virtual bool Enable()
    {
        bool was = m_enabled;
        m_enabled = true;
        return was;
    }
    virtual bool Disable()
    {
        bool was = m_enabled;
        m_enabled = false;
        return was;
    }
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = true;
};

} // namespace World
} // namespace Skirmer
