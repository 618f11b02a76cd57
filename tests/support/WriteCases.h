// What may stand where the program writes a file: at the file's own name (links
// to all kinds of things, a FIFO, a folder) and at the temporary names its writes
// go through. The menu file's and the settings' tests run the same tables.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zyntest {

struct InPlaceCase {
    const char* name;
    // A link to a regular file: the write goes to that file and the link stays.
    // Anything else is kept as "<path>.bak" and a regular file is written at path.
    bool writtenThrough;
    // Puts the thing at path; what links point at goes in scratch. False when this
    // system cannot make it (a device node needs the right to make one).
    std::function<bool(const std::string& path, const std::string& scratch)> make;
    // After the write: whether what was made is whole, moved to "<path>.bak" unless
    // written through, and the file that holds the text (path, or the link's file).
    std::function<bool(const std::string& path, const std::string& scratch)> kept;
    std::string (*written)(const std::string& path, const std::string& scratch);
};
const std::vector<InPlaceCase>& InPlaceCases();

// Whether a write of a file holding text left what c asks for at path, and the
// things of scratch as they were.
testing::AssertionResult WrittenAsAsked(const InPlaceCase& c, const std::string& path, const std::string& scratch,
                                        const std::string& text);

struct AtTemporaryCase {
    const char* name;
    // Puts the thing at temp, the name a write to a file went through before it
    // took fresh names; links point into scratch.
    std::function<void(const std::string& temp, const std::string& scratch)> make;
    // Whether it is still there as made.
    std::function<bool(const std::string& temp)> stays;
};
const std::vector<AtTemporaryCase>& AtTemporaryCases();

// The fresh temporary names of writes to path that are left beside it.
std::vector<std::string> FreshTemporariesOf(const std::string& path);

} // namespace zyntest
