/*
 * Reads and writes the menu XML. Expect and ExpectFields check that elements come in a fixed order
 * and return a Field's fault text for the first one that is missing; Content and Number read
 * values. Sanitize, AddText and AddCData write only characters XML allows. SameData compares two
 * subtrees while ignoring id attributes and the text between children. Load reads a file and
 * removes its indentation, so element siblings become direct neighbours for the Expect chains.
 */
#include "MenuXml.h"

#include <map>
#include <vector>

#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "XmlFile.h"
#include "ZynLog.h"

namespace MenuXml {

// Null for a null node, a non-element or another name, so calls can be chained on null.
wxXmlNode* Expect(wxXmlNode* node, const char* name)
{
    return node && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name ? node : nullptr;
}

// Fields must be consecutive siblings with no text between them, which holds after Load. found has
// to hold count entries and is filled up to the first miss, whose fault text is returned; null
// means all were found.
const char* ExpectFields(wxXmlNode* first, const Field* fields, size_t count, wxXmlNode** found)
{
    wxXmlNode* node = first;
    for (size_t k = 0; k < count; ++k) {
        found[k] = Expect(node, fields[k].name);
        if (!found[k])
            return fields[k].fault;
        node = found[k]->GetNext();
    }
    return nullptr;
}

const char* ExpectGroup(wxXmlNode* node, const Field& group, const Field* fields, size_t count, wxXmlNode** found)
{
    const wxXmlNode* element = Expect(node, group.name);
    return element ? ExpectFields(element->GetChildren(), fields, count, found) : group.fault;
}

// Joins only direct text and CDATA children, so nested elements add nothing; a null element gives
// an empty string.
wxString Content(const wxXmlNode* element)
{
    wxString text;
    if (!element)
        return text;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            text += child->GetContent();
    return text;
}

// Base 10, and the whole string must be a number: "12x" and an empty string both give 0.
long Number(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value, 10) ? value : 0;
}

namespace {

// The characters the XML 1.0 Char rule allows: tab, line feed, carriage return and the listed
// ranges.
bool XmlChar(wxUniChar c)
{
    const unsigned long v = c.GetValue();
    return v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) || (v >= 0xE000 && v <= 0xFFFD) ||
           (v >= 0x10000 && v <= 0x10FFFF);
}

} // namespace

// Drops every character XML cannot hold and logs how many were dropped; for example, a control
// character between "a" and "b" leaves "ab" and logs 1.
wxString Sanitize(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        if (XmlChar(c))
            out += c;
    if (out.length() != text.length())
        ZLOG_INFO("Dropped %zu characters that XML cannot hold from '%s'.", text.length() - out.length(), out);
    return out;
}

namespace {

bool IsText(const wxXmlNode* node)
{
    return node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE;
}

// The next child from node on that is not text; nullptr at the end.
const wxXmlNode* SkipText(const wxXmlNode* node)
{
    while (node && IsText(node))
        node = node->GetNext();
    return node;
}

// id is left out, so two nodes that differ only in id compare as the same data.
std::map<wxString, wxString> DataAttributes(const wxXmlNode* element)
{
    std::map<wxString, wxString> attributes;
    for (const wxXmlAttribute* a = element->GetAttributes(); a; a = a->GetNext())
        if (a->GetName() != "id")
            attributes[a->GetName()] = a->GetValue();
    return attributes;
}

} // namespace

// Null equals only null. Name, direct text and non-id attributes must match, then the non-text
// children are compared pair by pair; if one list runs out first the final check fails.
bool SameData(const wxXmlNode* a, const wxXmlNode* b)
{
    if (!a || !b)
        return a == b;
    if (a->GetType() != wxXML_ELEMENT_NODE || b->GetType() != wxXML_ELEMENT_NODE || a->GetName() != b->GetName() ||
        Content(a) != Content(b) || DataAttributes(a) != DataAttributes(b))
        return false;
    const wxXmlNode* x = SkipText(a->GetChildren());
    const wxXmlNode* y = SkipText(b->GetChildren());
    for (; x && y; x = SkipText(x->GetNext()), y = SkipText(y->GetNext()))
        if (!SameData(x, y))
            return false;
    return !x && !y;
}

wxXmlNode* AddElement(wxXmlNode* parent, const wxString& name)
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(element);
    return element;
}

// A value that is empty after Sanitize leaves an element with no child, which Content reads back
// as empty.
wxXmlNode* AddText(wxXmlNode* parent, const wxString& name, const wxString& text)
{
    wxXmlNode* element = AddElement(parent, name);
    const wxString safe = Sanitize(text);
    if (!safe.empty())
        element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), safe));
    return element;
}

wxXmlNode* AddCData(wxXmlNode* parent, const wxString& name, const wxString& text)
{
    wxXmlNode* element = AddElement(parent, name);
    const wxString safe = Sanitize(text);
    // A reader turns a carriage return inside CDATA into a line feed; as text it stays.
    if (safe.find('\r') != wxString::npos) {
        element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), safe));
        return element;
    }
    // Each "]]>" ends one section after "]]" and starts the next with ">". The search goes
    // on from the cut and each section goes after the last one (AddChild walks the whole
    // list), so a text of many of them is written in time in step with its length.
    wxXmlNode* last = nullptr;
    auto addSection = [&](const wxString& part) {
        auto* section = new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxString(), part);
        element->InsertChildAfter(section, last);
        last = section;
    };
    size_t start = 0;
    // For example, "a]]>b" cuts at 1: the first section is "a]]", start becomes 3 and no further
    // match is found, so the last section is ">b".
    for (size_t cut = safe.find("]]>"); cut != wxString::npos; cut = safe.find("]]>", start)) {
        addSection(safe.substr(start, cut + 2 - start));
        start = cut + 2;
    }
    addSection(safe.substr(start));
    return element;
}

namespace {

// Only spaces, tabs, line feeds and carriage returns count, and empty text is blank too.
bool IsBlank(const wxXmlNode* node)
{
    if (node->GetType() != wxXML_TEXT_NODE)
        return false;
    for (wxUniChar c : node->GetContent())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

// Drops the blank text around elements and CDATA sections (the file's
// indentation); a value that is text alone keeps all of its blanks.
void DropIndentation(wxXmlNode* root)
{
    // An explicit stack rather than recursion, so deep nesting does not deepen the call stack.
    std::vector<wxXmlNode*> pending{root};
    while (!pending.empty()) {
        wxXmlNode* element = pending.back();
        pending.pop_back();
        // Blanks are dropped only under an element that also holds an element or CDATA child.
        bool mixed = false;
        for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
            mixed = mixed || child->GetType() == wxXML_ELEMENT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE;
        // Unlinked here, as RemoveChild would look for each from the first child again.
        wxXmlNode* previous = nullptr;
        for (wxXmlNode* child = element->GetChildren(); child;) {
            wxXmlNode* next = child->GetNext();
            if (mixed && IsBlank(child)) {
                if (previous)
                    previous->SetNext(next);
                else
                    element->SetChildren(next);
                child->SetNext(nullptr);
                child->SetParent(nullptr);
                delete child;
            } else {
                if (child->GetType() == wxXML_ELEMENT_NODE)
                    pending.push_back(child);
                previous = child;
            }
            child = next;
        }
    }
}

} // namespace

// A document without a root loads as a success and is left unchanged.
bool Load(wxXmlDocument& doc, const wxString& path)
{
    wxString error;
    if (!XmlFile::Read(doc, path, error)) {
        ZLOG_ERROR("Error parsing xml, %s.", error);
        return false;
    }
    if (doc.GetRoot())
        DropIndentation(doc.GetRoot());
    return true;
}

} // namespace MenuXml
