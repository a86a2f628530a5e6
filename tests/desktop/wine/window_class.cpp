// Prints what Windows knows of the top-level window with the given title: its window
// class, its place on the screen, and its client area's origin on the screen and size
// ("#32770 358 318 923 705 361 341 559 361"); exits 1 when there is no such window. The
// Wine desktop session tells the system's own dialogs from Qt's with it, and finds the
// client areas inside the frames Wine draws.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_class TITLE\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    wchar_t name[256] = {};
    RECT place{};
    RECT inside{};
    POINT origin{};
    if (window == nullptr || GetClassNameW(window, name, 256) == 0 ||
        !GetWindowRect(window, &place) || !GetClientRect(window, &inside) ||
        !ClientToScreen(window, &origin)) {
        return 1;
    }
    std::printf("%ls %ld %ld %ld %ld %ld %ld %ld %ld\n", name, place.left, place.top, place.right,
                place.bottom, origin.x, origin.y, inside.right, inside.bottom);
    return 0;
}
