// The shapes of a themed window on X11: clicks reach the window where its
// picture has alpha > 0. Without a compositor a window's fully transparent
// pixels are cut away with its bounding shape too.
#include "X11WindowService.h"

#include <X11/extensions/shape.h>

#include <cstring>

namespace zplat::x11 {
namespace {

// More rectangles than this in one shape request broke the X connection in
// measurements (about 57,000); past the cap the shape goes as a 1-bit mask.
constexpr size_t kMaxShapeRects = 4096;

} // namespace

const uint32_t* X11WindowService::ContentRow(const Window32& w, int y) const
{
    const XImage* image = w.Image();
    return reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
}

// Row runs of visible pixels; a row whose runs equal the row above extends those rectangles.
void X11WindowService::BuildShape(Window32& w)
{
    w.shape.clear();
    w.shapeAsMask = false;
    size_t rowStart = 0; // first rectangle of the previous row
    const size_t rowBytes = static_cast<size_t>(w.contentWidth) * 4;
    for (int y = 0; y < w.contentHeight; ++y) {
        const uint32_t* row = ContentRow(w, y);
        const size_t thisStart = w.shape.size();
        // A row equal to the one above (the common case) needs no scan.
        if (y > 0 && memcmp(row, ContentRow(w, y - 1), rowBytes) == 0) {
            if (thisStart > rowStart && w.shape[rowStart].y + w.shape[rowStart].height == y)
                for (size_t i = rowStart; i < thisStart; ++i)
                    ++w.shape[i].height;
            continue;
        }
        for (int x = 0; x < w.contentWidth;) {
            while (x < w.contentWidth && (row[x] >> 24) == 0)
                ++x;
            if (x == w.contentWidth)
                break;
            const int start = x;
            while (x < w.contentWidth && (row[x] >> 24) != 0)
                ++x;
            w.shape.push_back({static_cast<short>(start), static_cast<short>(y), static_cast<unsigned short>(x - start), 1});
        }
        const size_t prevCount = thisStart - rowStart, count = w.shape.size() - thisStart;
        bool same = y > 0 && count == prevCount && count > 0 && w.shape[rowStart].y + w.shape[rowStart].height == y;
        for (size_t i = 0; same && i < count; ++i)
            same = w.shape[rowStart + i].x == w.shape[thisStart + i].x && w.shape[rowStart + i].width == w.shape[thisStart + i].width;
        if (same) {
            for (size_t i = 0; i < count; ++i)
                ++w.shape[rowStart + i].height;
            w.shape.resize(thisStart);
        } else if (count > 0) {
            rowStart = thisStart;
        }
        if (w.shape.size() > kMaxShapeRects) {
            w.shape.clear();
            w.shapeAsMask = true;
            return;
        }
    }
}

void X11WindowService::ApplyShape(Display* d, Window32& w)
{
    const bool empty = w.alpha == 0 || (!w.shapeAsMask && w.shape.empty());
    if (w.shapeApplied && !w.shapeAsMask && empty == w.appliedEmpty && (empty || ShapeUnchanged(w)))
        return;
    w.shapeApplied = true;
    w.appliedEmpty = empty;
    w.appliedShape = w.shape;
    if (empty) {
        XShapeCombineRectangles(d, w.xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        if (w.clipBounding)
            XShapeCombineRectangles(d, w.xid, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        return;
    }
    if (!w.shapeAsMask) {
        for (int kind : {ShapeInput, ShapeBounding}) {
            if (kind == ShapeBounding && !w.clipBounding)
                continue;
            XShapeCombineRectangles(d, w.xid, kind, 0, 0, w.shape.data(), static_cast<int>(w.shape.size()), ShapeSet, YXBanded);
        }
        return;
    }
    const int bytesPerRow = (w.contentWidth + 7) / 8;
    w.maskBits.assign(static_cast<size_t>(bytesPerRow) * w.contentHeight, 0);
    for (int y = 0; y < w.contentHeight; ++y) {
        const uint32_t* row = ContentRow(w, y);
        uint8_t* bits = w.maskBits.data() + static_cast<size_t>(y) * bytesPerRow;
        for (int x = 0; x < w.contentWidth; ++x)
            if (row[x] >> 24)
                bits[x / 8] |= static_cast<uint8_t>(1u << (x % 8));
    }
    const Pixmap mask = XCreateBitmapFromData(d, w.xid, reinterpret_cast<const char*>(w.maskBits.data()),
                                              static_cast<unsigned>(w.contentWidth), static_cast<unsigned>(w.contentHeight));
    XShapeCombineMask(d, w.xid, ShapeInput, 0, 0, mask, ShapeSet);
    if (w.clipBounding)
        XShapeCombineMask(d, w.xid, ShapeBounding, 0, 0, mask, ShapeSet);
    XFreePixmap(d, mask);
}

bool X11WindowService::ShapeUnchanged(const Window32& w)
{
    if (w.shape.size() != w.appliedShape.size())
        return false;
    for (size_t i = 0; i < w.shape.size(); ++i) {
        const XRectangle &a = w.shape[i], &b = w.appliedShape[i];
        if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
            return false;
    }
    return true;
}

} // namespace zplat::x11
