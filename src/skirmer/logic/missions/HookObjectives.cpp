/*
 * Keeps objectives hooked to the manager or registry that feeds them. Each SetEnabled compares the
 * new flag with the current one, adds or removes the hook and then passes the flag to the base
 * class, so a repeated call does not register twice. Two of the kinds also hook up in their
 * constructors, before any such call.
 */
#include "skirmer/logic/missions/HookObjectives.h"

#include "skirmer/common/Collectibles.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/CollectibleManager.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

GetCollectible::~GetCollectible() {}

bool GetCollectible::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!QuestObjective::LoadFromXml(element)) return false;
    Zelk::XmlIterator definition = element.Child("collectible");
    m_collectible = new Collectible();
    // The element's validity is tested along with the load result, so a missing "collectible"
    // child fails the load before anything is registered with the manager.
    if (!m_collectible->LoadFromXml(definition) || !definition.IsValid()) return false;
    // A collectible nobody wants any more is not dropped.
    if (!m_completed) CollectibleManager::Instance()->AddCollectible(m_collectible);
    return true;
}

void GetCollectible::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    if (m_collectible) {
        // Enabling a completed objective sets the flag but registers nothing; disabling removes
        // the collectible whether completed or not.
        if (enabled && !m_completed) CollectibleManager::Instance()->AddCollectible(m_collectible);
        else if (!enabled) CollectibleManager::Instance()->RemoveCollectible(m_collectible);
    }
    QuestObjective::SetEnabled(enabled);
}

bool GetCollectible::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::COLLECTIBLE_PICKED) return false;
    AddProgress(event.value);
    // Reaching the target withdraws the collectible at once, without waiting for the objective to
    // be disabled.
    if (CheckCompleted() && m_collectible) CollectibleManager::Instance()->RemoveCollectible(m_collectible);
    return true;
}

const char* const SendGift::PREFIX = "/gifts/sent/";

SendGift::SendGift() : QuestObjective("SendGift")
{
    // The registry gets a raw pointer to this object, so the destructor has to remove the callback
    // or a later change would reach a deleted objective.
    if (Zelk::g_registry) Zelk::g_registry->AddCallback(PREFIX, &OnGiftSent, this, "OnGiftSent", __FILE__, __LINE__);
}

SendGift::~SendGift()
{
    if (Zelk::g_registry) Zelk::g_registry->RemoveCallback(PREFIX, &OnGiftSent, this);
}

void SendGift::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    if (Zelk::g_registry) {
        if (enabled) Zelk::g_registry->AddCallback(PREFIX, &OnGiftSent, this, "OnGiftSent", __FILE__, __LINE__);
        else Zelk::g_registry->RemoveCallback(PREFIX, &OnGiftSent, this);
    }
    QuestObjective::SetEnabled(enabled);
}

void SendGift::OnGiftSent(void* user, const Zelk::NarrowString&, Zelk::RegistryKey*)
{
    SendGift* objective = static_cast<SendGift*>(user);
    objective->AddProgress(1.0f);
    // The enabled flag is not touched here. While it is still set, SetEnabled(true) returns early,
    // so listening again takes a disabling first.
    if (Zelk::g_registry) Zelk::g_registry->RemoveCallback(PREFIX, &OnGiftSent, objective);
}

// The progress manager is created at start-up; without it (tools, tests)
// there is nothing to observe.
DepleteEnergy::DepleteEnergy() : QuestObjective("DepleteEnergy"), Io::ProgressObserver(false)
{
    if (Io::ProgressManager* manager = Io::ProgressManager::Instance()) manager->AddObserver(this);
}

DepleteEnergy::~DepleteEnergy() {}

void DepleteEnergy::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    if (Io::ProgressManager* manager = Io::ProgressManager::Instance()) {
        if (enabled) manager->AddObserver(this);
        else manager->RemoveObserver(this);
    }
    QuestObjective::SetEnabled(enabled);
}

void DepleteEnergy::OnCollectibleChanged(int index, float value)
{
    // The cast drops the fraction: 0.7 counts as empty, 1.2 does not.
    if (CheckCompleted() || index != CI_ENERGY || static_cast<int>(value) != 0) return;
    AddProgress(1.0f);
}

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer
