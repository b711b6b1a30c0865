"""The keys of other players, their menu entries, the on-screen message and
fitting to the screen: the real program under Xvfb, its pictures read back
from the screen (coded clips carry their frame numbers)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import PlayerWindowCase, Session, make_flv, wait_until  # noqa: E402
from frame_code import Screen, make_coded_flv, shows_message  # noqa: E402
import menu_picture  # noqa: E402

RATE = 25  # frames a second of the coded clip


class Keys(PlayerWindowCase, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-keys-")
        cls.coded = make_coded_flv(os.path.join(cls.media, "coded.flv"), 150, rate=RATE)
        cls.wide = make_flv(os.path.join(cls.media, "wide.flv"), 1920, 1080, seconds=2,
                            audio=None)
        cls.clip = make_flv(os.path.join(cls.media, "clip.flv"), 640, 360, seconds=4, audio=None)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def playing_coded(self):
        """The coded clip at 100 %, paused; its picture's screen place."""
        window = self.start(self.coded)
        g = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(g, f"the window stayed {self.s.geometry(window)}")
        self.screen = Screen(self.s.display)
        self.addCleanup(self.screen.close)
        # Out of the way of the picture, its hover labels and tooltips.
        self.s.xdotool("mousemove", "1279", "799")
        self.picture = (g[0] + 5, g[1] + 27, 640, 360)
        self.assertTrue(wait_until(lambda: (self.frame() or 0) > 0, 10), "nothing plays")
        self.s.key(window, "space")
        return window

    def frame(self):
        x, y, w, h = self.picture
        return self.screen.frame(x, y + h - 30, w)

    def frame_after(self, *keys, expected, slack=1):
        """Presses keys; the frame number shown once it settles near expected."""
        self.s.key(self.window, *keys)
        shown = wait_until(lambda: (f := self.frame()) is not None and
                           abs(f - expected) <= slack and f, 10)
        return shown if shown is not None else self.frame()

    def rate(self, seconds=1.5):
        """Frames shown per second of the clock."""
        start, t0 = self.frame(), time.monotonic()
        time.sleep(seconds)
        end, t1 = self.frame(), time.monotonic()
        return (end - start) / (t1 - t0)

    def test_keys_seek_step_and_change_the_speed(self):
        window = self.playing_coded()
        paused = self.frame()
        time.sleep(0.5)
        self.assertEqual(self.frame(), paused, "Space did not pause")
        # key, frame number the picture then shows (150 s at 25 a second).
        steps = [("5", 1875), ("Right", 2000), ("Left", 1875), ("ctrl+Right", 2000),
                 ("ctrl+Left", 1875), ("Up", 3375), ("Down", 1875), ("9", 3375), ("1", 375),
                 ("0", 0), ("3", 1125), ("Home", 0), ("period", 1), ("period", 2),
                 ("comma", 1), ("KP_7", 2625)]
        for key, expected in steps:
            shown = self.frame_after(key, expected=expected)
            self.assertTrue(shown is not None and abs(shown - expected) <= 1,
                            f"{key}: shows frame {shown}, not {expected}")
        # Faster twice is 1.5 times, slower three times 0.75, Backspace normal.
        self.s.key(window, "space")
        for keys, speed in ((["bracketright"] * 2, 1.5), (["bracketleft"] * 3, 0.75),
                            (["BackSpace"], 1.0)):
            self.s.key(window, *keys)
            time.sleep(0.5)
            measured = self.rate() / RATE
            self.assertAlmostEqual(measured, speed, delta=0.15 * speed,
                                   msg=f"{keys}: plays at {measured:.2f}")
        # S: the picture into the pictures folder, named after file and time.
        pictures = os.path.join(self.s.home, "Pictures")
        self.s.key(window, "s")
        shots = wait_until(lambda: os.path.isdir(pictures) and os.listdir(pictures), 10)
        self.assertTrue(shots, "no screenshot")
        self.assertRegex(shots[0], r"^coded 00-0\d-\d\d\.\d{3}\.png$")
        self.close_with_escape()

    def choose(self, position, inner=None):
        """Chooses top-level item `position`, or item `inner` of its sub-menu."""
        count = menu_picture.choose_from_menu(self.s, self.window, position, inner)
        self.assertEqual(count, 33)

    def test_menu_entries_do_what_their_keys_do(self):
        self.playing_coded()
        # Top-level rows: 10 Next Frame, 11 Previous Frame, 23 Save Screenshot;
        # Go To (9): 50% is its eighth item; Speed (12): Faster is its first.
        self.choose(9, inner=7)
        self.assertTrue(wait_until(lambda: self.frame() == 1875, 10), f"at {self.frame()}")
        self.choose(10)
        self.assertTrue(wait_until(lambda: self.frame() == 1876, 10), f"at {self.frame()}")
        self.choose(11)
        self.assertTrue(wait_until(lambda: self.frame() == 1875, 10), f"at {self.frame()}")
        self.choose(9, inner=0)  # Jump Forward(1min)
        self.assertTrue(wait_until(lambda: self.frame() == 3375, 10), f"at {self.frame()}")
        self.choose(23)
        pictures = os.path.join(self.s.home, "Pictures")
        self.assertTrue(wait_until(lambda: os.path.isdir(pictures) and os.listdir(pictures), 10))
        self.s.key(self.window, "space")
        self.choose(12, inner=0)
        time.sleep(0.5)
        self.assertAlmostEqual(self.rate() / RATE, 1.25, delta=0.2)
        self.close_with_escape()

    def test_the_on_screen_message_shows_and_fades_in_a_window_and_in_full_screen(self):
        self.playing_coded()
        x, y, w, h = self.picture
        # Top right of the picture, right of every band a frame under 4096 lights.
        box = (x + 465, y + 8, x + 632, y + 44)
        self.s.key(self.window, "Right")
        self.assertTrue(wait_until(lambda: shows_message(self.screen, *box), 5), "no message")
        self.s.screenshot(os.path.join(self.s.root, "message.png"))
        self.assertTrue(wait_until(lambda: not shows_message(self.screen, *box), 5),
                        "the message stayed")
        self.s.key(self.window, "alt+Return")
        self.assertIsNotNone(self.s.wait_for_size(self.window, 1280, 800))
        time.sleep(1)
        full = (900, 16, 1264, 54)
        self.assertFalse(shows_message(self.screen, *full))
        self.s.key(self.window, "Left")
        self.assertTrue(wait_until(lambda: shows_message(self.screen, *full), 5),
                        "no message in full screen")
        self.assertTrue(wait_until(lambda: not shows_message(self.screen, *full), 5))
        self.s.key(self.window, "Escape")
        self.close_with_escape()

    def test_windows_are_fitted_to_a_1280x800_screen(self):
        window = self.start(self.wide)
        # 1920x1080 at 100 % would be 1930x1146: the largest 16:9 picture
        # that fits with the bars is 1270x714.
        fitted = self.s.wait_for_size(window, 1280, 780)
        self.assertIsNotNone(fitted, f"got {self.s.geometry(window)}")
        self.assertEqual(fitted, (0, 10, 1280, 780))
        # The minimum size is the window manager's too.
        hints = subprocess.run(["xprop", "-display", self.s.display, "-id", str(window),
                                "WM_NORMAL_HINTS"], capture_output=True, text=True).stdout
        self.assertIn("minimum size: 330 by 306", hints)
        self.s.key(window, "alt+1")
        self.assertIsNotNone(self.s.wait_for_size(window, 970, 606))
        self.s.xdotool("windowsize", str(window), "100", "100")
        time.sleep(1)
        g = self.s.geometry(window)
        self.assertGreaterEqual(g[2], 330)
        self.assertGreaterEqual(g[3], 306)
        self.close_with_escape()
        # 200 % of 640x360 is 1290 wide: the largest size that fits instead.
        window = self.start(self.clip)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        self.s.key(window, "alt+3")
        self.assertEqual(self.s.wait_for_size(window, 1280, 780), (0, 10, 1280, 780))
        self.close_with_escape()


if __name__ == "__main__":
    unittest.main()
