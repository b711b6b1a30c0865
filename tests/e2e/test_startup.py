"""Start-up paths of the real program that end before, or instead of, playing."""

import os
import stat
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import CLOSE_WAYS, Session, wait_until  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")
# Stand-in runtimes built for the tests, one folder each.
TEST_PLUGINS = os.environ.get("UZERAZ_TEST_PLUGINS", "")
RUNTIME_ADDRESS = "https://www.tavrin-digital.com/uzeraz/runtime"


class StartUp(unittest.TestCase):
    def setUp(self):
        self.s = Session(PROGRAM)
        # A stand-in for the desktop's URL opener that notes what it was given.
        self.bin = os.path.join(self.s.root, "bin")
        self.opened = os.path.join(self.s.root, "opened.txt")
        os.makedirs(self.bin)
        opener = os.path.join(self.bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened}"\n')
        os.chmod(opener, stat.S_IRWXU)

    def tearDown(self):
        self.s.close()

    def runtime(self, name):
        folder = os.path.join(TEST_PLUGINS, name)
        if not os.path.isdir(folder):
            self.skipTest(f"stand-in runtime {name} is not built")
        return {"UZERAZ_CONTROL_PATH": folder, "PATH": self.bin + ":" + os.environ["PATH"]}

    def message_box(self):
        """The program's message box: captioned with the program's name."""
        boxes = wait_until(lambda: self.s.windows(title="uzeraz"), 15)
        self.assertTrue(boxes, "no message box appeared")
        time.sleep(0.3)
        return boxes[0]

    def answer_refusal(self, key):
        process = self.s.start(env=self.runtime("version_7ffff"))
        box = self.message_box()
        self.s.screenshot(os.path.join(self.s.root, "refusal.png"), box)
        self.s.key(box, key)
        process.wait(timeout=15)
        self.assertEqual(process.returncode, 0)
        self.assertEqual(self.s.windows(visible=False), [], "a player window was made")

    def test_runtime_too_old_and_no_ends_quietly(self):
        self.answer_refusal("n")
        self.assertFalse(os.path.exists(self.opened))

    def test_runtime_too_old_and_yes_opens_the_address(self):
        self.answer_refusal("y")
        self.assertTrue(wait_until(lambda: os.path.exists(self.opened), 10))
        with open(self.opened) as f:
            self.assertEqual(f.read().split(), [RUNTIME_ADDRESS])

    def no_movie_folder(self):
        """An environment in which no movie file can be made: the real control
        then has no movie, and every call into it fails."""
        nowhere = os.path.join(self.s.root, "no", "such", "folder")
        return {"XDG_RUNTIME_DIR": nowhere, "TMPDIR": nowhere}

    def dismiss_boxes(self, count):
        for _ in range(count):
            box = self.message_box()
            self.s.key(box, "Return")
            self.assertTrue(wait_until(lambda: box not in self.s.windows(title="uzeraz"), 10))

    def start_without_movies(self):
        process = self.s.start(env=self.no_movie_folder())
        # The movie file that could not be made, then the movie that is not there.
        self.dismiss_boxes(2)
        window = self.s.wait_for_window()
        time.sleep(0.5)
        self.assertIsNone(process.poll())
        self.assertEqual(self.s.windows(title="uzeraz"), [])
        return process, window

    def test_player_whose_movie_failed_ends_by_every_close(self):
        for way in CLOSE_WAYS:
            with self.subTest(way=way):
                process, window = self.start_without_movies()
                self.s.close_window(window, way)
                try:
                    process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    self.fail(f"the player did not end by {way}")
                self.assertEqual(process.returncode, 0)
                self.assertEqual(self.s.windows(title="uzeraz"), [], "a box came up at the close")

    def test_about_whose_movie_failed_opens_empty_and_ends_by_every_close(self):
        process, window = self.start_without_movies()
        for way in CLOSE_WAYS:
            with self.subTest(way=way):
                self.s.key(window, "ctrl+a")
                self.dismiss_boxes(1)
                about = wait_until(
                    lambda: [w for w in self.s.windows_of_program() if w != window], 10)
                self.assertTrue(about, "no About window")
                self.s.close_window(about[0], way)
                self.assertTrue(
                    wait_until(lambda: about[0] not in self.s.windows_of_program(), 10),
                    f"the About window did not close by {way}")
                self.assertIsNone(process.poll())
                self.assertEqual(self.s.windows(title="uzeraz"), [])
        self.s.key(window, "Escape")
        process.wait(timeout=15)
        self.assertEqual(process.returncode, 0)

    def test_register_and_unregister_switches_end_at_once(self):
        applications = os.path.join(self.s.home, ".local", "share", "applications")
        mimeapps = os.path.join(self.s.config, "mimeapps.list")
        status, _, _ = self.s.run("-REGISTER")
        self.assertEqual(status, 0)
        self.assertTrue(any(n.endswith(".desktop") for n in os.listdir(applications)))
        with open(mimeapps) as f:
            self.assertIn("video/x-flv=", f.read())
        status, _, _ = self.s.run("/unregister")
        self.assertEqual(status, 0)
        with open(mimeapps) as f:
            self.assertNotIn("video/x-flv=", f.read())
        self.assertEqual(self.s.windows(visible=False), [])

    def test_help_and_version_print_and_end(self):
        for switch, text in (("--help", "Usage"), ("--version", "Tavrin ZAZ Uzeraz 1.1.0.0")):
            status, out, _ = self.s.run(switch)
            self.assertEqual(status, 0)
            self.assertIn(text, out)
        self.assertEqual(self.s.windows(visible=False), [])


if __name__ == "__main__":
    unittest.main()
