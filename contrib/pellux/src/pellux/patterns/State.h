#pragma once
// The state of a state machine owned by an Owner. States hold no data of
// their own here; derived bases add operations after these.
namespace Pellux {
namespace Patterns {

template <class Owner, class Id>
class StateMachine;

template <class Owner, class Id = int>
class State {
public:
    typedef StateMachine<Owner, Id> Machine;
    typedef Owner OwnerType;

    virtual ~State() {}

    // Entered by a change or a push; previous is the id that was current.
    // The state is not on the stack yet while this runs.
    virtual void OnEnter(Owner* owner, Machine& machine, const Id& previous) = 0;
    // Called every update while the state is on top, dt in milliseconds.
    virtual void Update(Owner* owner, Machine& machine, int dt) = 0;
    // Left by a change or a pop; next is the id that becomes current.
    virtual void OnExit(Owner* owner, Machine& machine, const Id& next) = 0;
    // Another state was pushed on top of this one.
    virtual void OnCovered(Owner*, Machine&, const Id& /*pushed*/) {}
    // The state on top of this one was popped.
    virtual void OnUncovered(Owner*, Machine&, const Id& /*popped*/) {}
    // Called every update while the state is below the top.
    virtual void UpdateCovered(Owner*, Machine&, int /*dt*/) {}
};

} // namespace Patterns
} // namespace Pellux
