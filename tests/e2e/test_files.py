"""The player and the files it is given, end to end: what it says about files
it cannot open or play, positions kept from one run to the next, the folder's
files in natural order, and how promptly it ends and gives up its lock."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import Session, make_flv, wait_until, LOCK_NAME, lock_is_free  # noqa: E402
from frame_code import Screen, make_coded_flv, shows_message  # noqa: E402
import menu_picture  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")
class Files(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-files-")
        cls.coded = make_coded_flv(os.path.join(cls.media, "coded.flv"), 90)
        cls.clip = make_flv(os.path.join(cls.media, "clip.flv"), 640, 360, seconds=30,
                            audio=None)
        bad = {}
        bad["missing"] = os.path.join(cls.media, "missing.flv")
        bad["empty"] = os.path.join(cls.media, "empty.flv")
        open(bad["empty"], "wb").close()
        bad["text"] = os.path.join(cls.media, "notes.flv")
        with open(bad["text"], "w") as f:
            f.write("only words, no video\n")
        # An MP4 renamed: the name says FLV.
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                        "lavfi", "-i", "testsrc=size=64x48:duration=1", "-c:v", "mpeg4", "-f",
                        "mp4", os.path.join(cls.media, "movie.flv")], check=True, timeout=60)
        bad["mp4"] = os.path.join(cls.media, "movie.flv")
        bad["version 2"] = os.path.join(cls.media, "v2.flv")
        with open(bad["version 2"], "wb") as f:
            f.write(b"FLV\x02\x05\x00\x00\x00\x09" + b"\x00" * 4)
        # Passes the scan, but holds nothing the engine can decode.
        bad["undecodable"] = os.path.join(cls.media, "undecodable.flv")
        with open(bad["undecodable"], "wb") as f:
            f.write(b"FLV\x01\x01\x00\x00\x00\x09\x00\x00\x00\x00")
            for i in range(100):
                body = b"\x1f" + b"\x55" * 100
                ts = i * 40
                f.write(bytes([9]) + len(body).to_bytes(3, "big") + ts.to_bytes(3, "big") +
                        b"\x00\x00\x00\x00" + body + (11 + len(body)).to_bytes(4, "big"))
        cls.bad = bad

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def setUp(self):
        self.s = Session(PROGRAM, screen="1280x800x24")
        self.addCleanup(self.s.close)

    def start(self, *args):
        process = self.s.start(*args)
        return process, self.s.wait_for_window()

    def close_with_escape(self, process, window):
        self.s.key(window, "Escape")
        process.wait(timeout=15)
        self.assertEqual(process.returncode, 0)

    def message_box(self):
        boxes = wait_until(lambda: self.s.windows(title="uzeraz"), 10)
        return boxes[0] if boxes else None

    def test_each_kind_of_bad_file_is_reported_and_what_plays_goes_on(self):
        process, window = self.start(self.clip)
        playing = self.s.wait_for_size(window, 650, 426)
        self.assertIsNotNone(playing)
        for kind, path in self.bad.items():
            # As a second start hands it over.
            status, _, _ = self.s.run(path, timeout=30)
            self.assertEqual(status, 0, kind)
            box = self.message_box()
            self.assertIsNotNone(box, f"nothing said about the {kind} file")
            self.s.key(box, "Return")
            self.assertTrue(wait_until(lambda: not self.s.windows(title="uzeraz"), 10), kind)
            self.assertIsNone(process.poll(), kind)
            if kind == "undecodable":
                # Handed to the engine, which could not play it: nothing is open.
                continue
            self.assertEqual(self.s.geometry(window), playing, f"{kind}: the window changed")
        self.close_with_escape(process, window)
        # On the command line of the first start, too.
        process, window = self.start(self.bad["text"])
        box = self.message_box()
        self.assertIsNotNone(box)
        self.s.key(box, "Return")
        self.close_with_escape(process, window)

    def test_a_position_is_resumed_in_the_next_run(self):
        process, window = self.start(self.coded)
        g = self.s.wait_for_size(window, 650, 426)
        screen = Screen(self.s.display)
        self.addCleanup(screen.close)
        self.s.xdotool("mousemove", "1279", "799")
        frame = lambda: screen.frame(g[0] + 5, g[1] + 27 + 330, 640)
        self.assertTrue(wait_until(lambda: (frame() or 0) > 0, 10))
        self.s.key(window, "5")  # 45 s of 90
        self.assertTrue(wait_until(lambda: (frame() or 0) >= 1125, 10))
        self.close_with_escape(process, window)
        positions = os.path.join(self.s.config, "Tavrin Digital", "Tavrin ZAZ Uzeraz positions")
        self.assertTrue(os.path.exists(positions))

        process, window = self.start(self.coded)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        # It goes on from 45 s, and says so.
        resumed = wait_until(lambda: (f := frame()) is not None and f >= 1120 and f, 10)
        self.assertTrue(resumed and resumed < 1125 + 5 * 25, f"at frame {frame()}")
        self.assertTrue(wait_until(lambda: shows_message(
            screen, g[0] + 470, g[1] + 35, g[0] + 637, g[1] + 71), 5), "no \"Resumed at\"")
        # Home: back to the start; closed there, nothing is kept.
        self.s.key(window, "Home")
        self.assertTrue(wait_until(lambda: (f := frame()) is not None and f < 50, 10))
        self.close_with_escape(process, window)
        process, window = self.start(self.coded)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        self.assertTrue(wait_until(lambda: (f := frame()) is not None and f < 100, 10))
        # Turned off from the menu (Remember Positions, item 29), nothing is kept.
        self.s.key(window, "5")
        self.assertTrue(wait_until(lambda: (frame() or 0) >= 1125, 10))
        menu_picture.choose_from_menu(self.s, window, 29)
        self.close_with_escape(process, window)
        self.assertEqual(self.s.profile_value("RememberPositions"), "false")
        with open(positions) as f:
            self.assertEqual(f.read(), "", "a position was kept while turned off")
        process, window = self.start(self.coded)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        self.assertTrue(wait_until(lambda: (f := frame()) is not None and f < 100, 10))
        self.close_with_escape(process, window)

    def test_page_keys_walk_the_folder_in_natural_order(self):
        folder = os.path.join(self.s.root, "folder")
        os.makedirs(folder)
        # The sizes tell the files apart: each window is its picture and bars.
        for name, width in (("clip 1.flv", 320), ("clip 2.flv", 400), ("clip 10.flv", 480)):
            make_flv(os.path.join(folder, name), width, 240, seconds=6, audio=None)
        process, window = self.start(os.path.join(folder, "clip 1.flv"))
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306))
        for key, width in (("Next", 410), ("Next", 490), ("Next", 490), ("Prior", 410),
                           ("Prior", 330), ("Prior", 330)):
            self.s.key(window, key)
            time.sleep(0.5)
            self.assertIsNotNone(self.s.wait_for_size(window, width, 306),
                                 f"{key}: {self.s.geometry(window)}")
        # The same from the menu: Next File in Folder is its third item.
        menu_picture.choose_from_menu(self.s, window, 2, at=(165, 150))
        self.assertIsNotNone(self.s.wait_for_size(window, 410, 306))
        # Recent Files, its first item: clip 1, the one file chosen (paging
        # through the folder put none there).
        menu_picture.choose_from_menu(self.s, window, 1, inner=0, at=(165, 150))
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306))
        menu_picture.choose_from_menu(self.s, window, 3, at=(165, 150))  # Previous File
        time.sleep(0.5)
        self.assertEqual(self.s.geometry(window)[2:], (330, 306), "before the first: it stays")
        self.close_with_escape(process, window)

    def test_it_ends_promptly_and_a_start_meanwhile_is_the_new_instance(self):
        process, window = self.start(self.clip)
        self.assertIsNotNone(self.s.wait_for_size(window, 650, 426))
        lock = os.path.join(self.s.runtime, LOCK_NAME)
        self.assertFalse(lock_is_free(lock))
        self.s.focus(window)
        self.s.xdotool("key", "Escape")
        self.assertTrue(wait_until(lambda: not self.s.windows(), 10, 0.005))
        gone = time.monotonic()
        # A start right after the window went is the instance at once.
        second = self.s.start(self.clip)
        process.wait(timeout=10)
        ended = time.monotonic() - gone
        self.assertEqual(process.returncode, 0)
        # The old 1.5 to 2 s would fail this; bench/exit.py measures it.
        self.assertLess(ended, 1.0)
        new_window = self.s.wait_for_window()
        self.assertIsNone(second.poll(), "the second start handed off to a closing window")
        self.assertFalse(lock_is_free(lock))
        self.close_with_escape(second, new_window)
        self.assertTrue(lock_is_free(lock))


if __name__ == "__main__":
    unittest.main()
