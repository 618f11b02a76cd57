// What windows across the program share with the application object, without
// depending on it: the modal and locking flags, the action codes of launcher
// entries with the hook that runs them, and the launcher window.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWindow;

// The action code a launcher entry carries; the application runs it.
enum ActionType {
    ACTION_NONE = 0,
    ACTION_PROGRAM = 1,
    ACTION_FOLDER = 2,
    ACTION_URL = 3,
    ACTION_COMMAND = 4,
    ACTION_SUBMENU = 1000,
    ACTION_PREFERENCE = 1001,
    ACTION_ABOUT = 1002,
    ACTION_QUIT = 1003,
    ACTION_PLUGIN = 2000,
};

// Runs an action as the application does (ZynUtils::ExecuteAction, which the
// application sets at start); the items and the About page run theirs through it.
using ActionRunner = std::function<bool(int type, const wxString& command)>;
// Sets the hook; returns the one set before.
ActionRunner SetActionRunner(ActionRunner runner);
// The hook's answer; false, running nothing, while none is set.
bool RunAction(int type, const wxString& command);

// Set while the alert or the preferences window is open.
extern bool ModalOpenFlag;
// General/LockingMode: long presses in the launcher open no edit pop-up.
extern bool LockingModeFlag;

// The launcher window, the parent of a notification that stands on nothing
// else; nullptr while there is none.
wxWindow* LauncherWindow();
