#!/usr/bin/env python3
"""The folders' includes follow the layers: app -> windows -> host -> platform,
res, flv, and inside flv its stages: io -> bitstream -> container -> facts ->
check, audio -> jobs -> media (each may include only those before it). No folder includes from a folder above it, and no two folders include
each other, directly or round a cycle."""
import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Higher ranks may include lower ones; equal ranks only without a cycle.
RANKS = {
    "app": 6, "tools": 6,
    "windows/player": 5, "windows/info": 4, "windows/about": 4,
    "host": 3, "shell": 3,
    "res": 2,
    "platform/flash/runtime": 1, "platform/flash": 1, "platform/desktop": 1,
    "platform/flash/protocol": 0,
    # The core's stages, lowest first: a stage includes only those below it.
    "flv/media": 0.7, "flv/jobs": 0.6, "flv/check": 0.5, "flv/audio": 0.5,
    "flv/facts": 0.4, "flv/container": 0.3, "flv/bitstream": 0.2, "flv/io": 0.1,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The ranked folder a source path (relative to the root) belongs to."""
    best = None
    for folder in RANKS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def include_edges():
    """(from folder, to folder, file) for every include between two folders."""
    edges = []
    for folder in RANKS:
        top = os.path.join(ROOT, folder)
        for dirpath, dirnames, files in os.walk(top):
            rel_dir = os.path.relpath(dirpath, ROOT)
            if folder_of(rel_dir) != folder:
                dirnames[:] = []
                continue
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    here = os.path.normpath(os.path.join(rel_dir, target))
                    if os.path.exists(os.path.join(ROOT, here)):
                        resolved = here
                    elif os.path.exists(os.path.join(ROOT, target)):
                        resolved = target
                    else:
                        continue  # generated, or found through a folder's include path
                    to = folder_of(resolved)
                    if to and to != folder:
                        edges.append((folder, to, os.path.relpath(path, ROOT)))
    return edges


class Layers(unittest.TestCase):
    def test_no_folder_includes_from_a_folder_above_it(self):
        upward = [e for e in include_edges() if RANKS[e[1]] > RANKS[e[0]]]
        self.assertEqual(upward, [])

    def test_no_include_cycle_between_folders(self):
        graph = {}
        for a, b, _ in include_edges():
            graph.setdefault(a, set()).add(b)
        state = {}

        def visit(node, trail):
            state[node] = "open"
            for nxt in sorted(graph.get(node, ())):
                if state.get(nxt) == "open":
                    self.fail("include cycle: " + " -> ".join(trail + [node, nxt]))
                if nxt not in state:
                    visit(nxt, trail + [node])
            state[node] = "done"

        for node in sorted(graph):
            if node not in state:
                visit(node, [])

    def test_the_core_holds_no_qt(self):
        qt = [e for e in self._includes_of("flv") if e.startswith("Q") or "/Q" in e]
        self.assertEqual(qt, [])

    def _includes_of(self, folder):
        found = []
        for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                        found += re.findall(r'^\s*#\s*include\s+[<"]([^>"]+)[>"]', f.read(), re.M)
        return found


if __name__ == "__main__":
    sys.exit(unittest.main())
