// A start claims the instance before it makes any window of its own: a small
// unmapped window of the process takes a selection named for the user while the
// server is grabbed, so two starts can never both find it free, whatever each
// one's DISPLAY calls the server. The server frees it when the process ends,
// however it ends. The same window owns a second selection while the instance
// accepts show requests; a client message reaches it whether the launcher is
// mapped or not.
#include "zplat/Session.h"
#include "zplat/Clock.h"

#include "Backend.h"
#include "X11Common.h"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <wx/app.h>

namespace zplat {
namespace {

// Both named for the user (with the uid appended). The claim: owned from the first
// moment of a start until the files are written at the end.
const char kClaimSelection[] = "_ZYN_UTILS_INSTANCE_";
// Owned from the end of the start until the end begins: the instance accepts show requests.
const char kShowSelection[] = "_ZYN_UTILS_LAUNCHER_";
// Owned with it, under the name scripts and tests wait for.
const char kReadySelection[] = "_ZYN_UTILS_READY";
const char kShowMessage[] = "_ZYN_UTILS_SHOW";
// Changed to learn the server's time.
const char kStampProperty[] = "_ZYN_UTILS_STAMP";
// How long a start waits for an instance that is starting or ending.
const uint32_t kClaimBoundMs = 10000;

// Called from Xlib, which passes no data of ours.
std::function<void()> DisplayLostHandler;

class X11Session : public Session {
public:
    ~X11Session() override { ReleaseInstance(); }

    std::vector<std::string> MissingDisplayFeatures() override
    {
        Display* d = x11::GetDisplay();
        if (!d)
            return {"an X11 display"};
        std::vector<std::string> missing;
        int event, error, major = 0, minor = 0;
        if (!XTestQueryExtension(d, &event, &error, &major, &minor))
            missing.push_back("the XTEST extension");
        if (!HasXInput2(d))
            missing.push_back("the X Input 2 extension");
        if (!XShapeQueryExtension(d, &event, &error))
            missing.push_back("the SHAPE extension");
        return missing;
    }

    StartClaim ClaimInstance(uint32_t& waitedMs) override
    {
        waitedMs = 0;
        Display* d = x11::GetDisplay();
        if (!d)
            return StartClaim::TimedOut; // no server to ask: never run unclaimed
        MakeWindow(d);
        const Atom claim = UserAtom(d, kClaimSelection);
        const Atom show = UserAtom(d, kShowSelection);
        StartProbes probes;
        probes.takeClaim = [&] { return TakeClaim(d, claim); };
        probes.askToShow = [&] {
            const Window owner = XGetSelectionOwner(d, show);
            if (owner != None)
                SendShow(d, owner);
            return owner != None;
        };
        probes.now = zplat::TickCount;
        probes.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        return ClaimStart(probes, kClaimBoundMs, waitedMs);
    }

    void SetShowRequestHandler(std::function<void()> h) override { handler = std::move(h); }

    void AnnounceReady() override
    {
        Display* d = x11::GetDisplay();
        if (!d)
            return;
        MakeWindow(d);
        if (!filtering) {
            XStoreName(d, window, "Zyn Utils - Launcher");
            gdk_window_add_filter(nullptr, &X11Session::Filter, this);
            filtering = true;
        }
        accepting = true;
        for (const Atom selection : {UserAtom(d, kShowSelection), XInternAtom(d, kReadySelection, False)})
            XSetSelectionOwner(d, selection, window, CurrentTime);
        XFlush(d);
    }

    void EndShowRequests() override
    {
        accepting = false;
        Display* d = x11::GetDisplay();
        if (!d || !window)
            return;
        for (const Atom atom : {UserAtom(d, kShowSelection), XInternAtom(d, kReadySelection, False)}) {
            if (XGetSelectionOwner(d, atom) == window)
                XSetSelectionOwner(d, atom, None, CurrentTime);
        }
        XFlush(d);
    }

    void SetTerminateHandler(std::function<void()> h) override
    {
        terminate = std::move(h);
        if (signalSources.empty()) {
            // GLib turns the signal into a main-loop callback: nothing runs in signal context.
            for (int sig : {SIGTERM, SIGINT, SIGHUP})
                signalSources.push_back(g_unix_signal_add(sig, &X11Session::OnSignal, this));
        }
    }

    void SetDisplayLostHandler(std::function<void()> h) override
    {
        DisplayLostHandler = std::move(h);
        // In place of GDK's, which ends the process at once; set after GDK opened the display.
        XSetIOErrorHandler(&X11Session::OnDisplayLost);
    }

    void ReleaseInstance() override
    {
        for (guint source : signalSources)
            g_source_remove(source);
        signalSources.clear();
        if (filtering) {
            gdk_window_remove_filter(nullptr, &X11Session::Filter, this);
            filtering = false;
        }
        if (window) {
            // The claim goes with its window.
            if (Display* d = x11::GetDisplay()) {
                XDestroyWindow(d, window);
                XFlush(d);
            }
            window = 0;
        }
        accepting = false;
    }

private:
    static Atom UserAtom(Display* d, const char* prefix)
    {
        return XInternAtom(d, (prefix + std::to_string(getuid())).c_str(), False);
    }

    // The window that holds the claim and takes show requests, unmapped; it names its
    // process, for tools and tests.
    void MakeWindow(Display* d)
    {
        if (window)
            return;
        window = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
        const long pid = getpid();
        XChangeProperty(d, window, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XSelectInput(d, window, PropertyChangeMask);
    }

    // The server's time now, from the notice of a change to the window's property
    // (empty: nothing is stored); CurrentTime if no notice came.
    Time ServerTime(Display* d)
    {
        static const unsigned char nothing = 0;
        XChangeProperty(d, window, XInternAtom(d, kStampProperty, False), XA_STRING, 8, PropModeAppend, &nothing, 0);
        XSync(d, False); // the notice comes before the answer to the sync
        Time time = CurrentTime;
        XEvent ev;
        while (XCheckTypedWindowEvent(d, window, PropertyNotify, &ev))
            time = ev.xproperty.time;
        return time;
    }

    // Checks the claim and takes it when it is free. While the server is grabbed every
    // other client waits: nothing happens inside the grab but the read and the set,
    // and the set's time is learnt before it. A set whose time is older than the
    // selection's last change is refused by the server: the read after the grab
    // says whose the claim is.
    bool TakeClaim(Display* d, Atom claim)
    {
        const Time time = ServerTime(d);
        XGrabServer(d);
        if (XGetSelectionOwner(d, claim) == None)
            XSetSelectionOwner(d, claim, window, time);
        XUngrabServer(d);
        XSync(d, False);
        return XGetSelectionOwner(d, claim) == window;
    }

    static bool HasXInput2(Display* d)
    {
        int opcode, event, error;
        if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error))
            return false;
        // GDK has already announced its own XI2 version on this connection; asking
        // for another one is refused with BadValue, which still means XI2 is there.
        x11::ErrorTrap trap;
        int major = 2, minor = 2;
        const Status status = XIQueryVersion(d, &major, &minor);
        const int code = trap.Code();
        return (status == Success && major >= 2) || code == BadValue;
    }

    static void SendShow(Display* d, Window owner)
    {
        x11::ErrorTrap trap; // the owner may vanish between the lookup and the send
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = owner;
        ev.xclient.message_type = XInternAtom(d, kShowMessage, False);
        ev.xclient.format = 32;
        XSendEvent(d, owner, False, NoEventMask, &ev);
        XSync(d, False);
    }

    static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<X11Session*>(data);
        const XEvent* ev = static_cast<const XEvent*>(xevent);
        if (ev->type != ClientMessage || ev->xclient.window != self->window)
            return GDK_FILTER_CONTINUE;
        Display* d = x11::GetDisplay();
        if (d && ev->xclient.message_type == XInternAtom(d, kShowMessage, True))
            // Asked again when it runs: the end may have begun in between.
            Deliver([self] {
                if (self->accepting && self->handler)
                    self->handler();
            });
        return GDK_FILTER_REMOVE;
    }

    static gboolean OnSignal(gpointer data)
    {
        auto* self = static_cast<X11Session*>(data);
        if (self->terminate)
            Deliver(self->terminate);
        return G_SOURCE_CONTINUE;
    }

    // Xlib calls it when the connection is gone and ends the process if it returns.
    // Nothing here may ask the display again: a second loss would come back here.
    static int OnDisplayLost(Display*)
    {
        static bool lost = false;
        if (!lost) {
            lost = true;
            if (DisplayLostHandler)
                DisplayLostHandler();
        }
        std::fflush(nullptr);
        _exit(1);
    }

    // Runs handler as a toolkit event: called straight from a GLib source, what it does
    // would wait for unrelated events (a window it destroys would stay until the next one).
    static void Deliver(const std::function<void()>& handler)
    {
        if (wxTheApp)
            wxTheApp->CallAfter(handler);
        else
            handler();
    }

    Window window = 0;
    bool filtering = false;
    bool accepting = false; // show requests are taken
    std::function<void()> handler;
    std::function<void()> terminate;
    std::vector<guint> signalSources;
};

using Slot = Backend<Session, X11Session>;

} // namespace

void CloseToolkitDialogs()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_DELETE_EVENT);
    g_list_free(windows);
}

Session& GetSession() { return Slot::Get(); }
void SetSession(std::unique_ptr<Session> session) { Slot::Set(std::move(session)); }

} // namespace zplat
