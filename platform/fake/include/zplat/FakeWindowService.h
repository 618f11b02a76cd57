// The fake window service of the tests without a display, built only into them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "zplat/Windows.h"

namespace zplat {

// Records what it is asked, for tests without a display.
class FakeWindowService : public WindowService {
public:
    struct Record {
        WindowKind kind = WindowKind::Tool;
        void* owner = nullptr;
        WindowRect rect;
        uint8_t alpha = 255;
        int pushes = 0;
        int contentPushes = 0;
        int raises = 0;
        int lowers = 0;
        int readies = 0;
        bool solid = false;   // the last content pushed was one colour
        int filledMaps = 0;
        std::vector<uint32_t> content; // rect.width x rect.height of the last picture
    };

    bool Prepare(void* handle, WindowKind kind) override;
    void SetKind(void* handle, WindowKind kind) override;
    void Forget(void* handle) override;
    bool Push(void* handle, const WindowPush& push) override;
    void SetGeometry(void* handle, const WindowRect& rect) override;
    bool GetOrigin(void* handle, int& x, int& y) override;
    void Ready(void* handle) override;
    bool MapFilled(void* handle) override;
    // Maps are not followed here: the toolkit's own flag stands.
    bool IsMapped(void*) override { return true; }
    bool SetOwner(void* handle, void* owner) override;
    void Raise(void* handle) override;
    void Lower(void* handle) override;
    bool IsComposited() override { return composited; }
    void SetHelperProcess(int pid) override { helper = pid; }

    // nullptr when the window is not known.
    const Record* Find(void* handle) const;

    bool composited = true;
    bool refuses = false; // Prepare takes no window
    int helper = 0;
    std::vector<std::pair<void*, Record>> windows;

private:
    Record* Get(void* handle);
};

} // namespace zplat
