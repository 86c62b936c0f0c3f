#pragma once
// Receives events of type E. The answer says whether the handler acted on
// the event; dispatchers deliver to every handler whatever it answers.
namespace Pellux {
namespace Patterns {

template <class E>
class EventHandler {
public:
    virtual ~EventHandler() {}
    virtual bool OnEvent(const E& event) = 0;
};

} // namespace Patterns
} // namespace Pellux
