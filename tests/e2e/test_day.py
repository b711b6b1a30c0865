"""What a day of use found, made to happen in the real program: dialogs under
an always-on-top player, a message over the next file, jumps in bursts, a
file of sound alone; and a list played through, subtitles on a paused frame
and the title naming the file."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import PlayerWindowCase, PLAYER_TITLE, Session, make_flv, wait_until  # noqa: E402
from frame_code import Screen, make_coded_flv, shows_message  # noqa: E402
import menu_picture  # noqa: E402

SHOTS = os.environ.get("UZERAZ_SCREENSHOT_DIR")
RATE = 25
ALWAYS_ON_TOP = 31  # the menu's item, counting items only


def make_sound_flv(path, seconds=4):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                    "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=44100:duration={seconds}",
                    "-c:a", "libmp3lame", "-ar", "44100", "-f", "flv", path],
                   check=True, timeout=60)
    return path


class DayOfUse(PlayerWindowCase, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-day-")
        cls.coded = make_coded_flv(os.path.join(cls.media, "coded.flv"), 150, rate=RATE)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.s.screenshot(os.path.join(SHOTS, f"e2e-{name}.png"))

    def coded_playing(self, path=None):
        window = self.start(path or self.coded)
        g = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(g, f"the window stayed {self.s.geometry(window)}")
        self.screen = Screen(self.s.display)
        self.addCleanup(self.screen.close)
        self.s.xdotool("mousemove", "1279", "799")
        self.picture = (g[0] + 5, g[1] + 27, 640, 360)
        self.assertTrue(wait_until(lambda: (self.frame() or 0) > 0, 10), "nothing plays")
        return window

    def frame(self):
        x, y, w, h = self.picture
        return self.screen.frame(x, y + h - 30, w)

    def others(self):
        return [w for w in self.s.windows_of_program() if w != self.window]

    def test_dialogs_show_over_an_always_on_top_player_also_in_full_screen(self):
        window = self.start(self.coded)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        menu_picture.choose_from_menu(self.s, window, ALWAYS_ON_TOP)
        self.assertTrue(wait_until(lambda: "_NET_WM_STATE_ABOVE" in subprocess.run(
            ["xprop", "-display", self.s.display, "-id", str(window), "_NET_WM_STATE"],
            capture_output=True, text=True).stdout, 10), "not on top")
        for keys, full_screen in ((("ctrl+a",), False), (("ctrl+i",), False),
                                  (("alt+Return", "ctrl+i"), True),
                                  (("ctrl+a",), True)):
            self.s.key(window, *keys)
            box = wait_until(self.others, 10)
            self.assertTrue(box, f"{keys}: no window came")
            # Above the player in the window manager's stacking order.
            stack = wait_until(lambda: (st := self.s.stacking()) and box[0] in st and st, 10)
            self.assertTrue(stack, f"{keys}: the window is not managed")
            self.assertGreater(stack.index(box[0]), stack.index(window),
                               f"{keys}: under the player")
            self.shot("dialog-over-on-top" + ("-full-screen" if full_screen else ""))
            # It takes the keys: Esc closes it, not the player.
            self.s.key(box[0], "Escape")
            self.assertTrue(wait_until(lambda: not self.others(), 10), f"{keys}: it stayed")
            self.assertIsNone(self.process.poll())
        self.s.key(window, "Escape")  # out of full screen
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        self.close_with_escape()

    def test_jumps_in_bursts_ten_ms_apart_all_count(self):
        window = self.coded_playing()
        for burst in range(5):
            self.s.key(window, "Home")
            self.assertTrue(wait_until(lambda: (f := self.frame()) is not None and f < 50, 10))
            start, t0 = self.frame(), time.monotonic()
            self.s.xdotool("key", "--clearmodifiers", "--delay", "10", *["Right"] * 6)
            # Six jumps of 5 s, and what played meanwhile.
            def settled():
                f = self.frame()
                if f is None or f < start + 6 * 5 * RATE:
                    return None
                return f
            shown = wait_until(settled, 5)
            played = (time.monotonic() - t0) * RATE
            self.assertIsNotNone(shown, f"burst {burst}: shows {self.frame()} from {start}")
            self.assertLess(shown, start + 6 * 5 * RATE + played + 10,
                            f"burst {burst}: went past six jumps")
        self.close_with_escape()

    def test_a_new_file_clears_the_message_of_the_one_before(self):
        folder = os.path.join(self.s_root_media(), "folder")
        first = os.path.join(folder, "a.flv")
        shutil.copy(self.coded, first)
        shutil.copy(self.coded, os.path.join(folder, "b.flv"))
        window = self.coded_playing(first)
        x, y, w, h = self.picture
        box = (x + 465, y + 8, x + 632, y + 44)
        # A message, and the next file at once, well within its second.
        self.s.xdotool("key", "--clearmodifiers", "--delay", "30", "Right", "Next")
        self.assertTrue(wait_until(
            lambda: self.s.title(window) == PLAYER_TITLE + " - b.flv", 5, 0.01))
        self.assertTrue(wait_until(lambda: (f := self.frame()) is not None and f < 60, 5, 0.01))
        self.assertFalse(shows_message(self.screen, *box), "the last file's message stayed")
        self.close_with_escape()

    def s_root_media(self):
        root = tempfile.mkdtemp(prefix="uzeraz-e2e-day-files-")
        self.addCleanup(shutil.rmtree, root, True)
        os.makedirs(os.path.join(root, "folder"))
        return root

    def test_a_file_of_sound_alone_shows_its_view_at_the_movies_size(self):
        root = self.s_root_media()
        sound = make_sound_flv(os.path.join(root, "folder", "b song.flv"))
        film = os.path.join(root, "folder", "a film.flv")
        shutil.copy(self.coded, film)
        window = self.coded_playing(film)
        self.s.key(window, "Next")
        # No black picture at the last size: the movie's own size.
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306),
                             f"the window stayed {self.s.geometry(window)}")
        self.assertTrue(wait_until(
            lambda: self.s.title(window) == PLAYER_TITLE + " - b song.flv", 5))
        time.sleep(0.5)
        self.shot("sound-alone")
        x, y, w, h = self.s.geometry(window)
        # The speaker of the view, in the accent colour, in the picture's middle.
        rows = [self.screen.rgb(x + 100, y + yy, 130) for yy in range(95, 150, 2)]
        accent = sum(1 for row in rows for r, g, b in row if b > 200 and b - r > 120)
        self.assertGreater(accent, 20, "no audio view")
        self.close_with_escape()
        self.assertEqual(os.path.basename(sound), "b song.flv")

    def test_a_list_of_three_files_plays_through_to_its_end(self):
        root = self.s_root_media()
        files = []
        for name, width in (("one.flv", 320), ("two.flv", 400), ("three.flv", 480)):
            files.append(make_flv(os.path.join(root, name), width, 240, seconds=2, audio=None))
        window = self.start(*files)
        for name, width in (("one.flv", 330), ("two.flv", 410), ("three.flv", 490)):
            self.assertTrue(wait_until(lambda: self.s.title(window) == PLAYER_TITLE + " - " + name,
                                       15), f"{name}: the title is {self.s.title(window)}")
            self.assertIsNotNone(self.s.wait_for_size(window, width, 306),
                                 f"{name}: {self.s.geometry(window)}")
        # At the list's end the last file stays.
        time.sleep(3)
        self.assertEqual(self.s.title(window), PLAYER_TITLE + " - three.flv")
        self.assertEqual(self.s.geometry(window)[2:], (490, 306))
        self.assertIsNone(self.process.poll())
        self.close_with_escape()

    def test_a_second_start_hands_over_all_its_files_and_they_play_as_the_list(self):
        window = self.start(self.coded)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        root = self.s_root_media()
        folder = os.path.join(root, "handed")
        os.makedirs(folder)
        for name, width in (("one.flv", 320), ("two.flv", 400), ("three.flv", 480)):
            make_flv(os.path.join(folder, name), width, 240, seconds=2, audio=None)
        # Named as a shell in that folder names them: made absolute by the start.
        status, _, err = self.s.run("one.flv", "two.flv", "three.flv", cwd=folder)
        self.assertEqual(status, 0, err)
        for name, width in (("one.flv", 330), ("two.flv", 410), ("three.flv", 490)):
            self.assertTrue(wait_until(lambda: self.s.title(window) == PLAYER_TITLE + " - " + name,
                                       15), f"{name}: the title is {self.s.title(window)}")
            self.assertIsNotNone(self.s.wait_for_size(window, width, 306),
                                 f"{name}: {self.s.geometry(window)}")
        self.assertEqual(self.s.windows(visible=False), [window])
        # The list is the window's: Page Up goes back through it.
        self.s.key(window, "Prior")
        self.assertTrue(wait_until(lambda: self.s.title(window) == PLAYER_TITLE + " - two.flv", 10),
                        f"the title is {self.s.title(window)}")
        self.close_with_escape()

    def test_subtitles_beside_the_film_show_on_a_paused_frame_and_v_hides_them(self):
        root = self.s_root_media()
        film = os.path.join(root, "folder", "film.flv")
        shutil.copy(self.coded, film)
        with open(os.path.join(root, "folder", "film.srt"), "w") as f:
            f.write("1\n00:00:00,000 --> 00:02:30,000\nSUBTITLES SHOWN HERE\n\n")
        # The line covers the clip's frame code: the picture is found by size.
        window = self.start(film)
        g = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(g, f"the window stayed {self.s.geometry(window)}")
        self.screen = Screen(self.s.display)
        self.addCleanup(self.screen.close)
        self.s.xdotool("mousemove", "1279", "799")
        x, y, w, h = g[0] + 5, g[1] + 27, 640, 360
        time.sleep(1)
        self.s.key(window, "space")
        time.sleep(0.5)
        lower = [self.screen.rgb(x, yy, w) for yy in range(y + h - 45, y + h - 8, 2)]
        self.shot("subtitles-shown")
        self.s.key(window, "v")
        time.sleep(0.5)
        without = [self.screen.rgb(x, yy, w) for yy in range(y + h - 45, y + h - 8, 2)]
        self.shot("subtitles-hidden")
        changed = sum(1 for a, b in zip(lower, without) for p, q in zip(a, b) if p != q)
        self.assertGreater(changed, 200, "the subtitle line did not show, or v did not hide it")
        self.close_with_escape()


if __name__ == "__main__":
    unittest.main()
