#!/usr/bin/env python3
"""Every source of a unity build compiles on its own.

A unity build compiles a target's sources in batches, so a source that
forgot an include still builds when an earlier one of its batch made the
declaration. This checks each source alone, with its batch's command and
-fsyntax-only (no code is generated), and lists those that fail.

    python3 scripts/check_includes.py [build] [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ap = argparse.ArgumentParser()
ap.add_argument("build", nargs="?", default="build")
ap.add_argument("--jobs", type=int, default=os.cpu_count())
args = ap.parse_args()

batches = json.load(open(os.path.join(args.build, "compile_commands.json")))
checks = []
for batch in batches:
    if not re.search(r"/Unity/unity_\d+_cxx\.cxx$", batch["file"]):
        continue
    argv = shlex.split(batch["command"])
    kept, skip = [], False
    for a in argv:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-c"):
            skip = a != "-c"
        elif a != "-MD" and a != batch["file"]:
            kept.append(a)
    with open(batch["file"]) as f:
        for source in re.findall(r'^#include "(.*)"$', f.read(), re.M):
            checks.append((kept + ["-fsyntax-only", source], batch["directory"], source))


def check(entry):
    argv, directory, source = entry
    run = subprocess.run(argv, cwd=directory, capture_output=True, text=True)
    return source, run.returncode, run.stderr


failed = 0
with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
    for source, code, err in pool.map(check, checks):
        if code:
            failed += 1
            print(f"{source} does not compile on its own:\n{err}", file=sys.stderr)
print(f"includes: {len(checks) - failed} of {len(checks)} sources compile on their own")
sys.exit(1 if failed else 0)
