#include "zplat/Stacking.h"

#include <algorithm>

namespace zplat {

namespace {

// The themed windows in the order the program last showed or raised them,
// bottom first, each moved up to just above its owner where it stood lower.
std::vector<const StackWindow*> ThemedOrder(std::vector<const StackWindow*> themed)
{
    std::stable_sort(themed.begin(), themed.end(),
                     [](const StackWindow* a, const StackWindow* b) { return a->raised < b->raised; });
    // Each pass moves one window; an owner chain never loops back, so the
    // passes end (at most one per window and owner above it).
    for (size_t pass = 0; pass <= themed.size() * themed.size(); ++pass) {
        bool moved = false;
        for (size_t i = 0; i < themed.size() && !moved; ++i) {
            if (!themed[i]->owner)
                continue;
            const auto owner = std::find_if(themed.begin() + static_cast<long>(i) + 1, themed.end(),
                                            [&](const StackWindow* w) { return w->id == themed[i]->owner; });
            if (owner == themed.end())
                continue;
            const StackWindow* window = themed[i];
            const long ownerAt = owner - themed.begin();
            themed.erase(themed.begin() + static_cast<long>(i));
            themed.insert(themed.begin() + ownerAt, window); // the owner moved down by one
            moved = true;
        }
        if (!moved)
            break;
    }
    return themed;
}

void Append(std::vector<uint64_t>& order, const std::vector<const StackWindow*>& windows)
{
    for (const StackWindow* w : windows)
        order.push_back(w->id);
}

} // namespace

bool TakesPart(const StackWindow& window)
{
    return window.shown && (window.role == StackRole::Themed || !window.overrideRedirect);
}

std::vector<uint64_t> WantedStackOrder(const std::vector<StackWindow>& server)
{
    std::vector<const StackWindow*> fixed, main, modal, lowered;
    for (const StackWindow& w : server) {
        if (!TakesPart(w))
            continue;
        if (w.role != StackRole::Themed)
            fixed.push_back(&w);
        else if (w.lowered)
            lowered.push_back(&w);
        else if (w.kind == WindowKind::Modal)
            modal.push_back(&w);
        else
            main.push_back(&w);
    }
    // Just below the lowest dialog, else above everything that stays; the
    // lowered group just above the top-most desktop, else at the bottom.
    const auto dialog = std::find_if(fixed.begin(), fixed.end(),
                                     [](const StackWindow* w) { return w->role == StackRole::Dialog; });
    const size_t mainAt = static_cast<size_t>(dialog - fixed.begin());
    size_t loweredAt = 0;
    for (size_t i = 0; i < fixed.size(); ++i)
        if (fixed[i]->role == StackRole::Desktop)
            loweredAt = i + 1;

    std::vector<uint64_t> order;
    order.reserve(fixed.size() + main.size() + modal.size() + lowered.size());
    for (size_t i = 0; i <= fixed.size(); ++i) {
        if (i == loweredAt)
            Append(order, ThemedOrder(lowered));
        if (i == mainAt)
            Append(order, ThemedOrder(main));
        if (i < fixed.size())
            order.push_back(fixed[i]->id);
    }
    Append(order, ThemedOrder(modal));
    return order;
}

} // namespace zplat
