// The fake sound player of the tests, built only into them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zplat/Sound.h"

namespace zplat {

// Records every sound it is asked to play; answers playResult.
class FakeSoundPlayer : public SoundPlayer {
public:
    std::vector<std::pair<unsigned, std::string>> played; // id and path, in order
    bool playResult = true;
    std::string failure = "no sound device"; // the reason of a failed play
    std::vector<std::string> messages; // handed out by the next TakeMessages

    bool Play(unsigned id, const std::string& path, std::string& error) override
    {
        played.emplace_back(id, path);
        if (!playResult)
            error = failure;
        return playResult;
    }
    std::vector<std::string> TakeMessages() override { return std::move(messages); }
    int PlayCount(unsigned id) const
    {
        int n = 0;
        for (const auto& p : played)
            n += p.first == id;
        return n;
    }
};

} // namespace zplat
