/* The floor of a wallpaper change, beside which floor.py sets Velmora's: the least a program
 * does to put a 24-bit bottom-up bitmap of the screen's size on the X root window as root
 * setters do, or into a PNG file. The file is read with plain reads, 64 rows at a time, and
 * every strip goes through the same buffers of about 1 MB:
 *
 *   floor_change xput FILE [CHANGES]       strips into a new pixmap with XPutImage
 *   floor_change xshm FILE [CHANGES]       the same through shared memory (XShmPutImage), in
 *                                          two images of half a strip the server reads in turn
 *   floor_change png FILE OUT [CHANGES]    a PNG (level 0, no filter) beside OUT, renamed in
 *
 * Each change is whole: the file opened and read, a connection of its own (its pixmap
 * outlives it), the root's properties set and the previous setter's pixmap freed; for the
 * PNG, the file written and renamed. Prints the median CPU time of a change in ms. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <fcntl.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

enum { STRIP = 64, MAX_CHANGES = 1000 };

struct bitmap {
    int fd;
    int width, height;
    size_t stride;
    off_t bits;
};

static void fail(const char* what) {
    fprintf(stderr, "floor_change: %s\n", what);
    exit(1);
}

static uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

static void open_bitmap(const char* path, struct bitmap* b) {
    unsigned char head[54];
    b->fd = open(path, O_RDONLY | O_CLOEXEC);
    if (b->fd < 0 || read(b->fd, head, sizeof head) != sizeof head) fail("cannot read the bitmap");
    if (head[0] != 'B' || head[1] != 'M' || head[28] != 24 || le32(head + 30) != 0 || (int32_t)le32(head + 22) <= 0)
        fail("not a 24-bit bottom-up bitmap");
    b->width = (int)le32(head + 18);
    b->height = (int)le32(head + 22);
    b->stride = ((size_t)b->width * 3 + 3) / 4 * 4;
    b->bits = le32(head + 10);
}

static void read_all(int fd, unsigned char* out, size_t n, off_t at) {
    while (n > 0) {
        ssize_t got = pread(fd, out, n, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) fail("the bitmap is cut short");
        out += got;
        at += got;
        n -= (size_t)got;
    }
}

/* ---------------------------------------------------------------- the root window */

/* Rows of the bottom-up bitmap as read from the file, into the image top-down. */
static void convert(const struct bitmap* b, const unsigned char* file, int rows, XImage* image) {
    for (int r = 0; r < rows; ++r) {
        const unsigned char* bgr = file + (size_t)r * b->stride;
        uint32_t* out = (uint32_t*)(image->data + (size_t)(rows - 1 - r) * image->bytes_per_line);
        for (int x = 0; x < b->width; ++x) out[x] = bgr[3 * x] | bgr[3 * x + 1] << 8 | (uint32_t)bgr[3 * x + 2] << 16;
    }
}

static Pixmap root_pixmap(Display* d, Window root, Atom property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    Pixmap p = 0;
    if (XGetWindowProperty(d, root, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success && type == XA_PIXMAP && format == 32 && count == 1)
        p = *(Pixmap*)data;
    if (data) XFree(data);
    return p;
}

static void publish(Display* d, Window root, Pixmap pixmap) {
    Atom id = XInternAtom(d, "_XROOTPMAP_ID", False), eset = XInternAtom(d, "ESETROOT_PMAP_ID", False);
    XGrabServer(d);
    Pixmap previous = root_pixmap(d, root, id);
    if (previous && previous == root_pixmap(d, root, eset)) XKillClient(d, previous);
    XChangeProperty(d, root, id, XA_PIXMAP, 32, PropModeReplace, (unsigned char*)&pixmap, 1);
    XChangeProperty(d, root, eset, XA_PIXMAP, 32, PropModeReplace, (unsigned char*)&pixmap, 1);
    XSetWindowBackgroundPixmap(d, root, pixmap);
    XClearWindow(d, root);
    XUngrabServer(d);
    XSync(d, False);
    XSetCloseDownMode(d, RetainPermanent);
}

static int ignore_errors(Display* d, XErrorEvent* e) { return 0; } /* a gone previous setter */

static void change_root(const char* path, int shared) {
    struct bitmap b;
    open_bitmap(path, &b);
    Display* d = XOpenDisplay(NULL);
    if (!d) fail("no display");
    int screen = DefaultScreen(d);
    Window root = RootWindow(d, screen);
    Visual* visual = DefaultVisual(d, screen);
    unsigned depth = (unsigned)DefaultDepth(d, screen);
    Pixmap pixmap = XCreatePixmap(d, root, (unsigned)b.width, (unsigned)b.height, depth);
    GC gc = XCreateGC(d, pixmap, 0, NULL);
    unsigned char* file = malloc(b.stride * STRIP);
    XImage* images[2];
    XShmSegmentInfo segment;
    int count = shared ? 2 : 1;
    if (shared) {
        if (!XShmQueryExtension(d)) fail("the server has no MIT-SHM");
        for (int i = 0; i < 2; ++i)
            images[i] = XShmCreateImage(d, visual, depth, ZPixmap, NULL, &segment, (unsigned)b.width, STRIP / 2);
        size_t half = (size_t)images[0]->bytes_per_line * (STRIP / 2);
        segment.shmid = shmget(IPC_PRIVATE, 2 * half, IPC_CREAT | 0600);
        segment.shmaddr = shmat(segment.shmid, NULL, 0);
        segment.readOnly = True;
        if (segment.shmid < 0 || segment.shmaddr == (void*)-1 || !XShmAttach(d, &segment)) fail("no shared memory");
        XSync(d, False);
        shmctl(segment.shmid, IPC_RMID, NULL);
        images[0]->data = segment.shmaddr;
        images[1]->data = segment.shmaddr + half;
    } else {
        images[0] = XCreateImage(d, visual, depth, ZPixmap, 0, NULL, (unsigned)b.width, STRIP, 32, 0);
        images[0]->data = malloc((size_t)images[0]->bytes_per_line * STRIP);
    }
    if (images[0]->bits_per_pixel != 32 || images[0]->red_mask != 0xFF0000) fail("not a 32-bit pixel server");
    int part = STRIP / count;
    for (int first = 0; first < b.height; first += STRIP) {
        int rows = b.height - first < STRIP ? b.height - first : STRIP;
        read_all(b.fd, file, b.stride * (size_t)rows, b.bits + (off_t)b.stride * first);
        /* A shared image is drawn again only once the server has read it. */
        if (shared && first > 0) XSync(d, False);
        for (int i = 0; i * part < rows; ++i) {
            int these = rows - i * part < part ? rows - i * part : part;
            convert(&b, file + b.stride * (size_t)(i * part), these, images[i]);
            int top = b.height - first - i * part - these;
            if (shared)
                XShmPutImage(d, pixmap, gc, images[i], 0, 0, 0, top, (unsigned)b.width, (unsigned)these, False);
            else
                XPutImage(d, pixmap, gc, images[i], 0, 0, 0, top, (unsigned)b.width, (unsigned)these);
        }
    }
    XFreeGC(d, gc);
    XSync(d, False);
    if (shared) {
        XShmDetach(d, &segment);
        shmdt(segment.shmaddr);
    } else {
        free(images[0]->data);
    }
    for (int i = 0; i < count; ++i) {
        images[i]->data = NULL;
        XDestroyImage(images[i]);
    }
    free(file);
    close(b.fd);
    XSetErrorHandler(ignore_errors);
    publish(d, root, pixmap);
    XCloseDisplay(d);
}

/* ---------------------------------------------------------------- the PNG file */

static void write_out(png_structp png, png_bytep data, png_size_t length) {
    int fd = *(int*)png_get_io_ptr(png);
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) png_error(png, "write failed");
        data += n;
        length -= (size_t)n;
    }
}

static void flush_nothing(png_structp png) {}

static void change_png(const char* path, const char* out) {
    struct bitmap b;
    open_bitmap(path, &b);
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", out);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write beside the picture");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    unsigned char* file = malloc(b.stride * STRIP);
    if (setjmp(png_jmpbuf(png))) fail("the PNG could not be written");
    png_set_write_fn(png, &fd, write_out, flush_nothing);
    png_set_IHDR(png, info, (png_uint_32)b.width, (png_uint_32)b.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 0);
    png_write_info(png, info);
    png_set_bgr(png);
    /* The PNG runs from the top: each strip is read from the bitmap's end backwards. */
    for (int top = 0; top < b.height; top += STRIP) {
        int rows = b.height - top < STRIP ? b.height - top : STRIP;
        read_all(b.fd, file, b.stride * (size_t)rows, b.bits + (off_t)b.stride * (b.height - top - rows));
        for (int r = rows - 1; r >= 0; --r) png_write_row(png, file + (size_t)r * b.stride);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    free(file);
    close(b.fd);
    if (close(fd) != 0 || rename(temporary, out) != 0) fail("the PNG could not be renamed in");
}

/* ---------------------------------------------------------------- the figure */

static double cpu_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    int png = argc >= 4 && strcmp(argv[1], "png") == 0;
    if (argc < 3 || !(png || strcmp(argv[1], "xput") == 0 || strcmp(argv[1], "xshm") == 0)) {
        fprintf(stderr, "usage: floor_change xput|xshm FILE [CHANGES] | png FILE OUT [CHANGES]\n");
        return 2;
    }
    int changes = argc > 3 + png ? atoi(argv[3 + png]) : 20;
    if (changes < 1 || changes > MAX_CHANGES) fail("1 to 1000 changes");
    static double spent[MAX_CHANGES];
    for (int i = 0; i < changes + 1; ++i) { /* the first warms the caches and is left out */
        double before = cpu_ms();
        if (png)
            change_png(argv[2], argv[3]);
        else
            change_root(argv[2], strcmp(argv[1], "xshm") == 0);
        if (i > 0) spent[i - 1] = cpu_ms() - before;
    }
    qsort(spent, (size_t)changes, sizeof spent[0], by_value);
    printf("%.3f\n", changes % 2 ? spent[changes / 2] : (spent[changes / 2 - 1] + spent[changes / 2]) / 2);
    return 0;
}
