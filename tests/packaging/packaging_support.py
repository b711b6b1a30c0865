"""What the packaging tests share: the build's paths, a staged install, tools.

The build folder and programs come from the environment CTest sets:
UZERAZ_BUILD_DIR, UZERAZ_STAGE (the DESTDIR of the install fixture),
UZERAZ_PREFIX (the prefix inside it) and UZERAZ_PROGRAM (the built player).
"""

import os
import shutil
import subprocess
import tempfile

BUILD_DIR = os.path.realpath(os.environ.get("UZERAZ_BUILD_DIR", ""))
STAGE = os.environ.get("UZERAZ_STAGE", "")
PREFIX = os.environ.get("UZERAZ_PREFIX", "/usr")
DESKTOP_ID = "TavrinZAZUzeraz"
APP_ID = "com.tavrin_digital.Uzeraz"


def staged(*parts):
    """A path inside the staged install: STAGE + PREFIX + parts."""
    return os.path.join(STAGE + PREFIX, *parts)


def run(args, timeout=60, check=True, **kw):
    r = subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kw)
    if check and r.returncode != 0:
        raise AssertionError(f"{' '.join(args)} exited {r.returncode}:\n{r.stdout}\n{r.stderr}")
    return r


def clean_env(**extra):
    """The environment without anything that points a program at the build
    tree or at the user's own desktop."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("UZERAZ_", "QT_", "XDG_", "LD_", "QML"))}
    env.update(extra)
    return env


def make_flv(path, size="320x240", seconds=2):
    """A small FLV: Sorenson H.263 video with MP3 audio."""
    run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
         "-f", "lavfi", "-i", f"testsrc2=size={size}:rate=25:duration={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=44100:duration={seconds}",
         "-c:v", "flv", "-b:v", "300k", "-c:a", "libmp3lame", "-ar", "44100",
         "-f", "flv", path])
    return path


def elf_files(root):
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    yield path


def search_paths(path):
    """The RPATH and RUNPATH entries of an ELF file."""
    out = run(["readelf", "-d", "-W", path]).stdout
    entries = []
    for line in out.splitlines():
        if "(RPATH)" in line or "(RUNPATH)" in line:
            value = line.split("[", 1)[1].rsplit("]", 1)[0]
            entries += value.split(":")
    return entries


def relocated_copy(test):
    """A copy of the staged prefix in a fresh temporary folder, removed when
    test ends; returns the new prefix."""
    root = tempfile.mkdtemp(prefix="uzeraz-relocated-")
    test.addCleanup(shutil.rmtree, root, True)
    prefix = os.path.join(root, "elsewhere", "prefix")
    shutil.copytree(STAGE + PREFIX, prefix, symlinks=True)
    return prefix


def find_file(root, name):
    """Every file called name below root."""
    return sorted(os.path.join(folder, name) for folder, _, files in os.walk(root)
                  if name in files)


def desktop_entry(path):
    """The [Desktop Entry] group of a desktop file as a dict."""
    values = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                values[key.strip()] = value.strip()
    return values
