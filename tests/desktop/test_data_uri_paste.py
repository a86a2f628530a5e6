#!/usr/bin/python3
"""A data: URI pasted with Ctrl+V into the Decode window decodes to its picture, and the
viewer shows the picture: real keys under openbox, read through AT-SPI.

The URI reaches the clipboard as a user would put it there: typed into the Encode
window's Url box, selected and copied with Ctrl+C.

Run inside dbus-run-session: python3 test_data_uri_paste.py <kavrelapp>
"""
import sys
import unittest

import pyatspi

from atspi_session import Session, find, press, wait_for, window

APP = sys.argv.pop(1) if len(sys.argv) > 1 else "kavrelapp"
ENCODE = "Encode (Normal to Base64)"
DECODE = "Decode (Base64 to Normal)"
# A PNG of 2 x 1 pixels.
URI = ("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4"
       "nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg==")


class DataUriPaste(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(APP, window_manager=True)
        cls.main = wait_for(lambda: window("Kavrel"))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def click_into(self, control):
        extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.session.xdotool("mousemove", str(extents.x + extents.width // 2),
                             str(extents.y + extents.height // 2), "click", "1")

    def box_text(self, box):
        text = box.queryText()
        return text.getText(0, text.characterCount)

    def test_pasted_uri_shows_its_picture(self):
        self.assertIsNotNone(self.main, "the main window never reached AT-SPI")
        press(find(self.main, ENCODE, pyatspi.ROLE_PUSH_BUTTON))
        encode = wait_for(lambda: window(ENCODE))
        self.assertIsNotNone(encode, "the Encode window never opened")
        url = find(encode, "Url", pyatspi.ROLE_TEXT)
        self.click_into(url)
        self.session.xdotool("type", "--delay", "0", URI)
        self.assertTrue(wait_for(lambda: self.box_text(url) == URI), self.box_text(url))
        self.session.xdotool("key", "ctrl+a", "ctrl+c")
        press(find(encode, "Close", pyatspi.ROLE_PUSH_BUTTON))
        self.assertTrue(wait_for(lambda: window(ENCODE) is None), "Encode stayed open")

        press(find(self.main, DECODE, pyatspi.ROLE_PUSH_BUTTON))
        decode = wait_for(lambda: window(DECODE))
        self.assertIsNotNone(decode, "the Decode window never opened")
        text = find(decode, "Text", pyatspi.ROLE_TEXT)
        self.click_into(text)
        self.session.xdotool("key", "ctrl+v")
        self.assertTrue(wait_for(lambda: self.box_text(text) == URI), self.box_text(text))
        press(find(decode, "Decode", pyatspi.ROLE_PUSH_BUTTON))
        self.assertTrue(wait_for(lambda: find(decode, "TEXT successfully Decoded!")),
                        "not decoded")
        press(find(decode, "View Decoded Result", pyatspi.ROLE_PUSH_BUTTON))
        viewer = wait_for(lambda: window("Result Viewer"))
        self.assertIsNotNone(viewer, "no viewer")
        picture = find(viewer, "Picture", pyatspi.ROLE_RADIO_BUTTON)
        self.assertIsNotNone(picture)
        self.assertTrue(wait_for(lambda: picture.getState().contains(pyatspi.STATE_CHECKED)),
                        "the viewer did not open on the picture")
        self.assertTrue(find(viewer, "Save bytes...", pyatspi.ROLE_PUSH_BUTTON) is not None or
                        find(viewer, "Save bytes", pyatspi.ROLE_PUSH_BUTTON) is not None,
                        "no Save bytes for the picture's bytes")
        press(find(viewer, "Close", pyatspi.ROLE_PUSH_BUTTON))


if __name__ == "__main__":
    unittest.main()
