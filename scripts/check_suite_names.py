#!/usr/bin/env python3
"""Fails, naming each, when a GoogleTest suite is not named after its file.

The suites of FooTest.cpp are FooTest, or Foo<Something>Test when the file
needs several; a suite that a helper header Bar.h declares is BarTest. Two
files of one folder (one binary) never share a suite.

Usage: check_suite_names.py [REPOSITORY]
"""
import os
import re
import sys

TEST_RE = re.compile(r'^[ \t]*(?:TEST|TEST_F|TEST_P)\s*\(\s*(\w+)\s*,', re.M)
FOLDERS = ('tests', 'bench')


def base_of(name):
    stem = os.path.splitext(name)[0]
    return stem[:-4] if stem.endswith('Test') and len(stem) > 4 else stem


def follows(suite, base):
    return suite.startswith(base) and suite.endswith('Test') and len(suite) >= len(base) + 4


def faults(root):
    found, seen = [], 0
    for top in FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            owners = {}
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8') as f:
                    text = f.read()
                shown = os.path.relpath(path, root)
                for suite in dict.fromkeys(TEST_RE.findall(text)):
                    seen += 1
                    base = base_of(name)
                    if not follows(suite, base):
                        found.append(f'{shown}: suite {suite} should be {base}Test or {base}<Something>Test')
                    other = owners.setdefault(suite, shown)
                    if other != shown:
                        found.append(f'{shown}: suite {suite} is also the suite of {other}')
    if not seen:
        found.append(f'no test suite under {root}: wrong folder?')
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    found = faults(root)
    for line in found:
        print(line)
    if found:
        print(f'{len(found)} suite name(s) break the rule of docs/architecture.md ("Test names")', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
