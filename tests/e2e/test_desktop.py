"""The player as a citizen of the desktop, with the real parts: its MPRIS
service driven by playerctl and dbus-send on a private session bus, the
keyboard's media keys, and the screen kept on while a film plays, by a real
screen-saver service on the bus or else by the X server's own screen saver.
Run under dbus-run-session (CTest does)."""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import Session, make_flv, wait_until  # noqa: E402
import desktop_parts as desk  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")
TOOL = os.environ.get("UZERAZ_FLV", "uzeraz-flv")
PLAYER_IFACE = "org.mpris.MediaPlayer2.Player"
ROOT_IFACE = "org.mpris.MediaPlayer2"
NAME = "Tavrin ZAZ Uzeraz"


class Desktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        desk.require_private_bus()
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-desktop-")
        cls.folder = os.path.join(cls.media, "films")
        os.makedirs(cls.folder)
        # Walked in natural order: 2 before 10.
        cls.first = make_flv(os.path.join(cls.folder, "film 2.flv"), 320, 240, seconds=30)
        cls.second = make_flv(os.path.join(cls.folder, "film 10.flv"), 320, 240, seconds=20)
        cls.silent = make_flv(os.path.join(cls.media, "silent.flv"), 320, 240, seconds=30,
                              audio=None)
        cls.sound = os.path.join(cls.media, "sound alone.flv")
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                        "lavfi", "-i", "sine=frequency=440:duration=20", "-c:a", "libmp3lame",
                        cls.sound], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def setUp(self):
        self.s = Session(PROGRAM)
        self.addCleanup(self.s.close)

    def playing(self, path):
        process = self.s.start(path)
        window = self.s.wait_for_window()
        self.assertTrue(desk.wait_for_status("Playing"), "the player never said it plays")
        return process, window

    def ended(self, process, timeout=15):
        process.wait(timeout=timeout)
        return process.returncode

    def test_playerctl_sees_and_drives_the_player(self):
        self.s.set_profile_value("Volume", 70)
        process, window = self.playing(self.first)
        self.assertEqual(desk.players(), ["uzeraz"])
        follow = desk.Follower("status")
        self.addCleanup(follow.close)
        self.assertTrue(follow.wait_for("Playing"))
        # What plays; its length once the movie knows it (after it starts).
        self.assertTrue(wait_until(lambda: desk.playerctl("metadata", "mpris:length",
                                                          check=False), 10))
        meta = {key: desk.playerctl("metadata", key) for key in
                ("xesam:title", "xesam:url", "mpris:length", "mpris:trackid")}
        self.assertEqual(meta["xesam:title"], "film 2.flv")
        self.assertEqual(meta["xesam:url"], "file://" + self.first.replace(" ", "%20"))
        self.assertAlmostEqual(int(meta["mpris:length"]) / 1e6, 30, delta=0.2)
        self.assertRegex(meta["mpris:trackid"], r"^'/[A-Za-z0-9_/]+'$")
        # Pause and play, seen by the follower as they happen.
        desk.playerctl("play-pause")
        self.assertTrue(desk.wait_for_status("Paused"))
        self.assertTrue(follow.wait_for("Paused"), follow.lines)
        paused_at = desk.position()
        self.assertTrue(wait_until(lambda: abs(desk.position() - paused_at) < 0.05, 3))
        desk.playerctl("play-pause")
        self.assertTrue(wait_until(lambda: follow.read().count("Playing") == 2, 10),
                        follow.lines)
        # Jumps: to a time, and by an offset each way.
        asked = time.monotonic()
        desk.playerctl("position", "12")
        self.assertTrue(desk.wait_for_jump(12, asked), desk.position())
        desk.playerctl("position", "5-")
        self.assertTrue(wait_until(lambda: 7 <= desk.position() < 9, 10), desk.position())
        # The volume, 0 to 1 onto the player's 0 to 100; kept at close.
        desk.playerctl("volume", "0.3")
        self.assertTrue(wait_until(lambda: desk.playerctl("volume") == "0.300000", 10))
        desk.playerctl("volume", "1.7")
        self.assertTrue(wait_until(lambda: desk.playerctl("volume") == "1.000000", 10))
        desk.playerctl("volume", "0.3")
        # The folder's next and previous file; none before the first.
        desk.playerctl("next")
        self.assertTrue(desk.wait_for_title("film 10.flv"))
        self.assertNotEqual(desk.playerctl("metadata", "mpris:trackid"), meta["mpris:trackid"])
        desk.playerctl("previous")
        self.assertTrue(desk.wait_for_title("film 2.flv"))
        desk.playerctl("previous")
        self.assertEqual(desk.playerctl("metadata", "xesam:title"), "film 2.flv")
        # Stop: paused at the start; play starts it over.
        desk.playerctl("stop")
        self.assertTrue(desk.wait_for_status("Paused"))
        self.assertTrue(wait_until(lambda: desk.position() < 0.5, 10), desk.position())
        desk.playerctl("play")
        self.assertTrue(desk.wait_for_status("Playing"))
        # Quit closes as the close command does: the volume is saved.
        desk.dbus_send(ROOT_IFACE, "Quit")
        self.assertEqual(self.ended(process), 0)
        self.assertEqual(self.s.profile_value("Volume"), "30")
        self.assertTrue(wait_until(lambda: desk.players() == [], 10), desk.players())

    def test_the_service_says_what_it_is_and_takes_rates_uris_and_raises(self):
        process, window = self.playing(self.first)
        said = {name: desk.get_property(ROOT_IFACE, name) for name in
                ("Identity", "DesktopEntry", "CanQuit", "CanRaise", "HasTrackList",
                 "SupportedUriSchemes", "SupportedMimeTypes")}
        self.assertEqual(said["Identity"], f'string "{NAME}"')
        self.assertEqual(said["DesktopEntry"], 'string "uzeraz"')
        self.assertEqual(said["CanQuit"], "boolean true")
        self.assertEqual(said["CanRaise"], "boolean true")
        self.assertEqual(said["HasTrackList"], "boolean false")
        self.assertIn('string "file"', said["SupportedUriSchemes"])
        self.assertIn('string "video/x-flv"', said["SupportedMimeTypes"])
        # Seeking needs the length, known once the file has started.
        self.assertTrue(wait_until(
            lambda: desk.get_property(PLAYER_IFACE, "CanSeek") == "boolean true", 10))
        flags = {name: desk.get_property(PLAYER_IFACE, name) for name in
                 ("CanPlay", "CanPause", "CanSeek", "CanControl", "CanGoNext", "CanGoPrevious")}
        self.assertEqual(set(flags.values()), {"boolean true"}, flags)
        self.assertEqual(desk.get_property(PLAYER_IFACE, "MinimumRate"), "double 0.25")
        self.assertEqual(desk.get_property(PLAYER_IFACE, "MaximumRate"), "double 4")
        # The rate is the speed commands' speed.
        for asked, kept in (("1.5", "1.5"), ("9", "4"), ("0.1", "0.25"), ("1", "1")):
            desk.set_property(PLAYER_IFACE, "Rate", "double:" + asked)
            self.assertTrue(wait_until(
                lambda: desk.get_property(PLAYER_IFACE, "Rate") == "double " + kept, 10), asked)
        # A file URI opens as a second start's hand-off does; others do nothing.
        uri = "file://" + self.second.replace(" ", "%20")
        desk.dbus_send(PLAYER_IFACE, "OpenUri", "string:https://example.invalid/a.flv")
        desk.dbus_send(PLAYER_IFACE, "OpenUri", "string:" + uri)
        self.assertTrue(desk.wait_for_title("film 10.flv"))
        self.assertTrue(desk.wait_for_status("Playing"))
        # A position for another track than the one playing is stale.
        desk.dbus_send(PLAYER_IFACE, "SetPosition", "objpath:/org/uzeraz/Track/999",
                       "int64:15000000")
        track = desk.playerctl("metadata", "mpris:trackid").strip("'")
        asked = time.monotonic()
        desk.dbus_send(PLAYER_IFACE, "SetPosition", "objpath:" + track, "int64:15000000")
        self.assertTrue(desk.wait_for_jump(15, asked), desk.position())
        # Raise brings a minimised window back.
        self.s.xdotool("windowminimize", "--sync", str(window))
        self.assertTrue(wait_until(lambda: not self.s.windows(), 10))
        desk.dbus_send(ROOT_IFACE, "Raise")
        self.assertTrue(wait_until(lambda: self.s.windows() == [window], 10))
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_the_shells_controls_show_a_thumbnail_of_the_film_and_none_of_sound_alone(self):
        follow = desk.Follower("metadata", "mpris:artUrl")
        self.addCleanup(follow.close)
        process, window = self.playing(self.first)
        # It comes with a change of the metadata once made, off the window's thread.
        self.assertTrue(wait_until(lambda: any(line.startswith("file://")
                                               for line in follow.read()), 15), follow.lines)
        art = desk.playerctl("metadata", "mpris:artUrl")
        url = desk.playerctl("metadata", "xesam:url")
        # In the desktop's shared cache, where file managers find it too.
        cache = os.path.join(self.s.home, ".cache", "thumbnails", "normal")
        path = os.path.join(cache, hashlib.md5(url.encode()).hexdigest() + ".png")
        self.assertEqual(art, "file://" + path)
        self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
        self.assertEqual(os.stat(os.path.dirname(cache)).st_mode & 0o777, 0o700)
        chunks = png_chunks(path)
        self.assertEqual(chunks[0][0], b"IHDR")
        text = dict(body.split(b"\0", 1) for kind, body in chunks if kind == b"tEXt")
        self.assertEqual(text[b"Thumb::URI"].decode(), url)
        self.assertEqual(int(text[b"Thumb::MTime"]), int(os.stat(self.first).st_mtime))
        # A picture of the film: the file manager's thumbnail of it, pixel for pixel.
        made = os.path.join(self.media, "made.png")
        subprocess.run([TOOL, "thumbnail", self.first, made, "-s", "128"], check=True,
                       timeout=60)
        self.assertEqual([c for c in chunks if c[0] != b"tEXt"], png_chunks(made))
        # Sound alone has no picture: none is shown, none is made.
        sound_url = "file://" + self.sound.replace(" ", "%20")
        desk.dbus_send(PLAYER_IFACE, "OpenUri", "string:" + sound_url)
        self.assertTrue(desk.wait_for_title("sound alone.flv"))
        self.assertEqual(desk.playerctl("metadata", "mpris:artUrl", check=False), "")
        # Back to the film: its picture, current, is taken as it is.
        before = os.stat(path).st_mtime_ns
        desk.dbus_send(PLAYER_IFACE, "OpenUri", "string:" + url)
        self.assertTrue(desk.wait_for_title("film 2.flv"))
        self.assertTrue(wait_until(
            lambda: desk.playerctl("metadata", "mpris:artUrl", check=False) == art, 15))
        self.assertEqual(os.stat(path).st_mtime_ns, before)
        sound_name = hashlib.md5(sound_url.encode()).hexdigest() + ".png"
        self.assertNotIn(sound_name, os.listdir(cache))
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_the_media_keys_act_when_the_window_has_the_focus(self):
        process, window = self.playing(self.first)
        steps = (("XF86AudioPlay", "Paused", "film 2.flv"),
                 ("XF86AudioPlay", "Playing", "film 2.flv"),
                 ("XF86AudioPause", "Paused", "film 2.flv"),
                 ("XF86AudioPause", "Paused", "film 2.flv"),
                 ("XF86AudioNext", "Playing", "film 10.flv"),
                 ("XF86AudioPrev", "Playing", "film 2.flv"))
        for key, status, title in steps:
            self.s.key(window, key)
            self.assertTrue(desk.wait_for_title(title), key)
            self.assertTrue(desk.wait_for_status(status), key)
        desk.playerctl("position", "10")
        self.assertTrue(wait_until(lambda: desk.position() >= 10, 10))
        self.s.key(window, "XF86AudioStop")
        self.assertTrue(desk.wait_for_status("Paused"))
        self.assertTrue(wait_until(lambda: desk.position() < 0.5, 10), desk.position())
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_a_screen_saver_on_the_bus_is_asked_while_a_film_plays(self):
        service = desk.ScreenSaverService(self.s.display, self.s.root)
        self.addCleanup(service.close)
        inhibited = lambda n: len(service.lines(f': inhibited by "{NAME}" (')) == n  # noqa: E731
        released = lambda n: len(service.lines(f': uninhibited by "{NAME}" (')) == n  # noqa: E731
        process, window = self.playing(self.first)
        self.assertTrue(wait_until(lambda: inhibited(1), 10), service.log())
        self.assertIn('with "Playing a video"', service.lines(f': inhibited by "{NAME}" (')[0])
        desk.playerctl("pause")
        self.assertTrue(wait_until(lambda: released(1), 10), service.log())
        desk.playerctl("play")
        self.assertTrue(wait_until(lambda: inhibited(2), 10), service.log())
        # The end of a file pauses: the screen may go off again.
        desk.playerctl("position", "29.5")
        self.assertTrue(desk.wait_for_status("Paused"))
        self.assertTrue(wait_until(lambda: released(2), 10), service.log())
        desk.playerctl("play")
        self.assertTrue(wait_until(lambda: inhibited(3), 10), service.log())
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)
        self.assertTrue(wait_until(lambda: released(3), 10), service.log())

    def test_without_a_screen_saver_the_portal_is_asked_and_the_x_server_left_alone(self):
        portal = desk.PortalStandIn(self.s.root)
        self.addCleanup(portal.close)
        saver = desk.X11ScreenSaver(self.s)
        self.addCleanup(saver.close)
        process, window = self.playing(self.first)
        self.assertTrue(wait_until(lambda: len(portal.lines("inhibit")) == 1, 10))
        [asked] = portal.lines("inhibit")
        self.assertIn("flags=8", asked)
        self.assertIn(f"window=x11:{window:x}", asked)
        self.assertIn("reason=Playing a video", asked)
        handle = asked.split()[1]
        # The portal holds the session; the X server's own saver is not touched.
        self.assertTrue(wait_until(saver.blanked, 4 * saver.TIMEOUT), "the X saver was held off")
        desk.playerctl("pause")
        self.assertTrue(wait_until(lambda: portal.lines("close") == [f"close {handle}"], 10),
                        portal.lines("close"))
        desk.playerctl("play")
        self.assertTrue(wait_until(lambda: len(portal.lines("inhibit")) == 2, 10))
        desk.dbus_send(ROOT_IFACE, "Quit")
        self.assertEqual(self.ended(process), 0)
        self.assertTrue(wait_until(lambda: len(portal.lines("close")) == 2, 10),
                        portal.lines("close"))

    def dialog_named(self, title):
        found = self.s.xdotool("search", "--onlyvisible", "--name", f"^{title}$", check=False)
        return [int(w) for w in found.split()]

    def test_open_is_the_portals_dialog_for_the_window_and_its_files_play_as_a_list(self):
        portal = desk.RealPortal(self.s)
        self.addCleanup(portal.close)
        chosen = os.path.join(self.s.root, "chosen")
        os.makedirs(chosen)
        make_flv(os.path.join(chosen, "one.flv"), 400, 240, seconds=2, audio=None)
        make_flv(os.path.join(chosen, "two.flv"), 480, 240, seconds=2, audio=None)
        with open(os.path.join(chosen, "notes.txt"), "w") as f:
            f.write("not a film\n")
        process, window = self.playing(self.first)
        self.s.key(window, "ctrl+o")
        dialog = wait_until(lambda: self.dialog_named("Open"), 20)
        self.assertTrue(dialog, "no dialog of the portal's came: " + open(portal.log_path).read())
        # The portal's dialog belongs to the player: it was named to the portal.
        transient = subprocess.run(["xprop", "-display", self.s.display, "-id", str(dialog[0]),
                                    "WM_TRANSIENT_FOR"], capture_output=True, text=True,
                                   timeout=10).stdout
        self.assertIn(f"window id # {window:#x}", transient)
        # Into the folder, every file the FLV filter shows, and Open.
        self.s.xdotool("windowfocus", "--sync", str(dialog[0]), check=False)
        self.s.xdotool("key", "--clearmodifiers", "ctrl+l")
        # The first Return completes the name, the second goes there and
        # gives the list the focus.
        self.s.xdotool("type", "--delay", "20", chosen)
        for _ in range(2):
            time.sleep(0.5)
            self.s.xdotool("key", "Return")
        time.sleep(1)
        self.s.xdotool("key", "--clearmodifiers", "ctrl+a")
        time.sleep(0.5)
        shots = os.environ.get("UZERAZ_SCREENSHOT_DIR")
        if shots:
            os.makedirs(shots, exist_ok=True)
            self.s.screenshot(os.path.join(shots, "e2e-portal-open.png"))
        self.s.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: not self.dialog_named("Open"), 10), "still open")
        for name, width in (("one.flv", 410), ("two.flv", 490)):
            self.assertTrue(wait_until(lambda: self.s.title(window) == f"{NAME} - {name}", 15),
                            f"{name}: the title is {self.s.title(window)}")
            self.assertIsNotNone(self.s.wait_for_size(window, width, 306), name)
        # Cancelled, nothing changes; the next Open asks again.
        for _ in range(2):
            self.s.key(window, "ctrl+o")
            self.assertTrue(wait_until(lambda: self.dialog_named("Open"), 20), "no dialog")
            self.s.xdotool("key", "Escape")
            self.assertTrue(wait_until(lambda: not self.dialog_named("Open"), 10), "not closed")
        self.assertEqual(self.s.title(window), f"{NAME} - two.flv")
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_open_is_the_toolkits_dialog_where_the_portal_has_no_file_chooser(self):
        # A portal on the bus that serves Inhibit alone refuses OpenFile.
        portal = desk.PortalStandIn(self.s.root)
        self.addCleanup(portal.close)
        one = make_flv(os.path.join(self.s.root, "one.flv"), 400, 240, seconds=2, audio=None)
        process, window = self.playing(self.first)
        self.s.key(window, "ctrl+o")
        dialog = wait_until(lambda: [w for w in self.s.windows_of_program() if w != window], 20)
        self.assertTrue(dialog, "no dialog came")
        self.s.xdotool("type", "--delay", "20", one)
        time.sleep(0.3)
        self.s.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: self.s.title(window) == f"{NAME} - one.flv", 15),
                        f"the title is {self.s.title(window)}")
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_without_a_service_the_x_screen_saver_is_held_off_while_a_film_plays(self):
        saver = desk.X11ScreenSaver(self.s)
        self.addCleanup(saver.close)
        process, window = self.playing(self.first)
        # On at once, whether or not it had blanked while the player started.
        self.assertTrue(wait_until(lambda: not saver.blanked(), 5), "playing: still blanked")
        # Twice the saver's timeout, and more, with no input at all.
        self.assertTrue(saver.stays_unblanked(2 * saver.TIMEOUT + 1))
        desk.playerctl("pause")
        self.assertTrue(wait_until(saver.blanked, 4 * saver.TIMEOUT), "paused: never blanked")
        desk.playerctl("play")
        self.assertTrue(wait_until(lambda: not saver.blanked(), 5), "playing: still blanked")
        self.assertTrue(saver.stays_unblanked(2 * saver.TIMEOUT + 1))
        # Minimised, a film with sound still keeps the screen on.
        self.s.xdotool("windowminimize", "--sync", str(window))
        self.assertTrue(saver.stays_unblanked(2 * saver.TIMEOUT + 1))
        desk.dbus_send(ROOT_IFACE, "Quit")
        self.assertEqual(self.ended(process), 0)
        self.assertTrue(wait_until(saver.blanked, 4 * saver.TIMEOUT), "closed: never blanked")

    def test_a_minimised_silent_film_lets_the_screen_blank(self):
        saver = desk.X11ScreenSaver(self.s)
        self.addCleanup(saver.close)
        process, window = self.playing(self.silent)
        self.assertTrue(wait_until(lambda: not saver.blanked(), 5), "playing: still blanked")
        self.assertTrue(saver.stays_unblanked(2 * saver.TIMEOUT + 1))
        self.s.xdotool("windowminimize", "--sync", str(window))
        self.assertTrue(wait_until(saver.blanked, 4 * saver.TIMEOUT), "minimised: never blanked")
        self.assertEqual(desk.playerctl("status"), "Playing")
        desk.dbus_send(ROOT_IFACE, "Raise")
        self.assertTrue(wait_until(lambda: not saver.blanked(), 5), "raised: still blanked")
        self.assertTrue(saver.stays_unblanked(2 * saver.TIMEOUT + 1))
        desk.dbus_send(ROOT_IFACE, "Quit")
        self.assertEqual(self.ended(process), 0)


def png_chunks(path):
    """A PNG's chunks, each its type and body, in order."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, at = [], 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.append((kind, data[at + 8:at + 8 + length]))
        at += 12 + length
    return chunks


if __name__ == "__main__":
    unittest.main()
