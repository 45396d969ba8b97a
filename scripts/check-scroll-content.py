#!/usr/bin/env python3
"""Fails on a scroll area's content left to paint the palette's window colour.

QScrollArea::setWidget turns the content's autoFillBackground on, so a content told not to fill
before setWidget, or a plain `new QWidget` never told, paints the palette's window colour after
all: Qt's light grey under a page of either theme, with the dark theme's white text on it, or a
theme's colour a switch left behind. The fill is cleared after setWidget (or the area is
layout::transparentScrollArea, which does it).
The check reports `V->setAutoFillBackground(false)` followed, within the next lines of the same
file, by `setWidget(V)`; and `setWidget(V)` of a `V = new QWidget` not cleared after it.
Prints each offending line as file:line: text.
Usage: check-scroll-content.py [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)
CLEARED = re.compile(r'(?P<name>[\w.>\-]+?)\s*->\s*setAutoFillBackground\s*\(\s*false\s*\)')
HANDED = re.compile(r'->\s*setWidget\s*\(\s*(?P<name>[\w]+)\s*\)')
MADE = re.compile(r'->\s*setWidget\s*\(\s*[\w:]+\s*\(')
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
            code = '\n'.join(lines)
            for m in HANDED.finditer(code):
                name = m.group('name')
                if not re.search(r'\b' + re.escape(name) + r'\s*=\s*new\s+QWidget\b', code):
                    continue
                # A content told to fill paints a colour of its own choosing on purpose.
                if re.search(r'\b' + re.escape(name) + r'\s*->\s*setAutoFillBackground\s*\(\s*true\s*\)', code):
                    continue
                i = code.count('\n', 0, m.start())
                later = lines[i:i + WINDOW]
                if any(CLEARED.search(l) and CLEARED.search(l).group('name') == name for l in later):
                    continue
                failures.append(f'{rel}:{i + 1}: {text.split(chr(10))[i].strip()}  '
                                '(a plain content fills with the palette: clear its fill after setWidget)')
            # A content made by a call in the argument itself is never cleared after it.
            for m in MADE.finditer(code):
                i = code.count('\n', 0, m.start())
                failures.append(f'{rel}:{i + 1}: {text.split(chr(10))[i].strip()}  '
                                '(a content made in the call fills with the palette: hand over a named one '
                                'and clear its fill, or use layout::transparentScrollArea)')
    return sorted(set(failures))


def main(argv):
    root = argv[0] if argv else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} scroll content(s) left filling with the palette', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
