// Window classes by name: each makes the widget of its windows through its factory.
#include "platform/win/user/window_object.h"
#include "platform/win/user/window_widgets.h"

#include <map>

namespace user {
namespace {

// Classes are kept by upper-cased name and stay registered while the program runs, since nothing
// takes one out; windows can therefore hold plain pointers to them. RegisterClass and
// ensureHostClass both go through registerHostClass, and findClass serves lookups by name or atom.
std::map<std::string, std::unique_ptr<WindowClass>> g_classes;
ATOM g_nextAtom = 0xC000;

std::string upper(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

QWidget* makePlainWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    const WindowClass* cls = findClass(cs.lpszClass);
    return new PlainWidget(hwnd, cls ? cls->wc.style : 0, parent);
}

}  // namespace

ATOM registerHostClass(const WNDCLASS& wc, WidgetFactory factory) {
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !factory) return 0;
    std::string name = upper(wc.lpszClassName);
    if (g_classes.count(name)) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->wc = wc;
    cls->name = name;
    // The caller's string may not outlast the call, so the name points to the class's own copy,
    // which stays put when the unique_ptr moves into the map.
    cls->wc.lpszClassName = cls->name.c_str();
    cls->factory = factory;
    cls->atom = g_nextAtom++;
    ATOM atom = cls->atom;
    g_classes.emplace(name, std::move(cls));
    return atom;
}

void ensureHostClass(LPCSTR className, WNDPROC proc, WidgetFactory factory) {
    if (g_classes.count(upper(className))) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    registerHostClass(wc, factory);
}

const WindowClass* findClass(LPCSTR name) {
    if (!name) return nullptr;
    // A name may be an atom in pointer form, such as 0xC000 for the first class registered; it is
    // compared as a number and not read as a string.
    if (IS_INTRESOURCE(name)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (const auto& [key, cls] : g_classes) {
            if (cls->atom == atom) return cls.get();
        }
        return nullptr;
    }
    auto it = g_classes.find(upper(name));
    return it == g_classes.end() ? nullptr : it->second.get();
}

}  // namespace user

ATOM RegisterClass(const WNDCLASS* wc) { return wc ? user::registerHostClass(*wc, user::makePlainWidget) : 0; }
