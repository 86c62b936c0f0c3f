#pragma once
// Potion records. A potion runs for a number of hours of wall-clock time from
// the moment it is bought, also while the game is not running; its start time
// is kept in the registry so that a restart within the time applies it again.
// Each kind fills in what it does when it starts or stops and every frame.
#include <cstdint>

#include "skirmer/logic/DbItem.h"

namespace Skirmer {
namespace Logic {

class PotionScreen;

class PotionDbItem : public DbItem {
public:
    // Starts (true) or stops the record's effect.
    virtual void SetActive(bool on) { OnActiveChanged(on); }
    // Whether the potion's time still runs.
    virtual bool IsActive() const = 0;
    // Once a play-screen frame.
    virtual void Update(PotionScreen* screen, float dt) { OnUpdate(screen, dt); }
    virtual void SaveState(const Zelk::NarrowString& path) = 0;
    virtual void LoadState(const Zelk::NarrowString& path) = 0;

protected:
    // The kind's work each frame while it runs.
    virtual void OnUpdate(PotionScreen* screen, float dt) = 0;
    // The kind applies (true) or removes (false) its effect.
    virtual void OnActiveChanged(bool on) = 0;
};

class TemporalPotion : public PotionDbItem {
public:
    // The DbItem part, then "duration" (hours). False when a present
    // duration holds no value.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // The description with "DURATION" as whole hours.
    Zelk::WideString GetLocalizedDescription() const override;

    // Applies or removes the effect and stamps (or clears) the start time;
    // nothing when the flag already says so.
    void SetActive(bool on) override;
    // Start plus the (drawn) duration lies ahead of now, in whole seconds.
    bool IsActive() const override;
    // Stops the potion at the first frame that finds its time run out.
    void Update(PotionScreen* screen, float dt) override;
    // The start time under path + "/timestamp".
    void SaveState(const Zelk::NarrowString& path) override;
    // Reads the start time and applies the effect when it still runs,
    // removes it otherwise.
    void LoadState(const Zelk::NarrowString& path) override;

    using DbItem::CopyTo;
    virtual void CopyTo(TemporalPotion& target) const;
    virtual const LogicValue& GetDuration() const { return m_duration; }

    // A draw of the duration in whole seconds.
    int64_t GetDurationSeconds() const;
    int32_t GetTimestamp() const { return m_timestamp; }
    // Whether the effect is applied (the time may have run out since).
    bool IsFlaggedActive() const { return m_active; }

protected:
    LogicValue m_duration;
    int32_t m_timestamp = 0;
    bool m_active = false;
};

class GainPotion : public TemporalPotion {
public:
    // As a TemporalPotion, then "gain" (a fraction). False when a present
    // gain holds no value.
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // Also "GAIN" as whole per cent.
    Zelk::WideString GetLocalizedDescription() const override;

    using TemporalPotion::CopyTo;
    virtual void CopyTo(GainPotion& target) const;
    const LogicValue& GetGain() const { return m_gain; }

protected:
    LogicValue m_gain;
};

} // namespace Logic
} // namespace Skirmer
