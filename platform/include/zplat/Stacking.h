// The stacking rules of the program's windows, as one pure function of what
// the X server reported: which children of the root there are, in the
// server's order, what each of them is and whether it is shown. The window
// service follows the server's events, asks this function for the order it
// wants and restacks whatever differs (as i3 computes its layout and then
// pushes it). Windows are named by the server's ids.
//
// The rules, over the shown windows that take part:
// - The program's themed windows keep, among themselves, the order in which
//   the program last showed or raised them, each above the window that owns it.
// - While a dialog of the program is shown (a toolkit dialog or frame of its
//   own, or a window of a helper program it started), the themed windows stand
//   just below the lowest such dialog; with none, above every window that a
//   window manager stacks.
// - A modal themed window (the alert) stands above everything, dialogs too.
// - A lowered group (the desktop widgets) stands just above the desktop's
//   own window, or at the very bottom when there is none.
// Windows that no window manager stacks and that are not the program's
// themed windows (tooltips, menus, other programs' pop-ups) and windows that
// are not shown take no part: nothing is placed against them and they are
// never moved.
#pragma once

#include <cstdint>
#include <vector>

#include "zplat/Windows.h"

namespace zplat {

enum class StackRole {
    Other,   // another program's window, or a toolkit pop-up of the program's own
    Themed,  // a themed window of the program
    Dialog,  // a toolkit dialog or frame of the program, or a window of its helper
    Desktop, // the window of a desktop (the wallpaper and its icons)
};

// One child of the root: a window, or the window manager's frame around one.
struct StackWindow {
    uint64_t id = 0;
    StackRole role = StackRole::Other;
    bool shown = false;            // mapped (a dialog: its frame and the dialog itself)
    bool overrideRedirect = false; // no window manager stacks it
    // Themed windows only.
    WindowKind kind = WindowKind::Tool;
    uint64_t owner = 0;    // the themed window it stays above, 0 for none
    bool lowered = false;  // it or one of its owners was lowered
    uint64_t raised = 0;   // when the program last showed or raised it: later stands higher
};

// Whether the window takes part in the order: shown, and stacked by a window
// manager or one of the program's themed windows.
bool TakesPart(const StackWindow& window);

// The wanted order, bottom first, of the windows that take part, given all
// children of the root in the server's order, bottom first.
std::vector<uint64_t> WantedStackOrder(const std::vector<StackWindow>& server);

} // namespace zplat
