// A push in the window service on X11: the geometry and opacity a window is
// given, and its content: the picture in two images (shared memory when the
// server takes it), one colour, or a darkened copy of the screen. A push
// comes in the toolkit's pixels and is kept and sent in the device's.
#include "X11WindowService.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zplat::x11 {

bool X11WindowService::Push(void* handle, const WindowPush& push)
{
    Window32* w = Find(handle);
    const int width = push.rect.width, height = push.rect.height; // of the picture
    if (!w || width <= 0 || height <= 0)
        return false;
    if (!push.solid && !push.screen && push.picture &&
        (!push.picture->pixels || push.picture->width < width || push.picture->height < height))
        return false;
    if (!gtk_widget_get_realized(w->widget))
        gtk_widget_realize(w->widget);
    Display* d = x11::GetDisplay();
    if (!d || !w->xid)
        return false;
    FollowScale(d, *w);

    // A tick that only moves a window or fades it hands over the picture it
    // has already: no copy and no shape for that, and no put once it is on
    // screen. An unmapped window drops what is put, so its picture is put
    // when it maps.
    WindowRect rect = ToDevice(*w, push.rect);
    if (!push.move) {
        rect.x = w->applied.x;
        rect.y = w->applied.y;
    }
    const bool newSolid = push.solid && !(w->solid && w->colour == push.colour && w->contentWidth == rect.width &&
                                          w->contentHeight == rect.height);
    const bool newPicture = !push.solid && !push.screen && push.picture && !Holds(*w, *push.picture, width, height);
    bool reshape = false;
    if (push.screen) {
        if (!TakeScreen(d, *w, rect, push.shade))
            return false;
        reshape = true;
    } else if (newSolid) {
        TakeSolid(d, *w, push.colour, rect.width, rect.height);
        reshape = true;
    } else if (newPicture) {
        if (!Store(*w, *push.picture, width, height))
            return false;
        BuildShape(*w);
        reshape = true;
        w->contentOnScreen = false;
    }
    if (push.alpha != w->alpha) {
        reshape = reshape || (push.alpha == 0) != (w->alpha == 0);
        w->alpha = push.alpha;
        SetOpacity(d, *w);
    }
    Configure(d, *w, rect, push.move);
    if (reshape)
        ApplyShape(d, *w);
    if ((push.picture || push.solid || push.screen) && !w->contentOnScreen && gtk_widget_get_mapped(w->widget))
        ShowContent(d, *w);
    XFlush(d);
    return true;
}

void X11WindowService::SetGeometry(void* handle, const WindowRect& rect)
{
    Window32* w = Find(handle);
    Display* d = x11::GetDisplay();
    if (!w || !d || !w->xid || rect.width <= 0 || rect.height <= 0)
        return;
    FollowScale(d, *w);
    if (Configure(d, *w, ToDevice(*w, rect), true))
        XFlush(d);
}

bool X11WindowService::GetOrigin(void* handle, int& x, int& y)
{
    const Window32* w = Find(handle);
    if (!w || !w->positionKnown)
        return false;
    x = w->applied.x / w->scale;
    y = w->applied.y / w->scale;
    return true;
}

WindowRect X11WindowService::ToDevice(const Window32& w, const WindowRect& rect)
{
    const int s = w.scale;
    return {rect.x * s, rect.y * s, rect.width * s, rect.height * s};
}

// The desktop's scale can change while the program runs (its XSETTINGS):
// the toolkit then sizes its windows for the new scale and tells its
// screen's "monitors-changed", and each window follows here. A push or
// move that comes first follows for its own window.
void X11WindowService::WatchScale()
{
    if (GdkScreen* screen = gdk_screen_get_default(); screen && !scaleHandler)
        scaleHandler =
            g_signal_connect(screen, "monitors-changed", G_CALLBACK(&X11WindowService::OnScreenChanged), this);
}

void X11WindowService::OnScreenChanged(GdkScreen*, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    Display* d = x11::GetDisplay();
    bool changed = false;
    for (auto& w : self->windows)
        changed = (d && w->xid && self->FollowScale(d, *w)) || changed;
    if (changed)
        XFlush(d);
}

// Takes the window's geometry, picture and shape to the toolkit's present
// scale; false when it has that scale already. The picture is the stored
// one at its own pixels (the top-left device pixel of each), shown anew. A
// copy of the screen stays as it was taken: the next push takes another.
bool X11WindowService::FollowScale(Display* d, Window32& w)
{
    const int now = x11::WindowScale(), was = w.scale;
    if (now == was)
        return false;
    const auto follow = [&](int device) { return device / was * now; };
    w.applied = {follow(w.applied.x), follow(w.applied.y), follow(w.applied.width), follow(w.applied.height)};
    w.scale = now;
    const int width = w.contentWidth / was, height = w.contentHeight / was;
    if (w.solid && width > 0 && height > 0) {
        TakeSolid(d, w, w.colour, width * now, height * now);
    } else if (!w.screen && w.Image() && width > 0 && height > 0) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = ContentRow(w, y * was)[x * was];
        const PixelView picture{pixels.data(), width, height, width};
        if (Store(w, picture, width, height)) {
            BuildShape(w);
            w.contentOnScreen = false;
        }
    }
    if (w.applied.width > 0)
        SendGeometry(d, w, w.positionKnown);
    w.shapeApplied = false;
    ApplyShape(d, w);
    if (!w.contentOnScreen && gtk_widget_get_mapped(w.widget))
        ShowContent(d, w);
    return true;
}

// Gives the window the geometry when it differs from what it has; true when it changed.
bool X11WindowService::Configure(Display* d, Window32& w, const WindowRect& rect, bool move)
{
    const bool sameSize = rect.width == w.applied.width && rect.height == w.applied.height;
    const bool samePlace = w.positionKnown && rect.x == w.applied.x && rect.y == w.applied.y;
    if (move && !(sameSize && samePlace)) {
        w.applied = rect;
        w.positionKnown = true;
        SendGeometry(d, w, true);
        return true;
    }
    if (!move && !sameSize) {
        w.applied.width = rect.width;
        w.applied.height = rect.height;
        SendGeometry(d, w, false);
        return true;
    }
    return false;
}

// Sends the applied geometry; an unmapped window keeps it until it maps:
// its ConfigureNotify would make wx ask GTK for the window's position (four
// round trips) on every tick that moves a hidden item.
void X11WindowService::SendGeometry(Display* d, Window32& w, bool move)
{
    if (!gtk_widget_get_mapped(w.widget)) {
        w.geometryPending = true;
        w.pendingMove = w.pendingMove || move;
        return;
    }
    const WindowRect& r = w.applied;
    if (move)
        XMoveResizeWindow(d, w.xid, r.x, r.y, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    else
        XResizeWindow(d, w.xid, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
}

void X11WindowService::SetOpacity(Display* d, const Window32& w)
{
    const Atom opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
    if (w.alpha == 255) {
        XDeleteProperty(d, w.xid, opacity);
        return;
    }
    const unsigned long value = static_cast<unsigned long>(w.alpha) * 0x01010101ul;
    XChangeProperty(d, w.xid, opacity, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

void X11WindowService::ReleaseImage(ImageBuffer& b)
{
    Display* d = x11::GetDisplay();
    if (!b.image)
        return;
    if (b.usesShm) {
        // The server reads through its own attachment, and the segment,
        // marked for removal, goes once both sides have detached: nothing
        // to wait for (it was a round trip per buffer on every close of a
        // window, some hundred at the end of the program).
        if (d)
            XShmDetach(d, &b.shm);
        shmdt(b.shm.shmaddr);
        b.image->data = nullptr;
    }
    XDestroyImage(b.image); // frees the data of a non-shared image
    b = ImageBuffer{};
}

// Makes room for width x height in b; a buffer only ever grows. A window's
// second buffer is made with its first, under the same round trip: a push
// that finds the first still read by the server takes the second, and
// making it only then (a hover face while the menu opens) would wait
// behind the compositor's paint.
bool X11WindowService::Reserve(Display* d, Window32& w, ImageBuffer& b, int width, int height)
{
    if (b.image && width <= b.capWidth && height <= b.capHeight)
        return true;
    const int capWidth = std::max(width, b.capWidth), capHeight = std::max(height, b.capHeight);
    ImageBuffer& other = &b == &w.buffers[0] ? w.buffers[1] : w.buffers[0];
    ImageBuffer* made[2] = {&b, other.image ? nullptr : &other};
    const size_t count = made[1] ? 2 : 1;
    ReleaseImage(b);
    // The visual GDK made the window with: no question to the server.
    GdkWindow* gdkWindow = gtk_widget_get_window(w.widget);
    GdkVisual* gdkVisual = gdkWindow ? gdk_window_get_visual(gdkWindow) : nullptr;
    if (!gdkVisual)
        return false;
    Visual* visual = gdk_x11_visual_get_xvisual(gdkVisual);
    const unsigned depth = static_cast<unsigned>(gdk_visual_get_depth(gdkVisual));
    if (!w.gc)
        w.gc = XCreateGC(d, w.xid, 0, nullptr);
    if (XShmQueryExtension(d))
        AttachShared(d, visual, depth, made, count, capWidth, capHeight);
    for (size_t i = 0; i < count; ++i) {
        ImageBuffer& m = *made[i];
        if (!m.image) {
            char* data = static_cast<char*>(malloc(static_cast<size_t>(capWidth) * capHeight * 4));
            m.image = data ? XCreateImage(d, visual, depth, ZPixmap, 0, data, static_cast<unsigned>(capWidth),
                                          static_cast<unsigned>(capHeight), 32, 0)
                           : nullptr;
            if (!m.image) {
                free(data);
                if (&m == &b)
                    return false;
                continue; // the second buffer is made when it is needed
            }
        }
        m.capWidth = capWidth;
        m.capHeight = capHeight;
    }
    return true;
}

// Gives each buffer an image of capWidth x capHeight in shared memory, the
// server's attaches confirmed by one round trip (a remote server refuses
// them); a buffer the server did not take is left without an image.
void X11WindowService::AttachShared(Display* d, Visual* visual, unsigned depth, ImageBuffer* const* buffers, size_t count,
                                    int capWidth, int capHeight)
{
    x11::ErrorTrap trap;
    bool attached = true;
    for (size_t i = 0; i < count; ++i) {
        ImageBuffer& b = *buffers[i];
        XImage* image = XShmCreateImage(d, visual, depth, ZPixmap, nullptr, &b.shm,
                                        static_cast<unsigned>(capWidth), static_cast<unsigned>(capHeight));
        if (!image)
            continue;
        b.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * capHeight, IPC_CREAT | 0600);
        void* addr = b.shm.shmid >= 0 ? shmat(b.shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (addr == reinterpret_cast<void*>(-1)) {
            if (b.shm.shmid >= 0)
                shmctl(b.shm.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            b.shm = {};
            continue;
        }
        b.shm.shmaddr = image->data = static_cast<char*>(addr);
        b.shm.readOnly = True;
        attached = XShmAttach(d, &b.shm) && attached;
        b.image = image;
        b.usesShm = true;
    }
    attached = trap.Code() == 0 && attached;
    for (size_t i = 0; i < count; ++i) {
        ImageBuffer& b = *buffers[i];
        if (!b.usesShm)
            continue;
        shmctl(b.shm.shmid, IPC_RMID, nullptr); // freed when both sides detach
        if (attached)
            continue;
        shmdt(b.shm.shmaddr);
        b.image->data = nullptr;
        XDestroyImage(b.image);
        b.image = nullptr;
        b.usesShm = false;
        b.shm = {};
    }
}

// Copies the top-left width x height of the picture into the buffer the
// server is not reading, each pixel as scale x scale device pixels.
bool X11WindowService::Store(Window32& w, const PixelView& picture, int width, int height)
{
    Display* d = x11::GetDisplay();
    // The server has the current buffer's put done, unless its completion is still to come.
    const int next = w.buffers[w.current].putPending ? 1 - w.current : w.current;
    ImageBuffer& b = w.buffers[next];
    // The server may still be reading it: its completion event says when
    // it is done; a round trip only when that has not come in yet.
    if (b.putPending && !TakeCompletion(d, b))
        XSync(d, False);
    b.putPending = false;
    const int s = w.scale;
    if (!Reserve(d, w, b, width * s, height * s))
        return false;
    const size_t line = static_cast<size_t>(b.image->bytes_per_line), rowBytes = static_cast<size_t>(width) * s * 4;
    for (int y = 0; y < height; ++y) {
        char* row = b.image->data + static_cast<size_t>(y) * s * line;
        const uint32_t* from = picture.pixels + static_cast<size_t>(y) * picture.stride;
        if (s == 1) {
            memcpy(row, from, rowBytes);
            continue;
        }
        uint32_t* to = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < s; ++k)
                *to++ = from[x];
        for (int k = 1; k < s; ++k)
            memcpy(row + k * line, row, rowBytes);
    }
    w.current = next;
    w.contentWidth = width * s;
    w.contentHeight = height * s;
    if (w.solid || w.screen) {
        w.solid = false;
        XSetWindowBackgroundPixmap(d, w.xid, None); // the picture is put on map
        DropScreen(d, w);
    }
    return true;
}

// Makes the content one colour: the window's background, which the server
// paints on every map and clear. The buffers are not needed any more.
void X11WindowService::TakeSolid(Display* d, Window32& w, uint32_t colour, int width, int height)
{
    for (ImageBuffer& b : w.buffers)
        ReleaseImage(b);
    w.current = 0;
    w.solid = true;
    w.colour = colour;
    w.contentWidth = width;
    w.contentHeight = height;
    w.contentOnScreen = false;
    w.shapeAsMask = false;
    w.shape.clear();
    if (colour >> 24)
        w.shape.push_back({0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)});
    XSetWindowBackground(d, w.xid, colour);
    DropScreen(d, w);
}

// Makes the content what the screen shows in rect now, darkened as black
// at opacity shade over it: the server copies the root (with the windows
// on it) into a pixmap of the window's depth and darkens it there, before
// it handles anything sent later, such as this window's map. The pixmap
// is the window's background, painted by the server on every map and clear.
bool X11WindowService::TakeScreen(Display* d, Window32& w, const WindowRect& rect, uint8_t shade)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(w.widget);
    GdkVisual* gdkVisual = gdkWindow ? gdk_window_get_visual(gdkWindow) : nullptr;
    if (!gdkVisual)
        return false;
    const int screenNumber = DefaultScreen(d);
    XRenderPictFormat* from = XRenderFindVisualFormat(d, DefaultVisual(d, screenNumber));
    XRenderPictFormat* to = XRenderFindVisualFormat(d, gdk_x11_visual_get_xvisual(gdkVisual));
    if (!from || !to)
        return false;
    const unsigned width = static_cast<unsigned>(rect.width), height = static_cast<unsigned>(rect.height);
    const Pixmap pixmap = XCreatePixmap(d, w.xid, width, height, static_cast<unsigned>(gdk_visual_get_depth(gdkVisual)));
    XRenderPictureAttributes attributes{};
    attributes.subwindow_mode = IncludeInferiors;
    const ::Picture source = XRenderCreatePicture(d, RootWindow(d, screenNumber), from, CPSubwindowMode, &attributes);
    const ::Picture target = XRenderCreatePicture(d, pixmap, to, 0, nullptr);
    XRenderComposite(d, PictOpSrc, source, None, target, rect.x, rect.y, 0, 0, 0, 0, width, height);
    const XRenderColor black{0, 0, 0, static_cast<unsigned short>(shade * 257)};
    XRenderFillRectangle(d, PictOpOver, target, &black, 0, 0, width, height);
    XRenderFreePicture(d, source);
    XRenderFreePicture(d, target);

    for (ImageBuffer& b : w.buffers)
        ReleaseImage(b);
    DropScreen(d, w);
    w.current = 0;
    w.solid = false;
    w.screen = pixmap;
    w.contentWidth = rect.width;
    w.contentHeight = rect.height;
    w.contentOnScreen = false;
    w.shapeAsMask = false;
    w.shape.assign(1, {0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)});
    XSetWindowBackgroundPixmap(d, w.xid, pixmap);
    return true;
}

void X11WindowService::DropScreen(Display* d, Window32& w)
{
    if (w.screen && d)
        XFreePixmap(d, w.screen); // the server keeps it while it is a background
    w.screen = 0;
}

// Puts the stored content on screen: a clear that the server fills with a
// solid colour (set again, as GDK resets the background when it maps an
// override-redirect window), or a put of the picture.
void X11WindowService::ShowContent(Display* d, Window32& w)
{
    if (w.solid) {
        XSetWindowBackground(d, w.xid, w.colour);
        XClearWindow(d, w.xid);
        w.contentOnScreen = true;
    } else if (w.screen) {
        XSetWindowBackgroundPixmap(d, w.xid, w.screen);
        XClearWindow(d, w.xid);
        w.contentOnScreen = true;
    } else if (w.Image() && w.contentWidth > 0) {
        PutContent(d, w);
    }
}

// Whether the stored content is width x height of picture already (each
// of its pixels the top-left one of its scale x scale).
bool X11WindowService::Holds(const Window32& w, const PixelView& picture, int width, int height)
{
    const XImage* image = w.Image();
    const int s = w.scale;
    if (!image || w.contentWidth != width * s || w.contentHeight != height * s)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const char* stored = image->data + static_cast<size_t>(y) * s * image->bytes_per_line;
        const uint32_t* from = picture.pixels + static_cast<size_t>(y) * picture.stride;
        if (s == 1) {
            if (memcmp(stored, from, rowBytes) != 0)
                return false;
            continue;
        }
        const auto* row = reinterpret_cast<const uint32_t*>(stored);
        for (int x = 0; x < width; ++x)
            if (row[x * s] != from[x])
                return false;
    }
    return true;
}

int X11WindowService::CompletionType(Display* d) { return XShmGetEventBase(d) + ShmCompletion; }

// Takes the completion event of b's last put from the queue, without waiting.
bool X11WindowService::TakeCompletion(Display* d, const ImageBuffer& b)
{
    struct Match {
        int type;
        ShmSeg seg;
    } match{CompletionType(d), b.shm.shmseg};
    XEvent ev;
    return XCheckIfEvent(
        d, &ev,
        [](Display*, XEvent* e, XPointer arg) -> Bool {
            const auto* m = reinterpret_cast<const Match*>(arg);
            return e->type == m->type && reinterpret_cast<const XShmCompletionEvent*>(e)->shmseg == m->seg;
        },
        reinterpret_cast<XPointer>(&match));
}

// A put's completion event that the toolkit's reading took from the queue.
void X11WindowService::OnCompletion(const XShmCompletionEvent& ev)
{
    for (auto& w : windows)
        for (ImageBuffer& b : w->buffers)
            if (b.usesShm && b.shm.shmseg == ev.shmseg)
                b.putPending = false;
}

void X11WindowService::PutContent(Display* d, Window32& w)
{
    w.contentOnScreen = true;
    const unsigned width = static_cast<unsigned>(w.contentWidth), height = static_cast<unsigned>(w.contentHeight);
    ImageBuffer& b = w.buffers[w.current];
    if (b.usesShm) {
        XShmPutImage(d, w.xid, w.gc, b.image, 0, 0, 0, 0, width, height, True);
        b.putPending = true;
    } else {
        XPutImage(d, w.xid, w.gc, b.image, 0, 0, 0, 0, width, height);
    }
}

} // namespace zplat::x11
