/*
 * Checks how an update notice is read, fetched and put to the user. ReadText splits a text into a
 * date and a version, and IsNewer compares that date with BuildDate. FetchUpdateInfo fetches the
 * text from a local HttpServer shaped by each case, within a deadline in milliseconds.
 * CheckForUpdate joins these: it asks through one callback and opens ProductPageAddress through
 * another only for a whole, successful, newer answer. UpdateQuestion builds the question through
 * whatever wxTranslations is current, and ShownVersion trims the version it shows.
 */
#include <gtest/gtest.h>

#include <wx/translation.h>

#include "HttpServer.h"
#include "TestSupport.h"
#include "UpdateInfo.h"

using zyntest::HttpServer;

namespace {

// Compares wxString results as UTF-8 so the expectations can be written as plain literals.
std::string U8(const wxString& s) { return s.utf8_string(); }

} // namespace

TEST(UpdateInfo, ReadsDateAndVersionAndComparesWithTheBuildDate)
{
    // A text is read only when its first ten characters are a dotted date of the form dddd.dd.dd
    // and at least one character follows. That character is skipped, whatever it is, and
    // everything after it, line breaks included, becomes the version.
    struct Case {
        const char* text;
        bool read;
        const char* date;
        const char* version;
        bool newer;
    } const cases[] = {
        {"2013.03.10 Alpha2", true, "2013.03.10", "Alpha2", true},
        {"2013.03.09 Alpha1", true, "2013.03.09", "Alpha1", false}, // equal is not newer
        {"2013.03.08 Alpha0", true, "2013.03.08", "Alpha0", false},
        {"2013.03.09", false, "", "", false},                       // a bare date: 10 characters
        {"2013.03.10 ", true, "2013.03.10", "", true},              // 11 characters
        {"", false, "", "", false},
        {"2014.01.01-X", true, "2014.01.01", "X", true},            // any separator
        {"2014.01.01\nBeta\n", true, "2014.01.01", "Beta\n", true}, // the line break belongs to the version
        {"A013.01.01 B", false, "", "", false},                    // no date: a letter
        {"1999.12.31 Old", true, "1999.12.31", "Old", false},
        {"2013.3.1 Old", false, "", "", false},                    // no date: too few digits
        {"<html><head>", false, "", "", false},                    // a portal's page
        {"2099-01-01 X", false, "", "", false},                    // other separators
        {"2013.03.1版", false, "", "", false},                     // 10 characters in 12 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fields start as "old", so each case shows they are overwritten on success and cleared on
        // failure; text keeps the whole input only when it was read.
        UpdateInfo info{"old", "old", "old"};
        EXPECT_EQ(info.ReadText(wxString::FromUTF8(c.text)), c.read);
        EXPECT_EQ(U8(info.date), c.date);
        EXPECT_EQ(U8(info.version), c.version);
        EXPECT_EQ(U8(info.text), c.read ? c.text : "");
        // Against BuildDate, 2013.03.09, a later date is newer; an equal date, an earlier one or
        // no date is not.
        EXPECT_EQ(info.IsNewer(BuildDate), c.newer);
    }
    EXPECT_STREQ(BuildDate, "2013.03.09");
    // A default record with no date is not newer even than an empty build date.
    EXPECT_FALSE(UpdateInfo().IsNewer(""));
}

TEST(UpdateInfo, FetchesTheTextOverHttp)
{
    const std::string later = "2013.03.10 Alpha2\n";
    struct Case {
        const char* name;
        std::string response;
        bool read;
        const char* version;
    } const cases[] = {
        {"ok", HttpServer::Ok(later), true, "Alpha2\n"},
        {"utf-8", HttpServer::Ok("2013.03.10 版本"), true, "版本"},
        {"no length", "HTTP/1.0 200 OK\r\n\r\n" + later, true, "Alpha2\n"},
        {"bare date", HttpServer::Ok("2013.03.10"), false, ""},
        {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 18\r\n\r\n" + later, false, ""},
        {"server error", "HTTP/1.0 500 Oops\r\n\r\n" + later, false, ""},
        {"closed", "", false, ""},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n" + later, false, ""},
    };
    // A body without Content-Length is read to the close. One shorter than its Content-Length, or
    // one behind a non-2xx status, is refused even when it holds a valid text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server(c.response);
        ASSERT_NE(server.Port(), 0);
        UpdateInfo info{"old", "old", "old"};
        // Each fetch sends exactly one HTTP/1.0 GET for the path as given, as the request log
        // checks.
        EXPECT_EQ(info.FetchUpdateInfo(server.Url("/update/zyn-utils.txt"), 5000), c.read);
        EXPECT_EQ(U8(info.version), c.version);
        // The date is filled exactly when the text was read, so a refused answer leaves no
        // half-filled record.
        EXPECT_EQ(info.date.empty(), !c.read);
        EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /update/zyn-utils.txt HTTP/1.0"});
    }
}

TEST(UpdateInfo, GivesUpOnHostsThatNeverAnswerOrNeverEnd)
{
    // One host never answers and the other never finishes, so only the 1000 ms deadline ends the
    // fetch. It fails, leaves all three fields empty and sends one request.
    for (HttpServer::Mode mode : {HttpServer::Mode::Silent, HttpServer::Mode::Endless}) {
        SCOPED_TRACE(static_cast<int>(mode));
        HttpServer server("", mode);
        UpdateInfo info;
        EXPECT_FALSE(info.FetchUpdateInfo(server.Url("/update/zyn-utils.txt"), 1000));
        EXPECT_TRUE(info.text.empty() && info.date.empty() && info.version.empty());
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST(UpdateInfo, LeavesTheRecordAloneWhenTheAddressIsRejected)
{
    // Starts filled, so the checks show that a refused address keeps the earlier values.
    UpdateInfo info{"2020.01.01", "v", "2020.01.01 v"};
    EXPECT_FALSE(info.FetchUpdateInfo("no scheme/update/zyn-utils.txt", 1000));
    EXPECT_FALSE(info.FetchUpdateInfo("gopher://host/x", 1000));
    EXPECT_EQ(U8(info.text), "2020.01.01 v");
    EXPECT_EQ(U8(info.date), "2020.01.01");
}

// Only a whole 2xx answer that starts with a newer date asks; every other answer,
// however it is shaped or paced, asks nothing and ends by the deadline. The
// question shows one short line of the version.
TEST(UpdateInfo, TheCheckAsksOnlyForAWholeSuccessfulAnswerWithANewerDate)
{
    // The body of the status cases: a date far past BuildDate with a one-line version.
    const std::string later = "2099.01.01 Beta\n";
    const auto status = [&](const std::string& line) {
        return "HTTP/1.0 " + line + "\r\nContent-Length: " + std::to_string(later.size()) + "\r\n\r\n" + later;
    };
    std::string lines;
    // 60000 bytes of extra lines after the first, which the question must leave out.
    for (int i = 0; i < 30000; ++i)
        lines += "x\n";
    std::string headers;
    // Header lines adding up to at least 4096 bytes, used as the filler of the endless-header
    // case.
    while (headers.size() < 4096)
        headers += "X-Line: y\r\n";
    using Mode = HttpServer::Mode;
    struct Case {
        const char* name;
        std::string response;
        Mode mode;
        std::string filler;
        long deadlineMs;
        const char* shown; // the version the question shows; nullptr: no question
    } const cases[] = {
        {"newer", HttpServer::Ok("2013.03.10 Alpha2\n"), Mode::Answer, "", 10000, "Alpha2\n"},
        {"created", status("201 Created"), Mode::Answer, "", 10000, "Beta\n"},
        {"moved permanently", status("301 Moved Permanently"), Mode::Answer, "", 10000, nullptr},
        {"found elsewhere", status("302 Found"), Mode::Answer, "", 10000, nullptr},
        {"not found", status("404 Not Found"), Mode::Answer, "", 10000, nullptr},
        {"server error", status("500 Internal Server Error"), Mode::Answer, "", 10000, nullptr},
        {"no status line", later, Mode::Answer, "", 10000, nullptr},
        {"a portal's page", HttpServer::Ok("<html><body>2099.01.01 Beta</body></html>"), Mode::Answer, "", 10000, nullptr},
        {"short body", HttpServer::Ok("2099.01.0"), Mode::Answer, "", 10000, nullptr},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 400\r\n\r\n" + later, Mode::Answer, "", 10000, nullptr},
        {"slow body", HttpServer::Ok(later), Mode::Drip, "", 1000, nullptr},
        {"silent host", "", Mode::Silent, "", 1000, nullptr},
        {"endless body", "", Mode::Endless, std::string(4096, 'x'), 10000, nullptr},
        {"endless header line", "HTTP/1.0 200 OK\r\nX-Long: ", Mode::Endless, std::string(4096, 'x'), 10000, nullptr},
        {"endless header lines", "HTTP/1.0 200 OK\r\n", Mode::Endless, headers, 10000, nullptr},
        {"many lines", HttpServer::Ok("2099.01.01 Beta\n" + lines), Mode::Answer, "", 10000, "Beta\n"},
        {"long line", HttpServer::Ok("2099.01.01 " + std::string(1000, 'v')), Mode::Answer, "", 10000,
         "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"},
    };
    // A 201 asks, so success is not limited to 200; redirects are not followed. The Drip and
    // Silent cases run against a 1000 ms deadline, the rest against 10000 ms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server(c.response, c.mode, c.filler);
        ASSERT_NE(server.Port(), 0);
        std::vector<std::string> asked, opened;
        // The asking callback records caption and question and answers yes, so each question must
        // be followed by exactly one opening of the product page.
        const bool asks = CheckForUpdate(
            wxString::FromUTF8(server.Url("/update/zyn-utils.txt")), c.deadlineMs,
            [&](const wxString& question, const wxString& caption) {
                asked.push_back(U8(caption) + "|" + U8(question));
                return true;
            },
            [&](const wxString& page) { opened.push_back(U8(page)); });
        EXPECT_EQ(asks, c.shown != nullptr);
        if (c.shown) {
            // Only the "newer" case carries 2013.03.10; every other asking case carries
            // 2099.01.01.
            const std::string date = c.response.find("2013.03.10") != std::string::npos ? "2013.03.10" : "2099.01.01";
            // The shown version is followed by the format's own break, so a version that keeps its
            // line break leaves an empty line before the date.
            EXPECT_EQ(asked, std::vector<std::string>{"New Version|New version found!\nVersion: " + std::string(c.shown) +
                                                      "\nDate: " + date +
                                                      "\nWould you like to check it on the develop page?"});
            EXPECT_EQ(opened, std::vector<std::string>{U8(ProductPageAddress())});
        } else {
            EXPECT_TRUE(asked.empty() && opened.empty()) << (asked.empty() ? "" : asked[0].substr(0, 200));
        }
        if (c.mode == Mode::Drip) {
            // Sent() false means the slow answer was not all out when CheckForUpdate returned, so
            // the deadline ended the read rather than the answer's end.
            EXPECT_FALSE(server.Sent()) << "it waited for the whole slow answer";
        }
    }
}

TEST(UpdateInfo, AsksInTheLanguageOfTheCatalog)
{
    UpdateInfo info;
    ASSERT_TRUE(info.ReadText("2013.03.10 Alpha2\n"));
    // The version read here is "Alpha2\n", so the English question has an empty line between
    // version and date.
    EXPECT_EQ(U8(UpdateQuestion(info)),
              "New version found!\nVersion: Alpha2\n\nDate: 2013.03.10\nWould you like to check it on the develop page?");

    // The prefix stays with the toolkit's file loader for the rest of the process; the built zh_CN
    // catalog under it supplies the Chinese question.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(zyntest::AppDirOfBuild() + "/Langs"));
    wxTranslations* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("zh_CN");
    ASSERT_TRUE(translations->AddCatalog("zh_CN"));
    // The Chinese format keeps the same line layout, so the version's line break again leaves an
    // empty line.
    EXPECT_EQ(U8(UpdateQuestion(info)), "发现新版本！\n版本：Alpha2\n\n日期：2013.03.10\n要在开发页面上查看吗？");
    // Removing the global translations object returns later tests to untranslated text.
    wxTranslations::Set(nullptr);
}

// The question shows the version's first line up to its first control character
// or bidirectional control: a line break (LF or CR LF) shows as the line's break,
// anything else cuts the line there, so no NUL, escape or reordering reaches the box.
TEST(UpdateInfo, TheShownVersionEndsAtTheFirstControlCharacter)
{
    // A line feed, alone or after a CR, is kept as one LF and ends the text. A tab, DEL, the C1
    // next-line character or a bidirectional mark or control cuts the text before it, even at its
    // start. Ordinary punctuation and CJK characters pass, and a plain line of 100 characters is
    // cut to 64.
    const struct {
        const char* name;
        std::string version; // UTF-8
        std::string shown;
    } cases[] = {
        {"plain", "Alpha2", "Alpha2"},
        {"line feed", "Alpha2\nmore", "Alpha2\n"},
        {"CR LF", "Alpha2\r\nmore", "Alpha2\n"},
        {"lone CR", "Alpha2\rmore", "Alpha2"},
        {"NUL", std::string("Alpha2\0hidden", 13), "Alpha2"},
        {"escape", "Alpha2\x1b[2Jcleared", "Alpha2"},
        {"tab", "Alpha2\tnext", "Alpha2"},
        {"DEL", "Alpha2\x7fx", "Alpha2"},
        {"C1 next line", "Alpha2\xc2\x85x", "Alpha2"},
        {"LRM", "Alpha2\xe2\x80\x8ex", "Alpha2"},
        {"RLM", "Alpha2\xe2\x80\x8fx", "Alpha2"},
        {"LRE", "Alpha2\xe2\x80\xaax", "Alpha2"},
        {"RLO", "Alpha2\xe2\x80\xaex", "Alpha2"},
        {"LRI", "Alpha2\xe2\x81\xa6x", "Alpha2"},
        {"PDI", "Alpha2\xe2\x81\xa9x", "Alpha2"},
        {"RLO first", "\xe2\x80\xae" "2ahplA", ""},
        {"other marks stay", "Alpha\xe2\x80\x94" "2 \xe5\x8f\x91\xe5\xb8\x83", "Alpha\xe2\x80\x94" "2 \xe5\x8f\x91\xe5\xb8\x83"},
        {"long line", std::string(100, 'v'), std::string(64, 'v')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit size keeps the embedded NUL of the NUL case in the converted string.
        EXPECT_EQ(U8(ShownVersion(wxString::FromUTF8(c.version.data(), c.version.size()))), c.shown);
    }
    // The whole road: a fetched text with CR LF line ends and a bidirectional override.
    UpdateInfo info;
    // The override cuts the version to "Alpha2" before the CR LF, so the version brings no break
    // and the question has a single break before the date.
    ASSERT_TRUE(info.ReadText(wxString::FromUTF8("2013.03.10 Alpha2\xe2\x80\xae" "evil\r\n")));
    EXPECT_EQ(U8(UpdateQuestion(info)),
              "New version found!\nVersion: Alpha2\nDate: 2013.03.10\nWould you like to check it on the develop page?");
}
