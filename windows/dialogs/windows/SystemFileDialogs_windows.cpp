// Windows: the common Open and Save dialogs, and a thread hook that centres every dialog-
// class window ("#32770") the program's thread creates while it is installed: the common
// dialogs, and any system message box.
#include <windows.h>

#include <commdlg.h>

#include <QApplication>
#include <QGuiApplication>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "../../DialogCentring.h"
#include "../DialogFilters.h"
#include "../QtFileDialog.h"
#include "../SystemFileDialogs.h"

namespace kavrel::dialogs {
namespace {

HHOOK dialogHook = nullptr;

// Dialog windows centred at their creation and not yet shown: an Explorer dialog settles
// its size while it starts, so each is centred once more, for that size, when it appears.
std::unordered_set<HWND> &settling() {
    static std::unordered_set<HWND> windows;
    return windows;
}

bool isDialogClass(HWND window) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return length > 0 && std::wstring_view(name, static_cast<size_t>(length)) == L"#32770";
}

void centreOnScreen(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) {
        return;
    }
    const QPoint origin =
        centredOrigin(QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)),
                      QSize(frame.right - frame.left, frame.bottom - frame.top));
    SetWindowPos(window, HWND_TOP, origin.x(), origin.y(), 0, 0, SWP_NOSIZE | SWP_FRAMECHANGED);
}

LRESULT CALLBACK centreDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto *message = reinterpret_cast<const CWPSTRUCT *>(lParam);
        switch (message->message) {
            case WM_CREATE:
                if (isDialogClass(message->hwnd)) {
                    settling().insert(message->hwnd);
                    centreOnScreen(message->hwnd);
                }
                break;
            case WM_SHOWWINDOW:
                if (message->wParam != FALSE && settling().erase(message->hwnd) != 0) {
                    centreOnScreen(message->hwnd);
                }
                break;
            case WM_NCDESTROY:
                settling().erase(message->hwnd);
                break;
            default:
                break;
        }
    }
    return CallNextHookEx(dialogHook, code, wParam, lParam);
}

// The window the dialog belongs to: it is disabled while the dialog is open, as a modal
// dialog's owner is, so that its buttons cannot open a second dialog meanwhile.
HWND ownerWindow() {
    QWidget *owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    return owner != nullptr ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
}

// Room for the longest path Windows takes, with its terminator.
constexpr size_t kPathRoom = 32768;

}  // namespace

QString showFileDialog(const FileDialogRequest &request) {
    // The common dialogs need Qt's own Windows platform; under another one (offscreen)
    // there is no desktop for them to appear on.
    if (QGuiApplication::platformName() != QLatin1String("windows")) {
        return showQtFileDialog(request);
    }
    const std::wstring title = request.title.toStdWString();
    const std::wstring filter = systemFilterList(request.filter).toStdWString();
    const std::wstring suffix = request.defaultSuffix.toStdWString();
    std::vector<wchar_t> path(kPathRoom, L'\0');
    const std::wstring initial = request.initialName.toStdWString();
    std::copy_n(initial.begin(), std::min(initial.size(), kPathRoom - 1), path.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = ownerWindow();
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = suffix.empty() ? nullptr : suffix.c_str();
    // The program's current folder stays where it was, so no folder is held open by it.
    // No overwrite prompt: the caller asks about the file that will really be written.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!request.save) {
        dialog.Flags |= OFN_FILEMUSTEXIST;
    }
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) {
        return QString();
    }
    return QString::fromWCharArray(path.data());
}

void installSystemDialogHook() {
    if (dialogHook != nullptr) {
        return;
    }
    dialogHook = SetWindowsHookExW(WH_CALLWNDPROC, centreDialogs, nullptr, GetCurrentThreadId());
}

void removeSystemDialogHook() {
    if (dialogHook == nullptr) {
        return;
    }
    UnhookWindowsHookEx(dialogHook);
    dialogHook = nullptr;
    settling().clear();
}

}  // namespace kavrel::dialogs
