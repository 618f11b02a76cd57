// Translation catalogs cut short or damaged never reach the toolkit's reader, which
// trusts a catalog's counts and offsets and reads wherever they point: each one is
// checked against its own size first and skipped, with its reason, when it fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <wx/translation.h>

#include "TestSupport.h"
#include "Translations.h"

namespace {

// Header text for the catalog's first entry. It names UTF-8 and a two-form plural rule, so a
// catalog built with it passes the character-set check and gives the toolkit a plural rule to
// parse.
const std::string kPluralHeader = "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=n != 1;\n";

// Where Catalog put each part, in byte offsets from the file's start. The damage cases use it to
// aim each overwritten word. hashSize stays 0, so no hash table follows the tables and hashTable
// marks where the strings begin.
struct Layout {
    uint32_t count, originals, translated, hashSize, hashTable;
    std::vector<std::pair<uint32_t, uint32_t>> originalEntries, translatedEntries; // length, offset
};

// A catalog as msgfmt lays it out (little-endian): the header, the two string
// tables, then the strings, each ended by a NUL. The first pair is the header entry.
std::string Catalog(const std::vector<std::pair<std::string, std::string>>& pairs, Layout* layout = nullptr)
{
    // Value-initialised, so hashSize is 0. For the three pairs of Good, originals is 28 (just past
    // the seven header words), translated is 28 + 8 * 3 = 52 and hashTable is 76.
    Layout l{};
    l.count = static_cast<uint32_t>(pairs.size());
    l.originals = 28;
    l.translated = l.originals + 8 * l.count;
    l.hashTable = l.translated + 8 * l.count;
    std::string strings;
    // Strings are laid out from the empty hash table's offset, all originals first and then all
    // translations. For Good the originals sit at 76, 77 and 83 and the translations at 95, 177
    // and 187, ending at byte 200.
    uint32_t at = l.hashTable;
    for (const bool translation : {false, true}) {
        for (const auto& pair : pairs) {
            const std::string& s = translation ? pair.second : pair.first;
            (translation ? l.translatedEntries : l.originalEntries).emplace_back(static_cast<uint32_t>(s.size()), at);
            strings += s + '\0';
            // Each offset moves past the string and its NUL, which the stored length leaves out.
            at += static_cast<uint32_t>(s.size()) + 1;
        }
    }
    std::string out;
    // Appends a word least significant byte first, so the catalog is little-endian on any host.
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (8 * i));
    };
    // The seven header words: the fixed magic word, revision 0, the count, the two table offsets,
    // the hash size and the hash offset.
    for (uint32_t v : {0x950412deu, 0u, l.count, l.originals, l.translated, l.hashSize, l.hashTable})
        put(v);
    for (const auto* table : {&l.originalEntries, &l.translatedEntries})
        for (const auto& [length, offset] : *table) {
            put(length);
            put(offset);
        }
    if (layout)
        *layout = l;
    return out + strings;
}

// The reference catalog of 200 bytes: the header entry and two messages, the first of which the
// loading tests look up.
std::string Good(Layout* layout = nullptr)
{
    return Catalog({{"", kPluralHeader}, {"Oops!", "糟糕！"}, {"Fatal Error", "致命错误"}}, layout);
}

// Overwrites the little-endian word at byte offset at; the caller keeps at + 4 within bytes.
void Put32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// The same catalog with every word in the other byte order.
std::string BigEndian(std::string bytes, const Layout& l)
{
    auto swap = [&bytes](size_t at) { std::swap(bytes[at], bytes[at + 3]), std::swap(bytes[at + 1], bytes[at + 2]); };
    // Reverses the seven 4-byte header words.
    for (size_t at = 0; at < 28; at += 4)
        swap(at);
    // Reverses both string tables. Since hashSize is 0 they end where hashTable points; the
    // strings are bytes and keep their order.
    for (size_t at = l.originals; at < l.hashTable; at += 4)
        swap(at);
    return bytes;
}

// One damaged catalog: a name for the trace, its bytes, and the exact reason the check must give.
struct Damage {
    const char* name;
    std::string bytes;
    const char* reason;
};

// Builds each damage from Good, either by cutting it short or by overwriting one header or table
// word through with. Entry k of the original table starts at 28 + 8k, with its offset word 4 bytes
// further.
std::vector<Damage> Damages()
{
    Layout l;
    const std::string good = Good(&l);
    std::vector<Damage> damages;
    auto add = [&damages](const char* name, std::string bytes, const char* reason) {
        damages.push_back({name, std::move(bytes), reason});
    };
    auto with = [&good](size_t at, uint32_t v) {
        std::string bytes = good;
        Put32(bytes, at, v);
        return bytes;
    };
    // An empty file and one of 20 bytes both stop before the 28-byte header ends.
    add("empty", "", "it ends within its header");
    add("cut in the header", good.substr(0, 20), "it ends within its header");
    // These 35 bytes are longer than the header, so the failure comes from the catalog's first
    // word, not its size.
    add("no catalog", "<html><body>Not Found</body></html>", "it is not a message catalog");
    // Cuts at 40 and 56 bytes fall inside the tables, which end at 52 and 76, so both report the
    // tables rather than a string.
    add("cut in the original table", good.substr(0, l.originals + 12), "its string tables of 3 entries reach past its end");
    add("cut in the translated table", good.substr(0, l.translated + 4), "its string tables of 3 entries reach past its end");
    // Cut at 95, where the header translation starts. Every original has ended by then, so
    // translation 0 is the first string that fails.
    add("cut before the translations", good.substr(0, l.translatedEntries[0].second),
        "its string 0 does not end within it");
    // Both cuts fall inside the last translation, whose NUL would sit at byte 199; a 199-byte cut
    // removes only that NUL.
    add("cut in the last string", good.substr(0, good.size() - 3), "its string 2 does not end within it");
    add("cut before the last NUL", good.substr(0, good.size() - 1), "its string 2 does not end within it");
    // Byte 12 is the original table's offset word, moved far past the 200-byte file.
    add("original table past the end", with(12, 0xFFFFFF00u), "its string tables of 3 entries reach past its end");
    // Byte 16 is the translated table's offset, set to 200, the file's end, so its first entry
    // lies wholly outside.
    add("translated table past the end", with(16, static_cast<uint32_t>(good.size())),
        "its string tables of 3 entries reach past its end");
    // Byte 40 is the offset word of original entry 1, now pointing at byte 300, 100 past the end.
    add("a string past the end", with(l.originals + 8 + 4, static_cast<uint32_t>(good.size()) + 100),
        "its string 1 does not end within it");
    // Offset and length that wrap around in 32 bits land inside the file.
    add("a length that wraps around", with(l.translated + 8, 0xFFFFFFF0u), "its string 1 does not end within it");
    // Original entry 2 is "Fatal Error", 11 bytes long. Claiming 10 puts the expected NUL on its
    // last letter, so the byte at offset plus length is not 0.
    add("a string without its NUL", with(l.originals + 16, l.originalEntries[2].first - 1),
        "its string 2 does not end within it");
    // Byte 8 is the count, reported as read up to the 32-bit maximum in the next case; tables of
    // that many 8-byte entries cannot fit.
    add("a huge count", with(8, 0x7FFFFFFFu), "its string tables of 2147483647 entries reach past its end");
    add("the largest count", with(8, 0xFFFFFFFFu), "its string tables of 4294967295 entries reach past its end");
    // Byte 20 is the hash size; 0x10000000 entries cannot fit in the file.
    add("a hash table past the end", with(20, 0x10000000u), "its hash table reaches past its end");
    {
        // A count of 0 with the translated table moved near the 32-bit top. The expected reason
        // shows the tables are still placed against the file's size when they hold no entries.
        std::string zero = with(8, 0);
        Put32(zero, 16, 0xFFFFFFF0u);
        add("no entries, and the first one read past the end", zero, "its string tables of 0 entries reach past its end");
    }
    // Nested deep enough to use up the stack of the toolkit's recursive parser.
    const std::string nested = "Plural-Forms: nplurals=2; plural=" + std::string(100000, '(') + "n" +
                               std::string(100000, ')') + ";\n";
    // The rule here is over 200000 characters, so the expected reason is its length rather than
    // its depth.
    add("a plural rule nested too deep", Catalog({{"", nested}, {"Oops!", "糟糕！"}}),
        "its plural rule is longer than 1000 characters");
    // Texts the toolkit would read in another character set than they are written in.
    for (const auto& [charset, reason] : std::vector<std::pair<std::string, const char*>>{
             {"GBK", "its character set \"GBK\" is not UTF-8"},
             {"ISO-8859-1", "its character set \"ISO-8859-1\" is not UTF-8"},
             {"x-unknown", "its character set \"x-unknown\" is not UTF-8"},
             {"UTF-16", "its character set \"UTF-16\" is not UTF-8"},
             {"UTF-8 ", "its character set \"UTF-8 \" is not UTF-8"}}) {
        // Each character set is named in an otherwise whole two-entry catalog; the trailing space
        // makes "UTF-8 " a name other than UTF-8.
        add(reason, Catalog({{"", "Content-Type: text/plain; charset=" + charset + "\n"}, {"Oops!", "糟糕！"}}), reason);
    }
    return damages;
}

// The catalog "zh_CN" in a folder of its own, read through the checking loader.
class CatalogFolder : public testing::Test {
protected:
    // Loads bytes as the zh_CN catalog; the loader's list of what it skipped.
    wxArrayString Load(const std::string& bytes, bool& loaded)
    {
        // Every Load rewrites the same path, so each call sees only the bytes just given.
        const std::string langs = dir / "Langs";
        std::filesystem::create_directories(langs + "/zh_CN");
        EXPECT_TRUE(zyntest::WriteFile(langs + "/zh_CN/zh_CN.mo", bytes));
        // Set installs this as the global translations object, and the loader given to SetLoader
        // then belongs to it. That is why Skipped is read before Set(nullptr) ends both.
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        auto* loader = new Translations::CheckedLoader(wxString::FromUTF8(langs));
        translations->SetLoader(loader);
        translations->SetLanguage("zh_CN");
        // Loaded only when AddCatalog reports success and zh_CN is then registered as loaded.
        loaded = translations->AddCatalog("zh_CN") && translations->IsLoaded("zh_CN");
        // Looked up while this catalog is current: the Chinese text when it loaded, the English
        // key when it was skipped.
        translated = wxGetTranslation("Oops!").utf8_string();
        const wxArrayString skipped = loader->Skipped();
        wxTranslations::Set(nullptr);
        return skipped;
    }
    // Drops any translations object a test left installed, so no catalog reaches later tests.
    void TearDown() override { wxTranslations::Set(nullptr); }

    zyntest::TempDir dir;
    std::string translated;
};

} // namespace

TEST(Translations, WholeCatalogsPassTheCheckInEitherByteOrder)
{
    Layout l;
    const std::string good = Good(&l);
    wxString reason;
    EXPECT_TRUE(Translations::Check(good.data(), good.size(), reason)) << reason;
    // The same 200 bytes with every header and table word reversed must pass as well.
    const std::string big = BigEndian(good, l);
    EXPECT_TRUE(Translations::Check(big.data(), big.size(), reason)) << reason;
    // UTF-8 by any of its names, or no character set named (the toolkit's template
    // "CHARSET" names none).
    for (const std::string header : {"Content-Type: text/plain; charset=utf-8\n", "Content-Type: text/plain; charset=UTF8\n",
                                     "Content-Type: text/plain; charset=CHARSET\n", "Content-Type: text/plain; charset=\n",
                                     "Content-Type: text/plain\n", "Content-Type: text/plain; charset=GBK", ""}) {
        SCOPED_TRACE(header);
        // Each header stands alone in a two-entry catalog. The GBK header lacking its closing line
        // break is expected to pass, unlike the line-ended GBK header of Damages.
        const std::string catalog = Catalog({{"", header}, {"Oops!", "糟糕！"}});
        EXPECT_TRUE(Translations::Check(catalog.data(), catalog.size(), reason)) << reason;
    }
    // The catalogs the build makes.
    for (const char* lang : {"zh_CN", "zh_TW"}) {
        SCOPED_TRACE(lang);
        // The catalogs the build placed under Langs must exist and pass.
        const std::string built = zyntest::ReadFile(zyntest::AppDirOfBuild() + "/Langs/" + lang + "/" + lang + ".mo");
        ASSERT_FALSE(built.empty());
        EXPECT_TRUE(Translations::Check(built.data(), built.size(), reason)) << reason;
    }
}

TEST(Translations, DamagedCatalogsFailTheCheckWithTheirReason)
{
    // The reason must match word for word, since the loader's message quotes it.
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        wxString reason;
        EXPECT_FALSE(Translations::Check(d.bytes.data(), d.bytes.size(), reason));
        EXPECT_EQ(reason.utf8_string(), d.reason);
    }
}

TEST_F(CatalogFolder, AWholeCatalogIsLoadedAndADamagedOneSkippedWithItsPathAndReason)
{
    bool loaded = false;
    Layout l;
    // A braced list is evaluated left to right, so Good(&l) fills l before BigEndian reads it.
    for (const std::string& whole : {Good(&l), BigEndian(Good(), l)}) {
        EXPECT_TRUE(Load(whole, loaded).empty());
        EXPECT_TRUE(loaded);
        EXPECT_EQ(translated, "糟糕！");
    }
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        // Each damaged catalog is refused by the loader. The lookup stays on the untranslated
        // text, and exactly one skipped entry names the file's full path and the check's reason.
        const wxArrayString skipped = Load(d.bytes, loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(translated, "Oops!") << "the texts stay as written";
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_EQ(skipped[0].utf8_string(), "The translation catalog \"" + (dir / "Langs/zh_CN/zh_CN.mo") +
                                                "\" is skipped: " + d.reason + ".");
    }
}

TEST_F(CatalogFolder, ACatalogLargerThanAnyRealOneIsSkipped)
{
    bool loaded = true;
    std::string large = Good();
    // Padding with NULs past MaxBytes keeps a whole catalog at the start, so only the size can
    // refuse it.
    large.resize(Translations::MaxBytes + 1);
    const wxArrayString skipped = Load(large, loaded);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(skipped.size(), 1u);
    // The message names 16777216 bytes, the limit that MaxBytes + 1 just exceeds.
    EXPECT_NE(skipped[0].Find("is skipped: the file is larger than 16777216 bytes."), wxNOT_FOUND) << skipped[0];
}
