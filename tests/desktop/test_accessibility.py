#!/usr/bin/python3
"""kavrelapp as a screen reader meets it, through AT-SPI on a private D-Bus session.

Every control of the main, Encode, Decode, viewer, Definition and About windows has a
role and a name; a button pressed through the action interface answers within a second,
even one that opens a modal window, and does what a click does.

Run inside dbus-run-session: python3 test_accessibility.py <kavrelapp>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

APP = sys.argv.pop(1) if len(sys.argv) > 1 else "kavrelapp"
# Containers and parts of controls that carry no name of their own.
UNNAMED_ROLES = {
    pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_SCROLL_BAR,
    pyatspi.ROLE_SCROLL_PANE, pyatspi.ROLE_APPLICATION, pyatspi.ROLE_UNKNOWN,
}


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


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The X server picks a display nobody holds and writes its number when ready.
        read_end, write_end = os.pipe()
        cls.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            cls.display = ":" + ready.readline().strip()
        cls.home = tempfile.mkdtemp()
        cls.runtime = tempfile.mkdtemp()
        os.chmod(cls.runtime, 0o700)
        env = dict(os.environ, DISPLAY=cls.display, QT_QPA_PLATFORM="xcb", HOME=cls.home,
                   XDG_RUNTIME_DIR=cls.runtime, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        cls.app = subprocess.Popen([APP], env=env)
        cls.main = wait_for(lambda: window("Kavrel"))

    @classmethod
    def tearDownClass(cls):
        if cls.app.poll() is None:
            cls.app.kill()
        cls.app.wait()
        cls.server.kill()
        cls.server.wait()
        shutil.rmtree(cls.home, ignore_errors=True)
        shutil.rmtree(cls.runtime, ignore_errors=True)

    def assertEveryControlNamed(self, node, title):
        self.assertIn(node.getRole(), (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG), title)
        for control in controls(node):
            role = control.getRole()
            if role in UNNAMED_ROLES:
                continue
            with self.subTest(window=title, role=control.getRoleName()):
                self.assertTrue(control.name, "a %s without a name" % control.getRoleName())

    def open_by_press(self, button, title):
        seconds = press(find(self.main, button, pyatspi.ROLE_PUSH_BUTTON))
        self.assertLess(seconds, 1.0, "pressing %r held the call" % button)
        opened = wait_for(lambda: window(title))
        self.assertIsNotNone(opened, "%r never opened" % title)
        return opened

    def close_by_press(self, node, title):
        seconds = press(find(node, "Close", pyatspi.ROLE_PUSH_BUTTON))
        self.assertLess(seconds, 1.0)
        self.assertTrue(wait_for(lambda: window(title) is None), "%r stayed" % title)

    def test_1_main_window(self):
        self.assertIsNotNone(self.main, "the main window never reached AT-SPI")
        self.assertEveryControlNamed(self.main, "Kavrel")

    def test_2_encode_and_its_viewer(self):
        encode = self.open_by_press("Encode (Normal to Base64)", "Encode (Normal to Base64)")
        self.assertEveryControlNamed(encode, "Encode")
        self.assertIsNotNone(find(encode, "Paste Url", pyatspi.ROLE_PUSH_BUTTON))
        self.assertIsNotNone(find(encode, "Paste Text", pyatspi.ROLE_PUSH_BUTTON))
        # The Text source, chosen by its option as a user would, then its box filled.
        self.assertLess(press(find(encode, "Text", pyatspi.ROLE_RADIO_BUTTON)), 1.0)
        text = find(encode, "Text", pyatspi.ROLE_TEXT)
        text.queryEditableText().setTextContents("abcd")
        self.assertLess(press(find(encode, "Encode", pyatspi.ROLE_PUSH_BUTTON)), 1.0)
        self.assertTrue(wait_for(lambda: find(encode, "TEXT successfully Encoded!")),
                        "the press did not encode")
        self.assertLess(press(find(encode, "View Decoded Result", pyatspi.ROLE_PUSH_BUTTON)), 1.0)
        viewer = wait_for(lambda: window("Result Viewer"))
        self.assertIsNotNone(viewer)
        self.assertEveryControlNamed(viewer, "Result Viewer")
        self.close_by_press(viewer, "Result Viewer")
        self.close_by_press(encode, "Encode (Normal to Base64)")

    def test_3_decode(self):
        decode = self.open_by_press("Decode (Base64 to Normal)", "Decode (Base64 to Normal)")
        self.assertEveryControlNamed(decode, "Decode")
        self.close_by_press(decode, "Decode (Base64 to Normal)")

    def test_4_definition(self):
        definition = self.open_by_press("Base64 Definition", "Base64 Definition")
        self.assertEveryControlNamed(definition, "Base64 Definition")
        self.close_by_press(definition, "Base64 Definition")

    def test_5_about(self):
        about = self.open_by_press("About", "About...")
        self.assertEveryControlNamed(about, "About")
        links = [c for c in controls(about) if c.getRole() == pyatspi.ROLE_LINK]
        self.assertEqual(len(links), 7, "the About links")
        for link in links:
            self.assertTrue(link.getState().contains(pyatspi.STATE_FOCUSABLE), link.name)
            self.assertGreater(link.queryAction().nActions, 0, link.name)
        subprocess.run(["xdotool", "key", "Escape"], env=dict(os.environ, DISPLAY=self.display))
        self.assertTrue(wait_for(lambda: window("About...") is None), "About stayed")

    def test_6_exit(self):
        self.assertLess(press(find(self.main, "Exit", pyatspi.ROLE_PUSH_BUTTON)), 1.0)
        self.assertEqual(self.app.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
