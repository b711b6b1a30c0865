"""The installed thumbnailer entry as a file manager's thumbnail service
uses it: tumbler on a private session bus, seeing only the staged install's
data folder, makes an FLV's thumbnail through uzeraz-flv into the user's
cache, where file managers look for it."""

import configparser
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

from packaging_support import clean_env, make_flv, run, staged

ENTRY = staged("share", "thumbnailers", "uzeraz.thumbnailer")
HERE = os.path.dirname(os.path.abspath(__file__))

# Only the service's thumbnailer of entries: its video plugins would
# otherwise answer for FLV files before any entry is asked.
TUMBLER_RC = """[DesktopThumbnailer]
Disabled=false
Priority=0
"""
OTHER_PLUGINS = ("GstThumbnailer", "FfmpegThumbnailer", "PixbufThumbnailer", "JPEGThumbnailer",
                 "RawThumbnailer", "FontThumbnailer", "PopplerThumbnailer", "OdfThumbnailer",
                 "EpubThumbnailer", "CoverThumbnailer")


def rgb(path):
    """A picture's size and its pixels as 8-bit RGB, read by ffmpeg."""
    size = run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0",
                path]).stdout.strip()
    pixels = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt",
                             "rgb24", "-"], capture_output=True, check=True).stdout
    return size, pixels


class ThumbnailerEntry(unittest.TestCase):
    def test_entry_runs_the_tool_for_flv_files(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(ENTRY)
        section = entry["Thumbnailer Entry"]
        self.assertEqual(section["TryExec"], "uzeraz-flv")
        self.assertEqual(section["Exec"], "uzeraz-flv thumbnail %i %o -s %s")
        self.assertIn("video/x-flv", section["MimeType"].split(";"))

    def test_tumbler_makes_the_thumbnail_with_uzeraz_flv(self):
        home = tempfile.mkdtemp(prefix="uzeraz-tumbler-")
        self.addCleanup(shutil.rmtree, home, True)
        # A name with a space and a quote, as archives have.
        clip = make_flv(os.path.join(home, "a clip's name.flv"), seconds=4)
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "tumbler"))
        # The user's own data folder holds only the system's MIME database,
        # which the service reads pictures by.
        os.makedirs(os.path.join(home, ".local", "share"))
        os.symlink("/usr/share/mime", os.path.join(home, ".local", "share", "mime"))
        with open(os.path.join(config, "tumbler", "tumbler.rc"), "w") as f:
            f.write(TUMBLER_RC)
            for name in OTHER_PLUGINS:
                f.write(f"[{name}]\nDisabled=true\n")
        env = clean_env(
            HOME=home, XDG_CACHE_HOME=os.path.join(home, ".cache"),
            XDG_CONFIG_HOME=config, XDG_CONFIG_DIRS=os.path.join(home, "no-config"),
            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
            XDG_DATA_DIRS=staged("share"),
            PATH=staged("bin") + ":/usr/bin:/bin")
        uri = "file://" + urllib.parse.quote(clip)
        r = run(["dbus-run-session", "--", sys.executable,
                 os.path.join(HERE, "tumbler_session.py"), uri], env=env, timeout=120)
        answer = json.loads(r.stdout.strip().splitlines()[-1])
        self.assertEqual(answer["errors"], [])
        self.assertEqual(len(answer["ready"]), 1, answer)

        cached = os.path.join(home, ".cache", "thumbnails", "normal",
                              hashlib.md5(uri.encode()).hexdigest() + ".png")
        self.assertTrue(os.path.isfile(cached), os.listdir(home))
        ours = os.path.join(home, "ours.png")
        run([staged("bin", "uzeraz-flv"), "thumbnail", clip, ours, "-s", "128"])
        self.assertEqual(rgb(cached), rgb(ours))
        self.assertEqual(rgb(cached)[0], "128,96")


if __name__ == "__main__":
    unittest.main()
