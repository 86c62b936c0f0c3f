#pragma once
// The three reactions a level attaches to a sensor: start the boss fight,
// leave the level, or loop a sound while the player stands in the area.
// The player is inside when the sensor's list holds the player's collision
// object. The way out goes through the game's level links
// (Services::LevelLinks(), see LevelLinks.h); the bosses start their own
// fights and the loop plays on the sound manager.
#include <string>

#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/objects/Sensor.h"

namespace Skirmer {
namespace World {

class Entity;

// Whether the sensor event lists the current world's player.
bool PlayerInside(const SensorEvent& event);

class BossFightHandler : public Sensor::Observer {
public:
    // The player inside: disables the sensor (the fight starts once) and
    // starts every boss of the level, in list order. Answers whether the
    // level has a boss.
    bool OnSensorEvent(const SensorEvent& event) override;
};

class NextLevelHandler : public Sensor::Observer {
public:
    explicit NextLevelHandler(const std::string& levelPath) : m_levelPath(levelPath) {}

    // The player inside: ends the player's action, then leaves through the
    // level links' Leave once for each time the player comes in (the sensor
    // polls while the player stands in the area). The sensor stays enabled.
    bool OnSensorEvent(const SensorEvent& event) override;

    const std::string& GetLevelPath() const { return m_levelPath; }

private:
    std::string m_levelPath;
    bool m_inside = false;
};

class SoundHandler : public Sensor::Observer {
public:
    explicit SoundHandler(const std::string& soundId) : m_soundId(soundId) {}
    ~SoundHandler() override;

    // Starts the loop when the player comes in; stops it when the area is
    // empty again (not when only the player leaves while others stay).
    bool OnSensorEvent(const SensorEvent& event) override;

    const std::string& GetSoundId() const { return m_soundId; }
    bool IsPlaying() const { return m_playing; }

private:
    std::string m_soundId;
    Sfx::SoundHandle m_channel;
    bool m_playing = false;
};

} // namespace World
} // namespace Skirmer
