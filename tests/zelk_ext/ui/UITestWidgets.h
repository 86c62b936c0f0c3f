#pragma once
// Widgets and callbacks that record what reaches them, shared by the widget
// kit's tests.
#include <string>
#include <vector>

#include "zelk_ext/ui/UIComponent.h"

namespace UITest {

typedef std::vector<std::string> Log;

// A leaf widget that logs its name for each Render and Update, and counts its
// destruction.
class Box : public ZelkExt::UIComponent {
public:
    Box(const std::string& name, Log* log, const ZelkExt::UIPoint& position = ZelkExt::UIPoint(),
        const ZelkExt::UISize& size = ZelkExt::UISize(), int* deaths = nullptr)
        : UIComponent(position, size), m_name(name), m_log(log), m_deaths(deaths)
    {
    }
    ~Box() override
    {
        if (m_deaths) ++*m_deaths;
    }
    void Reserved() override {}
    void Render(Zelk::Surface*) override
    {
        if (m_log) m_log->push_back("render " + m_name);
    }
    void Update(float) override
    {
        if (m_log) m_log->push_back("update " + m_name);
    }

    std::string m_name;
    Log* m_log;
    int* m_deaths;
};

// One delivered event.
struct Delivery {
    const ZelkExt::UIComponent* sender;
    int event;
    int touchId;
    const ZelkExt::UIPoint* position;
};

// Logs "<name> <event>" and keeps every delivery; counts its destruction.
class Recorder : public ZelkExt::UIFunctor {
public:
    Recorder(const std::string& name, Log* log, int* deaths = nullptr) : m_name(name), m_log(log), m_deaths(deaths) {}
    ~Recorder() override
    {
        if (m_deaths) ++*m_deaths;
    }
    void operator()(ZelkExt::UIComponent* sender, int event, int touchId, const ZelkExt::UIPoint* position) override
    {
        if (m_log) m_log->push_back(m_name + " " + ZelkExt::UIComponent::EventName(event));
        m_deliveries.push_back(Delivery{sender, event, touchId, position});
    }

    std::string m_name;
    Log* m_log;
    int* m_deaths;
    std::vector<Delivery> m_deliveries;
};

// Registers one recorder for all fourteen events of widget.
inline Zelk::SmartPtr<Recorder> Watch(ZelkExt::UIComponent& widget, const std::string& name, Log* log)
{
    Zelk::SmartPtr<Recorder> recorder(new Recorder(name, log));
    for (int event = 0; event < ZelkExt::UIComponent::EVENT_COUNT; ++event) widget.SetCallback(event, recorder);
    return recorder;
}

} // namespace UITest
