// The real program with a big menu (1000 root items, the first with a list of
// 3000 rows): when the session asks it to end, it writes the whole menu and
// ends soon, with the launcher hidden or open. The bound is generous for a
// loaded machine: the program ends in well under a second; before big menus
// were mended it took 4 s and more hidden, and longer still right after an open.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include <wx/xml/xml.h>

#include "AppRunner.h"
#include "GeneratedMenu.h"
#include "MenuXml.h"
#include "XClient.h"

using zyntest::AppRunner;

namespace {

const zyntest::MenuShape Shape{1000, 3000, 1};
constexpr int Items = 1000 + 3000;

const char Hotkey[] = "  <config catalog=\"Hotkey\">\n"
                      "    <property key=\"Enable\" value=\"1\"/>\n"
                      "    <property key=\"HotkeyType\" value=\"3\"/>\n"
                      "    <property key=\"HotkeyChar\" value=\"Z\"/>\n"
                      "  </config>\n";

// The items of every level of the menu element, and the names of the first and the last root item.
int CountItems(wxXmlNode* menu, wxString& first, wxString& last)
{
    int count = 0;
    for (wxXmlNode* item = menu ? menu->GetChildren() : nullptr; item; item = item->GetNext()) {
        ++count;
        for (wxXmlNode* child = item->GetChildren(); child; child = child->GetNext()) {
            if (child->GetName() == "name") {
                if (first.empty())
                    first = MenuXml::Content(child);
                last = MenuXml::Content(child);
            }
            if (child->GetName() == "menu") {
                wxString f, l;
                count += CountItems(child, f, l);
            }
        }
    }
    return count;
}

} // namespace

TEST(BigMenu, TheEndAfterSigtermWritesTheWholeMenuSoon)
{
    struct Case {
        const char* name;
        bool open;
        int boundMs; // the close animation (250 ms) comes on top when it is open
    };
    for (const Case& c : {Case{"hidden", false, 2500}, Case{"open", true, 2750}}) {
        SCOPED_TRACE(c.name);
        AppRunner app;
        app.WriteQuietVerboseCore(Hotkey, {{"Appearance/LaunchType", "1"}});
        ASSERT_TRUE(zyntest::WriteFile(app.PathOf("launcher.xml"), zyntest::GeneratedMenu(Shape)));
        const pid_t pid = app.Start();
        ASSERT_TRUE(app.WaitForReadyOnDisplay()) << app.Output() << app.Log();
        if (c.open) {
            zyntest::XClient input;
            input.Chord({XK_Control_L, XK_Alt_L}, XK_z);
            ASSERT_TRUE(zyntest::WaitUntil([] { return !zyntest::FindWindow("Icon 1", true).empty(); }, 30000))
                << "the launcher did not open";
        }

        const auto asked = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const int status = app.WaitExit(pid, 60000);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        ASSERT_NE(status, -1) << "still running a minute after the end of the session";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_LT(took.count(), c.boundMs);

        wxXmlDocument doc;
        ASSERT_TRUE(MenuXml::Load(doc, app.PathOf("launcher.xml")));
        wxString first, last;
        EXPECT_EQ(CountItems(doc.GetRoot() ? doc.GetRoot()->GetChildren() : nullptr, first, last), Items);
        EXPECT_EQ(first, "Icon 1");
        EXPECT_EQ(last, "Icon 1000");
    }
}
