#!/usr/bin/python3
"""kavrelapp as a screen reader meets it, through AT-SPI on a private D-Bus session.

Every control of the main, Encode, Decode, viewer, Definition and About windows has a
role and a name; a button pressed through the action interface answers within a second,
even one that opens a modal window, and does what a click does.

Run inside dbus-run-session: python3 test_accessibility.py <kavrelapp>
"""
import os
import subprocess
import sys
import unittest

import pyatspi

from atspi_session import Session, controls, find, press, wait_for, window

APP = sys.argv.pop(1) if len(sys.argv) > 1 else "kavrelapp"
# Containers and parts of controls that carry no name of their own.
UNNAMED_ROLES = {
    pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_SCROLL_BAR,
    pyatspi.ROLE_SCROLL_PANE, pyatspi.ROLE_APPLICATION, pyatspi.ROLE_UNKNOWN,
}


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(APP)
        cls.display = cls.session.display
        cls.app = cls.session.app
        cls.main = wait_for(lambda: window("Kavrel"))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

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
