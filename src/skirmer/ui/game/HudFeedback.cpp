// The display's animated values: counters that count toward a new value
// and pulse while they count, bars whose colour follows their fill and
// flashes on a change, the swelling and fading combo counter, the daily
// countdown with its done mark, and the pulsing village hint.
#include "skirmer/ui/game/Hud.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Platform.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/sfx/SoundConstants.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace Skirmer {
namespace Ui {

namespace {

const float COUNT_SECONDS = 2.0f;
const float HEALTH_FLASH_SECONDS = 0.5f;
const float EXPERIENCE_FLASH_SECONDS = 0.8f;
const float COMBO_SECONDS = 0.3f;
const float DAILY_FADE_SECONDS = 0.3f;
const float PI = 3.14159265f;
const Zelk::Color RESTING_TINT(0, 0, 0, 177);
const Zelk::Color PULSE_TINT(255, 255, 0, 255);

// Blends hue, saturation and value separately and linearly, without wrapping the hue: from 0 to
// 120 at 0.5 gives 60, passing through the hues between. A t outside 0..1 is not held back.
Zelk::Hsv Mix(const Zelk::Hsv& from, const Zelk::Hsv& to, float t)
{
    return Zelk::Hsv(from.h + (to.h - from.h) * t, from.s + (to.s - from.s) * t, from.v + (to.v - from.v) * t);
}

// A float shown as a whole number; values beyond int are held at its ends.
int ToInt(float value)
{
    // Written as a negated comparison so that NaN lands here too, since casting NaN to int is
    // undefined. The upper test needs >= because the largest int rounds up to 2147483648 as a
    // float, which no longer fits an int.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Strength 0 gives the resting tint and 1 the full pulse; 0.5 gives (127, 127, 0, 216) after
// truncation. Callers must keep strength within 0..1, or a channel could leave the range of a
// byte.
void SetFillTint(ZelkExt::UIImage* fill, float strength)
{
    auto channel = [strength](uint8_t pulse, uint8_t rest) {
        return static_cast<uint8_t>(static_cast<int>(strength * pulse + (1.0f - strength) * rest));
    };
    fill->m_tint = Zelk::Color(channel(PULSE_TINT.r, RESTING_TINT.r), channel(PULSE_TINT.g, RESTING_TINT.g),
                               channel(PULSE_TINT.b, RESTING_TINT.b), channel(PULSE_TINT.a, RESTING_TINT.a));
    fill->SetAlpha(static_cast<float>(fill->m_tint.a) / 255.0f);
}

} // namespace

float Hud::EnergyMax()
{
    Io::ProgressManager* progress = Io::ProgressManager::Instance();
    return progress ? progress->GetEnergyMax() : 0.0f;
}

void Hud::SetHealthBar(float fraction, bool flash)
{
    // With a trace, each change of the bar as a whole percent, so a
    // scripted run sees a hit and a heal of one frame in their order.
    if (Platform::Tracing()) {
        // The old progress has to be read here, before SetBar overwrites it. Changes that round to
        // the same percent, such as 0.501 to 0.504, leave no trace.
        const long before = std::lround(m_health.bar->GetProgress() * 100.0f);
        const long after = std::lround(fraction * 100.0f);
        if (after != before) Platform::Trace("play life " + std::to_string(after));
    }
    SetBar(m_health, fraction, flash, true);
}

void Hud::SetExperienceBar(float fraction, bool flash) { SetBar(m_experience, fraction, flash, false); }

// The resting colour comes from the fill: health runs from hue 0 to 120, so half full is 60, and
// experience from 180 to 240, so half full is 210. A flash only sets its colour and time here;
// UpdateBar draws it from the next update on.
void Hud::SetBar(Bar& bar, float fraction, bool flash, bool health)
{
    // Taken before SetProgress, because the health flash depends on the direction of the change:
    // white for a rise, red for a fall or an unchanged value.
    const float previous = bar.bar->GetProgress();
    const Zelk::Hsv empty = health ? Zelk::Hsv(0, 1, 1) : Zelk::Hsv(180, 1, 1);
    const Zelk::Hsv full = health ? Zelk::Hsv(120, 1, 1) : Zelk::Hsv(240, 1, 1);
    bar.base = Zelk::Color(Mix(empty, full, fraction));
    bar.bar->SetColor(bar.base);
    bar.bar->SetProgress(fraction);
    if (!flash) {
        bar.flashTime = 0.0f;
        return;
    }
    bar.flashTime = health ? HEALTH_FLASH_SECONDS : EXPERIENCE_FLASH_SECONDS;
    if (health)
        bar.flash = Zelk::Color(fraction > previous ? Zelk::Hsv(0, 0, 1) : Zelk::Hsv(0, 1, 1));
    else
        bar.flash = Zelk::Color(Zelk::Hsv(240, 0, 1));
}

// The duration must be the one SetBar started the flash with, so that the ratio begins at 1 (flash
// colour) and falls to 0 (base colour). With 0.25 s left of 0.5 s the bar shows the midpoint.
// Clamping the time to 0 makes the last step draw exactly the base colour.
void Hud::UpdateBar(Bar& bar, float dt, float duration)
{
    if (bar.flashTime <= 0.0f) return;
    bar.flashTime = dt < bar.flashTime ? bar.flashTime - dt : 0.0f;
    bar.bar->SetColor(Zelk::Color(Mix(Zelk::Hsv(bar.base), Zelk::Hsv(bar.flash), bar.flashTime / duration)));
}

void Hud::SetCounter(int index, float value, bool animate, bool flash)
{
    Counter& c = m_counters[index];
    if (animate) {
        c.flash = flash;
        c.remaining = COUNT_SECONDS;
    } else {
        c.remaining = 0.0f;
        c.shown = value;
        c.flash = false;
        RefreshCounterText(index, value);
    }
    // An animated count starts from the value on screen, so a new target set halfway through a
    // count carries on without a jump. For an immediate value, shown was just set above, which
    // makes start and target equal.
    c.start = c.shown;
    c.target = value;
    if (index == COUNTER_ENERGY && animate) {
        // A full refill takes the whole count; a smaller change less.
        const float max = EnergyMax();
        c.remaining = max > 0.0f ? COUNT_SECONDS * std::fabs(value - c.start) / max : 0.0f;
        // Catches a change of zero and a missing or zero maximum, where there is nothing to count.
        // A gain of 10 with a maximum of 20 gets 2 * 10 / 20 = 1 s instead.
        if (!(c.remaining > 0.0f)) {
            c.remaining = 0.0f;
            c.shown = c.start = value;
            RefreshCounterText(index, value);
        }
    }
    // Without a pulse to come the fill rests; an immediate value ends any
    // pulse under way, which no later update would finish.
    if ((!flash || !animate) && c.fill) SetFillTint(c.fill, 0.0f);
}

// Derives the shown value from the time left rather than adding steps, so rounding doesn't build
// up. Coins going from 100 to 200 with 0.5 s left show 200 - 100 * 0.5 / 2 = 175. Start and target
// must stay fixed during a count, because the energy duration is worked out from them again on
// each update.
void Hud::UpdateCounter(int index, float dt)
{
    Counter& c = m_counters[index];
    if (c.remaining <= 0.0f) return;
    const float max = EnergyMax();
    const float duration =
        index == COUNTER_ENERGY ? (max > 0.0f ? COUNT_SECONDS * std::fabs(c.target - c.start) / max : 0.0f)
                                : COUNT_SECONDS;
    if (dt < c.remaining && duration > 0.0f) {
        c.remaining -= dt;
        c.shown = c.target + (c.start - c.target) * c.remaining / duration;
    } else {
        // Setting start to the target as well matters for the energy pulse below: its period
        // becomes 0 and f becomes NaN, which is then turned into 1, so the fill ends at rest.
        c.shown = c.start = c.target;
        c.remaining = 0.0f;
    }
    if (c.flash && c.fill) {
        float f;
        if (index == COUNTER_ENERGY) {
            // One pulse per unit of energy gained; none while it drops.
            const float period = max > 0.0f ? COUNT_SECONDS * std::fabs(c.target - c.start) / max : 0.0f;
            // With a gain of 5 and a maximum of 20 the period is 0.5 s, and x falls from 2.5 to 0,
            // which is five periods and so five pulses. A drop makes x negative and f greater than
            // 1.
            float x = (c.target - c.start) * c.remaining;
            if (x > period) x -= std::trunc(x / period) * period;
            f = 1.0f - x / period;
        } else {
            float r = c.remaining;
            if (r > COUNT_SECONDS) r -= COUNT_SECONDS * std::trunc(r / COUNT_SECONDS);
            f = 1.0f - r / COUNT_SECONDS;
        }
        // An f of 1 means strength 0, the resting tint; this is how falling energy and a finished
        // energy count show no pulse.
        if (std::isnan(f) || f > 1.0f) f = 1.0f;
        // A quick rise over the first quarter, a slow fall over the rest.
        const float strength = f < 0.25f ? 4.0f * f : 1.0f - (f - 0.25f) * 4.0f / 3.0f;
        // Strength peaks at 1 when f is 0.25 and is back to 0.5 at f = 0.625. For coins and gems,
        // one pulse spans the whole 2 s count, with its peak after 0.5 s.
        SetFillTint(c.fill, strength);
    }
    RefreshCounterText(index, c.shown);
}

void Hud::RefreshCounterText(int index, float value)
{
    ZelkExt::UILabel* label = m_counters[index].label;
    char text[32];
    // ToInt truncates, so the added amount sets where the number turns over: energy shows 5 from
    // 4.25 on, while the other counters round at the half.
    if (index == COUNTER_ENERGY)
        std::snprintf(text, sizeof text, "%d / %d", ToInt(value + 0.75f), ToInt(EnergyMax()));
    else
        std::snprintf(text, sizeof text, "%d", ToInt(value + 0.5f));
    label->SetSize(ZelkExt::UISize(0, 0));
    label->SetText(Zelk::WideString(text));
    m_counterPanels[index]->Layout();
}

void Hud::SetCombo(int hits)
{
    if (hits < 2) {
        // Only a visible counter starts to fade, and a further call with fewer than 2 hits while
        // it is still visible sets the fade back to its full 0.3 s.
        if (m_comboGroup->IsVisible()) m_comboFade = COMBO_SECONDS;
        return;
    }
    // 2 to 4 hits use the first label, 5 to 9 the second, 10 and more the third; only the chosen
    // one is made visible below.
    m_comboTier = hits < 5 ? 0 : hits < 10 ? 1 : 2;
    m_comboGroup->m_visible = 1;
    m_comboGroup->SetAlpha(1.0f);
    // Cancels a fade under way; otherwise UpdateCombo would go on to hide the counter just shown.
    m_comboFade = 0.0f;
    // Three digits at most fit the counter.
    char text[4];
    std::snprintf(text, sizeof text, "%d", hits > 999 ? 999 : hits);
    for (int i = 0; i < 3; ++i) m_comboLabels[i]->m_visible = i == m_comboTier;
    ZelkExt::UILabel* label = m_comboLabels[m_comboTier];
    label->SetSize(ZelkExt::UISize(0, 0));
    label->SetText(Zelk::WideString(text));
    label->SetScale(1.0f);
    m_comboGroup->Layout();
    m_comboPulse = COMBO_SECONDS;

    Sfx::SoundManager* sound = Sfx::SoundManager::Instance();
    // Rapid hits don't stack the sound: while the last one is still playing, it is left to finish.
    if (sound && !sound->IsPlaying(m_comboSound))
        m_comboSound = sound->Play(SoundConstants::ID_SFX_COMMON_COMBO, false, true);
}

void Hud::UpdateCombo(float dt)
{
    if (m_comboPulse > 0.0f) {
        m_comboPulse = std::fmax(m_comboPulse - dt, 0.0f);
        // Half a sine wave over 0.3 s: the scale starts at 1, reaches 1.4 with 0.15 s left and is
        // back at 1 when the pulse ends.
        m_comboLabels[m_comboTier]->SetScale(1.0f + 0.4f * std::sin(PI * m_comboPulse / COMBO_SECONDS));
        m_comboGroup->Layout();
    }
    if (m_comboGroup->IsVisible() && m_comboFade > 0.0f) {
        m_comboFade = std::fmax(m_comboFade - dt, 0.0f);
        // The exact comparison works because fmax returns 0 itself once the step passes the end.
        if (m_comboFade == 0.0f)
            m_comboGroup->m_visible = 0;
        else
            m_comboGroup->SetAlpha(m_comboFade / COMBO_SECONDS);
    }
}

bool Hud::DailyQuestsDone()
{
    Logic::QuestManager* quests = Logic::QuestManager::s_pInstance;
    Logic::MissionSolver* missions = Logic::MissionSolver::s_pInstance;
    if (!quests || !missions) return false;
    // The quest manager only supplies the bonus mission's id; whether it is completed is read from
    // the solver's own entry. No bonus mission, or one the solver doesn't know, counts as not
    // done.
    Zelk::SmartPtr<Logic::Mission> bonus = quests->GetCompleteAllDailyMission();
    const Logic::Mission* mission = bonus ? missions->FindMission(bonus->GetId()) : nullptr;
    return mission && mission->IsCompleted();
}

void Hud::UpdateDaily(float dt)
{
    const bool done = DailyQuestsDone();
    if (!done) {
        m_dailyDoneState = 0;
        m_dailyDone->m_visible = 0;
        return;
    }
    // State 0 waits for the award, 1 fades the mark in, 2 holds it. The update that first sees the
    // award shows the mark at alpha 0 and leaves its dt out of the fade. Losing the award resets
    // the state, so the next one fades in again.
    switch (m_dailyDoneState) {
    case 0:
        m_dailyDoneFade = 0.0f;
        m_dailyDoneState = 1;
        break;
    case 1:
        m_dailyDoneFade += dt;
        if (m_dailyDoneFade >= DAILY_FADE_SECONDS) {
            m_dailyDoneFade = DAILY_FADE_SECONDS;
            m_dailyDoneState = 2;
        }
        break;
    default:
        m_dailyDoneFade = DAILY_FADE_SECONDS;
        break;
    }
    m_dailyDone->m_visible = 1;
    m_dailyDone->SetAlpha(m_dailyDoneFade / DAILY_FADE_SECONDS);
}

void Hud::Update(float dt)
{
    m_dailyCountdown->SetSize(ZelkExt::UISize(0, 0));
    // The time left until the next daily quests; nothing without the quest
    // manager.
    const Logic::QuestManager* quests = Logic::QuestManager::s_pInstance;
    m_dailyCountdown->SetText(quests ? quests->GetTimeToNextDailyQuests() : Zelk::WideString());
    m_dailyGroup->Layout();

    m_root->Update(dt);
    UpdateBar(m_health, dt, HEALTH_FLASH_SECONDS);
    UpdateBar(m_experience, dt, EXPERIENCE_FLASH_SECONDS);
    for (int i = 0; i < COUNTER_COUNT; ++i) UpdateCounter(i, dt);

    // The phase advances 6 radians a second, so the hint's alpha swings between 0 and 1 about once
    // a second. It runs on while the hint is hidden, as visibility belongs to the modes.
    m_hintPhase += 6.0f * dt;
    m_villageHint->SetAlpha(0.5f + 0.5f * std::sin(m_hintPhase));
    UpdateCombo(dt);
    UpdateDaily(dt);
}

} // namespace Ui
} // namespace Skirmer
