// The real program over data files that are not what they seem: it still
// starts, says what it skipped, and ends when asked.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppRunner.h"
#include "TestSupport.h"

using zyntest::AppRunner;

TEST(HostileData, FifosInPlaceOfDataFilesAreSkippedAndTheProgramStartsAndEnds)
{
    for (const char* name : {"launcher.xml", "Sounds/welcome.wav", "Fonts/FZZY.ttf", "Images/etc/welcome.png"}) {
        SCOPED_TRACE(name);
        AppRunner app;
        app.WriteQuietVerboseCore();
        std::filesystem::remove(app.PathOf(name));
        ASSERT_EQ(mkfifo(app.PathOf(name).c_str(), 0600), 0);
        const pid_t pid = app.Start();
        ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
        EXPECT_NE(app.Log().find(std::string(name) + "\" is not a regular file; it is skipped."), std::string::npos)
            << app.Log();
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const int status = app.WaitExit(pid);
        EXPECT_TRUE(status != -1 && WIFEXITED(status)) << status;
    }
}

TEST(HostileData, APanelDeclaringAHugePictureIsRefusedWithItsName)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    // A real PNG whose header says 16000 x 16000 (its checksum is not checked before the refusal).
    const std::string path = app.PathOf("Images/background/panel.png");
    std::string bytes = zyntest::ReadFile(path);
    for (int at : {16, 20})
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(16000 >> (24 - 8 * i));
    ASSERT_TRUE(zyntest::WriteFile(path, bytes));
    const pid_t pid = app.Start();
    const std::string box = zyntest::WaitForWindow("Fatal Error");
    ASSERT_FALSE(box.empty()) << app.Output() << app.Log();
    EXPECT_NE(app.AnswerBoxOrTerminate(box, pid), -1);
    EXPECT_NE(app.Log().find("Images/background/panel.png\" is not loaded: its picture of 16000 x 16000 pixels is larger"),
              std::string::npos)
        << app.Log();
    EXPECT_NE(app.Log().find("Cannot load the theme image \"Images/background/panel.png\"."), std::string::npos);
}

// What saves cut short by a kill left is removed at start, each with its line; a
// folder at a temporary name, and "launcher.xml.tmp", are the user's: they stay, and
// hold no save.
TEST(HostileData, LeftoverTemporariesOfASaveAreRemovedAtStartAndNothingThereHoldsTheSaves)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    const std::vector<std::string> leftovers = {"launcher.xml.tmp.Ab3dE9", "Configs/Core.xml.tmp.000000"};
    for (const std::string& name : leftovers)
        ASSERT_TRUE(zyntest::WriteFile(app.PathOf(name), "<Launcher"));
    ASSERT_TRUE(zyntest::WriteFile(app.PathOf("launcher.xml.tmp"), "mine"));
    ASSERT_TRUE(std::filesystem::create_directory(app.PathOf("Configs/Core.xml.tmp")));
    std::filesystem::remove(app.PathOf("launcher.xml")); // the end writes it anew
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(app.PathOf(name))) << name;
        EXPECT_NE(app.Log().find(name + "\", left by a save that did not finish."), std::string::npos) << app.Log();
    }
    EXPECT_TRUE(std::filesystem::is_directory(app.PathOf("Configs/Core.xml.tmp")));
    const std::string core = zyntest::ReadFile(app.PathOf("Configs/Core.xml"));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = app.WaitExit(pid);
    EXPECT_TRUE(status != -1 && WIFEXITED(status)) << status;
    EXPECT_NE(zyntest::ReadFile(app.PathOf("launcher.xml")).find("<Launcher>"), std::string::npos);
    EXPECT_NE(zyntest::ReadFile(app.PathOf("Configs/Core.xml")), core) << "the settings were not written at the end";
    EXPECT_EQ(app.Log().find("Can not save"), std::string::npos) << app.Log();
    EXPECT_TRUE(std::filesystem::is_directory(app.PathOf("Configs/Core.xml.tmp")));
    EXPECT_EQ(zyntest::ReadFile(app.PathOf("launcher.xml.tmp")), "mine");
}

// A menu file that is a link to the user's own file elsewhere: the leftovers of its
// saves are looked for beside that file, where a file of the user's named
// "<name>.tmp" stays and only the program's own temporary name goes.
TEST(HostileData, BesideALinkedMenuFileOnlyTheProgramsOwnTemporaryNamesAreRemoved)
{
    namespace fs = std::filesystem;
    AppRunner app;
    app.WriteQuietVerboseCore();
    const zyntest::TempDir elsewhere;
    fs::rename(app.PathOf("launcher.xml"), elsewhere / "menu.xml");
    fs::create_symlink(elsewhere / "menu.xml", app.PathOf("launcher.xml"));
    ASSERT_TRUE(zyntest::WriteFile(elsewhere / "menu.xml.tmp", "my notes"));
    ASSERT_TRUE(zyntest::WriteFile(elsewhere / "menu.xml.tmp.abcdef", "<Launcher"));
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    EXPECT_FALSE(fs::exists(elsewhere / "menu.xml.tmp.abcdef"));
    EXPECT_NE(app.Log().find("menu.xml.tmp.abcdef\", left by a save that did not finish."), std::string::npos)
        << app.Log();
    EXPECT_EQ(zyntest::ReadFile(elsewhere / "menu.xml.tmp"), "my notes");
    EXPECT_EQ(app.Log().find("menu.xml.tmp\""), std::string::npos) << app.Log();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = app.WaitExit(pid);
    EXPECT_TRUE(status != -1 && WIFEXITED(status)) << status;
    EXPECT_TRUE(fs::is_symlink(app.PathOf("launcher.xml")));
    EXPECT_NE(zyntest::ReadFile(elsewhere / "menu.xml").find("<Launcher>"), std::string::npos);
    EXPECT_EQ(zyntest::ReadFile(elsewhere / "menu.xml.tmp"), "my notes");
}
