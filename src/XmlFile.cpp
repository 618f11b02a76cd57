#include "XmlFile.h"

#include <expat.h>

#include <string>

#include <wx/filefn.h>
#include <wx/stream.h>
#include <wx/xml/xml.h>

#include "RegularFile.h"

namespace XmlFile {
namespace {

// Builds the tree as the toolkit's reader would, but gathers each text in one
// buffer and turns it into a node once it ends, and stops at MaxDepth.
struct Builder {
    XML_Parser parser = nullptr;
    wxXmlNode* node = nullptr;      // the element being read
    wxXmlNode* lastChild = nullptr; // its last child so far
    wxXmlNode* open = nullptr;      // the text or CDATA node that text goes to, if any
    std::string text;               // what that node is still owed
    int depth = 0;
    bool tooDeep = false;
    std::string unexpanded;           // the first entity reference left unexpanded
    unsigned long unexpandedLine = 0; // and its line

    void Append(wxXmlNode* child)
    {
        node->InsertChildAfter(child, lastChild);
        lastChild = child;
    }
    // Gives the open node its text and closes it.
    void Close()
    {
        if (open)
            open->SetContent(wxString::FromUTF8(text.data(), text.size()));
        open = nullptr;
        text.clear();
    }
};

Builder& Of(void* data) { return *static_cast<Builder*>(data); }

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Builder& b = Of(data);
    b.Close();
    if (++b.depth > MaxDepth) {
        b.tooDeep = true;
        XML_StopParser(b.parser, XML_FALSE);
        return;
    }
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, wxString::FromUTF8(name));
    wxXmlAttribute* last = nullptr;
    for (const XML_Char** a = attributes; *a; a += 2) {
        auto* attribute = new wxXmlAttribute(wxString::FromUTF8(a[0]), wxString::FromUTF8(a[1]));
        if (last)
            last->SetNext(attribute);
        else
            element->SetAttributes(attribute);
        last = attribute;
    }
    b.Append(element);
    b.node = element;
    b.lastChild = nullptr;
}

void OnEnd(void* data, const XML_Char*)
{
    Builder& b = Of(data);
    b.Close();
    --b.depth;
    b.lastChild = b.node;
    b.node = b.node->GetParent();
}

void OnText(void* data, const XML_Char* s, int len)
{
    Builder& b = Of(data);
    if (!b.open) {
        b.open = new wxXmlNode(wxXML_TEXT_NODE, "text");
        b.Append(b.open);
    }
    b.text.append(s, static_cast<size_t>(len));
}

void OnCDataStart(void* data)
{
    Builder& b = Of(data);
    b.Close();
    b.open = new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata");
    b.Append(b.open);
}

void OnCDataEnd(void* data) { Of(data).Close(); }

void OnComment(void* data, const XML_Char* s)
{
    Builder& b = Of(data);
    b.Close();
    b.Append(new wxXmlNode(wxXML_COMMENT_NODE, "comment", wxString::FromUTF8(s)));
}

void OnInstruction(void* data, const XML_Char* target, const XML_Char* s)
{
    Builder& b = Of(data);
    b.Close();
    b.Append(new wxXmlNode(wxXML_PI_NODE, wxString::FromUTF8(target), wxString::FromUTF8(s)));
}

// Having a default handler keeps references to entities a document declares
// for itself unexpanded, as the toolkit's reader leaves them: no entity can
// swell a small file into a huge text. Such a reference reaches this handler
// (nothing else here starts with '&'); its text would be missing from the
// tree, so the read stops there.
void OnOther(void* data, const XML_Char* s, int len)
{
    Builder& b = Of(data);
    if (len <= 0 || s[0] != '&' || !b.unexpanded.empty())
        return;
    b.unexpanded.assign(s, static_cast<size_t>(len));
    b.unexpandedLine = static_cast<unsigned long>(XML_GetCurrentLineNumber(b.parser));
    XML_StopParser(b.parser, XML_FALSE);
}

} // namespace

bool Parse(wxXmlDocument& doc, const char* data, size_t size, wxString& error)
{
    doc.SetDocumentNode(nullptr);
    if (size > static_cast<size_t>(MaxBytes)) {
        error = wxString::Format("the file is larger than %ld bytes", MaxBytes);
        return false;
    }
    auto* top = new wxXmlNode(wxXML_DOCUMENT_NODE, wxString());
    Builder b;
    b.parser = XML_ParserCreate(nullptr);
    b.node = top;
    XML_SetUserData(b.parser, &b);
    XML_SetElementHandler(b.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(b.parser, OnText);
    XML_SetCdataSectionHandler(b.parser, OnCDataStart, OnCDataEnd);
    XML_SetCommentHandler(b.parser, OnComment);
    XML_SetProcessingInstructionHandler(b.parser, OnInstruction);
    XML_SetDefaultHandler(b.parser, OnOther);
    // All at once: given in pieces, the parser reads a long token again with each.
    const bool ok = XML_Parse(b.parser, data, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
    if (b.tooDeep)
        error = wxString::Format("elements nested deeper than %d levels", MaxDepth);
    else if (!b.unexpanded.empty())
        error = wxString::Format("the entity reference \"%s\" at line %lu is not expanded",
                                 wxString::FromUTF8(b.unexpanded), b.unexpandedLine);
    else if (!ok)
        error = wxString::Format("%s at line %lu", XML_ErrorString(XML_GetErrorCode(b.parser)),
                                 static_cast<unsigned long>(XML_GetCurrentLineNumber(b.parser)));
    b.Close();
    XML_ParserFree(b.parser);
    // The tree is at most MaxDepth deep: freeing it one call per level is safe.
    if (!ok) {
        delete top;
        return false;
    }
    doc.SetDocumentNode(top);
    doc.SetFileEncoding("UTF-8");
    return true;
}

bool Read(wxXmlDocument& doc, const wxString& path, wxString& error)
{
    doc.SetDocumentNode(nullptr);
    // Only a regular file is opened: a FIFO would hold the start.
    std::string bytes;
    if (!RegularFile::Read(path, static_cast<size_t>(MaxBytes), bytes, error))
        return false;
    return Parse(doc, bytes.data(), bytes.size(), error);
}

namespace {

// The toolkit's writer, byte for byte, for a UTF-8 document. The toolkit
// converts every piece it writes through the system's character-set library,
// which took most of the time of saving a menu of thousands of items.
class Writer {
public:
    explicit Writer(std::string& out) : out(out) {}

    // Fails, as the toolkit's writer does, on a text that has no UTF-8 form
    // (the toolkit's own UTF-8 conversion lets a lone surrogate through).
    bool Text(const wxString& text) { return Escaped(text, Plain); }

    void Raw(const char* ascii) { out += ascii; }

    // The text escaped as the toolkit does: "<", ">", "&" and the carriage
    // return always, in an attribute also '"', the tab and the line feed. A
    // byte of a character beyond ASCII is never one of them.
    enum Escaping { Plain, InText, InAttribute };
    bool Escaped(const wxString& text, Escaping escaping)
    {
        if (text.empty())
            return true;
        for (const wxUniChar c : text)
            if ((c.GetValue() >= 0xD800 && c.GetValue() <= 0xDFFF) || c.GetValue() > 0x10FFFF)
                return false;
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (utf8.length() == 0)
            return false;
        if (escaping == Plain) {
            out.append(utf8.data(), utf8.length());
            return true;
        }
        const bool attribute = escaping == InAttribute;
        for (const char* c = utf8.data(); c != utf8.data() + utf8.length(); ++c) {
            switch (*c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '\r': out += "&#xD;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            case '\t': out += attribute ? "&#x9;" : "\t"; break;
            case '\n': out += attribute ? "&#xA;" : "\n"; break;
            default: out += *c;
            }
        }
        return true;
    }

    void Indent(int indent)
    {
        out += '\n';
        out.append(static_cast<size_t>(indent), ' ');
    }

    // open, the text and close; false when the text has no UTF-8 form.
    bool Between(const char* open, const wxString& text, const char* close)
    {
        Raw(open);
        if (!Text(text))
            return false;
        Raw(close);
        return true;
    }

    bool Node(const wxXmlNode* node, int indent, int step)
    {
        switch (node->GetType()) {
        case wxXML_CDATA_SECTION_NODE:
            return Between("<![CDATA[", node->GetContent(), "]]>");
        case wxXML_TEXT_NODE:
            if (node->GetNoConversion()) {
                out.append(node->GetContent().c_str().AsChar(), node->GetContent().length());
                return true;
            }
            return Escaped(node->GetContent(), InText);
        case wxXML_ELEMENT_NODE: {
            if (!Between("<", node->GetName(), ""))
                return false;
            for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
                if (!Between(" ", a->GetName(), "=\"") || !Escaped(a->GetValue(), InAttribute))
                    return false;
                Raw("\"");
            }
            if (!node->GetChildren()) {
                Raw("/>");
                return true;
            }
            Raw(">");
            const wxXmlNode* prev = nullptr;
            for (const wxXmlNode* n = node->GetChildren(); n; n = n->GetNext()) {
                if (step >= 0 && n->GetType() != wxXML_TEXT_NODE)
                    Indent(indent + step);
                if (!Node(n, indent + step, step))
                    return false;
                prev = n;
            }
            if (step >= 0 && prev && prev->GetType() != wxXML_TEXT_NODE)
                Indent(indent);
            return Between("</", node->GetName(), ">");
        }
        case wxXML_COMMENT_NODE:
            return Between("<!--", node->GetContent(), "-->");
        case wxXML_PI_NODE:
            return Between("<?", node->GetName(), " ") && Between("", node->GetContent(), "?>");
        default:
            return false;
        }
    }

private:
    std::string& out;
};

class StringOutput : public wxOutputStream {
public:
    explicit StringOutput(std::string& bytes) : bytes(bytes) {}

private:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        bytes.append(static_cast<const char*>(buffer), size);
        return size;
    }
    std::string& bytes;
};

} // namespace

bool Write(const wxXmlDocument& doc, std::string& bytes)
{
    bytes.clear();
    if (!doc.IsOk())
        return false;
    if (doc.GetFileEncoding().CmpNoCase("UTF-8") != 0) {
        StringOutput out(bytes);
        return doc.Save(out, 2);
    }
    Writer writer(bytes);
    if (!writer.Text(wxString::Format("<?xml version=\"%s\" encoding=\"%s\"?>\n", doc.GetVersion(), doc.GetFileEncoding())))
        return false;
    for (const wxXmlNode* node = doc.GetDocumentNode()->GetChildren(); node; node = node->GetNext()) {
        if (!writer.Node(node, 0, 2))
            return false;
        writer.Raw("\n");
    }
    return true;
}

wxString BackupName(const wxString& path)
{
    for (int n = 0; n < 100; ++n) {
        const wxString backup = path + ".bak" + (n ? wxString::Format(".%d", n) : wxString());
        if (!wxFileExists(backup))
            return backup;
    }
    return wxString();
}

} // namespace XmlFile
