#!/usr/bin/env python3
"""Which library headers the code includes itself, and how often.

Preprocesses every translation unit of a build folder's compile database
(or one in STEP) with -H and counts, per kind of target, the Qt, STL and
GoogleTest headers that a file of ours includes directly. The precompiled
headers of cmake/PrecompiledHeaders.cmake hold those that most units of a
kind reach; rerun this when the tree changes much.

    python3 bench/headers.py [build] [--step N] [--min PERCENT]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
from collections import Counter, defaultdict

ap = argparse.ArgumentParser()
ap.add_argument("build", nargs="?", default="build")
ap.add_argument("--step", type=int, default=1, help="take one unit in STEP")
ap.add_argument("--min", type=float, default=30.0, help="smallest share shown, in percent")
args = ap.parse_args()

root = next(line.split("=", 1)[1].strip()
            for line in open(os.path.join(args.build, "CMakeCache.txt"))
            if line.startswith("CMAKE_HOME_DIRECTORY:"))
units = json.load(open(os.path.join(args.build, "compile_commands.json")))
units = [u for u in units if u["file"].endswith(".cpp") and "_autogen" not in u["file"]
         and u["file"].startswith(root + os.sep)][:: args.step]


def kind(unit):
    tests = os.sep + "tests" + os.sep in unit["file"] or os.sep + "bench" + os.sep in unit["file"]
    windows = "-DQT_WIDGETS_LIB" in unit["command"]
    return ("test " if tests else "module ") + ("widgets" if windows else "core")


def entries(unit):
    """The library headers included by a file of ours, once each."""
    argv = shlex.split(unit["command"])
    out = []
    skip = False
    for a in argv:
        if skip:
            skip = False
            continue
        if a in ("-o", "-include"):
            skip = True
            continue
        if a == "-c" or a.startswith("-Winvalid-pch"):
            continue
        out.append(a)
    out += ["-E", "-H", "-w", "-o", os.devnull]
    run = subprocess.run(out, cwd=unit["directory"], capture_output=True, text=True)
    found = set()
    stack = []  # (depth, ours)
    for line in run.stderr.splitlines():
        m = re.match(r"^(\.+) (.*)$", line)
        if not m:
            continue
        depth, path = len(m.group(1)), os.path.normpath(m.group(2))
        while stack and stack[-1][0] >= depth:
            stack.pop()
        parent_ours = stack[-1][1] if stack else True
        ours = path.startswith(root + os.sep)
        if parent_ours and not ours:
            found.add(public_name(path))
        stack.append((depth, ours))
    return kind(unit), found


def public_name(path):
    m = re.search(r"/qt6/(Qt\w+/\w+(\.h)?)$", path)
    if m:
        return "<" + m.group(1) + ">"
    m = re.search(r"/include/c\+\+/\d+/(\w+)$", path)
    if m:
        return "<" + m.group(1) + ">"
    m = re.search(r"/include/((gtest|gmock)/.*)$", path)
    if m:
        return "<" + m.group(1) + ">"
    return path


counts = defaultdict(Counter)
totals = Counter()
with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
    for k, found in pool.map(entries, units):
        totals[k] += 1
        counts[k].update(found)

for k in sorted(totals):
    print(f"# {k}: {totals[k]} units")
    for name, n in counts[k].most_common():
        share = 100.0 * n / totals[k]
        if share < args.min:
            break
        print(f"{share:5.1f}%  {name}")
    print()
sys.exit(0)
