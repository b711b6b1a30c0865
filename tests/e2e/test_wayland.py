"""The real program as a native Wayland client under sway (headless), driven
by a virtual pointer and keyboard through wayvnc: its size through changes of
focus, moving and resizing, full screen, the context menu, the dialogs, the
hand-off from a second start, and the picture at a scale of 2."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import make_flv, wait_until  # noqa: E402
from wayland_session import WaylandSession, is_player  # noqa: E402
from rfb_client import BUTTON_RIGHT  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")
SHOTS = os.environ.get("UZERAZ_SCREENSHOT_DIR", "")
# The window around a picture: 5 pixels each side, the caption and the tools.
CHROME_W, CHROME_H = 10, 27 + 39


def pixels(path, x, y, width, height):
    """The RGB bytes of a rectangle of a PNG, row by row."""
    r = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                        "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=30)
    return r.stdout


class Wayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-wl-media-")
        os.chmod(cls.media, 0o755)
        cls.wide = make_flv(os.path.join(cls.media, "wide.flv"), 640, 360, seconds=60, audio=None)
        cls.small = make_flv(os.path.join(cls.media, "small.flv"), 320, 240, seconds=60,
                             audio=None)
        for path in (cls.wide, cls.small):
            os.chmod(path, 0o644)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def session(self, **kw):
        s = WaylandSession(PROGRAM, **kw)
        self.addCleanup(s.close)
        return s

    def keep(self, s, name):
        """A screenshot, kept with the others for a person to look at."""
        path = s.screenshot(name)
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            shutil.copy(path, os.path.join(SHOTS, name))
        return path

    def playing(self, s, path, size):
        process = s.start(path)
        s.wait_for_player()
        self.assertTrue(s.wait_for_size(*size), f"{s.rect()} is not {size}")
        self.assertIsNone(process.poll())
        return process

    def ended(self, process, timeout=15):
        process.wait(timeout=timeout)
        return process.returncode

    def click_outside(self, s):
        x, y, w, h = s.rect()
        s.input.click(x + w + 40 if x + w + 40 < 1280 else 10, 10)
        self.assertTrue(wait_until(lambda: not s.player()["focused"], 10), "still focused")

    def click_picture(self, s):
        x, y, w, h = s.rect()
        s.input.click(x + w // 2, y + h // 2)
        self.assertTrue(s.wait_for_focus(10), "no focus")
        # Far enough from the next click for none to make a double click.
        time.sleep(0.6)

    def test_a_native_window_opens_at_the_movies_size_and_keeps_it_through_focus_changes(self):
        s = self.session()
        process = self.playing(s, self.wide, (640 + CHROME_W, 360 + CHROME_H))
        view = s.player()
        self.assertEqual(view["app_id"], "uzeraz")
        self.assertEqual(view["shell"], "xdg_shell")
        self.keep(s, "wayland-opened.png")
        for _ in range(3):
            self.click_outside(s)
            time.sleep(0.3)
            self.assertEqual(s.rect()[2:], (650, 426))
            self.click_picture(s)
            self.assertEqual(s.rect()[2:], (650, 426))
        # The zoom keys, and focus changes after each.
        for keys, size in ((("Alt_L", "1"), (330, 306)), (("Alt_L", "2"), (650, 426))):
            self.click_picture(s)
            s.input.chord(*keys)
            self.assertTrue(s.wait_for_size(*size, timeout=10), f"{keys}: {s.rect()}")
            self.click_outside(s)
            time.sleep(0.3)
            self.assertEqual(s.rect()[2:], size, keys)
        self.click_picture(s)
        s.input.key("Escape")
        self.assertEqual(self.ended(process), 0)

    def test_the_caption_moves_the_window_and_the_grip_resizes_it(self):
        s = self.session()
        process = self.playing(s, self.wide, (650, 426))
        x, y, w, h = s.rect()
        s.input.drag((x + 150, y + 12), (x + 150 - 200, y + 12 - 150), steps=30)
        self.assertTrue(wait_until(lambda: s.rect()[:2] == (x - 200, y - 150), 10),
                        f"moved to {s.rect()}, not {(x - 200, y - 150)}")
        x, y, w, h = s.rect()
        s.input.drag((x + w - 5, y + h - 5), (x + w - 5 + 120, y + h - 5 + 90), steps=30)
        self.assertTrue(wait_until(lambda: abs(s.rect()[2] - (w + 120)) <= 2 and
                                   abs(s.rect()[3] - (h + 90)) <= 2, 10), s.rect())
        grown = s.rect()
        self.keep(s, "wayland-resized.png")
        self.click_outside(s)
        time.sleep(0.3)
        self.assertEqual(s.rect(), grown)
        # Down to the movie's least, and no further.
        x, y, w, h = grown
        s.input.drag((x + w - 5, y + h - 5), (x + 50, y + 50), steps=30)
        self.assertTrue(wait_until(lambda: s.rect()[2:] == (330, 306), 10), s.rect())
        self.click_picture(s)
        s.input.key("Escape")
        self.assertEqual(self.ended(process), 0)

    def test_full_screen_in_and_out_and_the_context_menu_at_the_pointer(self):
        s = self.session()
        process = self.playing(s, self.wide, (650, 426))
        windowed = s.rect()
        self.click_picture(s)
        s.input.chord("Alt_L", "Return")
        self.assertTrue(wait_until(lambda: s.rect() == (0, 0, 1280, 800), 10), s.rect())
        self.keep(s, "wayland-full-screen.png")
        s.input.key("Escape")
        self.assertTrue(wait_until(lambda: s.rect() == windowed, 10), s.rect())
        self.assertIsNone(process.poll(), "Esc in full screen only leaves it")
        # The menu opens at the pointer (sliding up where the screen ends
        # below it). Paused, so only the menu changes what is on the screen;
        # the pointer on the window's left margin, the desktop just left of it.
        self.click_picture(s)
        s.input.key("space")
        time.sleep(0.5)
        x, y, w, h = s.rect()
        px, py = x + 2, y + 150
        s.input.move(px, py)
        time.sleep(0.3)
        row = lambda shot: pixels(shot, px - 10, py + 20, 40, 1)  # noqa: E731
        before = row(s.screenshot("before-menu.png"))
        s.input.press(BUTTON_RIGHT)
        s.input.release(BUTTON_RIGHT)
        self.assertTrue(wait_until(lambda: row(s.screenshot("menu.png")) != before, 10),
                        "no menu at the pointer")
        after = row(self.keep(s, "wayland-menu.png"))
        changed = [i - 10 for i in range(40) if after[3 * i:3 * i + 3] != before[3 * i:3 * i + 3]]
        self.assertTrue(changed and -1 <= changed[0] <= 2, f"the menu starts at {changed[:1]}")
        s.input.key("Escape")
        time.sleep(0.5)
        self.click_picture(s)
        s.input.key("Escape")
        self.assertEqual(self.ended(process), 0)

    def test_the_dialogs_open_over_the_player_and_a_second_start_hands_its_file_over(self):
        s = self.session()
        process = self.playing(s, self.wide, (650, 426))
        for keys, shot in ((("Control_L", "i"), "wayland-information.png"),
                           (("Control_L", "a"), "wayland-about.png"),
                           (("Control_L", "Shift_L", "S"), "wayland-save.png")):
            self.click_picture(s)
            s.input.chord(*keys)
            self.assertTrue(wait_until(lambda: len(s.views()) == 2, 15), f"{keys}: {s.views()}")
            other = [v for v in s.views() if not is_player(v)][0]
            self.assertTrue(other["focused"], keys)
            time.sleep(0.5)
            self.keep(s, shot)
            s.input.key("Escape")
            self.assertTrue(wait_until(lambda: len(s.views()) == 1, 15), f"{keys}: {s.views()}")
        # The second start gives its file to the running window and ends.
        second = s.start(self.small)
        self.assertEqual(self.ended(second), 0)
        self.assertTrue(s.wait_for_size(330, 306, timeout=15), s.rect())
        self.assertTrue(wait_until(lambda: s.player()["name"].endswith("small.flv"), 10),
                        s.player()["name"])
        self.assertEqual(len(s.views()), 1)
        self.assertIsNone(process.poll())
        self.click_picture(s)
        s.input.key("Escape")
        self.assertEqual(self.ended(process), 0)

    def test_at_a_scale_of_2_the_controls_are_drawn_at_the_screens_own_pixels(self):
        s = self.session(scale=2)
        process = self.playing(s, self.small, (330, 306))
        time.sleep(1)
        shot = self.keep(s, "wayland-scale-2.png")
        x, y, w, h = s.rect()
        # The caption bar, in the screen's pixels: text and icons drawn at
        # twice the size have edges inside each 2x2 block; a picture made at
        # the window's own size and doubled has none.
        data = pixels(shot, 2 * x, 2 * y, 2 * w, 2 * 27)
        width = 2 * w
        mixed = blocks = 0
        for by in range(0, 2 * 27 - 1, 2):
            for bx in range(0, width - 1, 2):
                quad = {data[((by + dy) * width + bx + dx) * 3:((by + dy) * width + bx + dx) * 3 + 3]
                        for dy in (0, 1) for dx in (0, 1)}
                blocks += 1
                mixed += len(quad) > 1
        self.assertGreater(mixed / blocks, 0.02, f"{mixed} of {blocks} blocks have edges")
        s.input.click(x + w // 2, y + h // 2)
        time.sleep(0.6)
        s.input.key("Escape")
        self.assertEqual(self.ended(process), 0)


if __name__ == "__main__":
    unittest.main()
