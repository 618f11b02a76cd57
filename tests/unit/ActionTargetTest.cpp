// What a launcher entry's text starts or opens: the verdict and the reason for
// programs, folders and addresses, and program starts, over real files and a
// search path of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/arrstr.h>

#include "ActionTarget.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds a folder of files with awkward names, puts its bin folder and a folder that does not
// exist on PATH, and enters the folder so relative texts resolve inside it; TearDown puts both
// back.
class ActionTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "bin");
        // Quotes of both kinds and a space in a folder's name.
        fs::create_directories(dir / "a 'b' \"c\"");
        // A folder named like an option, for BrowserTarget's case that must open it and not take
        // it as a flag.
        fs::create_directories(dir / "--version");
        Write("bin/recorder", 0755);
        Write("my program", 0755);
        Write("my file.txt", 0644);
        Write("-notes.txt", 0644);
        Write("app.desktop", 0644);
        Write("ab:c", 0755); // a program whose name reads like an address
        fs::create_directories(dir / "folder.x");
        // The folder has execute bits, yet the cases expect Open from ProgramTarget and
        // NoSuchProgram from StartTarget: a folder is never run.
        fs::permissions(dir / "folder.x", fs::perms(0755));
        // PATH is process-wide, so it is saved here and restored in TearDown before other tests
        // see it.
        oldPath = std::getenv("PATH");
        // The "/nonexistent" entry is a search folder that is not there, which the lookup has to
        // pass over.
        setenv("PATH", (dir / "bin:/nonexistent").c_str(), 1);
        // Relative paths are read from the working directory.
        oldCwd = fs::current_path();
        fs::current_path(dir.Path());
    }

    void TearDown() override
    {
        // Leaves the folder before the TempDir member removes it after TearDown, so later tests do
        // not run inside a deleted directory.
        fs::current_path(oldCwd);
        setenv("PATH", oldPath.c_str(), 1);
    }

    void Write(const std::string& name, int mode)
    {
        // Every file gets the same shell header; only the mode set next tells programs from
        // documents.
        zyntest::WriteFile(dir / name, "#!/bin/sh\n");
        fs::permissions(dir / name, fs::perms(mode));
    }

    zyntest::TempDir dir;
    std::string oldPath;
    fs::path oldCwd;
};

struct Case {
    const char* name;
    std::string text;
    ActionTarget::Verdict verdict;
    ActionTarget::Reason reason;
    std::string target; // what is run or opened; empty when refused
};

// Each expectation carries the case's name, so a failure says which row broke.
void Expect(const ActionTarget& got, const Case& c)
{
    EXPECT_EQ(got.verdict, c.verdict) << c.name;
    EXPECT_EQ(got.reason, c.reason) << c.name;
    EXPECT_EQ(got.target.utf8_string(), c.target) << c.name;
}

} // namespace

TEST_F(ActionTargetTest, AProgramRunsOpensOrIsRefused)
{
    using A = ActionTarget;
    const std::string folder = dir / "a 'b' \"c\"";
    // ProgramTarget runs bare names and empty text without looking them up; refusing them is left
    // to StartTarget, as the third test shows.
    const std::vector<Case> cases = {
        {"executable file", dir / "my program", A::Run, A::None, dir / "my program"},
        {"document", dir / "my file.txt", A::Open, A::None, dir / "my file.txt"},
        {"folder", folder, A::Open, A::None, folder},
        {"executable folder", "folder.x", A::Open, A::None, "folder.x"},
        {"desktop entry", dir / "app.desktop", A::DesktopEntry, A::None, dir / "app.desktop"},
        {"bare name: from the search path when started", "recorder", A::Run, A::None, "recorder"},
        {"bare name of nothing: refused when started", "no-such-program-here", A::Run, A::None, "no-such-program-here"},
        {"empty: refused when started", "", A::Run, A::None, ""},
        {"address", "mailto:a@example.org", A::Open, A::None, "mailto:a@example.org"},
        {"file named like an address", "ab:c", A::Run, A::None, "ab:c"},
        {"relative document named like an option", "-notes.txt", A::Open, A::None, "-notes.txt"},
        {"no such file", dir / "gone.txt", A::Refuse, A::NoSuchFile, ""},
        {"no such file, relative", "./gone.txt", A::Refuse, A::NoSuchFile, ""},
    };
    for (const Case& c : cases)
        Expect(ProgramTarget(wxString::FromUTF8(c.text)), c);
}

TEST_F(ActionTargetTest, AFolderOrAddressOpensAsItIsOrWithHttpOrIsRefused)
{
    using A = ActionTarget;
    const std::string folder = dir / "a 'b' \"c\"";
    const std::vector<Case> cases = {
        {"address", "https://example.org/a b?c=\"d\"", A::Open, A::None, "https://example.org/a b?c=\"d\""},
        {"folder", folder, A::Open, A::None, folder},
        {"document", dir / "my file.txt", A::Open, A::None, dir / "my file.txt"},
        {"folder named like an option", "--version", A::Open, A::None, "--version"},
        // As the toolkit's browser call: text without a scheme that names no file is a web address.
        {"address without a scheme", "www.example.org/a?b", A::Open, A::None, "http://www.example.org/a?b"},
        {"user, bracketed host and port", "user@[::1]:8080/x", A::Open, A::None, "http://user@[::1]:8080/x"},
        {"host with a fragment", "a_b.example#top", A::Open, A::None, "http://a_b.example#top"},
        {"host outside ASCII", "b\xC3\xBC" "cher.example", A::Open, A::None, "http://b\xC3\xBC" "cher.example"},
        {"option", "--help", A::Refuse, A::NeitherPathNorAddress, ""},
        {"host starting with a dot", ".example.org", A::Refuse, A::NeitherPathNorAddress, ""},
        {"no host", "/x?y", A::Refuse, A::NeitherPathNorAddress, ""},
        {"space in the host", "a b.example/x", A::Refuse, A::NeitherPathNorAddress, ""},
        {"open bracket", "[::1/x", A::Refuse, A::NeitherPathNorAddress, ""},
        {"line break", "https://example.org/\n--help", A::Refuse, A::NeitherPathNorAddress, ""},
        {"delete character", "example.org/\x7F", A::Refuse, A::NeitherPathNorAddress, ""},
        {"empty", "", A::Refuse, A::NeitherPathNorAddress, ""},
    };
    for (const Case& c : cases)
        Expect(BrowserTarget(wxString::FromUTF8(c.text)), c);
}

TEST_F(ActionTargetTest, AStartNeedsAProgramThatIsThere)
{
    using A = ActionTarget;
    const std::vector<Case> cases = {
        {"on the search path", "recorder", A::Run, A::None, "recorder"},
        {"by its path", dir / "my program", A::Run, A::None, dir / "my program"},
        {"not on the search path", "no-such-program-here", A::Refuse, A::NoSuchProgram, ""},
        {"a folder", dir / "folder.x", A::Refuse, A::NoSuchProgram, ""},
        {"not executable", dir / "my file.txt", A::Refuse, A::NoSuchProgram, ""},
        {"not there", "/nonexistent/program", A::Refuse, A::NoSuchProgram, ""},
        {"empty name", "", A::Refuse, A::NothingToStart, ""},
    };
    for (const Case& c : cases) {
        // A second argument is added so the check is seen to judge only the first one.
        wxArrayString args;
        args.Add(wxString::FromUTF8(c.text));
        args.Add("--an-argument");
        Expect(StartTarget(args), c);
    }
    // An empty list is refused for the same reason as an empty program name.
    Expect(StartTarget(wxArrayString()), {"no arguments", "", A::Refuse, A::NothingToStart, ""});
}

TEST(ActionTarget, TheOpenerIsNeverGivenAnOption)
{
    // A leading dash gets "./", so "-notes.txt" becomes "./-notes.txt"; a dash later on, inside an
    // address, or empty text stays as it is.
    EXPECT_EQ(OpenerArgument("-notes.txt"), "./-notes.txt");
    EXPECT_EQ(OpenerArgument("--version"), "./--version");
    EXPECT_EQ(OpenerArgument("notes-.txt"), "notes-.txt");
    EXPECT_EQ(OpenerArgument("https://example.org/-x"), "https://example.org/-x");
    EXPECT_EQ(OpenerArgument(""), "");
}
