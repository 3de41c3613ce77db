// Looking at an X server from a test: a drawable's pixels, the pixmap a root property
// names, whether a pixmap still exists. Include after every Qt header (Xlib's macros).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/win/desktop/desktop.h"

namespace desktop::test {

// A drawable's pixels as 0xFFRRGGBB, on a 24-bit visual of 8 bits a channel.
inline gdi::Picture readPixels(Display* display, Drawable drawable, int width, int height) {
    gdi::Picture picture{width, height, {}};
    XImage* image = XGetImage(display, drawable, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(0xFF000000u | std::uint32_t(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return picture;
}

// The pixmap a property of the root window names, or 0.
inline Pixmap rootPixmapProperty(Display* display, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1, False,
                           XA_PIXMAP, &type, &format, &count, &after, &data) == Success &&
        type == XA_PIXMAP && count == 1)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data) XFree(data);
    return pixmap;
}

inline bool& xErrorSeen() {
    static bool seen = false;
    return seen;
}

// Whether the server still has the pixmap (asking for a freed one is an error, noted).
inline bool pixmapExists(Display* display, Pixmap pixmap) {
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
        xErrorSeen() = true;
        return 0;
    });
    xErrorSeen() = false;
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !xErrorSeen();
}

}  // namespace desktop::test
