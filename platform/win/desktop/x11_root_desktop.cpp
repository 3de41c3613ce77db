#include "platform/win/desktop/x11_root_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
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

// Rows of the desktop go to the server 64 at a time, through images of the screen's visual
// that every strip reuses: the decoded bitmap stays the change's only screen-sized picture.
constexpr int kStripRows = 64;

bool trueColour(Display* display, int screen) {
    const Visual* visual = DefaultVisual(display, screen);
    return visual->c_class == TrueColor || visual->c_class == DirectColor;
}

// The images the strips are drawn in. Where the server has MIT-SHM and can attach Velmora's
// memory (a local server), two images of half a strip share one segment, which the server
// reads in place while the other is drawn; elsewhere (a remote display), one image of a
// strip goes in the requests themselves.
class StripImages {
public:
    StripImages(Display* display, int screen, int width) : m_display(display) {
        if (!attachShared(screen, width)) {
            m_images[0] = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                       ZPixmap, 0, nullptr, unsigned(width), kStripRows, 32, 0);
            if (m_images[0]) {
                m_plain.resize(std::size_t(m_images[0]->bytes_per_line) * kStripRows);
                m_images[0]->data = m_plain.data();
                m_count = 1;
            }
        }
    }
    StripImages(const StripImages&) = delete;
    StripImages& operator=(const StripImages&) = delete;
    ~StripImages() {
        if (m_count == 2) {
            XSync(m_display, False);  // the server is done reading
            XShmDetach(m_display, &m_segment);
            XSync(m_display, False);
            shmdt(m_segment.shmaddr);
        }
        for (XImage* image : m_images) {
            if (!image) continue;
            image->data = nullptr;  // the memory is ours
            XDestroyImage(image);
        }
    }

    // The images there are, each of rows() rows; none when the visual's format cannot be had.
    int count() const { return m_count; }
    int rows() const { return m_count == 2 ? kStripRows / 2 : kStripRows; }
    // What every image's pixels look like.
    const XImage& format() const { return *m_images[0]; }
    // The image for the next part of the desktop, once the server has read what it held.
    XImage* next() {
        if (m_count == 2 && m_used >= 2 && m_used % 2 == 0) XSync(m_display, False);
        return m_images[m_used++ % m_count];
    }
    void put(Pixmap pixmap, GC gc, XImage* image, int top, int rows) {
        if (m_count == 2) {
            XShmPutImage(m_display, pixmap, gc, image, 0, 0, 0, top, unsigned(image->width), unsigned(rows), False);
        } else {
            XPutImage(m_display, pixmap, gc, image, 0, 0, 0, top, unsigned(image->width), unsigned(rows));
        }
    }

private:
    bool attachShared(int screen, int width) {
        if (!XShmQueryExtension(m_display)) return false;
        Visual* visual = DefaultVisual(m_display, screen);
        const auto depth = unsigned(DefaultDepth(m_display, screen));
        for (XImage*& image : m_images) {
            image = XShmCreateImage(m_display, visual, depth, ZPixmap, nullptr, &m_segment, unsigned(width), kStripRows / 2);
            if (!image) return dropShared();
        }
        const std::size_t half = std::size_t(m_images[0]->bytes_per_line) * (kStripRows / 2);
        m_segment.shmid = shmget(IPC_PRIVATE, 2 * half, IPC_CREAT | 0600);
        if (m_segment.shmid < 0) return dropShared();
        m_segment.shmaddr = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
        m_segment.readOnly = True;
        // A server that cannot reach the segment (another machine's) refuses the attach.
        const bool wasFailed = std::exchange(g_failed, false);
        const bool attached = m_segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(m_display, &m_segment) &&
                              (XSync(m_display, False), !g_failed);
        g_failed = wasFailed;
        // The segment goes with the last detach, whatever ends the program.
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (m_segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(m_segment.shmaddr);
            return dropShared();
        }
        m_images[0]->data = m_segment.shmaddr;
        m_images[1]->data = m_segment.shmaddr + half;
        m_count = 2;
        return true;
    }
    bool dropShared() {
        for (XImage*& image : m_images) {
            if (image) XDestroyImage(image);
            image = nullptr;
        }
        return false;
    }

    Display* m_display;
    XShmSegmentInfo m_segment{};
    std::vector<char> m_plain;
    XImage* m_images[2] = {nullptr, nullptr};
    int m_count = 0;
    int m_used = 0;
};

// Draws the desktop into the pixmap, strip by strip; false when the server's image format
// cannot be had or the picture's rows cannot be read.
bool putDesktop(Display* display, int screen, Pixmap pixmap, const DesktopRows& desktop) {
    StripImages images(display, screen, desktop.width());
    if (images.count() == 0) return false;
    const XImage& format = images.format();
    const bool direct = format.bits_per_pixel == 32 && format.red_mask == 0xFF0000 && format.green_mask == 0xFF00 &&
                        format.blue_mask == 0xFF && format.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    std::vector<std::uint32_t> row(direct ? 0 : std::size_t(desktop.width()));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    bool drawn = true;
    for (int top = 0; drawn && top < desktop.height(); top += images.rows()) {
        XImage* image = images.next();
        const int rows = std::min(images.rows(), desktop.height() - top);
        for (int y = 0; drawn && y < rows; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image->data + std::size_t(y) * image->bytes_per_line);
            drawn = desktop.draw(top + y, direct ? line : row.data());
            for (int x = 0; drawn && !direct && x < desktop.width(); ++x) {
                const std::uint32_t p = row[std::size_t(x)];
                XPutPixel(image, x, y,
                          channel(p >> 16, image->red_mask) | channel(p >> 8, image->green_mask) | channel(p, image->blue_mask));
            }
        }
        if (drawn) images.put(pixmap, gc, image, top, rows);
    }
    XFreeGC(display, gc);
    return drawn;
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
