// The fake font lookup of the tests, built only into them.
#pragma once

#include <map>
#include <string>

#include "zplat/Fonts.h"

namespace zplat {

// A lookup that answers from a table keyed by family, for tests.
class FakeFontLookup : public FontLookup {
public:
    std::map<std::string, FontFile> answers;

    bool Find(const std::string& family, const std::string&, FontFile& out) override
    {
        const auto it = answers.find(family);
        if (it == answers.end())
            return false;
        out = it->second;
        return true;
    }
};

} // namespace zplat
