#pragma once
// The world map screen in a test's screen machine with a place of the
// test's own selected, or none: what the level end, the summary and the
// boss requirements read as the map's choice. The holder registers the map
// and takes it out again; it must go before the machine does.
#include "skirmer/game_states/GameStateMap.h"

namespace UiTest {

class SelectedPlace {
public:
    explicit SelectedPlace(Skirmer::GameStateMachine& machine)
        : m_machine(machine), m_map(new Skirmer::GameStateMap()), m_place(new Skirmer::GameStateMap::Location())
    {
        machine.Register(Skirmer::GameStateMap::SCREEN_ID, m_map);
    }
    ~SelectedPlace() { m_machine.Unregister(Skirmer::GameStateMap::SCREEN_ID); }
    SelectedPlace(const SelectedPlace&) = delete;
    SelectedPlace& operator=(const SelectedPlace&) = delete;

    // The place: its kind and reward, and what its boss asks for.
    Skirmer::GameStateMap::Location& Place() { return *m_place; }
    void SetReward(int type, int currency, int amount)
    {
        m_place->type = type;
        m_place->rewardCurrency = currency;
        m_place->rewardAmount = amount;
    }
    // Selects the place on the map, or nothing.
    void Select(bool selected)
    {
        m_map->SelectLocation(selected ? m_place : Skirmer::GameStateMap::LocationPtr());
    }

private:
    Skirmer::GameStateMachine& m_machine;
    Skirmer::GameStateMap* m_map;
    Skirmer::GameStateMap::LocationPtr m_place;
};

} // namespace UiTest
