"""The Debian package that CPack makes: its control fields, its contents, and
programs that run once it is unpacked."""

import os
import re
import shutil
import tempfile
import unittest

from packaging_support import APP_ID, BUILD_DIR, DESKTOP_ID, clean_env, run

QML_MODULES = ("qml6-module-qtqml", "qml6-module-qtqml-workerscript", "qml6-module-qtquick",
               "qml6-module-qtquick-window", "qml6-module-qtquick-shapes")


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="uzeraz-deb-")
        run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
             "-B", cls.work], cwd=cls.work, timeout=600)
        debs = [f for f in os.listdir(cls.work) if f.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.work, debs[0])
        cls.control = run(["dpkg-deb", "-f", cls.deb]).stdout
        cls.files = {line.split(None, 5)[5].split(" -> ")[0].lstrip(".")
                     for line in run(["dpkg-deb", "-c", cls.deb]).stdout.splitlines()}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        m = re.search(rf"^{name}: (.*)$", self.control, re.M)
        return m.group(1) if m else None

    def test_control_fields(self):
        self.assertRegex(os.path.basename(self.deb), r"^tavrin-zaz-uzeraz_[0-9.]+_amd64\.deb$")
        self.assertEqual(self.field("Package"), "tavrin-zaz-uzeraz")
        self.assertEqual(self.field("Maintainer"), "Tavrin Digital <uzeraz@tavrin-digital.com>")
        self.assertEqual(self.field("Section"), "video")

    def test_depends_on_the_libraries_and_the_qml_modules(self):
        depends = [d.strip().split()[0] for d in self.field("Depends").split(",")]
        for package in QML_MODULES + ("libmpv2", "libqt6quickwidgets6", "libqt6widgets6",
                                      "libc6"):
            with self.subTest(package=package):
                self.assertIn(package, depends)

    def test_recommends_what_the_desktop_uses(self):
        recommends = [d.strip().split()[0] for d in self.field("Recommends").split(",")]
        for package in ("qt6-wayland", "shared-mime-info", "desktop-file-utils"):
            with self.subTest(package=package):
                self.assertIn(package, recommends)

    def test_holds_the_program_and_not_the_developer_console(self):
        for path in ("/usr/bin/uzeraz", "/usr/bin/uzeraz-flv",
                     f"/usr/share/applications/{DESKTOP_ID}.desktop",
                     f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
                     "/usr/share/man/man1/uzeraz.1", "/usr/share/man/man1/uzeraz-flv.1",
                     f"/usr/share/icons/hicolor/48x48/apps/{DESKTOP_ID}.png"):
            with self.subTest(path=path):
                self.assertIn(path, self.files)
        self.assertEqual(len([f for f in self.files if f.endswith("/libuzeraz_runtime.so")]), 1)
        self.assertNotIn("/usr/bin/uzeraz-movie", self.files)
        self.assertEqual([f for f in self.files if "/bin/" in f and "test" in f], [])

    def test_unpacked_programs_run(self):
        root = os.path.join(self.work, "root")
        run(["dpkg-deb", "-x", self.deb, root])
        env = clean_env(QT_QPA_PLATFORM="offscreen", HOME=self.work)
        for program in ("uzeraz", "uzeraz-flv"):
            with self.subTest(program=program):
                out = run([os.path.join(root, "usr", "bin", program), "--version"], env=env).stdout
                self.assertRegex(out, r" \d+(\.\d+){3}\n$")


if __name__ == "__main__":
    unittest.main()
