// Main of the gui tests: the program's own application object (OnInit is not
// run), the toolkit started on the test session's display, and an active event
// loop for PumpUntil. Listing the tests needs no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "RestingState.h"
#include "TestSupport.h"
#include "ZynUtils.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zyntest::GuardAppDirOfBuild();
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    setenv("GDK_BACKEND", "x11", 1);
    // Every click of a test is a click of its own: the toolkit reads a
    // double-click time of 0 from a settings file of the tests' own. With any
    // other time, a test's press could become the second click of a series begun
    // by a click of an earlier test, as the toolkit tells windows by their
    // address, which a new window may share with a destroyed one. Tests of
    // double clicks give themselves a time (zyntest::DoubleClickTime).
    zyntest::TempDir settings;
    std::filesystem::create_directories(settings / "gtk-3.0");
    std::ofstream(settings / "gtk-3.0/settings.ini") << "[Settings]\ngtk-double-click-time=0\n";
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    setenv("XDG_CONFIG_DIRS", (settings.Path() + ":" + (dirs && *dirs ? dirs : "/etc/xdg")).c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 0);
    wxApp::SetInstance(new ZynUtils);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "gui_tests: cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    zyntest::InstallAssertFailure();
    zyntest::CheckRestingStateAroundEachTest();
    // The toolkit's GUI log target would stop a test in a modal box; records go to stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxGUIEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    const int rc = RUN_ALL_TESTS();
    // The settings live until the program ends, which destroys (and so writes)
    // them as here; tests that read the build's theme leave settings open on the
    // build's folder, so they are written into a scratch one instead.
    {
        zyntest::ScopedAppDir scratch;
    }
    wxEventLoopBase::SetActive(nullptr);
    wxEntryCleanup();
    return rc;
}
