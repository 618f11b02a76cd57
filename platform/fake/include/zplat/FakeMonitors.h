// The fake monitors of the tests, built only into them.
#pragma once

#include <utility>

#include "zplat/Monitors.h"

namespace zplat {

// Answers with its layout; Change replaces it and tells the watchers, as the
// toolkit does after the display's monitors changed.
class FakeMonitors : public MonitorService {
public:
    explicit FakeMonitors(MonitorLayout layout = {}) : layout(std::move(layout)) {}

    MonitorLayout Layout() override { return layout; }
    void Change(MonitorLayout next)
    {
        layout = std::move(next);
        MonitorsChanged();
    }

    MonitorLayout layout;
};

} // namespace zplat
