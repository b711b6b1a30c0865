"""The desktop entries and the AppStream metadata: each validated by the
desktop's own tools, and all of them telling the same story."""

import os
import tempfile
import unittest
import xml.etree.ElementTree as ET

from packaging_support import (APP_ID, DESKTOP_ID, clean_env, desktop_entry, run, staged)

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "")
SHARED_KEYS = ("Type", "Name", "Icon", "Terminal", "MimeType", "Categories")


def registered_entry(test):
    """The per-user entry that `uzeraz -register` writes into a private home."""
    home = tempfile.mkdtemp(prefix="uzeraz-register-")
    test.addCleanup(run, ["rm", "-rf", home])
    env = clean_env(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                    XDG_CONFIG_HOME=os.path.join(home, "config"),
                    XDG_RUNTIME_DIR=os.path.join(home, "runtime"), QT_QPA_PLATFORM="offscreen")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    run([PROGRAM, "-register"], env=env, cwd=home, timeout=120)
    return os.path.join(home, "data", "applications", f"{DESKTOP_ID}.desktop")


class DesktopEntries(unittest.TestCase):
    def setUp(self):
        self.system = staged("share", "applications", f"{DESKTOP_ID}.desktop")

    def test_both_entries_pass_desktop_file_validate(self):
        for path in (self.system, registered_entry(self)):
            with self.subTest(entry=path):
                r = run(["desktop-file-validate", path], check=False)
                self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""))

    def test_system_entry_opens_flv_files_with_the_installed_program(self):
        entry = desktop_entry(self.system)
        self.assertEqual(entry["Exec"], "uzeraz %f")
        self.assertEqual(entry["MimeType"], "video/x-flv;")
        self.assertEqual(entry["Icon"], DESKTOP_ID)
        self.assertTrue(os.path.isfile(staged("bin", entry["TryExec"])))

    def test_per_user_entry_matches_the_system_one(self):
        system = desktop_entry(self.system)
        user = desktop_entry(registered_entry(self))
        self.assertEqual({k: user.get(k) for k in SHARED_KEYS},
                         {k: system.get(k) for k in SHARED_KEYS})
        # The per-user entry names the program by its full path.
        program, argument = user["Exec"].rsplit(" ", 1)
        self.assertEqual((os.path.basename(program.strip('"')), argument), ("uzeraz", "%f"))


class Metainfo(unittest.TestCase):
    def setUp(self):
        self.path = staged("share", "metainfo", f"{APP_ID}.metainfo.xml")
        self.root = ET.parse(self.path).getroot()

    def test_passes_appstreamcli_validate(self):
        r = run(["appstreamcli", "validate", "--no-net", "--explain", self.path], check=False)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_names_the_installed_entry_programs_and_type(self):
        self.assertEqual(self.root.findtext("id"), APP_ID)
        launchable = self.root.find("launchable")
        self.assertEqual(launchable.get("type"), "desktop-id")
        entry = desktop_entry(staged("share", "applications", launchable.text))
        self.assertEqual(self.root.findtext("name"), entry["Name"])
        for binary in self.root.iterfind("provides/binary"):
            with self.subTest(binary=binary.text):
                self.assertTrue(os.access(staged("bin", binary.text), os.X_OK))
        types = [m.text + ";" for m in self.root.iterfind("provides/mediatype")]
        self.assertEqual("".join(types), entry["MimeType"])

    def test_latest_release_is_the_program_version(self):
        out = run([staged("bin", "uzeraz-flv"), "--version"]).stdout
        self.assertEqual(self.root.find("releases/release").get("version"), out.split()[1])


if __name__ == "__main__":
    unittest.main()
