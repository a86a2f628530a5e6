"""kavrelapp on its own X server, reached through AT-SPI: the helpers the display-session
tests in Python share. Run them inside dbus-run-session."""
import os
import shutil
import subprocess
import tempfile
import time

import pyatspi


def wait_for(what, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.1)
    return None


def app_node():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == "kavrelapp":
            return child
    return None


def window(title):
    app = app_node()
    if app is None:
        return None
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == title and \
                child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


def controls(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from controls(child)


def find(node, name, role=None):
    for control in controls(node):
        if control.name == name and (role is None or control.getRole() == role):
            return control
    return None


def press(control):
    """Presses through the action interface; the seconds the call took."""
    action = control.queryAction()
    started = time.monotonic()
    action.doAction(0)
    return time.monotonic() - started


class Session:
    """Xvfb on a display nobody holds, optionally openbox on it, and kavrelapp there with
    accessibility on, a home and runtime folder of its own."""

    def __init__(self, app, window_manager=False):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            self.display = ":" + ready.readline().strip()
        self.home = tempfile.mkdtemp()
        self.runtime = tempfile.mkdtemp()
        os.chmod(self.runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                        HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.manager = None
        if window_manager:
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                            stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            # openbox has taken over once it names itself on the root window.
            wait_for(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True).stdout)
        self.app = subprocess.Popen([app], env=self.env)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def close(self):
        if self.app.poll() is None:
            self.app.kill()
        self.app.wait()
        for process in (self.manager, self.server):
            if process is not None:
                process.kill()
                process.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.rmtree(self.runtime, ignore_errors=True)
