/*
 * Holds two static tables of things a test puts at a file's name, or at the old temporary name of
 * its writes, before the program saves, and checks what the save left. Each InPlaceCase gives make
 * to build the thing, kept to check it survived, and written to name the file that must hold the
 * text; WrittenAsAsked runs those checks in a fixed order with the writtenThrough flag and last
 * demands that no fresh temporary is left. Each AtTemporaryCase pairs a maker with a check that
 * the thing is untouched. FreshTemporariesOf finds leftovers by the "<name>.tmp." prefix beside
 * the file.
 */
#include "WriteCases.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "TestSupport.h"

namespace fs = std::filesystem;

namespace zyntest {
namespace {

// For the cases whose text lands at path itself; scratch is not used.
std::string Itself(const std::string& path, const std::string&) { return path; }
// For links written through: the text ends up in the regular file at the chain's end, made by the
// case as "<scratch>/file".
std::string TheLinkedFile(const std::string&, const std::string& scratch) { return scratch + "/file"; }

bool LinksTo(const std::string& link, const std::string& to)
{
    std::error_code e;
    // Looks at the link itself, never its target, and compares the stored target text exactly, so
    // a relative target "file" does not equal "<scratch>/file"; errors go to e and count as no
    // match instead of throwing.
    return fs::is_symlink(fs::symlink_status(link, e)) && fs::read_symlink(link, e) == to;
}

// A link to "<scratch>/<name>", kept aside as "<path>.bak".
bool KeptLink(const std::string& path, const std::string& scratch, const std::string& name)
{
    // Since the stored target is unchanged, this also shows the link was moved aside and not
    // followed or rewritten.
    return LinksTo(path + ".bak", scratch + "/" + name);
}

} // namespace

const std::vector<InPlaceCase>& InPlaceCases()
{
    // Built once on first use and shared; the lambdas take path and scratch as arguments, so one
    // table serves any file and scratch folder.
    static const std::vector<InPlaceCase> cases = {
        {"a link to a regular file", true,
         [](const std::string& path, const std::string& scratch) {
             // The link's target is absolute, so it resolves wherever path lies.
             return WriteFile(scratch + "/file", "old") && symlink((scratch + "/file").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // A written-through link must still point at the same file, and nothing may be set
             // aside as "<path>.bak".
             return LinksTo(path, scratch + "/file") && !fs::exists(fs::symlink_status(path + ".bak"));
         },
         TheLinkedFile},
        {"a link to a link to a regular file", true,
         [](const std::string& path, const std::string& scratch) {
             // The inner link's target "file" is relative to scratch, where that link lives, so
             // the chain resolves without the working directory.
             return WriteFile(scratch + "/file", "old") && symlink("file", (scratch + "/link").c_str()) == 0 &&
                    symlink((scratch + "/link").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // Both links must keep their exact targets; a save that replaced either one fails
             // here.
             return LinksTo(path, scratch + "/link") && LinksTo(scratch + "/link", "file") &&
                    !fs::exists(fs::symlink_status(path + ".bak"));
         },
         TheLinkedFile},
        {"a link to a FIFO", false,
         [](const std::string& path, const std::string& scratch) {
             return mkfifo((scratch + "/fifo").c_str(), 0600) == 0 && symlink((scratch + "/fifo").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // The FIFO must still exist in scratch: the save went neither into it nor over it.
             return KeptLink(path, scratch, "fifo") && fs::is_fifo(scratch + "/fifo");
         },
         Itself},
        {"a link to a folder", false,
         [](const std::string& path, const std::string& scratch) {
             return fs::create_directory(scratch + "/folder") && symlink((scratch + "/folder").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // The folder must stay empty: a save that followed the link would leave a file inside
             // it.
             return KeptLink(path, scratch, "folder") && fs::is_directory(scratch + "/folder") &&
                    fs::is_empty(scratch + "/folder");
         },
         Itself},
        {"a link to a device", false,
         [](const std::string& path, const std::string& scratch) {
             // The null device's numbers, on a node of the test's own.
             return mknod((scratch + "/device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 &&
                    symlink((scratch + "/device").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // The node must still be a character device, not replaced by a regular file.
             return KeptLink(path, scratch, "device") && fs::is_character_file(scratch + "/device");
         },
         Itself},
        {"a dangling link", false,
         [](const std::string& path, const std::string& scratch) {
             // Nothing is made at "<scratch>/missing"; the link points at a name that does not
             // exist.
             return symlink((scratch + "/missing").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // The save must not create the missing target by writing through the link.
             return KeptLink(path, scratch, "missing") && !fs::exists(fs::symlink_status(scratch + "/missing"));
         },
         Itself},
        {"a link loop", false,
         [](const std::string& path, const std::string& scratch) {
             // The two links point at each other, so resolving either never ends; the save must
             // move path aside without following it.
             return symlink(path.c_str(), (scratch + "/loop").c_str()) == 0 &&
                    symlink((scratch + "/loop").c_str(), path.c_str()) == 0;
         },
         [](const std::string& path, const std::string& scratch) {
             // The partner link must still point back at path's name.
             return KeptLink(path, scratch, "loop") && LinksTo(scratch + "/loop", path);
         },
         Itself},
        {"a FIFO", false,
         [](const std::string& path, const std::string&) { return mkfifo(path.c_str(), 0600) == 0; },
         [](const std::string& path, const std::string&) { return fs::is_fifo(fs::symlink_status(path + ".bak")); },
         Itself},
        {"a folder", false,
         [](const std::string& path, const std::string&) {
             // The folder holds a file, so the check can tell the folder was moved whole and not
             // made anew empty.
             return fs::create_directory(path) && WriteFile(path + "/inside", "mine");
         },
         [](const std::string& path, const std::string&) {
             return fs::is_directory(fs::symlink_status(path + ".bak")) && ReadFile(path + ".bak/inside") == "mine";
         },
         Itself},
    };
    return cases;
}

testing::AssertionResult WrittenAsAsked(const InPlaceCase& c, const std::string& path, const std::string& scratch,
                                        const std::string& text)
{
    if (!c.kept(path, scratch))
        return testing::AssertionFailure() << "what stood at the name was not kept as it should be";
    // Only cases that are not written through demand a regular file at path itself; for those
    // written through, path is still a link.
    if (!c.writtenThrough && !fs::is_regular_file(fs::symlink_status(path)))
        return testing::AssertionFailure() << "no regular file was written in its place";
    const std::string file = c.written(path, scratch);
    // The text need only be part of the written file, not all of it.
    if (ReadFile(file).find(text) == std::string::npos)
        return testing::AssertionFailure() << "\"" << file << "\" does not hold \"" << text << "\"";
    // The temporaries are sought beside the file actually written, which for a linked case lies in
    // scratch, not beside path.
    if (!FreshTemporariesOf(file).empty())
        return testing::AssertionFailure() << "a temporary file is left: " << FreshTemporariesOf(file)[0];
    return testing::AssertionSuccess();
}

const std::vector<AtTemporaryCase>& AtTemporaryCases()
{
    // The makers' results are not checked: a thing that failed to appear makes stays false after
    // the save.
    static const std::vector<AtTemporaryCase> cases = {
        {"a folder",
         [](const std::string& temp, const std::string&) { fs::create_directory(temp); },
         [](const std::string& temp) { return fs::is_directory(fs::symlink_status(temp)); }},
        {"a FIFO",
         [](const std::string& temp, const std::string&) { mkfifo(temp.c_str(), 0600); },
         [](const std::string& temp) { return fs::is_fifo(fs::symlink_status(temp)); }},
        {"a file left by an earlier write",
         [](const std::string& temp, const std::string&) { WriteFile(temp, "<half"); },
         [](const std::string& temp) { return ReadFile(temp) == "<half"; }},
        {"a link to a folder",
         [](const std::string& temp, const std::string& scratch) {
             fs::create_directory(scratch + "/folder");
             // The link stands at temp and points at a real folder, so following it would lead
             // into scratch.
             fs::create_directory_symlink(scratch + "/folder", temp);
         },
         [](const std::string& temp) { return fs::is_symlink(fs::symlink_status(temp)) && fs::is_directory(temp); }},
        {"a dangling link",
         [](const std::string& temp, const std::string& scratch) { fs::create_symlink(scratch + "/missing", temp); },
         [](const std::string& temp) { return fs::is_symlink(fs::symlink_status(temp)) && !fs::exists(temp); }},
    };
    return cases;
}

std::vector<std::string> FreshTemporariesOf(const std::string& path)
{
    std::vector<std::string> found;
    const fs::path file(path);
    // For "/d/Core.xml" the stem is "Core.xml.tmp.", which matches "Core.xml.tmp.7" but not the
    // bare "Core.xml.tmp" the AtTemporaryCases put there.
    const std::string stem = file.filename().string() + ".tmp.";
    std::error_code e;
    // With an error from e the iteration is empty, so an unreadable or missing folder gives no
    // names.
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), e))
        if (entry.path().filename().string().rfind(stem, 0) == 0)
            found.push_back(entry.path().string());
    return found;
}

} // namespace zyntest
