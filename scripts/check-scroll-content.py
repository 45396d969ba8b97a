#!/usr/bin/env python3
"""Fails on a scroll area's content made transparent before it was handed to the area.

QScrollArea::setWidget turns the content's autoFillBackground on, so a content told not to fill
before setWidget paints the palette's window colour after all: Qt's light grey under a page of
either theme, with the dark theme's white text on it. The fill is cleared after setWidget.
The check reports `V->setAutoFillBackground(false)` followed, within the next lines of the same
file, by `setWidget(V)`.
Prints each offending line as file:line: text.
Usage: check-scroll-content.py [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)
CLEARED = re.compile(r'(?P<name>[\w.>\-]+?)\s*->\s*setAutoFillBackground\s*\(\s*false\s*\)')
# How far below the clearing a setWidget is still the same construction.
WINDOW = 120


def code_of(text):
    return BLANKS.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def check(root):
    failures = []
    for folder, _, names in os.walk(os.path.join(root, 'app')):
        for name in sorted(names):
            if not name.endswith('.cpp'):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            lines = code_of(text).split('\n')
            for i, line in enumerate(lines):
                for m in CLEARED.finditer(line):
                    handed = re.compile(r'\bsetWidget\s*\(\s*' + re.escape(m.group('name')) + r'\s*\)')
                    later = lines[i:i + WINDOW]
                    first = next((j for j, l in enumerate(later) if handed.search(l)), None)
                    if first is None:
                        continue
                    # A clearing again after the hand-over is the mended form.
                    again = any(CLEARED.search(l) and CLEARED.search(l).group('name') == m.group('name')
                                for l in later[first:])
                    if not again:
                        failures.append(f'{rel}:{i + 1}: {text.split(chr(10))[i].strip()}  '
                                        '(setWidget turns the fill back on: clear it after setWidget)')
    return failures


def main(argv):
    root = argv[0] if argv else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} scroll content(s) cleared before setWidget', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
