/*
 * Fills the two kind factories with one creator per key, so that a kind key from a mission file
 * can be turned into a new objective or award, and takes some of these entries out again. Both
 * functions work on the factories' shared single instances. Registration has to come before a
 * mission's kinds are looked up: until then Create finds no key and answers null.
 */
#include "skirmer/logic/missions/MissionFactories.h"

#include "skirmer/logic/missions/Awards.h"
#include "skirmer/logic/missions/EventObjectives.h"
#include "skirmer/logic/missions/HookObjectives.h"
#include "skirmer/logic/missions/LevelObjectives.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

// The strings are matched exactly, case included, so renaming a key cuts off the mission files
// that use it. A repeated call leaves the keys still present as they are, because Register inserts
// and an existing entry wins.
void RegisterKinds()
{
    // Each CreateImpl instantiation is a plain function pointer, so nothing is built until Create
    // is called with the key. A new kind needs a constructor without arguments and a line here.
    Objectives::Factory* objectives = Objectives::Factory::Instance();
    objectives->Register("KillAll", &Objectives::Factory::CreateImpl<Objectives::KillAll>);
    objectives->Register("KillEnemy", &Objectives::Factory::CreateImpl<Objectives::KillEnemy>);
    objectives->Register("CollectItem", &Objectives::Factory::CreateImpl<Objectives::CollectItem>);
    objectives->Register("ExitLevel", &Objectives::Factory::CreateImpl<Objectives::ExitLevel>);
    objectives->Register("LevelUp", &Objectives::Factory::CreateImpl<Objectives::LevelUp>);
    objectives->Register("BuyItem", &Objectives::Factory::CreateImpl<Objectives::BuyItem>);
    objectives->Register("CompleteAdventure", &Objectives::Factory::CreateImpl<Objectives::CompleteAdventure>);
    objectives->Register("CitizenVisit", &Objectives::Factory::CreateImpl<Objectives::CitizenVisit>);
    objectives->Register("PlayerRevive", &Objectives::Factory::CreateImpl<Objectives::PlayerRevive>);
    objectives->Register("StageNoHit", &Objectives::Factory::CreateImpl<Objectives::StageNoHit>);
    objectives->Register("Interact", &Objectives::Factory::CreateImpl<Objectives::Interact>);
    objectives->Register("RewardHit", &Objectives::Factory::CreateImpl<Objectives::RewardHit>);
    objectives->Register("HitAllRewards", &Objectives::Factory::CreateImpl<Objectives::HitAllRewards>);
    objectives->Register("ComboX", &Objectives::Factory::CreateImpl<Objectives::ComboX>);
    objectives->Register("GainLevel", &Objectives::Factory::CreateImpl<Objectives::GainLevel>);
    objectives->Register("SplashBugs", &Objectives::Factory::CreateImpl<Objectives::SplashBugs>);
    objectives->Register("GetPerks", &Objectives::Factory::CreateImpl<Objectives::GetPerks>);
    objectives->Register("DepleteEnergy", &Objectives::Factory::CreateImpl<Objectives::DepleteEnergy>);
    objectives->Register("SendGift", &Objectives::Factory::CreateImpl<Objectives::SendGift>);
    objectives->Register("CompleteDailyQuest", &Objectives::Factory::CreateImpl<Objectives::CompleteDailyQuest>);
    objectives->Register("GetCollectible", &Objectives::Factory::CreateImpl<Objectives::GetCollectible>);

    Awards::Factory* awards = Awards::Factory::Instance();
    awards->Register("TutorialStageComplete", &Awards::Factory::CreateImpl<Awards::TutorialStageComplete>);
    awards->Register("TutorialComplete", &Awards::Factory::CreateImpl<Awards::TutorialComplete>);
    awards->Register("LevelEnd", &Awards::Factory::CreateImpl<Awards::LevelEnd>);
    awards->Register("PlayerLevelUp", &Awards::Factory::CreateImpl<Awards::PlayerLevelUp>);
    awards->Register("Inventory", &Awards::Factory::CreateImpl<Awards::Inventory>);
}

// Of the objectives only the five keys listed leave the factory; the other sixteen stay, and a
// later RegisterKinds adds just the five again. Erasing an absent key does nothing.
void UnregisterKinds()
{
    Objectives::Factory* objectives = Objectives::Factory::Instance();
    for (const char* key : {"KillAll", "KillEnemy", "CollectItem", "ExitLevel", "GetCollectible"})
        objectives->Unregister(key);
    Awards::Factory* awards = Awards::Factory::Instance();
    for (const char* key : {"TutorialStageComplete", "TutorialComplete", "LevelEnd", "PlayerLevelUp", "Inventory"})
        awards->Unregister(key);
}

} // namespace Missions
} // namespace Logic
} // namespace Skirmer
