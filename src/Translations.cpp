#include "Translations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "RegularFile.h"

namespace Translations {
namespace {

// The layout of a ".mo" file: a header of seven 32-bit words (magic, revision,
// count, offsets of the original and translated string tables, size and offset
// of the hash table), in the byte order the magic shows; each table entry is a
// string's length and offset, and a NUL follows every string.
const uint32_t Magic = 0x950412de;
const uint64_t HeaderBytes = 28;
const uint64_t EntryBytes = 8;
// The toolkit parses the plural rule by recursive descent, a chain of calls per
// level of nesting: a rule of this length cannot nest deep enough to use up the stack.
const size_t MaxPluralRule = 1000;
// Where the toolkit finds a catalog's character set: the rest of the header's line.
const char CharsetField[] = "Content-Type: text/plain; charset=";

uint32_t Word(const unsigned char* p, bool bigEndian)
{
    return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                     : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

} // namespace

bool Check(const char* data, size_t size, wxString& reason)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (size < HeaderBytes) {
        reason = "it ends within its header";
        return false;
    }
    const bool bigEndian = Word(bytes, false) != Magic;
    if (bigEndian && Word(bytes, true) != Magic) {
        reason = "it is not a message catalog";
        return false;
    }
    auto word = [&](uint64_t at) -> uint64_t { return Word(bytes + at, bigEndian); };
    const uint64_t count = word(8), originals = word(12), translated = word(16);
    const uint64_t hashSize = word(20), hashTable = word(24);
    // The toolkit reads the first entries, the catalog's own header, whatever the count says.
    const uint64_t entries = std::max<uint64_t>(count, 1);
    for (const uint64_t table : {originals, translated}) {
        if (table + entries * EntryBytes > size) {
            reason = wxString::Format("its string tables of %llu entries reach past its end",
                                      static_cast<unsigned long long>(count));
            return false;
        }
    }
    if (hashSize && hashTable + hashSize * 4 > size) {
        reason = "its hash table reaches past its end";
        return false;
    }
    for (uint64_t i = 0; i < entries; ++i) {
        for (const uint64_t table : {originals, translated}) {
            const uint64_t length = word(table + i * EntryBytes), at = word(table + i * EntryBytes + 4);
            if (at + length >= size || bytes[at + length] != '\0') {
                reason = wxString::Format("its string %llu does not end within it", static_cast<unsigned long long>(i));
                return false;
            }
        }
    }
    // An empty first original marks the catalog's header, read as the toolkit reads it.
    if (bytes[word(originals + 4)] == '\0') {
        const char* header = data + word(translated + 4);
        // The texts are read as UTF-8: one in another character set would show as
        // garbage. The toolkit takes "CHARSET", the template's, as naming none.
        if (const char* field = std::strstr(header, CharsetField)) {
            const char* name = field + std::strlen(CharsetField);
            if (const char* end = std::strchr(name, '\n')) {
                const wxString charset(name, wxConvISO8859_1, end - name);
                if (!charset.empty() && charset != "CHARSET" && charset.Upper() != "UTF-8" && charset.Upper() != "UTF8") {
                    reason = wxString::Format("its character set \"%s\" is not UTF-8", charset.Left(40));
                    return false;
                }
            }
        }
        if (const char* rule = std::strstr(header, "Plural-Forms:")) {
            const char* end = std::strchr(rule, '\n');
            if (end && static_cast<size_t>(end - rule) > MaxPluralRule) {
                reason = wxString::Format("its plural rule is longer than %zu characters", MaxPluralRule);
                return false;
            }
        }
    }
    return true;
}

CheckedLoader::CheckedLoader(const wxString& folder) : folder(folder)
{
    // The languages on offer are looked up by the toolkit's own search.
    AddCatalogLookupPathPrefix(folder);
}

wxMsgCatalog* CheckedLoader::LoadCatalog(const wxString& domain, const wxString& lang)
{
    // The toolkit's search: its folders in its order, the program's first.
    wxArrayString prefixes;
    auto add = [&prefixes](const wxString& prefix) {
        if (!prefix.empty() && prefixes.Index(prefix) == wxNOT_FOUND)
            prefixes.Add(prefix);
    };
    add(folder);
    add(wxStandardPaths::Get().GetResourcesDir());
    add(wxStandardPaths::Get().GetInstallPrefix() + "/share/locale");
    wxString lcPath;
    if (wxGetEnv("LC_PATH", &lcPath))
        add(lcPath);
    add(wxGetInstallPrefix() + wxString("/share/locale"));
    wxString search;
    for (const wxString& prefix : prefixes)
        search << prefix << "/" << lang << "/LC_MESSAGES" << wxPATH_SEP << prefix << "/" << lang << wxPATH_SEP;

    wxString path;
    if (!wxFindFileInPath(&path, search, domain + ".mo"))
        return nullptr;
    std::string bytes;
    wxString reason;
    if (!RegularFile::Read(path, MaxBytes, bytes, reason) || !Check(bytes.data(), bytes.size(), reason)) {
        skipped.Add(wxString::Format("The translation catalog \"%s\" is skipped: %s.", path, reason));
        return nullptr;
    }
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(bytes.data(), bytes.size()), domain);
}

} // namespace Translations

wxArrayString InitTranslations(wxLocale& locale)
{
    // An uninstalled system locale would otherwise stop the start with a modal box.
    wxLogNull quiet;
    locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT);
    wxTranslations* translations = wxTranslations::Get();
    if (!translations)
        return wxArrayString();
    auto* loader = new Translations::CheckedLoader("./Langs");
    translations->SetLoader(loader);
    // What wxLOCALE_LOAD_DEFAULT would have loaded, now through the check.
    translations->AddStdCatalog();
    locale.AddCatalog(locale.GetCanonicalName());
    return loader->Skipped();
}
