// Starts a program and prints how many milliseconds pass until the X server maps its
// top-level window of the given title, then ends the program:
//   startup-watch TITLE PROGRAM [ARGUMENT...]
// The X server itself tells the moment (a MapNotify event on the root window), so
// nothing polls beside the starting program and the figure has no polling step in it.
// Status 1, with a message, when the program ends first or nothing is mapped in 30 s.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

extern char **environ;

namespace {

// The 30 s limit is counted from just before the program starts and is checked once per pass of
// the loop, so the give-up can come up to one 50 ms wait late.
constexpr double kGiveUpMs = 30000;

// Uses the monotonic clock, so a change to the wall clock during the run cannot shift the figure;
// for example 2 s and 500000 ns give 2000.5 ms.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// xcb hands replies and errors over as malloc'd blocks for the caller to free; wrapping them frees
// each one on every return path, and a null reply gives an empty pointer that tests false.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply) {
    return {reply, &std::free};
}

// A failed reply yields XCB_ATOM_NONE rather than an error, so the watch still runs and isTitled
// can still match on WM_NAME.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name) {
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads at most 256 32-bit units (1024 bytes) of the property, of any type, and counts only 8-bit
// data as text, so a longer title comes back cut short and will not compare equal.
std::string textProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property) {
    const auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!reply || reply->format != 8) {
        return {};
    }
    return {static_cast<const char *>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

// The window counts if either its UTF-8 _NET_WM_NAME or its older WM_NAME equals the title byte
// for byte.
bool isTitled(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t netWmName,
              const std::string &title) {
    return textProperty(connection, window, netWmName) == title ||
           textProperty(connection, window, XCB_ATOM_WM_NAME) == title;
}

// Started with its output thrown away, so that it neither fills nor waits on a pipe.
bool spawn(char **argv, pid_t *pid) {
    // Standard output is opened on /dev/null and standard error is made a copy of it, so both are
    // thrown away; posix_spawn does not search PATH, so PROGRAM must be a path.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int error = posix_spawn(pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "startup-watch: cannot start %s: %s\n", argv[0], std::strerror(error));
        return false;
    }
    return true;
}

// Blocks until the child is reaped, so a program that ignores SIGTERM keeps startup-watch waiting
// here.
void end(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char **argv) {
    // At least a title and a program are needed; any further words are passed to the program as
    // its arguments.
    if (argc < 3) {
        std::fputs("usage: startup-watch TITLE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string title = argv[1];
    // With a null name the DISPLAY variable chooses the server; xcb_connect returns an object even
    // on failure, which is why the error state is tested.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fputs("startup-watch: no X display\n", stderr);
        return 1;
    }
    // The root of the first screen listed in the setup, the only one watched.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selecting SubstructureNotify on the root brings a MapNotify for every child of the root that
    // is mapped; the checked request makes a refusal show here, before anything is started.
    if (const auto error =
            owned(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                    connection, root, XCB_CW_EVENT_MASK, &mask)))) {
        std::fputs("startup-watch: cannot watch the root window\n", stderr);
        return 1;
    }
    // The atom is fetched before the clock starts, so its round trip is not part of the figure.
    const xcb_atom_t netWmName = internAtom(connection, "_NET_WM_NAME");

    // Taken just before the spawn, so the figure includes creating the process.
    const double start = nowMs();
    pid_t pid = 0;
    if (!spawn(argv + 2, &pid)) {
        return 1;
    }
    pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (nowMs() - start < kGiveUpMs) {
        // Drains every queued event before sleeping again.
        while (const auto event = owned(xcb_poll_for_event(connection))) {
            // The top bit marks events sent by another client, so masking it also counts those as
            // map events.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                continue;
            }
            // The time is read before the title lookups, whose round trips would otherwise add to
            // the figure; a mapped window with another title is passed over and the watch goes on.
            const double mapped = nowMs();
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            if (isTitled(connection, map->window, netWmName, title)) {
                std::printf("%.1f\n", mapped - start);
                end(pid);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            std::fputs("startup-watch: the X connection broke\n", stderr);
            end(pid);
            return 1;
        }
        int status = 0;
        // WNOHANG only looks and never waits. The status is shown as a shell would show it, the
        // exit code or 128 plus the signal, and there is no end() call because waitpid has already
        // reaped the child.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup-watch: %s ended (status %d) before its window appeared\n",
                         argv[2], WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            return 1;
        }
        // An X event wakes this at once; the 50 ms cap makes sure the child-exit and timeout
        // checks still run when no event comes.
        poll(&watched, 1, 50);
    }
    std::fprintf(stderr, "startup-watch: no window \"%s\" after %.0f s\n", title.c_str(),
                 kGiveUpMs / 1000);
    end(pid);
    return 1;
}
