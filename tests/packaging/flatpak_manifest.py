#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the Flatpak manifest without the runtime, which cannot be fetched
here: its structure, the permissions the game needs, pinned outside sources
and local sources that exist in the tree.
Usage: flatpak_manifest.py MANIFEST APP_ID. Exits 77 (skipped) without PyYAML."""
import os
import re
import sys

try:
    import yaml
except ImportError:
    print("SKIPPED: PyYAML is not installed (apt-get install python3-yaml)")
    sys.exit(77)

manifest_path, app_id = sys.argv[1], sys.argv[2]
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
if not re.fullmatch(r"\d\d\.\d\d", str(manifest.get("runtime-version", ""))):
    fail("runtime-version is not a release such as '23.08'")

finish_args = manifest.get("finish-args", [])
for needed in ("--socket=x11", "--socket=wayland", "--device=dri", "--socket=pulseaudio",
               "--device=input", "--filesystem=xdg-pictures/Vortlane:create"):
    if needed not in finish_args:
        fail(f"finish-args lack {needed}")
for arg in finish_args:
    if arg in ("--filesystem=host", "--filesystem=home", "--device=all", "--share=network"):
        fail(f"finish-args grant more than the game needs: {arg}")

modules = manifest.get("modules", [])
names = [m.get("name") for m in modules if isinstance(m, dict)]
if len(names) != len(modules) or None in names:
    fail("every module is written out with a name")
for needed in ("mpg123", "SDL2_ttf", "glu"):
    if needed not in names:
        fail(f"no {needed} module")
if not names or names[-1] != "vortlane":
    fail("the last module is not vortlane")

for module in modules:
    name = module.get("name", "?")
    sources = module.get("sources", [])
    if not sources:
        fail(f"module {name} has no sources")
    for source in sources:
        kind = source.get("type")
        if kind in ("archive", "file") and "url" in source:
            if not re.fullmatch(r"[0-9a-f]{64}", str(source.get("sha256", ""))):
                fail(f"module {name}: {source['url']} has no sha256")
        elif kind == "git":
            if not source.get("url") or not (source.get("tag") or source.get("commit")):
                fail(f"module {name}: a git source names no tag or commit")
        elif kind in ("dir", "file", "patch"):
            path = os.path.normpath(os.path.join(base, source.get("path", "")))
            if not os.path.exists(path):
                fail(f"module {name}: {source.get('path')} does not exist ({path})")
            if kind == "dir" and not os.path.isfile(os.path.join(path, "CMakeLists.txt")):
                fail(f"module {name}: {source.get('path')} is not the source tree")
        else:
            fail(f"module {name}: a source of type {kind!r}")

for message in failures:
    print("FAIL:", message)
if not failures:
    print(f"ok: {os.path.basename(manifest_path)}: {len(modules)} modules, every local source present")
sys.exit(1 if failures else 0)
