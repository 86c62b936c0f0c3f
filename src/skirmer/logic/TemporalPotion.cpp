/*
 * Reads timed potions from XML, fills their numbers into the description text, and runs them
 * against the game clock. A start time and an applied flag carry the state: SetActive sets both,
 * IsActive judges by the start time alone, and Update ends the effect once the two disagree.
 * SaveState and LoadState carry only the start time through the registry, so the flag is worked
 * out again on loading.
 */
#include "skirmer/logic/TemporalPotion.h"

#include <string>

#include "skirmer/common/ProgressConstants.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {

namespace {
bool ReadChildValue(Zelk::XmlIterator& element, const char* name, LogicValue& target)
{
    Zelk::XmlIterator child = element.Child(name);
    // An absent child is no error and leaves the target as it was.
    return !child.IsValid() || target.LoadFromXml(child);
}

Zelk::NarrowString TimestampPath(const Zelk::NarrowString& path)
{
    return path + ProgressConstants::BRANCH_DELIMITER + ProgressConstants::KEY_POTION_TIMESTAMP;
}

Zelk::WideString WholeNumber(float value)
{
    // Truncated toward zero; out-of-range data shows as 0 or a bound.
    long long whole = 0;
    if (value >= 1e12f)
        whole = 1000000000000LL;
    else if (value > -1e12f)
        whole = static_cast<long long>(value);
    return Zelk::WideString(Zelk::NarrowString(std::to_string(whole)));
}
} // namespace

bool TemporalPotion::LoadFromXml(Zelk::XmlIterator& element)
{
    const bool item = DbItem::LoadFromXml(element);
    // The read comes before the && so that the duration is loaded even when the base part failed.
    return ReadChildValue(element, "duration", m_duration) && item;
}

Zelk::WideString TemporalPotion::GetLocalizedDescription() const
{
    Zelk::WideString text = DbItem::GetLocalizedDescription();
    Zelk::TextDict::Substitute(text, "DURATION", WholeNumber(m_duration.GetValue()));
    return text;
}

void TemporalPotion::SetActive(bool on)
{
    if (on == m_active) return;
    // The hook runs while the start time and flag still hold their old values.
    OnActiveChanged(on);
    m_timestamp = on ? Zelk::GameClock::Now() : 0;
    m_active = on;
}

int64_t TemporalPotion::GetDurationSeconds() const
{
    const double seconds = static_cast<double>(m_duration.GetValue()) * 3600.0;
    // A duration beyond any calendar is as good as forever; keep it finite.
    if (!(seconds > 0.0)) return 0;
    if (seconds > 1e15) return static_cast<int64_t>(1e15);
    return static_cast<int64_t>(seconds);
}

bool TemporalPotion::IsActive() const
{
    if (m_timestamp <= 0) return false;
    // Added in 64 bits, as the duration can reach 1e15. The end is exclusive: started at 1000 for
    // one hour, it runs at 4599 and not at 4600.
    return static_cast<int64_t>(m_timestamp) + GetDurationSeconds() > Zelk::GameClock::Now();
}

void TemporalPotion::Update(PotionScreen* screen, float dt)
{
    if (!m_active) return;
    if (IsActive())
        OnUpdate(screen, dt);
    else
        SetActive(false);
}

void TemporalPotion::SaveState(const Zelk::NarrowString& path)
{
    if (Zelk::g_registry) Zelk::g_registry->SetInt(TimestampPath(path).c_str(), m_timestamp);
}

void TemporalPotion::LoadState(const Zelk::NarrowString& path)
{
    int32_t stored = 0;
    if (Zelk::g_registry && Zelk::g_registry->GetInt(TimestampPath(path).c_str(), &stored)) m_timestamp = stored;
    // Set directly, because SetActive would stamp a new start time and so restart the potion's
    // full duration.
    m_active = IsActive();
    OnActiveChanged(m_active);
}

void TemporalPotion::CopyTo(TemporalPotion& target) const
{
    DbItem::CopyTo(target);
    target.m_duration = m_duration;
    // The applied flag is not copied; the target keeps its own.
    target.m_timestamp = m_timestamp;
}

bool GainPotion::LoadFromXml(Zelk::XmlIterator& element)
{
    const bool timed = TemporalPotion::LoadFromXml(element);
    return ReadChildValue(element, "gain", m_gain) && timed;
}

Zelk::WideString GainPotion::GetLocalizedDescription() const
{
    Zelk::WideString text = TemporalPotion::GetLocalizedDescription();
    // A gain of 0.25 shows as 25.
    Zelk::TextDict::Substitute(text, "GAIN", WholeNumber(m_gain.GetValue() * 100.0f));
    return text;
}

void GainPotion::CopyTo(GainPotion& target) const
{
    TemporalPotion::CopyTo(target);
    target.m_gain = m_gain;
}

} // namespace Logic
} // namespace Skirmer
