// The fake global input of the tests, built only into them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "zplat/Input.h"

namespace zplat {

// An input that records what it is asked and lets tests play events.
class FakeInput : public Input {
public:
    struct Grab {
        unsigned modifiers;
        uint32_t keysym;
    };

    bool available = true;
    std::vector<uint32_t> heldByOthers; // keysyms another client holds
    std::vector<std::pair<int, Grab>> grabs;
    std::function<void(int)> keyHandler;
    std::function<void(const PointerEvent&)> pointerHandler;
    int injectedReleases = 0;

    bool Available() override { return available; }
    bool GrabKey(int id, unsigned modifiers, uint32_t keysym, std::string& error) override;
    void UngrabKey(int id) override;
    void SetKeyHandler(std::function<void(int)> handler) override { keyHandler = std::move(handler); }
    bool WatchPointer(std::function<void(const PointerEvent&)> handler) override
    {
        pointerHandler = std::move(handler);
        return true;
    }
    bool InjectLeftRelease() override
    {
        ++injectedReleases;
        return true;
    }

    const Grab* Grabbed(int id) const;
    // Plays a press of the grabbed key id; false when it is not grabbed.
    bool PressKey(int id);
    // Plays a pointer event; false when nothing watches.
    bool Play(PointerButton button, int y);
};

} // namespace zplat
