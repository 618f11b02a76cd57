// Where the program finds its data when it is started from another folder (a
// terminal elsewhere, a desktop entry without a folder): the working folder
// when it holds the data, else the program's own folder; when neither does,
// the start ends with its fatal box and standard error names both folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppRunner.h"

using zyntest::AppRunner;

TEST(DataFolder, AStartFromAnotherFolderUsesTheProgramsFolder)
{
    struct Case {
        const char* name;
        bool elsewhere; // started from an empty folder, not from the program's own
        bool logged;    // the log says the program's folder is used
    };
    const Case cases[] = {{"from the program's folder", false, false}, {"from an empty folder", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRunner app;
        zyntest::TempDir other;
        app.WriteQuietVerboseCore();
        app.Start({}, "zyn-utils", c.elsewhere ? other.Path() : "");
        // The settings of the program's folder were read: its verbose log is written there.
        ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
        const std::string log = app.Log();
        const std::string line = "<Info> The working folder \"" + other.Path() +
                                 "\" holds no program data (Fonts/ and Images/); the program's folder \"" + app.Dir() +
                                 "\" is used.";
        EXPECT_EQ(log.find(line) != std::string::npos, c.logged) << log;
        EXPECT_EQ(log.find("Cannot load font file"), std::string::npos) << log;
        EXPECT_TRUE(std::filesystem::is_empty(other.Path()));
    }
}

TEST(DataFolder, WithoutDataInEitherFolderTheFatalBoxComesAndStandardErrorNamesBoth)
{
    AppRunner app;
    zyntest::TempDir other;
    app.WriteQuietVerboseCore();
    std::filesystem::remove_all(app.PathOf("Fonts"));
    std::filesystem::remove_all(app.PathOf("Images"));
    const pid_t pid = app.Start({}, "zyn-utils", other.Path());
    const std::string box = zyntest::WaitForWindow("Fatal Error");
    ASSERT_FALSE(box.empty()) << "no \"Fatal Error\" box\n" << app.Output();
    // The font store's warning may still stand in its own box.
    EXPECT_NE(app.AnswerBoxOrTerminate(box, pid), -1) << app.Output();
    EXPECT_NE(app.Output().find("zyn-utils: the program's data (Fonts/ and Images/) is neither in the working folder \"" +
                                other.Path() + "\" nor in the program's folder \"" + app.Dir() + "\"."),
              std::string::npos)
        << app.Output();
}
