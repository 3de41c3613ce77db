#include "platform/win/commdlg/file_dialog.h"

#include "platform/win/host/modal.h"
#include "platform/win/host/qt_text.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/message_box.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace commdlg {
namespace {

namespace fs = std::filesystem;

using Filters = std::vector<std::pair<std::string, std::string>>;

// What the user chose, once the dialog has accepted it.
struct Choice {
    std::string dosPath;
    int filterIndex;
};

// Name and pattern pairs, each text ended by a zero byte, the list by a second one.
Filters parseFilters(LPCSTR list) {
    Filters filters;
    if (list == nullptr) return filters;
    while (*list != '\0') {
        std::string name = list;
        list += name.size() + 1;
        if (*list == '\0') break;  // a name without its pattern ends the list
        std::string pattern = list;
        list += pattern.size() + 1;
        filters.emplace_back(std::move(name), std::move(pattern));
    }
    return filters;
}

// Where the file name of a drive-letter path begins: after the last backslash or drive
// colon, never at a 0x5C that is the trail byte of a double-byte character.
std::size_t nameOffset(const std::string& path) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < path.size()) {
            ++i;
        } else if (path[i] == '\\' || path[i] == ':') {
            offset = i + 1;
        }
    }
    return offset;
}

bool isFolder(const std::string& hostPath) {
    std::error_code error;
    return fs::is_directory(hostPath, error);
}

std::optional<std::string> hostFolderOf(const std::string& dosFolder) {
    if (dosFolder.empty()) return std::nullopt;
    std::optional<std::string> folder = kernel::dosToHostPath(dosFolder);
    if (!folder || !isFolder(*folder)) return std::nullopt;
    return folder;
}

// The folder of a proposed name that has one, else the caller's initial folder, else the
// user's home folder, as Linux users expect rather than the current directory.
std::string initialFolder(const OPENFILENAME& ofn, const std::string& proposed) {
    if (auto folder = hostFolderOf(proposed.substr(0, nameOffset(proposed)))) return *folder;
    if (ofn.lpstrInitialDir != nullptr) {
        if (auto folder = hostFolderOf(ofn.lpstrInitialDir)) return *folder;
    }
    return QFile::encodeName(QDir::homePath()).toStdString();
}

host::FileDialogRequest requestFor(const OPENFILENAME& ofn, bool save) {
    host::FileDialogRequest request;
    request.save = save;
    request.owner = ofn.hwndOwner;
    request.title = ofn.lpstrTitle != nullptr ? ofn.lpstrTitle : "";
    request.filters = parseFilters(ofn.lpstrFilter);
    request.filterIndex = 1;
    if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= request.filters.size()) {
        request.filterIndex = static_cast<int>(ofn.nFilterIndex);
    }
    std::string proposed(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    request.proposedName = proposed.substr(nameOffset(proposed));
    if (ofn.lpstrDefExt != nullptr) {
        request.defaultExt = ofn.lpstrDefExt[0] == '.' ? ofn.lpstrDefExt + 1 : ofn.lpstrDefExt;
    }
    request.flags = ofn.Flags;
    request.initialHostDir = initialFolder(ofn, proposed);
    return request;
}

enum class Missing { File, Folder };

// The first line names the file; it is left out when the name has no form to show.
void tellMissing(const host::FileDialogRequest& request, HWND boxOwner, const std::string& shown, Missing missing) {
    static const char* const kFileMissing = "ファイルが見つかりません。\nファイル名を確認してください。"_sj;
    static const char* const kFolderMissing = "パスが見つかりません。\nパスを確認してください。"_sj;
    std::string text = shown.empty() ? "" : shown + "\n";
    text += missing == Missing::File ? kFileMissing : kFolderMissing;
    MessageBox(boxOwner, text.c_str(), request.title.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// A name the user chose, absolute: relative names are in the folder shown.
fs::path absoluteChoice(const host::FileDialogRequest& request, const std::string& chosen) {
    fs::path path(chosen);
    if (path.is_relative()) path = fs::path(request.initialHostDir) / path;
    return path.lexically_normal();
}

// The host path DOS finds for a path: DOS names ignore case, so a component that matches
// an existing file or folder but for case is that one. A path no drive holds stays as it is.
fs::path asDosFinds(const fs::path& path) {
    std::optional<std::string> dosPath = kernel::hostToDosPath(path.string());
    std::optional<std::string> found = dosPath ? kernel::dosToHostPath(*dosPath) : std::nullopt;
    return found ? fs::path(*found) : path;
}

// The checks the dialog makes on a name the user chose (a host path, relative to the folder
// shown): the default extension, the folder and file that must exist, and the replace
// question, whose boxes `boxOwner` owns. Returns the drive-letter path when the dialog may
// close with it, spelled as the existing file is.
std::optional<std::string> acceptName(const host::FileDialogRequest& request, HWND boxOwner, const std::string& chosen) {
    fs::path path = absoluteChoice(request, chosen);
    std::string name = path.filename().string();
    if (!name.empty() && name.find('.') == std::string::npos && !request.defaultExt.empty()) {
        path += "." + text::cp932ToUtf8(request.defaultExt).value_or("");
    }
    path = asDosFinds(path);
    std::error_code error;
    bool folderExists = fs::is_directory(path.parent_path(), error);
    bool folderChosen = fs::is_directory(path, error);
    bool fileExists = !folderChosen && fs::exists(path, error);

    // A name that code page 932 cannot hold, or outside every drive, has no form the
    // program could use, so it counts as missing.
    std::optional<std::string> dosPath = kernel::hostToDosPath(path.string());
    std::string shown = dosPath ? *dosPath : host::fromQString(QFile::decodeName(path.c_str())).value_or("");
    if (!dosPath) {
        tellMissing(request, boxOwner, shown, request.save ? Missing::Folder : Missing::File);
        return std::nullopt;
    }
    if (name.empty() || folderChosen) {
        tellMissing(request, boxOwner, shown, Missing::File);
        return std::nullopt;
    }
    if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folderExists) {
        tellMissing(request, boxOwner, shown, Missing::Folder);
        return std::nullopt;
    }
    if ((request.flags & OFN_FILEMUSTEXIST) && !fileExists) {
        tellMissing(request, boxOwner, shown, Missing::File);
        return std::nullopt;
    }
    if (request.save && (request.flags & OFN_OVERWRITEPROMPT) && fileExists) {
        std::string question = *dosPath + " は既に存在します。\n上書きしますか?"_sj;
        UINT type = MB_YESNO | MB_ICONEXCLAMATION;
        if (MessageBox(boxOwner, question.c_str(), request.title.c_str(), type) != IDYES) return std::nullopt;
    }
    return dosPath;
}

int checkedFilterIndex(const host::FileDialogRequest& request, int index) {
    bool inRange = index >= 1 && index <= static_cast<int>(request.filters.size());
    return inRange ? index : request.filterIndex;
}

std::optional<Choice> askObserver(host::ModalObserver& observer, const host::FileDialogRequest& request) {
    for (;;) {
        std::optional<host::FileDialogAnswer> answer = observer.fileDialog(request);
        if (!answer) return std::nullopt;
        if (std::optional<std::string> dosPath = acceptName(request, request.owner, answer->hostPath)) {
            return Choice{*dosPath, checkedFilterIndex(request, answer->filterIndex)};
        }
    }
}

// Qt's widget file dialog inside a window of ours: its OK runs our checks while it stays
// open, and the boxes they raise are owned by its window, as the Windows dialog asks its
// questions over itself.
class CheckedFileDialog final : public QFileDialog {
public:
    CheckedFileDialog(const host::FileDialogRequest& request, HWND hwnd) : m_request(request), m_hwnd(hwnd) {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
        setOption(QFileDialog::HideNameFilterDetails);
        setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::AnyFile);
        setSidebarUrls(userFolders());
        // Qt reads the patterns from the parentheses it then hides, so the caller's name
        // shows exactly as given.
        for (const auto& [name, pattern] : request.filters) {
            m_filters << host::toQString(name) + " (" + host::toQString(pattern).replace(';', ' ') + ")";
        }
        setNameFilters(m_filters);
        if (!m_filters.isEmpty()) selectNameFilter(m_filters[request.filterIndex - 1]);
        setDirectory(QFile::decodeName(request.initialHostDir.c_str()));
        if (!request.proposedName.empty()) selectFile(host::toQString(request.proposedName));
        // The window gives the keyboard back to where it was in the dialog, as a dialog
        // gives it back to its control.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && now != this && isAncestorOf(now)) m_lastFocus = now;
        });
    }

    bool ended() const { return m_ended; }
    const std::optional<std::string>& acceptedPath() const { return m_accepted; }
    int filterIndex() const { return checkedFilterIndex(m_request, static_cast<int>(m_filters.indexOf(selectedNameFilter())) + 1); }

    void restoreFocus() {
        QWidget* target = m_lastFocus ? m_lastFocus.data() : findChild<QLineEdit*>("fileNameEdit");
        if (target != nullptr) target->setFocus(Qt::ActiveWindowFocusReason);
    }

    void done(int result) override {
        m_ended = true;
        QFileDialog::done(result);
    }

protected:
    void accept() override {
        QStringList files = selectedFiles();
        if (files.isEmpty()) return;
        std::string chosen = QFile::encodeName(files.first()).toStdString();
        // A folder that was typed or picked opens, found as DOS finds it.
        fs::path folder = asDosFinds(absoluteChoice(m_request, chosen));
        if (isFolder(folder.string())) {
            setDirectory(QFile::decodeName(folder.c_str()));
            return;
        }
        // The window, and this dialog with it, may go while a box is up.
        QPointer<CheckedFileDialog> alive(this);
        std::optional<std::string> accepted = acceptName(m_request, m_hwnd, chosen);
        if (!alive || !accepted) return;
        m_accepted = std::move(accepted);
        QFileDialog::accept();
    }

private:
    static QList<QUrl> userFolders() {
        QList<QUrl> urls{QUrl::fromLocalFile(QDir::homePath())};
        for (auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                              QStandardPaths::PicturesLocation}) {
            QString folder = QStandardPaths::writableLocation(location);
            if (QDir(folder).exists() && folder != QDir::homePath()) urls << QUrl::fromLocalFile(folder);
        }
        urls << QUrl::fromLocalFile(QDir::rootPath());
        return urls;
    }

    const host::FileDialogRequest& m_request;
    HWND m_hwnd;
    QStringList m_filters;
    QPointer<QWidget> m_lastFocus;
    std::optional<std::string> m_accepted;
    bool m_ended = false;
};

constexpr const char* kFileDialogClass = "VelmoraFileDialog";

CheckedFileDialog* dialogOf(HWND window) { return dynamic_cast<CheckedFileDialog*>(user::widgetOf(window)); }

QWidget* makeDialogWidget(HWND hwnd, const CREATESTRUCT& cs, QWidget*) {
    return new CheckedFileDialog(*static_cast<const host::FileDialogRequest*>(cs.lpCreateParams), hwnd);
}

LRESULT fileDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Qt's dialog keeps its own keys: Tab, Enter and Escape work as it has them.
        return DLGC_WANTALLKEYS;
    case WM_CLOSE:
        // Close is Cancel.
        if (CheckedFileDialog* dialog = dialogOf(hwnd)) dialog->reject();
        return 0;
    case WM_SETFOCUS:
        if (CheckedFileDialog* dialog = dialogOf(hwnd)) dialog->restoreFocus();
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The dialog at the size Qt wants for it, centred over its owner, or on the screen when it
// stands on its own, and kept whole on the screen.
void placeDialog(HWND window, HWND owner, DWORD style) {
    QSize size = user::widgetOf(window)->sizeHint();
    RECT outer{0, 0, size.width(), size.height()};
    AdjustWindowRect(&outer, style, FALSE);
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    QRect placed(0, 0, outer.right - outer.left, outer.bottom - outer.top);
    RECT over{};
    if (owner != nullptr && GetWindowRect(owner, &over)) {
        placed.moveCenter(QRect(over.left, over.top, over.right - over.left, over.bottom - over.top).center());
    } else {
        placed.moveCenter(area.center());
    }
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    MoveWindow(window, placed.x(), placed.y(), placed.width(), placed.height(), FALSE);
}

// The window of the dialog goes last, once the owner can be active again.
class DialogWindow {
public:
    DialogWindow() = default;
    ~DialogWindow() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    HWND hwnd = nullptr;
};

std::optional<Choice> runDialogWindow(const host::FileDialogRequest& request, DialogWindow& window) {
    user::ensureHostClass(kFileDialogClass, fileDialogProc, makeDialogWidget);
    // Beside an owner that is an icon or hidden, the dialog stands on its own, so it is seen.
    bool ownerShown = request.owner != nullptr && IsWindowVisible(request.owner) && !IsIconic(request.owner);
    HWND owner = ownerShown ? request.owner : nullptr;
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    window.hwnd = CreateWindowEx(0, kFileDialogClass, request.title.c_str(), style, 0, 0, 0, 0, owner, nullptr, nullptr,
                                 const_cast<host::FileDialogRequest*>(&request));
    if (window.hwnd == nullptr) return std::nullopt;
    HWND hwnd = window.hwnd;
    placeDialog(hwnd, owner, style);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    auto ended = [hwnd] {
        CheckedFileDialog* dialog = dialogOf(hwnd);
        return dialog == nullptr || dialog->ended();
    };
    user::runModalLoop(hwnd, ended, [&] {
        if (host::ModalObserver* observer = host::modalObserver(); observer != nullptr && !ended()) {
            observer->modalStarted(hwnd, host::ModalKind::FileDialog);
        }
    });
    CheckedFileDialog* dialog = dialogOf(hwnd);
    if (dialog == nullptr || dialog->result() != QDialog::Accepted || !dialog->acceptedPath()) return std::nullopt;
    return Choice{*dialog->acceptedPath(), dialog->filterIndex()};
}

BOOL storeChoice(OPENFILENAME* ofn, const Choice& choice) {
    const std::string& path = choice.dosPath;
    if (path.size() + 1 > ofn->nMaxFile) return FALSE;
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    std::size_t offset = nameOffset(path);
    std::size_t dot = path.rfind('.');
    // Windows gives the offset of the extension, of the final zero when there is none, and
    // 0 when the name ends in a dot.
    std::size_t extension = dot == std::string::npos || dot < offset ? path.size()
                            : dot + 1 == path.size()                ? 0
                                                                    : dot + 1;
    ofn->nFileOffset = static_cast<WORD>(offset);
    ofn->nFileExtension = static_cast<WORD>(extension);
    ofn->nFilterIndex = static_cast<DWORD>(choice.filterIndex);
    if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
        lstrcpyn(ofn->lpstrFileTitle, path.c_str() + offset, static_cast<int>(ofn->nMaxFileTitle));
    }
    return TRUE;
}

// The owner cannot be used while the dialog is up, as with every modal window of Windows;
// when the dialog goes, the owner's window that had the focus has it again.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner) : m_owner(owner), m_focus(GetFocus()) {
        m_wasEnabled = owner != nullptr && IsWindowEnabled(owner);
        if (m_wasEnabled) EnableWindow(owner, FALSE);
    }
    ~DisabledOwner() {
        if (!m_wasEnabled || !IsWindow(m_owner)) return;
        EnableWindow(m_owner, TRUE);
        if (GetFocus() == nullptr && m_focus != nullptr && IsWindow(m_focus)) SetFocus(m_focus);
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND m_owner;
    HWND m_focus;
    bool m_wasEnabled = false;
};

BOOL runFileDialog(OPENFILENAME* ofn, bool save) {
    if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return FALSE;
    host::FileDialogRequest request = requestFor(*ofn, save);
    DialogWindow window;
    DisabledOwner disabled(request.owner);
    host::ModalObserver* observer = host::modalObserver();
    bool answered = observer != nullptr && !observer->showsFileDialog(request);
    std::optional<Choice> choice = answered ? askObserver(*observer, request) : runDialogWindow(request, window);
    return choice ? storeChoice(ofn, *choice) : FALSE;
}

}  // namespace
}  // namespace commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return commdlg::runFileDialog(ofn, false); }

BOOL GetSaveFileName(OPENFILENAME* ofn) { return commdlg::runFileDialog(ofn, true); }
