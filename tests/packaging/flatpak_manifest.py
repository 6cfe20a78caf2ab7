#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the Flatpak manifest without the runtime, which cannot be fetched
here: its structure, the permissions the game needs, the libraries left to
the runtime, every source pinned by a commit or a checksum, and the game
built from its release tarball.
Usage: flatpak_manifest.py MANIFEST APP_ID VERSION RELEASE_URL [TARBALL]
Without TARBALL it checks the manifest of the tree, whose game checksum is
the placeholder scripts/make-release fills in; with it, the published
manifest, which must name that tarball's checksum.
Exits 77 (skipped) without PyYAML."""
import hashlib
import os
import re
import sys

try:
    import yaml
except ImportError:
    print("SKIPPED: PyYAML is not installed (apt-get install python3-yaml)")
    sys.exit(77)

TARBALL_PLACEHOLDER = "@VORTLANE_TARBALL_SHA256@"
# The oldest runtime still receiving fixes when this was last checked.
OLDEST_SUPPORTED_RUNTIME = (25, 8)
# The runtime provides these; a module of its own would be a stale copy.
RUNTIME_LIBRARIES = ("mpg123", "lame", "sdl2", "libsndfile", "libpng", "libjpeg-turbo", "fontconfig", "freetype")

manifest_path, app_id, version, release_url = sys.argv[1:5]
tarball = sys.argv[5] if len(sys.argv) > 5 else None
with open(manifest_path, encoding="utf-8") as f:
    manifest = yaml.safe_load(f)
base = os.path.dirname(os.path.abspath(manifest_path))
failures = []


def fail(message):
    failures.append(message)


if manifest.get("app-id") != app_id:
    fail(f"app-id is {manifest.get('app-id')!r}, not {app_id!r}")
for key, value in (("runtime", "org.freedesktop.Platform"), ("sdk", "org.freedesktop.Sdk"),
                   ("command", "vortlane")):
    if manifest.get(key) != value:
        fail(f"{key} is {manifest.get(key)!r}, not {value!r}")
runtime = re.fullmatch(r"(\d\d)\.(\d\d)", str(manifest.get("runtime-version", "")))
if not runtime:
    fail("runtime-version is not a release such as '25.08'")
elif (int(runtime[1]), int(runtime[2])) < OLDEST_SUPPORTED_RUNTIME:
    fail(f"runtime {runtime[0]} has reached its end of life")

finish_args = manifest.get("finish-args", [])
# The network is for the online board, whose client every game build has.
for needed in ("--socket=wayland", "--socket=fallback-x11", "--socket=pulseaudio", "--share=ipc",
               "--share=network", "--filesystem=xdg-pictures/Vortlane:create"):
    if needed not in finish_args:
        fail(f"finish-args lack {needed}")
if "--device=all" not in finish_args and "--device=input" not in finish_args:
    fail("finish-args give no access to game controllers (--device=all or --device=input)")
if "--device=all" not in finish_args and "--device=dri" not in finish_args:
    fail("finish-args give no access to the GPU")
if "--device=all" in finish_args and ("--device=dri" in finish_args or "--device=input" in finish_args):
    fail("finish-args name a device that --device=all already grants")
for arg in finish_args:
    # Plain x11 beside wayland keeps X11 open on a Wayland session too.
    if arg in ("--socket=x11", "--filesystem=host", "--filesystem=home"):
        fail(f"finish-args grant more than the game needs: {arg}")

modules = manifest.get("modules", [])
names = [m.get("name") for m in modules if isinstance(m, dict)]
if len(names) != len(modules) or None in names:
    fail("every module is written out with a name")
for needed in ("SDL2_ttf", "glu"):
    if needed not in names:
        fail(f"no {needed} module")
for name in names:
    if str(name).lower() in RUNTIME_LIBRARIES:
        fail(f"module {name} is a library the runtime provides")
if not names or names[-1] != "vortlane":
    fail("the last module is not vortlane")

for module in modules:
    name = module.get("name", "?")
    sources = module.get("sources", [])
    if not sources:
        fail(f"module {name} has no sources")
    for source in sources:
        kind = source.get("type")
        if name == "vortlane":
            continue
        if kind in ("archive", "file") and "url" in source:
            if not re.fullmatch(r"[0-9a-f]{64}", str(source.get("sha256", ""))):
                fail(f"module {name}: {source['url']} has no sha256")
        elif kind == "git":
            if not re.fullmatch(r"[0-9a-f]{40}", str(source.get("commit", ""))):
                fail(f"module {name}: the git source {source.get('url')} is not pinned by a commit")
        elif kind in ("file", "patch") and "path" in source:
            if not os.path.isfile(os.path.join(base, source["path"])):
                fail(f"module {name}: {source['path']} does not exist")
        else:
            fail(f"module {name}: a source of type {kind!r} is not pinned")

# The game: the published tarball of this version, and nothing else.
game = modules[-1] if modules and isinstance(modules[-1], dict) else {}
game_sources = game.get("sources", [])
expected_url = f"{release_url.rstrip('/')}/v{version}/vortlane-{version}.tar.xz"
if len(game_sources) != 1 or game_sources[0].get("type") != "archive":
    fail("the game is not built from one archive, its release tarball")
else:
    source = game_sources[0]
    if source.get("url") != expected_url:
        fail(f"the game's tarball is {source.get('url')}, not {expected_url}")
    if tarball is None:
        expected_sha256 = TARBALL_PLACEHOLDER
    else:
        with open(tarball, "rb") as f:
            expected_sha256 = hashlib.sha256(f.read()).hexdigest()
    if source.get("sha256") != expected_sha256:
        fail(f"the game's tarball checksum is {source.get('sha256')!r}, not {expected_sha256!r}")

for message in failures:
    print("FAIL:", message)
if not failures:
    print(f"ok: {os.path.basename(manifest_path)}: {len(modules)} modules, every source pinned")
sys.exit(1 if failures else 0)
