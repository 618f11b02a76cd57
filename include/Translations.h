// The translation catalogs of both programs (and of the crash report). The
// toolkit's reader of ".mo" files trusts the counts and offsets a file gives and
// reads wherever they point, so a catalog cut short or damaged would bring the
// program down before it starts: every catalog is read here and checked against
// its own size first, and one that fails is skipped (the texts stay English).
#pragma once

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/translation.h>

class wxLocale;

namespace Translations {

// How large a catalog may be: far larger than any real one.
inline constexpr size_t MaxBytes = 16u << 20;

// Whether the size bytes at data are a message catalog whose header, string
// tables and strings all lie within them, each string ended by its NUL, with a
// plural rule the toolkit can parse without running out of stack, and whose
// header names no character set but UTF-8; if not, why in reason.
bool Check(const char* data, size_t size, wxString& reason);

// Finds catalogs as the toolkit's own loader does ("<prefix>/<lang>/LC_MESSAGES/
// <domain>.mo", then "<prefix>/<lang>/<domain>.mo", under folder first and then
// the toolkit's places), but reads each itself and hands the toolkit only one
// that passes Check; one that fails is skipped and said in Skipped().
class CheckedLoader : public wxFileTranslationsLoader {
public:
    explicit CheckedLoader(const wxString& folder);
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;
    // One text for each catalog skipped so far: its path and why.
    const wxArrayString& Skipped() const { return skipped; }

private:
    wxString folder;
    wxArrayString skipped;
};

} // namespace Translations

// Sets up the system's language with its catalog from "./Langs" (the program's,
// named by the locale's canonical name) and the toolkit's own where installed,
// every catalog checked before the toolkit reads it. Returns one text for each
// catalog that was skipped and why, for the caller to log once its log is ready.
wxArrayString InitTranslations(wxLocale& locale);
