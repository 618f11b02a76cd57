// What windows across the program share with the application object, without
// depending on it: the modal and locking flags, the action codes of launcher
// entries, and the launcher window.
#pragma once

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

// Set while the alert or the preferences window is open.
extern bool ModalOpenFlag;
// General/LockingMode: long presses in the launcher open no edit pop-up.
extern bool LockingModeFlag;

// The launcher window, the parent of a notification that stands on nothing
// else; nullptr while there is none.
wxWindow* LauncherWindow();
