"""Chapters and clips in the real program under Xvfb: a coded clip (each
picture carries its frame number) with cue points written as encoders write
them; the chapter keys and Go To's Chapters, the clip set with I and O and
saved with E, its packets read back with ffprobe against the source's."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import PlayerWindowCase, wait_until, with_cue_points  # noqa: E402
from frame_code import Screen, make_coded_flv  # noqa: E402
import menu_picture  # noqa: E402

RATE = 25
GO_TO = 9  # the menu's item, counting items only
CHAPTERS = 14  # Go To's last item
CHAPTER_POINTS = [(4, "Opening"), (9, "Middle"), (15, "Credits")]


def packet_hashes(path):
    """The video packets' (time, key frame, data hash), in order."""
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "v", "-show_data_hash", "CRC32",
         "-show_entries", "packet=pts_time,flags,data_hash", "-of", "csv=p=0", path],
        capture_output=True, text=True, check=True, timeout=60).stdout
    rows = []
    for line in out.splitlines():
        time_text, flags, digest = line.split(",")[:3]
        rows.append((float(time_text), "K" in flags, digest))
    return rows


class ChaptersAndClip(PlayerWindowCase, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-chapters-")
        plain = make_coded_flv(os.path.join(cls.media, "plain.flv"), 20, rate=RATE, gop=RATE)
        cls.film = with_cue_points(plain, os.path.join(cls.media, "chapters.flv"),
                                   CHAPTER_POINTS)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def frame(self):
        x, y, w, h = self.picture
        return self.screen.frame(x, y + h - 30, w)

    def shows(self, expected):
        shown = wait_until(lambda: (f := self.frame()) is not None and
                           abs(f - expected) <= 1 and f, 10)
        return shown if shown is not None else self.frame()

    def test_a_chapter_chosen_from_the_menu_and_a_clip_saved_with_its_packets(self):
        window = self.start(self.film)
        g = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(g, f"the window stayed {self.s.geometry(window)}")
        folder = os.environ.get("UZERAZ_SCREENSHOT_DIR", os.path.join(self.s.root, "shots"))
        os.makedirs(folder, exist_ok=True)
        self.screen = Screen(self.s.display)
        self.addCleanup(self.screen.close)
        self.s.xdotool("mousemove", "1279", "799")
        self.picture = (g[0] + 5, g[1] + 27, 640, 360)
        self.assertTrue(wait_until(lambda: (self.frame() or 0) > 0, 10), "nothing plays")
        self.s.key(window, "space")

        # The chapter keys: the next from the start, and on.
        self.s.key(window, "Home")
        self.assertEqual(self.shows(0), 0)
        self.s.key(window, "shift+n")
        self.assertEqual(self.shows(4 * RATE), 4 * RATE)
        self.s.key(window, "shift+n")
        self.assertEqual(self.shows(9 * RATE), 9 * RATE)
        # Go To, Chapters, the third: Credits at 15 s.
        count = menu_picture.choose_from_menu(self.s, window, GO_TO, CHAPTERS, deeper=(2,))
        self.assertEqual(count, 33)
        self.assertEqual(self.shows(15 * RATE), 15 * RATE)
        # Just into Credits, back is Middle.
        self.s.key(window, "shift+p")
        self.assertEqual(self.shows(9 * RATE), 9 * RATE)

        # The clip from Middle to Credits.
        self.s.key(window, "i")
        self.s.key(window, "shift+n")
        self.assertEqual(self.shows(15 * RATE), 15 * RATE)
        self.s.key(window, "o")
        # The seek bar: the ticks, the clip's band, and the name under the pointer.
        bar_y = g[1] + 27 + 360 + 1 + 7 + 2
        self.s.xdotool("mousemove", str(g[0] + 5 + 45 + int(595 * 11 / 20)), str(bar_y))
        self.s.screenshot(os.path.join(folder, "e2e-chapters-clip-hover.png"), window)
        self.s.xdotool("mousemove", "1279", "799")

        # E: the Save dialog proposes the clip's times; saved as Matroska.
        self.s.key(window, "e")
        save = wait_until(lambda: self.s.windows(title="Save As"), 10)
        self.assertTrue(save, "no save dialog")
        self.assertTrue(self.s.wait_for_focus(save[0]))
        out = os.path.join(self.media, "middle.mkv")
        self.s.xdotool("key", "ctrl+a")
        self.s.xdotool("type", out)
        self.s.xdotool("key", "Return")
        others = lambda: [w for w in self.s.windows_of_program() if w != window]  # noqa: E731
        message = wait_until(lambda: [w for w in others() if w not in save], 20)
        self.assertTrue(message, "no message after the save")
        self.assertTrue(wait_until(lambda: os.path.exists(out), 10))
        self.s.key(message[0], "Return")
        self.assertTrue(wait_until(lambda: not others(), 10))

        # The clip holds the source's packets byte for byte, from the key
        # frame at 9 s to before the picture at 15 s, and Middle as a chapter.
        source = packet_hashes(self.film)
        clip = packet_hashes(out)
        first = next(i for i, (t, _, _) in enumerate(source) if t >= 9 - 0.001)
        last = next(i for i, (t, _, _) in enumerate(source) if t >= 15 - 0.001)
        self.assertTrue(source[first][1], "no key frame at 9 s")
        self.assertEqual([h for _, _, h in clip], [h for _, _, h in source[first:last]])
        self.assertAlmostEqual(clip[0][0], 0, delta=0.05)
        chapters = subprocess.run(
            ["ffprobe", "-v", "error", "-show_entries", "chapter=start_time:chapter_tags=title",
             "-of", "csv=p=0", out], capture_output=True, text=True, check=True).stdout
        self.assertEqual(chapters, "0.000000,Middle\n")
        decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", out, "-f", "null", "-"],
                                 capture_output=True, text=True)
        self.assertEqual(decoded.stderr, "")
        self.close_with_escape()


if __name__ == "__main__":
    unittest.main()
