"""The staged install copied to another place, with the build tree out of
reach: the programs run from there, and the player opens its window under
Xvfb with the movie runtime of the copy."""

import os
import re
import sys
import tempfile
import time
import unittest

from packaging_support import BUILD_DIR, clean_env, find_file, make_flv, relocated_copy, run

# The end-to-end tests' X session (Xvfb, openbox, private HOME and XDG folders).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

SCREENSHOT_DIR = os.environ.get("UZERAZ_SCREENSHOT_DIR", "")


def mapped_files(pid):
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as f:
        return {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}


class RelocatedCommandLine(unittest.TestCase):
    def setUp(self):
        self.prefix = relocated_copy(self)
        self.env = clean_env(QT_QPA_PLATFORM="offscreen")
        work = tempfile.mkdtemp(prefix="uzeraz-relocated-work-")
        self.addCleanup(run, ["rm", "-rf", work])
        self.env["HOME"] = work
        self.sample = make_flv(os.path.join(work, "sample.flv"))

    def test_versions(self):
        for program, name in (("uzeraz", "Tavrin ZAZ Uzeraz"), ("uzeraz-flv", "uzeraz-flv")):
            with self.subTest(program=program):
                out = run([os.path.join(self.prefix, "bin", program), "--version"],
                          env=self.env, cwd="/").stdout
                self.assertRegex(out, "^" + re.escape(name) + r" \d+\.\d+\.\d+\.\d+\n$")

    def test_flv_info_on_a_sample(self):
        out = run([os.path.join(self.prefix, "bin", "uzeraz-flv"), "info", self.sample],
                  env=self.env, cwd="/").stdout
        fields = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        self.assertEqual(fields["path"], self.sample)
        self.assertEqual(fields["videoCodec"], "Sorenson H.263")
        self.assertEqual(fields["audioCodec"], "MP3")
        # 50 pictures 40 ms apart: 25 frames a second, in hundredths.
        self.assertEqual(fields["totalFrames"], "50")
        self.assertEqual(fields["frameRate100"], "2500")
        self.assertEqual((fields["width"], fields["height"]), ("320", "240"))
        self.assertAlmostEqual(int(fields["durationMs"]), 2000, delta=100)


    def test_flv_remux_finds_its_companion_in_the_copy(self):
        out = os.path.join(os.path.dirname(self.sample), "sample.mkv")
        r = run([os.path.join(self.prefix, "bin", "uzeraz-flv"), "remux", self.sample, out],
                env=self.env, cwd="/")
        self.assertEqual(r.stderr, "")
        self.assertGreater(os.path.getsize(out), 10000)


class RelocatedWindow(unittest.TestCase):
    def test_player_window_shows_with_the_copied_runtime(self):
        from uzeraz_session import Session

        prefix = relocated_copy(self)
        for name in [k for k in os.environ if k.startswith(("UZERAZ_", "QML", "LD_"))]:
            del os.environ[name]
        session = Session(os.path.join(prefix, "bin", "uzeraz"))
        self.addCleanup(session.close)
        sample = make_flv(os.path.join(session.root, "sample.flv"), "640x360", seconds=10)
        player = session.start(sample)
        window = session.wait_for_window(timeout=20)
        # The clip plays: the window takes the video's size and its bars.
        self.assertIsNotNone(session.wait_for_size(window, 650, 426), session.geometry(window))

        # The runtime that draws the window is the copy's, and nothing at all
        # comes from the build tree.
        plugins = [os.path.realpath(f) for f in find_file(prefix, "libuzeraz_runtime.so")]
        self.assertEqual(len(plugins), 1, plugins)
        mapped = mapped_files(player.pid)
        loaded = [os.path.realpath(f) for f in mapped if f.endswith("/libuzeraz_runtime.so")]
        self.assertEqual(loaded, plugins)
        self.assertEqual([f for f in mapped if f.startswith(BUILD_DIR + "/")], [])
        # Still playing a while later: the runtime did not fail on the clip.
        time.sleep(3)
        self.assertIsNone(player.poll())
        self.assertEqual(session.windows(), [window])

        if SCREENSHOT_DIR:
            os.makedirs(SCREENSHOT_DIR, exist_ok=True)
            session.screenshot(os.path.join(SCREENSHOT_DIR, "relocated.png"))


if __name__ == "__main__":
    unittest.main()
