#include "platform/win/desktop/x11_root_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/win/desktop/compose.h"
#include "platform/win/desktop/x11_monitors.h"

namespace desktop {
namespace {

// Xlib's default error handler ends the process; while Velmora talks to the server, an
// error (a stale pixmap id, a vanished client) is only noted.
bool g_failed = false;

int noteError(Display*, XErrorEvent*) {
    g_failed = true;
    return 0;
}

class ErrorTrap {
public:
    ErrorTrap() : m_previous(XSetErrorHandler(noteError)) { g_failed = false; }
    ErrorTrap(const ErrorTrap&) = delete;
    ~ErrorTrap() { XSetErrorHandler(m_previous); }

private:
    XErrorHandler m_previous;
};

// One colour channel of 0xFFRRGGBB scaled into the visual's mask for it.
unsigned long channel(std::uint32_t value, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long wide = bits >= 8 ? (value & 0xFFu) << (bits - 8) : (value & 0xFFu) >> (8 - bits);
    return wide << shift;
}

// Rows of the desktop go to the server in strips of this many, each through one image of
// the screen's visual: the decoded bitmap stays the change's only screen-sized picture.
constexpr int kStripRows = 64;

bool trueColour(Display* display, int screen) {
    const Visual* visual = DefaultVisual(display, screen);
    return visual->c_class == TrueColor || visual->c_class == DirectColor;
}

// Draws the desktop into the pixmap, strip by strip; false when the server's image format
// cannot be had.
bool putDesktop(Display* display, int screen, Pixmap pixmap, const DesktopRows& desktop) {
    const int depth = DefaultDepth(display, screen);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(depth), ZPixmap, 0, nullptr,
                                 unsigned(desktop.width()), kStripRows, 32, 0);
    if (!image) return false;
    std::vector<char> storage(std::size_t(image->bytes_per_line) * kStripRows);
    image->data = storage.data();
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF && image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    std::vector<std::uint32_t> row(direct ? 0 : std::size_t(desktop.width()));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    for (int top = 0; top < desktop.height(); top += kStripRows) {
        const int rows = std::min(kStripRows, desktop.height() - top);
        for (int y = 0; y < rows; ++y) {
            if (direct) {
                desktop.draw(top + y, reinterpret_cast<std::uint32_t*>(image->data + std::size_t(y) * image->bytes_per_line));
                continue;
            }
            desktop.draw(top + y, row.data());
            for (int x = 0; x < desktop.width(); ++x) {
                const std::uint32_t p = row[std::size_t(x)];
                XPutPixel(image, x, y,
                          channel(p >> 16, image->red_mask) | channel(p >> 8, image->green_mask) | channel(p, image->blue_mask));
            }
        }
        XPutImage(display, pixmap, gc, image, 0, 0, 0, top, unsigned(desktop.width()), unsigned(rows));
    }
    XFreeGC(display, gc);
    image->data = nullptr;  // the storage is ours
    XDestroyImage(image);
    return true;
}

// The pixmap named by a root property, or 0.
Pixmap rootPixmap(Display* display, Window root, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = 0;
    if (XGetWindowProperty(display, root, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data) XFree(data);
    return pixmap;
}

bool setScreen(Display* display, int screen, const gdi::Picture& picture, Placement placement) {
    g_failed = false;
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    std::vector<Area> monitors;
    for (const auto& monitor : x11Monitors(display, root)) monitors.push_back(monitor.area);
    // A palette display has no colours to spare for a wallpaper.
    if (!trueColour(display, screen)) return false;
    const Pixmap pixmap = XCreatePixmap(display, root, unsigned(width), unsigned(height), unsigned(DefaultDepth(display, screen)));
    const bool drawn = putDesktop(display, screen, pixmap, DesktopRows(picture, placement, width, height, std::move(monitors)));
    XSync(display, False);
    if (!drawn || g_failed) {
        XFreePixmap(display, pixmap);
        return false;
    }

    // The root setters' convention: _XROOTPMAP_ID names the pixmap for compositors and
    // terminals; ESETROOT_PMAP_ID equal to it says the setter kept its pixmap alive for
    // whoever comes next, who frees it by killing the client that made it.
    const Atom rootPmap = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom esetrootPmap = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    XGrabServer(display);
    const Pixmap previous = rootPixmap(display, root, rootPmap);
    if (previous != 0 && previous == rootPixmap(display, root, esetrootPmap)) XKillClient(display, previous);
    XChangeProperty(display, root, rootPmap, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(display, root, esetrootPmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XUngrabServer(display);
    return true;
}

}  // namespace

X11RootDesktop::X11RootDesktop(std::string displayName) : m_displayName(std::move(displayName)) {}

bool X11RootDesktop::setWallpaper(const gdi::Picture& picture, Placement placement) {
    ErrorTrap trap;
    // A connection of its own for each change: its pixmaps outlive it (RetainPermanent),
    // and the next change frees them by ending it.
    Display* display = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!display) return false;
    bool all = true, any = false;
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        const bool set = setScreen(display, screen, picture, placement);
        all = all && set;
        any = any || set;
    }
    // Killing a previous setter that is gone already raises an error that changes nothing:
    // only the drawing decides the result. A root that took its pixmap keeps it.
    XSync(display, False);
    if (any) XSetCloseDownMode(display, RetainPermanent);
    XCloseDisplay(display);
    return all;
}

}  // namespace desktop
