/*
 * Keeps one action runner; RunAction returns false while none is set.
 */
#include "AppShared.h"

#include <utility>

namespace {
ActionRunner Runner;
} // namespace

ActionRunner SetActionRunner(ActionRunner runner)
{
    // The swap hands the caller the runner that was set before, or an empty one.
    std::swap(Runner, runner);
    return runner;
}

bool RunAction(int type, const wxString& command) { return Runner ? Runner(type, command) : false; }
