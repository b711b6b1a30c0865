"""Start-up paths of the real program that end before, or instead of, playing."""

import os
import stat
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import Session, wait_until  # noqa: E402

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

    def test_movie_that_fails_to_load_is_reported_and_the_window_stays(self):
        process = self.s.start(env=self.runtime("version_90003"))
        box = self.message_box()
        self.s.key(box, "Return")
        window = self.s.wait_for_window()
        time.sleep(0.5)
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
