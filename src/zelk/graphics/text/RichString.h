#pragma once
// Formatted text before layout: a list of runs, each a wide string with its
// own copy of a text format.
#include <list>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/text/TextFormat.h"

namespace Zelk {

class RichString : public RefCounter {
public:
    struct Run {
        Run(const WideString& t, const Text::Format& f) : text(t), format(f) {}
        WideString text;
        Text::Format format;  // a copy: no links to the caller's formats
    };

    RichString() {}
    RichString(const WideString& text, const Text::Format& format) { Append(text, format); }
    ~RichString() override {}

    // Adds a run holding copies of both; returns the string for chaining.
    RichString& Append(const WideString& text, const Text::Format& format)
    {
        m_runs.emplace_back(text, format);
        return *this;
    }

    const std::list<Run>& GetRuns() const { return m_runs; }

private:
    std::list<Run> m_runs;
};

} // namespace Zelk
