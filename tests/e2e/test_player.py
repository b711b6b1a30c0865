"""The player end to end: the real program under Xvfb, driven with xdotool."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import Session, make_flv, wait_until  # noqa: E402
import menu_picture  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")
TITLE = "Tavrin ZAZ Uzeraz"
MENU_ITEMS = 33  # the context menu's items, separators not counted


def centre(g):
    x, y, w, h = g
    return ((x + x + w) // 2, (y + y + h) // 2)


class PlayerEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-media-")
        cls.clip = make_flv(os.path.join(cls.media, "clip 640.flv"), 640, 360)
        cls.small = make_flv(os.path.join(cls.media, "small.flv"), 320, 240, audio=None)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def setUp(self):
        self.s = Session(PROGRAM)

    def tearDown(self):
        self.s.close()

    def start_player(self, *args):
        process = self.s.start(*args)
        window = self.s.wait_for_window()
        return process, window

    def close_with_escape(self, process, window):
        self.s.key(window, "Escape")
        try:
            process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.fail("the player did not end on Esc")
        self.assertEqual(process.returncode, 0)

    def playing_clip(self):
        process, window = self.start_player(self.clip)
        first = self.s.geometry(window)
        final = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(final, f"the window stayed {self.s.geometry(window)}")
        return process, window, first, final

    def test_file_on_the_command_line_grows_the_window_around_its_centre(self):
        process, window, first, final = self.playing_clip()
        # The title names the file, so task bars and switchers tell two apart.
        named = TITLE + " - " + os.path.basename(self.clip)
        self.assertTrue(wait_until(lambda: self.s.title(window) == named, 10),
                        self.s.title(window))
        self.assertEqual(self.s.xdotool("getwindowname", str(window)).strip(), named)
        self.assertIn(first[2:], ((330, 306), (650, 426)))
        self.assertLessEqual(abs(centre(first)[0] - centre(final)[0]), 1)
        self.assertLessEqual(abs(centre(first)[1] - centre(final)[1]), 1)
        # Where a window without an owner starts: the middle of the screen.
        self.assertEqual(centre(final), (960, 540))
        # The main window: a normal one, transient for nothing, so that task
        # bars and window switchers list it.
        props = subprocess.run(["xprop", "-display", self.s.display, "-id", str(window),
                                "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"],
                               capture_output=True, text=True).stdout
        self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", props)
        self.assertNotIn("DIALOG", props)
        self.assertIn("WM_TRANSIENT_FOR:  not found", props)
        self.close_with_escape(process, window)
        # With no session bus nobody shows the film's picture: none is made.
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            self.assertFalse(os.path.exists(os.path.join(self.s.home, ".cache", "thumbnails")))

    def test_zoom_keys_take_the_half_and_double_sizes(self):
        process, window, _, _ = self.playing_clip()
        self.s.key(window, "alt+1")
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306))
        self.s.key(window, "alt+3")
        self.assertIsNotNone(self.s.wait_for_size(window, 1290, 786))
        self.s.key(window, "alt+2")
        windowed = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(windowed)
        # From full screen, the window is restored first, then zoomed around
        # the centre of its windowed rectangle.
        self.s.key(window, "alt+Return")
        self.assertIsNotNone(self.s.wait_for_size(window, 1920, 1080))
        self.s.key(window, "alt+1")
        half = self.s.wait_for_size(window, 330, 306)
        self.assertIsNotNone(half)
        self.assertEqual(centre(half), centre(windowed))
        self.close_with_escape(process, window)

    def test_volume_is_saved_at_close_and_sent_at_the_next_start(self):
        process, window = self.start_player()
        self.s.key(window, *["ctrl+Down"] * 4)
        self.close_with_escape(process, window)
        self.assertEqual(self.s.profile_value("Volume"), "30")
        # The next start sends 30: one step up from there saves 40.
        process, window = self.start_player()
        self.s.key(window, "ctrl+Up")
        self.close_with_escape(process, window)
        self.assertEqual(self.s.profile_value("Volume"), "40")
        # The wheel over the movie: three notches down, one up.
        process, window = self.start_player()
        self.s.xdotool("mousemove", "--window", str(window), "165", "120")
        for button in ("5", "5", "5", "4"):
            self.s.xdotool("click", button)
            time.sleep(0.15)
        self.close_with_escape(process, window)
        self.assertEqual(self.s.profile_value("Volume"), "20")

    def test_second_start_with_a_file_hands_it_to_the_running_window(self):
        process, window, _, _ = self.playing_clip()
        status, _, _ = self.s.run(self.small, timeout=30)
        self.assertEqual(status, 0)
        # The running window opened it: the smaller video takes the minimum size.
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306))
        self.assertEqual(self.s.windows(visible=False), [window])
        self.assertIsNone(process.poll())
        self.close_with_escape(process, window)

    def test_second_start_with_a_relative_path_opens_the_file_it_names(self):
        process = self.s.start(self.clip, cwd=self.s.home)
        window = self.s.wait_for_window()
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        # The name exists only in the second start's own folder.
        folder = os.path.join(self.s.root, "elsewhere")
        os.makedirs(folder)
        shutil.copy(self.small, os.path.join(folder, "small.flv"))
        status, _, _ = self.s.run("small.flv", cwd=folder)
        self.assertEqual(status, 0)
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306))
        self.close_with_escape(process, window)

    def test_second_start_without_a_file_only_raises_the_window(self):
        process, window = self.start_player()
        before = self.s.geometry(window)
        self.s.xdotool("windowminimize", "--sync", str(window), check=False)
        self.assertTrue(wait_until(lambda: not self.s.windows(), 10), "not minimised")
        status, _, _ = self.s.run(timeout=30)
        self.assertEqual(status, 0)
        self.assertTrue(wait_until(lambda: self.s.windows() == [window], 10), "not restored")
        self.assertEqual(self.s.geometry(window), before)
        self.assertEqual(self.s.windows(visible=False), [window])
        self.close_with_escape(process, window)

    def test_ten_starts_at_once_end_with_one_window(self):
        starts = [self.s.start(self.clip) for _ in range(10)]
        self.assertTrue(wait_until(lambda: sum(p.poll() is None for p in starts) == 1, 45),
                        f"{sum(p.poll() is None for p in starts)} still running")
        ended = [p for p in starts if p.poll() is not None]
        self.assertTrue(all(p.returncode == 0 for p in ended))
        time.sleep(1)
        windows = self.s.windows(visible=False)
        self.assertEqual(len(windows), 1)
        survivor = next(p for p in starts if p.poll() is None)
        self.close_with_escape(survivor, windows[0])

    def test_print_switch_opens_nothing(self):
        # Opened, the clip grows the window once its picture is in. How long
        # that takes here and now is how long the switch has to show it did not.
        process, window = self.start_player(self.clip)
        shown = time.monotonic()
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        opening = time.monotonic() - shown
        self.close_with_escape(process, window)
        process, window = self.start_player("-p", self.clip)
        time.sleep(max(1.0, 3 * opening))
        self.assertEqual(self.s.geometry(window)[2:], (330, 306))
        self.close_with_escape(process, window)

    def test_escape_in_full_screen_restores_and_keeps_running(self):
        process, window, _, final = self.playing_clip()
        self.s.key(window, "alt+Return")
        self.assertIsNotNone(self.s.wait_for_size(window, 1920, 1080), "no full screen")
        self.s.key(window, "Escape")
        restored = wait_until(lambda: self.s.geometry(window) == final, 10)
        self.assertTrue(restored, f"got {self.s.geometry(window)}")
        time.sleep(0.5)
        self.assertIsNone(process.poll())
        self.close_with_escape(process, window)

    def test_right_click_greys_what_needs_a_file(self):
        process, window = self.start_player()
        rows = self.menu_rows(self.open_menu(window))
        # Open, Recent Files, the folder's next and previous, Playlist, Play the
        # Folder, Play/Pause, the jumps, Go To, the frame steps, Speed, Loop and Clip,
        # Subtitles; Mute and the volume; Aspect Ratio, the zooms and Full
        # Screen; Save Screenshot, Extract MP3, Extract Audio, Save Copy As
        # MP4/MKV, Save Repaired Copy and Information; Remember Positions, Set
        # as Default, Always on Top; About.
        expected = [True, False, False, False, False, True, False, False, False, False, False,
                    False, False, False, False, True, True, True, True, False, False, False,
                    False, False, False, False, False, False, False, True, True, True, True]
        self.assertEqual([r.enabled for r in rows], expected)
        self.s.xdotool("key", "Escape")
        self.assertTrue(wait_until(
            lambda: [w for w in self.s.windows_of_program() if w != window] == [], 10))
        self.assertIsNone(process.poll())
        self.close_with_escape(process, window)

    def open_menu(self, window):
        """Right-clicks the movie; the context menu's window once it shows."""
        self.s.focus(window)
        self.s.xdotool("mousemove", "--window", str(window), "165", "160")
        self.s.xdotool("click", "3")
        menu = wait_until(lambda: [w for w in self.s.windows_of_program() if w != window], 10)
        self.assertTrue(menu, "no menu appeared")
        # On screen is not yet drawn: wait for every row.
        self.assertTrue(wait_until(lambda: len(self.menu_rows(menu[0])) == MENU_ITEMS, 10),
                        f"the menu showed {len(self.menu_rows(menu[0]))} rows")
        return menu[0]

    def menu_rows(self, menu):
        """The menu's item rows, read from a picture of it."""
        return menu_picture.item_rows(self.s.screenshot(os.path.join(self.s.root, "menu.png"), menu))

    def choose_from_menu(self, window, position):
        """Right-clicks the movie and clicks item `position` (counting items only)."""
        menu = self.open_menu(window)
        rows = self.menu_rows(menu)
        self.assertEqual(len(rows), MENU_ITEMS)
        x, y, _, _ = self.s.geometry(menu)
        row = rows[position]
        self.s.xdotool("mousemove", str(x + 40), str(y + (row.top + row.bottom) // 2))
        time.sleep(0.2)
        self.s.xdotool("click", "1")
        self.assertTrue(wait_until(
            lambda: [w for w in self.s.windows_of_program() if w != window] == [], 10))

    def wm_state(self, window):
        return subprocess.run(["xprop", "-display", self.s.display, "-id", str(window),
                               "_NET_WM_STATE"], capture_output=True, text=True).stdout

    def test_menu_sets_the_default_player_and_keeps_the_window_on_top(self):
        process, window = self.start_player()
        mimeapps = os.path.join(self.s.config, "mimeapps.list")
        self.choose_from_menu(window, 30)  # Set as Default ZAZ Uzeraz
        self.assertTrue(wait_until(lambda: os.path.exists(mimeapps), 10))
        with open(mimeapps) as f:
            self.assertIn("video/x-flv=", f.read())
        self.choose_from_menu(window, 31)  # Always on Top
        self.assertTrue(wait_until(lambda: "_NET_WM_STATE_ABOVE" in self.wm_state(window), 5))
        self.choose_from_menu(window, 31)
        self.assertTrue(wait_until(lambda: "_NET_WM_STATE_ABOVE" not in self.wm_state(window), 5))
        self.assertIsNone(process.poll())
        self.close_with_escape(process, window)

    def others(self, window):
        return [w for w in self.s.windows_of_program() if w != window]

    def test_information_about_and_extract_mp3_from_the_keyboard(self):
        process, window, _, _ = self.playing_clip()
        for keys in ("ctrl+i", "ctrl+a"):
            self.s.key(window, keys)
            shown = wait_until(lambda: self.others(window), 10)
            self.assertTrue(shown, f"{keys} showed nothing")
            self.assertTrue(self.s.wait_for_focus(shown[0]), f"{keys}: no keyboard focus")
            self.s.xdotool("key", "Escape")
            self.assertTrue(wait_until(lambda: not self.others(window), 10), f"{keys} stayed")
        # Extract MP3: the save dialog offers the clip's name with .mp3 beside
        # it; saving ends with the success message.
        mp3 = os.path.join(self.media, "clip 640.mp3")
        self.addCleanup(lambda: os.path.exists(mp3) and os.remove(mp3))
        self.s.key(window, "ctrl+e")
        save = wait_until(lambda: self.s.windows(title="Save As"), 10)
        self.assertTrue(save, "no save dialog")
        self.assertTrue(self.s.wait_for_focus(save[0]), "no keyboard focus in the save dialog")
        self.s.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: not self.s.windows(title="Save As"), 10))
        message = wait_until(lambda: self.others(window), 10)
        self.assertTrue(message, "no success message")
        self.assertTrue(wait_until(lambda: os.path.exists(mp3) and os.path.getsize(mp3) > 0, 10))
        self.assertTrue(self.s.wait_for_focus(message[0]), "no keyboard focus in the message")
        self.s.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: not self.others(window), 10))
        self.assertIsNone(process.poll())
        self.close_with_escape(process, window)

    def test_a_copy_shows_its_progress_only_while_it_runs(self):
        """A short copy ends with its message and nothing after it; one that
        runs longer than half a second shows its progress, with Cancel."""
        folder = os.environ.get("UZERAZ_SCREENSHOT_DIR", os.path.join(self.s.root, "shots"))
        os.makedirs(folder, exist_ok=True)
        # Its MP3 track of 240 kB is more than a pipe holds.
        clip = make_flv(os.path.join(self.media, "half minute.flv"), 640, 360, seconds=30)
        self.addCleanup(os.remove, clip)
        process, window = self.start_player(clip)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        # Save Copy As of the clip is over in a blink.
        copy = os.path.join(self.media, "half minute.mkv")
        self.addCleanup(lambda: os.path.exists(copy) and os.remove(copy))
        self.s.key(window, "ctrl+shift+s")
        save = wait_until(lambda: self.s.windows(title="Save As"), 10)
        self.assertTrue(save, "no save dialog")
        self.assertTrue(self.s.wait_for_focus(save[0]))
        self.s.xdotool("key", "Return")
        message = wait_until(lambda: self.others(window), 10)
        self.assertTrue(message, "no message")
        self.assertTrue(os.path.getsize(copy) > 0)
        self.assertTrue(self.s.wait_for_focus(message[0]))
        self.s.screenshot(os.path.join(folder, "copy-short-message.png"))
        self.s.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: not self.others(window), 10))
        # A progress kept alive by its own timer came up half a second after
        # the copy began, over or after the message: watch well past that.
        watched = time.monotonic() + 1.5
        while time.monotonic() < watched:
            self.assertEqual(self.others(window), [], "a window came up after the copy")
            time.sleep(0.05)

        # The MP3 track into a pipe that is read only once the progress shows.
        pipe = os.path.join(self.media, "piped.mp3")
        os.mkfifo(pipe)
        self.addCleanup(lambda: os.path.exists(pipe) and os.remove(pipe))
        reader = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)
        self.addCleanup(os.close, reader)
        self.s.key(window, "ctrl+e")
        save = wait_until(lambda: self.s.windows(title="Save As"), 10)
        self.assertTrue(save, "no save dialog")
        self.assertTrue(self.s.wait_for_focus(save[0]))
        self.s.xdotool("key", "ctrl+a")
        self.s.xdotool("type", pipe)
        self.s.xdotool("key", "Return")
        # "piped.mp3 already exists": replace it.
        asked = wait_until(lambda: [w for w in self.others(window) if w not in save], 10)
        self.assertTrue(asked, "no question before replacing")
        self.s.key(asked[0], "alt+y")
        started = time.monotonic()
        gone = set(save) | set(asked)
        progress = wait_until(lambda: [w for w in self.others(window) if w not in gone], 10)
        self.assertTrue(progress, "no progress while the copy waits on its pipe")
        self.assertGreaterEqual(time.monotonic() - started, 0.45)
        time.sleep(0.3)
        self.s.screenshot(os.path.join(folder, "copy-progress.png"))
        os.set_blocking(reader, True)
        got = 0
        while True:
            chunk = os.read(reader, 65536)
            if not chunk:
                break
            got += len(chunk)
        self.assertGreater(got, 65536)
        # The progress goes with the copy; its message says it was saved.
        message = wait_until(
            lambda: [w for w in self.others(window) if w not in progress and w not in gone], 10)
        self.assertTrue(message, "no message after the copy")
        self.assertTrue(wait_until(lambda: all(w not in self.others(window) for w in progress),
                                   10), "the progress stayed")
        self.s.key(message[0], "Return")
        self.assertTrue(wait_until(lambda: not self.others(window), 10))
        self.assertIsNone(process.poll())
        self.close_with_escape(process, window)

    def test_screenshots_of_the_window(self):
        """Pictures to look at: no file, the context menu, playing, full screen."""
        folder = os.environ.get("UZERAZ_SCREENSHOT_DIR", os.path.join(self.s.root, "shots"))
        os.makedirs(folder, exist_ok=True)
        process, window = self.start_player()
        time.sleep(1)
        shot = lambda name: self.s.screenshot(os.path.join(folder, f"player-{name}.png"))
        shot("no-file")
        self.s.xdotool("mousemove", "--window", str(window), "165", "160")
        self.s.xdotool("click", "3")
        self.assertTrue(wait_until(lambda: len(self.s.windows_of_program()) == 2, 10))
        time.sleep(0.3)
        shot("menu")
        self.s.xdotool("key", "Escape")
        self.assertTrue(wait_until(lambda: len(self.s.windows_of_program()) == 1, 10))
        status, _, _ = self.s.run(self.clip)
        self.assertEqual(status, 0)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        time.sleep(1.5)
        shot("playing")
        self.s.key(window, "alt+Return")
        self.assertIsNotNone(self.s.wait_for_size(window, 1920, 1080))
        time.sleep(1.5)
        shot("full-screen")
        self.s.key(window, "Escape")
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        self.close_with_escape(process, window)


if __name__ == "__main__":
    unittest.main()
