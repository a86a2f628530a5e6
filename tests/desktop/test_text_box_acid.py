#!/usr/bin/python3
"""What Encode converts is what the Text box shows, with real X input on a real desktop.

Random sequences (a fixed seed) of what a user does in the Encode window's Text box,
sent as real key presses and mouse clicks by xdotool under openbox: typing, Return,
Backspace and Delete, the arrows, selecting with Shift, Ctrl+C and Ctrl+V, the middle
button pasting the selection, undo (Ctrl+Z) and both redo keys. After each sequence the
box's text is read as a screen reader reads it (AT-SPI), the window encodes, and the
Base64 the viewer shows must decode to that text, its line breaks as the box shows them.

Run inside dbus-run-session: python3 test_text_box_acid.py <kavrelapp>
"""
import base64
import random
import sys
import unittest

import pyatspi

from atspi_session import Session, find, press, wait_for, window

APP = sys.argv.pop(1) if len(sys.argv) > 1 else "kavrelapp"
ENCODE = "Encode (Normal to Base64)"
SEQUENCES = 60
STEPS = 15


def shown(text):
    """A text as a multi-line box shows it: each CR LF, lone CR and LF one line break."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


class TextBoxAcid(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(APP, window_manager=True)
        cls.main = wait_for(lambda: window("Kavrel"))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def box_text(self, box):
        text = box.queryText()
        return text.getText(0, text.characterCount)

    def middle_of(self, control):
        extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def random_step(self, pick, box_area):
        """One step: the keys to press or the place to middle-click, and its name."""
        kind = pick.randrange(12)
        if kind == 0:
            letters = [pick.choice("abcdefghijklmnop") for _ in range(pick.randint(1, 3))]
            return letters, None, "type " + "".join(letters)
        keys = {
            1: "Return", 2: "BackSpace", 3: "Delete", 4: pick.choice(["Left", "Right"]),
            5: pick.choice(["Up", "Down"]), 6: "shift+Left shift+Left", 7: "ctrl+c",
            8: "ctrl+v", 9: "ctrl+z", 10: pick.choice(["ctrl+y", "ctrl+shift+z"]),
        }
        if kind in keys:
            return keys[kind].split(), None, keys[kind]
        x, y, width, height = box_area
        at = (x + pick.randrange(width), y + pick.randrange(height))
        return None, at, "middle-click at %d,%d" % at

    def send(self, steps):
        """Sends the steps in order: each run of keys in one xdotool call."""
        keys = []
        for step_keys, at in steps:
            if step_keys is not None:
                keys += step_keys
                continue
            if keys:
                self.session.xdotool("key", "--delay", "0", *keys)
                keys = []
            self.session.xdotool("mousemove", str(at[0]), str(at[1]), "click", "2")
        if keys:
            self.session.xdotool("key", "--delay", "0", *keys)

    def test_encode_converts_what_the_box_shows(self):
        self.assertIsNotNone(self.main, "the main window never reached AT-SPI")
        press(find(self.main, ENCODE, pyatspi.ROLE_PUSH_BUTTON))
        encode = wait_for(lambda: window(ENCODE))
        self.assertIsNotNone(encode, "the Encode window never opened")
        box = find(encode, "Text", pyatspi.ROLE_TEXT)
        extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box_area = (extents.x + 5, extents.y + 5, extents.width - 30, extents.height - 10)
        # Into the box with a real click: it has the focus and its source is chosen.
        self.session.xdotool("mousemove", *map(str, self.middle_of(box)), "click", "1")
        pick = random.Random(20261214)
        for sequence in range(SEQUENCES):
            done = []
            steps = []
            if sequence == 0:
                # Nothing is selected anywhere yet on this display: the middle button finds
                # no PRIMARY owner, and pastes nothing.
                steps += [(list("abcd"), None), (None, self.middle_of(box))]
                done += ["type abcd", "middle-click, nothing selected anywhere"]
            for _ in range(STEPS):
                keys, at, name = self.random_step(pick, box_area)
                steps.append((keys, at))
                done.append(name)
            # Last, a mark typed at the end: once the box shows it, the program has taken
            # every event before it.
            mark = "Q%dZ" % sequence
            steps.append((["ctrl+End"] + list(mark), None))
            self.send(steps)
            self.assertTrue(wait_for(lambda: self.box_text(box).endswith(mark)),
                            "sequence %d: the mark never arrived after %s; the box shows %r"
                            % (sequence, done, self.box_text(box)))
            text = self.box_text(box)
            press(find(encode, "Encode", pyatspi.ROLE_PUSH_BUTTON))
            self.assertTrue(wait_for(lambda: find(encode, "TEXT successfully Encoded!")),
                            "sequence %d: not encoded" % sequence)
            press(find(encode, "View Decoded Result", pyatspi.ROLE_PUSH_BUTTON))
            viewer = wait_for(lambda: window("Result Viewer"))
            self.assertIsNotNone(viewer, "sequence %d: no viewer" % sequence)
            result = find(viewer, "Result", pyatspi.ROLE_TEXT)
            encoded = "".join(self.box_text(result).split())
            press(find(viewer, "Close", pyatspi.ROLE_PUSH_BUTTON))
            self.assertTrue(wait_for(lambda: window("Result Viewer") is None))
            converted = base64.b64decode(encoded).decode("utf-8")
            self.assertEqual(shown(converted), text.replace("\u2029", "\n"),
                             "sequence %d after %s" % (sequence, ", ".join(done)))
            # Back into the box for the next sequence, where the keyboard left it.
            self.session.xdotool("mousemove", *map(str, self.middle_of(box)), "click", "1")


if __name__ == "__main__":
    unittest.main(verbosity=2)
