"""cmake --install into a temporary prefix with DESTDIR: what lands where,
and nothing in it that reaches back into the build tree.

Also the setup of the other packaging tests, which use the staged install."""

import os
import shutil
import unittest

from packaging_support import (BUILD_DIR, DESKTOP_ID, APP_ID, PREFIX, STAGE, elf_files, run,
                               search_paths, staged)

ICON_SIZES = (16, 32, 48, 64, 128, 256)


def plugin_folders():
    """Every folder of the staged install that holds the runtime plugin."""
    return sorted(folder for folder, _, files in os.walk(STAGE)
                  if "libuzeraz_runtime.so" in files)


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(STAGE, ignore_errors=True)
        env = dict(os.environ, DESTDIR=STAGE)
        run(["cmake", "--install", BUILD_DIR, "--prefix", PREFIX], env=env, timeout=120)

    def test_programs_runtime_and_desktop_files_are_in_their_places(self):
        expected = [
            "bin/uzeraz",
            "bin/uzeraz-flv",
            f"share/applications/{DESKTOP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            "share/man/man1/uzeraz.1",
            "share/man/man1/uzeraz-flv.1",
            "share/thumbnailers/uzeraz.thumbnailer",
            f"share/icons/hicolor/scalable/apps/{DESKTOP_ID}.svg",
        ] + [f"share/icons/hicolor/{n}x{n}/apps/{DESKTOP_ID}.png" for n in ICON_SIZES]
        for path in expected:
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(staged(path)), path)
        for program in ("uzeraz", "uzeraz-flv"):
            self.assertTrue(os.access(staged("bin", program), os.X_OK), program)

    def test_runtime_plugin_is_where_the_installed_program_looks(self):
        # One plugin folder, below the prefix, found as <bin>/../<libdir>/uzeraz/plugins.
        folders = plugin_folders()
        self.assertEqual(len(folders), 1, folders)
        relative = os.path.relpath(folders[0], staged("bin"))
        self.assertRegex(relative, r"^\.\./lib(/[^/]+)?/uzeraz/plugins$")

    def test_flv_companion_is_where_uzeraz_flv_looks(self):
        # <bin>/../<libdir>/uzeraz/uzeraz-flv-media, beside the plugin folder.
        found = [os.path.join(folder, "uzeraz-flv-media") for folder, _, files in os.walk(STAGE)
                 if "uzeraz-flv-media" in files]
        self.assertEqual(len(found), 1, found)
        self.assertTrue(os.access(found[0], os.X_OK))
        self.assertEqual(os.path.dirname(found[0]), os.path.dirname(plugin_folders()[0]))

    def test_icons_are_pictures_of_their_size(self):
        for n in ICON_SIZES:
            with self.subTest(size=n):
                out = run(["identify", "-format", "%m %wx%h",
                           staged(f"share/icons/hicolor/{n}x{n}/apps/{DESKTOP_ID}.png")]).stdout
                self.assertEqual(out, f"PNG {n}x{n}")

    def test_nothing_installed_searches_the_build_tree_for_libraries(self):
        found = list(elf_files(STAGE))
        self.assertGreaterEqual(len(found), 3, found)
        for path in found:
            for entry in search_paths(path):
                with self.subTest(file=path, entry=entry):
                    self.assertFalse(os.path.realpath(entry).startswith(BUILD_DIR), entry)
                    # A relative entry would be taken against the current folder.
                    self.assertTrue(entry.startswith(("/", "$ORIGIN")), entry)

    def test_man_pages_format_without_warnings(self):
        for page in ("uzeraz.1", "uzeraz-flv.1"):
            with self.subTest(page=page):
                r = run(["groff", "-man", "-Tutf8", "-ww", "-z", staged("share/man/man1", page)])
                self.assertEqual(r.stderr, "")


if __name__ == "__main__":
    unittest.main()
