// What the gui tests share through the process: the program's settings held in
// globals, its paths, the installed clock and input, the hot keys, the log target
// and the windows alive. A test that leaves any of it otherwise than it found it
// changes the tests after it: the gui binary runs in any order, in one process.
#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

namespace zyntest {

// Fails each test that ends with the shared state changed, naming what changed.
void CheckRestingStateAroundEachTest();

// Destroys the alerts' invisible owner, made when an alert had no launcher to
// stand on, as the launcher's destruction would: it would outlive the test and
// stand in the pointer's way (shown, and no window on the screen).
void DestroyAlertOwner();

// Keeps the program's settings held in globals (all the settings pass sets, the
// modal flag) and puts them back on destruction: a fixture's member undoes what
// its tests and the program's own code set.
class KeptSettings {
public:
    KeptSettings();
    ~KeptSettings();
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;

private:
    bool checkUpdate, splash, locking, modal, sound, hotkeys;
    int32_t animation, press;
    int launchMode;
    wxPoint launchPoint;
    uint8_t backdrop;
};

} // namespace zyntest
