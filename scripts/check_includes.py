#!/usr/bin/env python3
"""Every source of a unity build, and every header, compiles on its own.

A unity build compiles a target's sources in batches, so a source that
forgot an include still builds when an earlier one of its batch made the
declaration, and a header builds wherever its includers happen to include
what it forgot. This compiles each source of a batch alone, and each header
alone (as the only include of an empty unit), with its batch's command and
-fsyntax-only (no code is generated), and lists those that fail.

What it need not compile is left out:
- a source its build compiles as if alone: the first of its batch (nothing
  comes before it), or one built without a batch;
- a header whose first line of code is the include of a source compiled
  alone, here or by the build: that compiles the header alone first;
- a unit that compiled here before, when its command and every file it read
  are unchanged (the results are kept in the cache folder, by default
  beside the build; CI keeps them across runs).

    python3 scripts/check_includes.py [build] [--jobs N] [--cache FOLDER] [--under FOLDER]... [--only sources|headers]
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER_FOLDERS = ("src", "tests", "bench", "fuzz")

ap = argparse.ArgumentParser()
ap.add_argument("build", nargs="?", default="build")
ap.add_argument("--jobs", type=int, default=os.cpu_count())
ap.add_argument("--cache", help="folder of the results kept between runs (default: BUILD/includes-check)")
ap.add_argument("--under", action="append", default=[], help="check only the files below this folder of the sources")
ap.add_argument("--only", choices=("sources", "headers"), help="check only the sources, or only the headers")
args = ap.parse_args()
build = os.path.abspath(args.build)
cache_folder = os.path.abspath(args.cache or os.path.join(build, "includes-check"))
started = time.monotonic()


def command_alone(entry):
    """The entry's command without its input, output and dependency file."""
    kept, skip = [], False
    for a in shlex.split(entry["command"]):
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ", "-include"):
            # A precompiled or forced include would hide what a unit forgot.
            skip = True
        elif a in ("-c", "-MD", "-MMD", "-Winvalid-pch") or a == entry["file"]:
            continue
        else:
            kept.append(a)
    return kept


def first_include(path):
    """The file a source includes before any other line of code, or None."""
    text = open(path, encoding="utf-8", errors="replace").read()
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    for line in text.splitlines():
        line = line.split("//", 1)[0].strip()
        if not line:
            continue
        m = re.match(r'#\s*include\s*"([^"]+)"', line)
        return m.group(1) if m else None
    return None


def resolve(name, source, argv, directory):
    """Where a quoted include of `source` leads: its folder first, then -I."""
    folders = [os.path.dirname(source)]
    for i, a in enumerate(argv):
        if a == "-I" and i + 1 < len(argv):
            folders.append(argv[i + 1])
        elif a.startswith("-I") and len(a) > 2:
            folders.append(a[2:])
    for folder in folders:
        path = os.path.normpath(os.path.join(directory, folder, name))
        if os.path.isfile(path):
            return path
    return None


# Sources to compile alone, those the build compiles alone, and the command
# of each folder's batches (a header alone compiles with its folder's).
entries = json.load(open(os.path.join(build, "compile_commands.json")))
checks = []          # (what, argv, directory, path)
alone = []           # (source, argv, directory) compiled alone by the build or here
folder_command = {}  # source folder -> (argv, directory)
for entry in entries:
    argv = command_alone(entry)
    directory = entry["directory"]
    if re.search(r"/Unity/unity_\d+_cxx\.cxx$", entry["file"]):
        with open(entry["file"]) as f:
            sources = re.findall(r'^#include "(.*)"$', f.read(), re.M)
    else:
        sources = [entry["file"]]
    for place, source in enumerate(sources):
        source = os.path.normpath(os.path.join(directory, source))
        if not source.startswith(ROOT + os.sep) or source.startswith(build + os.sep):
            continue   # generated: moc's and uic's output
        folder_command.setdefault(os.path.dirname(source), (argv, directory))
        alone.append((source, argv, directory))
        # The first of a batch compiles with nothing before it.
        if place > 0:
            checks.append(("source", argv + ["-fsyntax-only", source], directory, source))

covered = set()
includer_command = {}   # header -> (argv, directory) of a source that includes it
for source, argv, directory in sorted(alone):
    name = first_include(source)
    if name:
        path = resolve(name, source, argv, directory)
        if path:
            covered.add(path)
    with open(source, encoding="utf-8", errors="replace") as f:
        for name in re.findall(r'^\s*#\s*include\s*"([^"]+)"', f.read(), re.M):
            path = resolve(name, source, argv, directory)
            if path:
                includer_command.setdefault(path, (argv, directory))

headers = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--"] + [f"{f}/*.h" for f in HEADER_FOLDERS],
                         capture_output=True, text=True, check=True).stdout.split("\0")
unowned = []
for rel in filter(None, headers):
    header = os.path.join(ROOT, rel)
    if header in covered:
        continue
    # The command of a source that includes it (its libraries' folders),
    # else its folder's, else that of the nearest folder below or above it.
    if header in includer_command:
        argv, directory = includer_command[header]
        checks.append(("header", argv + ["-fsyntax-only", "-x", "c++", os.devnull, "-include", header], directory, header))
        continue
    folder, owner = os.path.dirname(header), None
    while owner is None and folder.startswith(ROOT + os.sep):
        below = sorted(k for k in folder_command if k == folder or k.startswith(folder + os.sep))
        owner = below[0] if below else None
        folder = os.path.dirname(folder)
    if owner is None:
        unowned.append(rel)
        continue
    argv, directory = folder_command[owner]
    checks.append(("header", argv + ["-fsyntax-only", "-x", "c++", os.devnull, "-include", header], directory, header))


# Results kept between runs: a unit that passed is not compiled again while
# its command, the compiler and every file it read stay the same.
os.makedirs(cache_folder, exist_ok=True)
cache_file = os.path.join(cache_folder, "passed.json")
try:
    passed = json.load(open(cache_file))
except (OSError, ValueError):
    passed = {}
compiler = subprocess.run([checks[0][1][0], "--version"], capture_output=True, text=True).stdout if checks else ""
digests = {}


def digest(path):
    if path not in digests:
        try:
            with open(path, "rb") as f:
                digests[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            digests[path] = "missing"
    return digests[path]


def system_folders(argv):
    """The system headers' folders with their times: a package installed
    or upgraded renames files into them, which moves the time."""
    folders = ["/usr/include"] + [argv[i + 1] for i, a in enumerate(argv[:-1]) if a == "-isystem"]
    return [(f, os.stat(f).st_mtime_ns if os.path.isdir(f) else 0) for f in folders]


def unit_key(argv, directory):
    return hashlib.sha256(json.dumps([compiler, directory, argv, system_folders(argv)]).encode()).hexdigest()


def files_digest(files):
    return hashlib.sha256("\n".join(f + " " + digest(os.path.join(ROOT, f)) for f in files).encode()).hexdigest()


def still_passes(argv, directory):
    kept = passed.get(unit_key(argv, directory))
    return kept is not None and files_digest(kept["files"]) == kept["digest"]


# The files a unit read, but for the system's headers (their folders are in
# the key), relative to the source root where they lie below it.
def read_depfile(path, directory):
    text = open(path).read().replace("\\\n", " ")
    files = text.split(":", 1)[1].split() if ":" in text else []
    return sorted({os.path.relpath(os.path.normpath(os.path.join(directory, f)), ROOT) for f in files if f != os.devnull})


def check(entry):
    what, argv, directory, path = entry
    with tempfile.TemporaryDirectory() as tmp:
        depfile = os.path.join(tmp, "unit.d")
        run = subprocess.run(argv + ["-MMD", "-MF", depfile], cwd=directory, capture_output=True, text=True)
        files = read_depfile(depfile, directory) if run.returncode == 0 and os.path.exists(depfile) else []
    return entry, run.returncode, run.stderr, files


if args.under:
    folders = [os.path.join(ROOT, u.rstrip("/")) + os.sep for u in args.under]
    checks = [c for c in checks if any(c[3].startswith(f) for f in folders)]
    unowned = [u for u in unowned if any(os.path.join(ROOT, u).startswith(f) for f in folders)]
if args.only:
    checks = [c for c in checks if c[0] == args.only[:-1]]
def save():
    with open(cache_file + ".new", "w") as f:
        json.dump(passed, f)
    os.replace(cache_file + ".new", cache_file)


todo = [c for c in checks if not still_passes(c[1], c[2])]
failed = []
with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
    for done, ((what, argv, directory, path), code, err, files) in enumerate(pool.map(check, todo), 1):
        # Kept as it goes: a run stopped halfway need not start again.
        if done % 50 == 0:
            save()
        key = unit_key(argv, directory)
        if code:
            failed.append(path)
            passed.pop(key, None)
            print(f"{os.path.relpath(path, ROOT)} does not compile on its own:\n{err}", file=sys.stderr)
        else:
            passed[key] = {"files": files, "digest": files_digest(files)}

save()

sources = sum(1 for c in checks if c[0] == "source")
print(f"includes: {len(checks) - len(failed)} of {len(checks)} units compile on their own"
      f" ({sources} sources, {len(checks) - sources} headers; {len(covered)} headers checked through their source;"
      f" {len(checks) - len(todo)} unchanged since they passed; {time.monotonic() - started:.0f} s)")
if unowned:
    print("includes: headers in no folder with a command: " + ", ".join(unowned), file=sys.stderr)
sys.exit(1 if failed or unowned else 0)
