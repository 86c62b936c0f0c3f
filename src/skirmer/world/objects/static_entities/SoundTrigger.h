#pragma once
// An area that loops a sound while the player stands in it. The player's
// moves touch the passable area and start the sound; the validator, an
// update object the trigger adds to the world map, stops it once the player
// has moved and no longer overlaps the area.
#include <string>

#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/objects/UpdateObject.h"
#include "skirmer/world/objects/static_entities/Obstacle.h"

namespace Skirmer {
namespace World {

class SoundTrigger : public Obstacle {
public:
    class Validator : public UpdateObject {
    public:
        explicit Validator(SoundTrigger* trigger) : m_trigger(trigger) {}
        void Update(float dt) override;
        // The trigger is going away: the validator ends with the next update.
        void Detach();

    private:
        SoundTrigger* m_trigger; // not owned
    };

    // The shape is copied relative to the position; adds the validator to the
    // current world map, which owns it.
    SoundTrigger(const Vec2& position, const Pellux::Scene::BoundingArea2& shape, const std::string& soundId);
    ~SoundTrigger() override;

    // The contact callback of the trigger's collision object.
    static void OnContact(Scene::CollisionObject* mover, Scene::CollisionObject* touched);

    const std::string& GetSoundId() const { return m_soundId; }
    bool IsPlaying() const { return m_playing; }
    bool IsPlayerInside() const { return m_playerInside; }

private:
    void MarkInside(const Vec2& playerPosition);
    void Validate();

    std::string m_soundId;
    Sfx::SoundHandle m_channel;
    bool m_playing = false;
    bool m_playerInside = false;
    Vec2 m_contact = Vec2(0, 0);
    Validator* m_validator = nullptr; // owned by the world map
};

} // namespace World
} // namespace Skirmer
