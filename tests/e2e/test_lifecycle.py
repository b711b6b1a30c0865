"""How the real program ends, and what it leaves: signals, killed instances,
other users' names in the shared temp folder, odd files where the program
reads, switches that fail."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import Session, make_flv, wait_until, LOCK_NAME  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")
SOCKET_NAME = "uzeraz-copydata.socket"


def movie_names():
    """Every name the movie files can have: tv_ and five base-36 digits."""
    digits = "abcdefghijklmnopqrstuvwxyz0123456789"
    for n in range(32768):
        name, k = "tv_", n
        for _ in range(5):
            name += digits[k % 36]
            k //= 36
        yield name + ".swf"


class Lifecycle(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="uzeraz-e2e-media-")
        cls.clip = make_flv(os.path.join(cls.media, "clip.flv"), 320, 240, seconds=30)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.media, ignore_errors=True)

    def setUp(self):
        self.s = Session(PROGRAM)

    def tearDown(self):
        self.s.close()

    def playing(self, *args, env=None):
        process = self.s.start(*args, env=env)
        window = self.s.wait_for_window()
        self.assertIsNotNone(self.s.wait_for_size(window, 330, 306))
        # Playing: the movie has asked for the Information window's data.
        time.sleep(1.0)
        self.assertIsNone(process.poll())
        return process, window

    def others(self, window):
        return [w for w in self.s.windows_of_program() if w != window]

    def ended(self, process, timeout=15):
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.fail("the player did not end")
        return process.returncode

    def test_termination_signals_close_as_the_close_command_does(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                self.s.set_profile_value("Volume", 70)
                process, window = self.playing(self.clip)
                self.s.key(window, "ctrl+Down", "ctrl+Down")
                self.assertEqual(len(self.s.movie_files()), 1)
                process.send_signal(number)
                self.assertEqual(self.ended(process), 0)
                self.assertEqual(self.s.profile_value("Volume"), "50")
                self.assertEqual(self.s.movie_files(), [])

    def test_termination_signal_over_the_about_window_closes_both(self):
        self.s.set_profile_value("Volume", 70)
        process, window = self.playing(self.clip)
        self.s.key(window, "ctrl+Up")
        self.s.key(window, "ctrl+a")
        self.assertTrue(wait_until(lambda: self.others(window), 10), "no About window")
        self.assertEqual(len(self.s.movie_files()), 2)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(self.ended(process), 0)
        self.assertEqual(self.s.profile_value("Volume"), "80")
        self.assertEqual(self.s.movie_files(), [])

    def test_termination_signal_during_a_start_up_box_ends_the_player(self):
        # No folder for movie files: the start-up's file error box comes up
        # before the player window is shown.
        nowhere = os.path.join(self.s.root, "no", "such", "folder")
        process = self.s.start(env={"XDG_RUNTIME_DIR": nowhere, "TMPDIR": nowhere})
        self.assertTrue(wait_until(lambda: self.s.windows(title="uzeraz"), 15), "no box")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(self.ended(process), 0)

    def test_killed_players_file_is_removed_by_the_next_start(self):
        process, window = self.playing()
        [left] = self.s.movie_files()
        # Held open here, so the file can be told from a new one of the same name.
        held = os.open(os.path.join(self.s.runtime, "uzeraz-movies", left), os.O_RDONLY)
        self.addCleanup(os.close, held)
        process.kill()
        process.wait(timeout=10)
        self.assertEqual(self.s.movie_files(), [left])
        self.assertEqual(os.fstat(held).st_nlink, 1)
        process, window = self.playing()
        # The killed one's file is gone; only the new window's own is there.
        self.assertEqual(os.fstat(held).st_nlink, 0)
        self.assertEqual(len(self.s.movie_files()), 1)
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)
        self.assertEqual(self.s.movie_files(), [])

    def test_names_made_in_the_shared_temp_folder_change_nothing(self):
        # Someone else took every name in the temp folder, as files and links.
        shared = os.path.join(self.s.root, "shared-tmp")
        os.makedirs(shared)
        os.chmod(shared, 0o1777)
        for i, name in enumerate(movie_names()):
            path = os.path.join(shared, name)
            if i % 2:
                os.symlink("/etc/passwd", path)
            else:
                open(path, "w").close()
        for runtime in (self.s.runtime, None):
            with self.subTest(runtime_folder=bool(runtime)):
                env = {"TMPDIR": shared}
                if runtime is None:
                    # No runtime folder: a private one is made in the temp folder.
                    env["XDG_RUNTIME_DIR"] = ""
                process, window = self.playing(self.clip, env=env)
                self.s.key(window, "ctrl+a")
                self.assertTrue(wait_until(lambda: self.others(window), 10), "no About window")
                self.assertEqual(self.s.windows(title="uzeraz"), [], "an error box came up")
                self.s.xdotool("key", "Escape")
                self.assertTrue(wait_until(lambda: not self.others(window), 10))
                self.s.key(window, "Escape")
                self.assertEqual(self.ended(process), 0)
        # Every name stayed what it was, and ours went with the windows.
        for i, name in enumerate(movie_names()):
            path = os.path.join(shared, name)
            self.assertEqual(os.path.islink(path), bool(i % 2), name)
            if not i % 2:
                self.assertEqual(os.path.getsize(path), 0, name)
        private = os.path.join(shared, f"uzeraz-{os.getuid()}", "uzeraz-movies")
        self.assertEqual(os.listdir(private), [])

    def test_a_private_folder_name_taken_by_another_locks_nobody_out(self):
        # No runtime folder, and someone made our folder's name in the shared
        # temp folder first, in each shape: the player goes on in a fresh
        # private folder, without single instance, and plays.
        shared = os.path.join(self.s.root, "shared-tmp")
        os.makedirs(shared)
        os.chmod(shared, 0o1777)
        taken = os.path.join(shared, f"uzeraz-{os.getuid()}")
        elsewhere = os.path.join(self.s.root, "elsewhere")
        os.makedirs(elsewhere)
        shapes = (("open folder", lambda: (os.mkdir(taken), os.chmod(taken, 0o755))),
                  ("symbolic link", lambda: os.symlink(elsewhere, taken)),
                  ("file", lambda: open(taken, "w").close()))
        for shape, make in shapes:
            with self.subTest(shape=shape):
                make()
                env = {"TMPDIR": shared, "XDG_RUNTIME_DIR": ""}
                process, window = self.playing(self.clip, env=env)
                fresh = [n for n in os.listdir(shared) if n.startswith(f"uzeraz-{os.getuid()}-")]
                self.assertEqual(len(fresh), 1, fresh)
                folder = os.path.join(shared, fresh[0])
                self.assertEqual(os.stat(folder).st_mode & 0o7777, 0o700)
                # The movie was made there and plays: its file is in the fresh folder.
                self.assertEqual(len(os.listdir(os.path.join(folder, "uzeraz-movies"))), 1)
                self.assertEqual(self.s.windows(title="uzeraz"), [], "an error box came up")
                self.s.key(window, "Escape")
                self.assertEqual(self.ended(process), 0)
                said = [line for line in process.stderr.read().decode().splitlines()
                        if "single instance is off" in line]
                self.assertEqual(len(said), 1, said)
                self.assertIn(taken, said[0])
                # Nothing of ours is left, and what was taken stays as it was.
                self.assertFalse(os.path.exists(folder))
                self.assertTrue(os.path.lexists(taken))
                self.assertEqual(os.listdir(elsewhere), [])
                if os.path.isdir(taken) and not os.path.islink(taken):
                    os.rmdir(taken)
                else:
                    os.remove(taken)

    def handed_over(self, path):
        """Hands path to the running player as a second start; its exit status."""
        status, _, _ = self.s.run(path, timeout=10)
        return status

    def dismiss_message(self, what):
        """The box that says why a file was turned away: it must come; Return closes it."""
        boxes = wait_until(lambda: self.s.windows(title="uzeraz"), 10)
        self.assertTrue(boxes, f"nothing said about {what}")
        time.sleep(0.2)
        self.s.key(boxes[0], "Return")
        self.assertTrue(wait_until(lambda: not self.s.windows(title="uzeraz"), 10))

    def test_pipe_named_or_handed_over_is_refused_at_once(self):
        pipe = os.path.join(self.s.root, "pipe.flv")
        os.mkfifo(pipe)
        # Named on the command line: the window shows, empty.
        process = self.s.start(pipe)
        window = self.s.wait_for_window()
        self.assertEqual(self.s.geometry(window)[2:], (330, 306))
        self.dismiss_message("the pipe on the command line")
        # Handed over: the hand-off is answered at once, the window answers after.
        self.assertEqual(self.handed_over(pipe), 0)
        self.dismiss_message("the pipe handed over")
        # The window still answers: it opens the next file, and Information
        # (which needs a playing file) comes up.
        self.assertEqual(self.handed_over(self.clip), 0)
        time.sleep(1.0)
        self.s.key(window, "ctrl+i")
        self.assertTrue(wait_until(lambda: self.others(window), 10), "the window stopped answering")
        self.s.xdotool("key", "Escape")
        self.assertTrue(wait_until(lambda: not self.others(window), 10))
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_rejected_file_keeps_information_and_extraction_on_the_playing_file(self):
        text = os.path.join(self.s.root, "notes.txt")
        with open(text, "w") as f:
            f.write("not a video\n")
        process, window = self.playing(self.clip)
        self.assertEqual(self.handed_over(text), 0)
        self.dismiss_message("the text file")
        # Extract MP3 still offers the clip's audio: its save dialog comes up.
        self.s.key(window, "ctrl+e")
        self.assertTrue(wait_until(lambda: self.s.windows(title="Save As"), 10),
                        "Extract MP3 was greyed")
        time.sleep(0.3)
        self.s.xdotool("key", "Escape")
        self.assertTrue(wait_until(lambda: not self.s.windows(title="Save As"), 10))
        self.s.key(window, "ctrl+i")
        self.assertTrue(wait_until(lambda: self.others(window), 10), "no Information window")
        self.s.xdotool("key", "Escape")
        self.assertTrue(wait_until(lambda: not self.others(window), 10))
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)

    def test_pipe_as_the_profile_still_starts_the_player(self):
        folder = os.path.join(self.s.config, "Tavrin Digital")
        os.makedirs(folder)
        profile = os.path.join(folder, "Tavrin ZAZ Uzeraz.conf")
        os.mkfifo(profile)
        process = self.s.start()
        window = self.s.wait_for_window()
        self.s.key(window, "ctrl+Down")
        self.s.key(window, "Escape")
        self.assertEqual(self.ended(process), 0)
        self.assertTrue(os.path.exists(profile) and not os.path.isfile(profile))

    def test_single_instance_off_is_said_and_why(self):
        for name, make, why in (
                (LOCK_NAME, os.mkdir, "is a folder"),
                (LOCK_NAME, lambda p: os.symlink("/nonexistent", p), "is a symbolic link"),
                (SOCKET_NAME, os.mkdir, "is a folder")):
            with self.subTest(name=name, why=why):
                path = os.path.join(self.s.runtime, name)
                make(path)
                process = self.s.start()
                window = self.s.wait_for_window()
                self.s.key(window, "Escape")
                self.assertEqual(self.ended(process), 0)
                lines = process.stderr.read().decode().splitlines()
                said = [line for line in lines if "single instance is off" in line]
                self.assertEqual(len(said), 1, lines)
                self.assertIn(path, said[0])
                self.assertIn(why, said[0])
                if os.path.islink(path) or not os.path.isdir(path):
                    os.remove(path)
                else:
                    os.rmdir(path)

    def test_register_and_unregister_that_fail_say_why_and_exit_1(self):
        blocked = os.path.join(self.s.root, "a-file")
        open(blocked, "w").close()
        status, _, err = self.s.run("-register", env={"XDG_DATA_HOME": blocked})
        self.assertEqual(status, 1)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn(blocked, err)
        self.assertIn("Not a directory", err)
        # An entry that cannot be deleted: a folder with something in it.
        entry = os.path.join(self.s.home, ".local", "share", "applications",
                             "TavrinZAZUzeraz.desktop")
        os.makedirs(os.path.join(entry, "inside"))
        status, _, err = self.s.run("-unregister")
        self.assertEqual(status, 1)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn(entry, err)
        self.assertEqual(self.s.windows(visible=False), [])


if __name__ == "__main__":
    unittest.main()
