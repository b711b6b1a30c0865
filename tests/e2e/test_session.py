"""The harness's own X session: what every end-to-end case relies on."""

import os
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uzeraz_session import Session  # noqa: E402

PROGRAM = os.environ.get("UZERAZ_PROGRAM", "uzeraz")


class XSession(unittest.TestCase):
    def test_clients_that_come_and_go_are_all_served(self):
        # Short-lived clients, as the harness's probes are, overlapping: each
        # time the last one leaves, the next arrives at once and must be served.
        s = Session(PROGRAM, window_manager=False)
        self.addCleanup(s.close)
        failed = []

        def probe_in_turn():
            for _ in range(150):
                r = subprocess.run(["xprop", "-root", "-display", s.display, "_NET_WM_NAME"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
                if r.returncode != 0:
                    failed.append(r.stderr.decode(errors="replace").strip())

        probes = [threading.Thread(target=probe_in_turn) for _ in range(4)]
        for probe in probes:
            probe.start()
        for probe in probes:
            probe.join()
        self.assertEqual(failed, [])


if __name__ == "__main__":
    unittest.main()
