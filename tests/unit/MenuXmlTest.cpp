/*
 * Exercises the launcher menu's XML helpers: building elements with text or CDATA, reading them
 * back through MenuXml::Load, joining a node's content, matching fields in order, parsing numbers,
 * comparing trees by what a save would write, and refusing oversized, overdeep or entity-laden
 * files. Most cases write a file into a temporary directory and load it again, so the writer and
 * the reader meet on the same bytes. The last test checks that XmlFile::Write yields exactly the
 * bytes of wxXmlDocument::Save with indentation 2 and fails wherever that save fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "LogCapture.h"
#include "MenuXml.h"
#include "XmlFile.h"
#include "TestSupport.h"

namespace {

// Writes an element holding text (as CDATA or as text) into an indented file and reads it back.
wxString RoundTrip(const wxString& text, bool cdata)
{
    wxXmlDocument doc;
    // The document takes ownership of the root on SetRoot, so the node made with new is not
    // deleted here.
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "Launcher");
    doc.SetRoot(root);
    wxXmlNode* item = MenuXml::AddElement(root, "item");
    if (cdata)
        MenuXml::AddCData(item, "command", text);
    else
        MenuXml::AddText(item, "name", text);
    // A sibling after the value element shows whether the reader swallows or shifts the next
    // element when the value ends in newlines or section ends.
    MenuXml::AddText(item, "after", "x");
    const zyntest::TempDir dir;
    // Indentation 2 puts whitespace between elements, which Load has to drop for the child walk
    // below to land on the value element.
    EXPECT_TRUE(doc.Save(dir / "launcher.xml", 2));
    wxXmlDocument back;
    // The written file is streamed into the failure message so a broken write can be seen.
    EXPECT_TRUE(MenuXml::Load(back, dir / "launcher.xml")) << zyntest::ReadFile(dir / "launcher.xml");
    // A failed load leaves no root; returning a marker string keeps the dereferences below from
    // running on null.
    if (!back.IsOk())
        return "<unreadable>";
    // The root's first child is the item, and the item's first child is the value element written
    // above.
    const wxXmlNode* value = back.GetRoot()->GetChildren()->GetChildren();
    EXPECT_EQ(MenuXml::Content(value->GetNext()), "x") << "the next element stays in place";
    return MenuXml::Content(value);
}

} // namespace

TEST(MenuXml, TextAndCDataReadBackUnchanged)
{
    // A mebibyte of section ends: a section each, written in time linear in its length.
    wxString sectionEnds;
    // (1 << 20) / 3 gives 349525 copies of the three-character "]]>", just under a mebibyte; since
    // "]]>" cannot appear inside one CDATA section, every copy forces a split.
    for (int i = 0; i < (1 << 20) / 3; ++i)
        sectionEnds += "]]>";
    // The texts cover empty text, markup characters, each line-break form, leading and trailing
    // spaces, and text that starts or ends with a line break, which an indenting writer or a
    // whitespace-dropping reader could lose.
    const std::vector<wxString> texts = {
        sectionEnds,
        "", "notepad.exe", "a]]>b", "]]>]]>", "x]]", "<&>\"'", "line one\nline two", "a\r\nb\rc\r", "  padded  ", "\rX", "\nX", " \nX", "X\n \n", "&amp;\n",
        wxString::FromUTF8("\xe5\x90\xaf\xe5\x8a\xa8 \xf0\x9f\x9a\x80"),
    };
    for (const wxString& text : texts) {
        // Each text goes through both writers, and both must bring it back identical.
        EXPECT_EQ(RoundTrip(text, true), text) << text;
        EXPECT_EQ(RoundTrip(text, false), text) << text;
    }
}

TEST(MenuXml, CharactersXmlCannotHoldAreDropped)
{
    // Code points 1 and 0x1b are control characters XML 1.0 cannot hold, while the tab is allowed
    // and must survive.
    const wxString text = wxString("a") + wxUniChar(1) + "b" + wxUniChar(0x1b) + "c\td";
    EXPECT_EQ(RoundTrip(text, true), "abc\td");
    EXPECT_EQ(RoundTrip(text, false), "abc\td");
}

TEST(MenuXml, ContentJoinsTextAndCDataChildren)
{
    // The element lives on the stack, and its destructor deletes the children added with new.
    wxXmlNode element(wxXML_ELEMENT_NODE, "descrip");
    element.AddChild(new wxXmlNode(wxXML_TEXT_NODE, "", "one "));
    // Content skips this element child and joins only the text and CDATA children, giving "one
    // two".
    element.AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "stray"));
    element.AddChild(new wxXmlNode(wxXML_CDATA_SECTION_NODE, "", "two"));
    EXPECT_EQ(MenuXml::Content(&element), "one two");
    EXPECT_EQ(MenuXml::Content(nullptr), "");
    EXPECT_EQ(MenuXml::Expect(&element, "descrip"), &element);
    EXPECT_EQ(MenuXml::Expect(&element, "name"), nullptr);
    // Expect returns its argument only for an element of the given name, so the first child, a
    // text node, yields null.
    EXPECT_EQ(MenuXml::Expect(element.GetChildren(), "descrip"), nullptr); // a text node
}

// Fields are expected in order, each the next sibling of the one before: the
// first one missing gives its fault, and those found before it are kept.
TEST(MenuXml, ExpectFieldsTellsTheFirstMissingAndKeepsThoseBefore)
{
    struct Case {
        std::string xml;
        std::string fault; // "" for none
        size_t found;      // fields found before the fault
    };
    // The cases cover all three in order, an extra trailing element that is ignored, a gap, a
    // missing tail, the wrong order, and leading text, which counts as the first sibling and so
    // hides a.
    const std::vector<Case> cases = {
        {"<g><a>1</a><b>2</b><c>3</c></g>", "", 3},
        {"<g><a>1</a><b>2</b><c>3</c><d/></g>", "", 3},
        {"<g><a>1</a><c>3</c></g>", "no b", 1},
        {"<g><a>1</a><b>2</b></g>", "no c", 2},
        {"<g><b>2</b><a>1</a><c>3</c></g>", "no a", 0},
        {"<g>text<a>1</a><b>2</b><c>3</c></g>", "no a", 0},
        {"<g/>", "no a", 0},
    };
    // Each field pairs an element name with the fault returned when that element is not where it
    // is expected.
    const MenuXml::Field fields[] = {{"a", "no a"}, {"b", "no b"}, {"c", "no c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        wxXmlDocument doc;
        wxStringInputStream in(c.xml);
        ASSERT_TRUE(doc.Load(in));
        // Zero-initialised so the checks can tell which slots ExpectFields filled.
        wxXmlNode* found[3] = {};
        // ExpectFields starts at the group's first child and returns null on success, or the fault
        // of the first field not found.
        const char* fault = MenuXml::ExpectFields(doc.GetRoot()->GetChildren(), fields, found);
        EXPECT_EQ(fault ? fault : "", c.fault);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(found[k] != nullptr, k < c.found) << k;
            // Each field found must hold its 1-based position, since the XML puts "1", "2" and "3"
            // in a, b and c.
            EXPECT_EQ(found[k] ? MenuXml::Content(found[k]) : wxString(), found[k] ? wxString::Format("%zu", k + 1) : "");
        }
        wxXmlNode* grouped[3] = {};
        // ExpectGroup checks the group element's own name first; a wrong name returns that fault
        // and leaves every output slot empty.
        EXPECT_STREQ(MenuXml::ExpectGroup(doc.GetRoot(), {"h", "no h"}, fields, grouped), "no h");
        EXPECT_EQ(grouped[0], nullptr);
        // With the right name it matches the children as ExpectFields does, with the same fault
        // and the same nodes found.
        fault = MenuXml::ExpectGroup(doc.GetRoot(), {"g", "no g"}, fields, grouped);
        EXPECT_EQ(fault ? fault : "", c.fault);
        EXPECT_TRUE(std::equal(grouped, grouped + 3, found));
    }
}

TEST(MenuXml, NumbersAreWholeBaseTenTexts)
{
    // Only whole decimal text counts: leading zeros and a minus sign are read, while trailing
    // letters, an empty string and a hexadecimal prefix all give 0.
    const std::vector<std::pair<wxString, long>> cases = {
        {"1", 1}, {"01", 1}, {"-1", -1}, {"2000", 2000}, {"abc", 0}, {"1x", 0}, {"", 0}, {"0x10", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(MenuXml::Number(text), value) << text;
}

namespace {

// Only the parsed document outlives the TempDir, which goes out of scope on return.
std::unique_ptr<wxXmlDocument> ParseFile(const std::string& xml)
{
    const zyntest::TempDir dir;
    zyntest::WriteFile(dir / "launcher.xml", xml);
    auto doc = std::make_unique<wxXmlDocument>();
    // A failed load is reported with the XML as its message, and the document is returned either
    // way.
    EXPECT_TRUE(MenuXml::Load(*doc, dir / "launcher.xml")) << xml;
    return doc;
}

} // namespace

// The reader drops the indentation around elements and CDATA, and nothing of a value.
TEST(MenuXml, LoadDropsOnlyTheIndentation)
{
    // The indentation before the CDATA and between elements must go, while the spaces and newline
    // inside c and the lone newline in d are values and must stay.
    auto doc = ParseFile("<?xml version=\"1.0\"?>\n<a>\n  <b>\n    <![CDATA[ one ]]>\n  </b>\n  <c>  two\n</c>\n  <d>\n</d>\n</a>\n");
    const wxXmlNode* b = doc->GetRoot()->GetChildren();
    // Expect takes a mutable node, hence the cast; the assertion stops the test before the checks
    // below dereference a wrong node.
    ASSERT_TRUE(MenuXml::Expect(const_cast<wxXmlNode*>(b), "b"));
    EXPECT_EQ(b->GetChildren()->GetType(), wxXML_CDATA_SECTION_NODE);
    EXPECT_EQ(MenuXml::Content(b), " one ");
    EXPECT_EQ(MenuXml::Content(b->GetNext()), "  two\n");
    EXPECT_EQ(MenuXml::Content(b->GetNext()->GetNext()), "\n");
    // Nothing follows d, so the whitespace before </a> was dropped as well.
    EXPECT_EQ(b->GetNext()->GetNext()->GetNext(), nullptr);
    wxXmlDocument missing;
    // wxLogNull keeps the error for the missing file out of the log while it is in scope.
    wxLogNull quiet;
    EXPECT_FALSE(MenuXml::Load(missing, "/nonexistent/launcher.xml"));
}

// What a save would not write back makes a file differ from the tree read from it.
TEST(MenuXml, SameDataComparesWhatASaveWrites)
{
    // Two CDATA sections that join to "ab" make the baseline, and each case changes one thing.
    const std::string base = "<item id='1'><name>n</name><command><![CDATA[a]]><![CDATA[b]]></command></item>";
    // Per these cases, a different id and text in place of CDATA are ignored, while a changed
    // value, an extra attribute, an extra or missing child, a comment or another element name make
    // the trees differ.
    const std::vector<std::pair<std::string, bool>> cases = {
        {base, true},
        {"<item id='7'><name>n</name><command>ab</command></item>", true}, // ids and text or CDATA
        {"<item><name>n</name><command><![CDATA[ab]]></command></item>", true},
        {"<item id='1'><name>m</name><command>ab</command></item>", false},
        {"<item id='1' x='2'><name>n</name><command>ab</command></item>", false},
        {"<item id='1'><name>n</name><command>ab</command><panel/></item>", false},
        {"<item id='1'><name>n</name></item>", false},
        {"<item id='1'><name>n</name><!-- note --><command>ab</command></item>", false},
        {"<menu id='1'><name>n</name><command>ab</command></menu>", false},
    };
    auto expected = ParseFile(base);
    for (const auto& [xml, same] : cases) {
        auto doc = ParseFile(xml);
        EXPECT_EQ(MenuXml::SameData(doc->GetRoot(), expected->GetRoot()), same) << xml;
        // Both orders are checked, so SameData must give the same answer whichever tree comes
        // first.
        EXPECT_EQ(MenuXml::SameData(expected->GetRoot(), doc->GetRoot()), same) << xml;
    }
    EXPECT_TRUE(MenuXml::SameData(nullptr, nullptr));
    EXPECT_FALSE(MenuXml::SameData(expected->GetRoot(), nullptr));
}

namespace {

std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    // Reserving once keeps the repetitions of up to millions of pieces below from growing the
    // string piece by piece.
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

// Hostile files are refused with a reason, or read whole, never a crash or a stall
// (the speed of the large ones is measured by the XML reader benchmark).
TEST(MenuXml, HostileFilesAreRefusedOrReadWhole)
{
    const size_t bound = static_cast<size_t>(XmlFile::MaxBytes);
    const std::string item = "<item><name>Name</name></item>";
    // 21 is the length of "<Launcher>" plus "</Launcher>" (10 + 11), so the items leave room for
    // both tags.
    std::string atBound = "<Launcher>" + Repeat(item, (bound - 21) / item.size());
    // Spaces pad the gap so the file is exactly bound bytes: atBound.size() plus the padding plus
    // 11 equals bound.
    atBound += std::string(bound - atBound.size() - 11, ' ') + "</Launcher>";
    struct Case {
        std::string name, file;
        std::string error;   // the record of a refused file; empty when it reads
        size_t valueLength;  // of the first child's text when it reads
    };
    // Nesting to MaxDepth reads, while one level more, a truncated file or a million levels all
    // give the same depth message, so the reader has to stop at the bound rather than walk the
    // whole depth.
    const std::vector<Case> cases = {
        {"nested to the bound", Repeat("<a>", XmlFile::MaxDepth) + Repeat("</a>", XmlFile::MaxDepth), "", 0},
        {"nested past the bound", Repeat("<a>", XmlFile::MaxDepth + 1) + Repeat("</a>", XmlFile::MaxDepth + 1),
         "Error parsing xml, elements nested deeper than 1000 levels.", 0},
        {"truncated deep menu", "<Launcher>" + Repeat("<a>", 349000),
         "Error parsing xml, elements nested deeper than 1000 levels.", 0},
        {"a million deep", Repeat("<a>", 1000000) + Repeat("</a>", 1000000),
         "Error parsing xml, elements nested deeper than 1000 levels.", 0},
        {"at the size bound", atBound, "", 0},
        {"above the size bound", "<Launcher><name>" + std::string(bound, 'N') + "</name></Launcher>",
         "Error parsing xml, the file is larger than 16777216 bytes.", 0},
        {"a mebibyte of newlines", "<Launcher><name>x" + std::string(1 << 20, '\n') + "</name></Launcher>", "", (1 << 20) + 1},
        {"newlines as references", "<Launcher><name>" + Repeat("&#10;", 1 << 18) + "</name></Launcher>", "", 1 << 18},
        {"not well-formed", "<Launcher><name>", "Error parsing xml, no element found at line 1.", 0},
        // Entities of the file's own are never expanded: a reference to one leaves the read short.
        {"an entity of its own", "<!DOCTYPE L [<!ENTITY a \"aaaaaaaaaa\">]><Launcher><name>&a;&a;</name></Launcher>",
         "Error parsing xml, the entity reference \"&a;\" at line 1 is not expanded.", 0},
        {"an entity on a later line", "<!DOCTYPE L [\n<!ENTITY t \"Terminal\">\n]>\n<Launcher>\n<name>x&t;</name></Launcher>",
         "Error parsing xml, the entity reference \"&t;\" at line 5 is not expanded.", 0},
        {"an external entity", "<!DOCTYPE L [<!ENTITY e SYSTEM \"/etc/hostname\">]><Launcher><name>&e;</name></Launcher>",
         "Error parsing xml, the entity reference \"&e;\" at line 1 is not expanded.", 0},
        {"an entity of an outside definition", "<!DOCTYPE L SYSTEM \"l.dtd\"><Launcher><name>&u;</name></Launcher>",
         "Error parsing xml, the entity reference \"&u;\" at line 1 is not expanded.", 0},
        {"an entity declared but not used", "<!DOCTYPE L [<!ENTITY a \"a\">]><Launcher><name>ab</name></Launcher>", "", 2},
        {"predefined and character references", "<Launcher><name>&amp;&lt;&#65;&#x42;</name></Launcher>", "", 4},
        {"an undeclared entity", "<Launcher><name>&u;</name></Launcher>", "Error parsing xml, undefined entity at line 1.", 0},
    };
    const zyntest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zyntest::WriteFile(dir / "launcher.xml", c.file);
        zyntest::LogCapture log;
        wxXmlDocument doc;
        const bool accepted = c.error.empty();
        // The captured log goes into the failure message so an unexpected refusal shows its
        // reason.
        ASSERT_EQ(MenuXml::Load(doc, dir / "launcher.xml"), accepted) << log.Text();
        // A refused file must leave the document without a root, and an accepted one must have a
        // root.
        EXPECT_EQ(doc.GetRoot() != nullptr, accepted);
        if (!accepted) {
            EXPECT_TRUE(log.Contains("1 " + c.error)) << log.Text();
            continue;
        }
        const wxXmlNode* first = doc.GetRoot()->GetChildren();
        // For the newline cases the value is "x" plus 1 << 20 newlines, 1048577 characters, or 1
        // << 18 references of five bytes each that become one newline apiece; a missing first
        // child counts as length 0.
        EXPECT_EQ(first ? MenuXml::Content(first).length() : 0, c.valueLength);
    }
}

// An attribute that fills the file to the size bound reads whole (the toolkit's reader
// rescans it at every piece it is given: over a minute).
TEST(MenuXml, LongAttributesReadWhole)
{
    const zyntest::TempDir dir;
    const std::string start = "<Launcher><menu type=\"", end = "\"/></Launcher>";
    // The value fills MaxBytes less the two fixed pieces, so the file sits exactly at the size
    // bound.
    const std::string value(static_cast<size_t>(XmlFile::MaxBytes) - start.size() - end.size(), 'v');
    zyntest::WriteFile(dir / "launcher.xml", start + value + end);
    wxXmlDocument doc;
    ASSERT_TRUE(MenuXml::Load(doc, dir / "launcher.xml"));
    EXPECT_EQ(doc.GetRoot()->GetChildren()->GetAttribute("type").length(), value.size());
}

// The program writes its files as the toolkit's writer does, byte for byte,
// only without that writer's conversion of every piece through the system's
// character-set library; and it refuses what that writer refuses.
TEST(MenuXml, WriteGivesTheToolkitsBytes)
{
    wxXmlDocument doc;
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, "Launcher");
    doc.SetRoot(root);
    // Quotes, a tab, a newline, a carriage return and markup characters must all be escaped
    // exactly as the toolkit escapes them for the byte comparison to hold.
    root->AddAttribute("note", "a \"quoted\"\tword\nand <&> \r");
    wxXmlNode* item = MenuXml::AddElement(root, "item");
    item->AddAttribute("id", "101");
    MenuXml::AddText(item, "name", wxString::FromUTF8("<b> & \xe5\x90\xaf\xe5\x8a\xa8 \xf0\x9f\x9a\x80\t\"x\"\r\n"));
    MenuXml::AddCData(item, "command", "a]]>b\nline");
    MenuXml::AddElement(item, "press");
    MenuXml::AddText(item, "spaces", "  ");
    root->AddChild(new wxXmlNode(wxXML_COMMENT_NODE, "comment", " a comment "));
    // Comment and processing-instruction nodes check that those node kinds are written the same
    // way too.
    root->AddChild(new wxXmlNode(wxXML_PI_NODE, "target", "data"));
    wxXmlNode* mixed = MenuXml::AddElement(root, "mixed");
    mixed->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), "text "));
    MenuXml::AddElement(mixed, "inner");
    mixed->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), " tail"));
    // A comment before the root is a document-level node, so output outside the root element is
    // compared as well.
    doc.GetDocumentNode()->InsertChild(new wxXmlNode(wxXML_COMMENT_NODE, "comment", "before"), root);

    std::string written;
    // XmlFile::Write renders into a std::string, while the toolkit saves into a UTF-8 string
    // stream; the two byte strings must match.
    ASSERT_TRUE(XmlFile::Write(doc, written));
    wxStringOutputStream toolkit(nullptr, wxConvUTF8);
    ASSERT_TRUE(doc.Save(toolkit, 2));
    EXPECT_EQ(written, toolkit.GetString().utf8_string());

    // A lone surrogate has no UTF-8 form.
    MenuXml::AddElement(item, "broken")->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString(wxUniChar(0xD800))));
    wxStringOutputStream refused(nullptr, wxConvUTF8);
    // With the surrogate in the tree, the toolkit's save and XmlFile::Write must both fail.
    EXPECT_FALSE(doc.Save(refused, 2));
    EXPECT_FALSE(XmlFile::Write(doc, written));
}
