/*
 * Keeps one Record per prepared handle, in the order prepared. Every other call finds it by a
 * linear Get and ignores or refuses unknown handles, so tests read back through Find what was
 * pushed, moved, raised and mapped.
 */
#include "zplat/FakeWindowService.h"

#include <algorithm>

namespace zplat {

FakeWindowService::Record* FakeWindowService::Get(void* handle)
{
    for (auto& [h, record] : windows)
        if (h == handle)
            return &record;
    return nullptr;
}

const FakeWindowService::Record* FakeWindowService::Find(void* handle) const
{
    return const_cast<FakeWindowService*>(this)->Get(handle);
}

bool FakeWindowService::Prepare(void* handle, WindowKind kind)
{
    // A null handle, a refusing service or an already prepared handle gets no record.
    if (refuses || !handle || Get(handle))
        return false;
    windows.emplace_back(handle, Record{});
    windows.back().second.kind = kind;
    return true;
}

void FakeWindowService::SetKind(void* handle, WindowKind kind)
{
    if (Record* r = Get(handle))
        r->kind = kind;
}

void FakeWindowService::Forget(void* handle)
{
    windows.erase(std::remove_if(windows.begin(), windows.end(), [handle](const auto& w) { return w.first == handle; }),
                  windows.end());
    // Owners that named the forgotten window are cleared, so no record keeps a stale owner.
    for (auto& w : windows)
        if (w.second.owner == handle)
            w.second.owner = nullptr;
}

bool FakeWindowService::Push(void* handle, const WindowPush& push)
{
    Record* r = Get(handle);
    if (!r || push.rect.width <= 0 || push.rect.height <= 0)
        return false;
    // A picture smaller than the rect is refused before anything changes, so a failed push leaves
    // the record as it was.
    if (!push.solid && !push.screen && push.picture && (push.picture->width < push.rect.width || push.picture->height < push.rect.height))
        return false;
    ++r->pushes;
    r->alpha = push.alpha;
    // Without move only the size is taken; x and y stay.
    if (push.move) {
        r->rect = push.rect;
    } else {
        r->rect.width = push.rect.width;
        r->rect.height = push.rect.height;
    }
    // solid changes only when content came, so a push of geometry or alpha alone keeps the flag.
    if (push.solid || push.picture || push.screen)
        r->solid = push.solid;
    if (push.screen) {
        ++r->contentPushes;
        r->content.clear();
    } else if (push.solid) {
        ++r->contentPushes;
        r->content.assign(static_cast<size_t>(push.rect.width) * push.rect.height, push.colour);
    } else if (push.picture) {
        ++r->contentPushes;
        r->content.clear();
        // Rows are read by stride: a 10x4 rect from a 16-wide picture takes the first 10 pixels of
        // each of 4 rows, 40 values.
        for (int y = 0; y < push.rect.height; ++y) {
            const uint32_t* row = push.picture->pixels + static_cast<size_t>(y) * push.picture->stride;
            r->content.insert(r->content.end(), row, row + push.rect.width);
        }
    }
    return true;
}

void FakeWindowService::SetGeometry(void* handle, const WindowRect& rect)
{
    if (Record* r = Get(handle))
        r->rect = rect;
}

bool FakeWindowService::GetOrigin(void* handle, int& x, int& y)
{
    const Record* r = Get(handle);
    if (!r)
        return false;
    x = r->rect.x;
    y = r->rect.y;
    return true;
}

void FakeWindowService::Ready(void* handle)
{
    if (Record* r = Get(handle))
        ++r->readies;
}

bool FakeWindowService::MapFilled(void* handle)
{
    Record* r = Get(handle);
    // Only a window whose last content was one colour is mapped filled.
    if (!r || !r->solid)
        return false;
    ++r->filledMaps;
    return true;
}

bool FakeWindowService::SetOwner(void* handle, void* owner)
{
    Record* r = Get(handle);
    if (!r || owner == handle)
        return false;
    r->owner = owner;
    return true;
}

void FakeWindowService::Raise(void* handle)
{
    if (Record* r = Get(handle))
        ++r->raises;
}

void FakeWindowService::Lower(void* handle)
{
    if (Record* r = Get(handle))
        ++r->lowers;
}

} // namespace zplat
