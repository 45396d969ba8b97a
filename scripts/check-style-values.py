#!/usr/bin/env python3
"""Fails on a colour literal in app/ outside the theme: an ARGB number (0xAARRGGBB, with or without
a u suffix), a QColor of numbers, of a QRgb, of a "#rrggbb" text or a colour name (a temporary, a
declared variable or a fromRgb/fromHsv/... factory), qRgb()/qRgba() of numbers, a named
Qt::red/white/black/..., a QColorConstants colour, a style sheet's "#rrggbb".

Colours come from the theme's slots (app/zanth_common/ui/theme/). A file that still holds
literals is named in scripts/style-values-allowlist.txt: data palettes (the avatars' gradients)
for good, widgets until their colours move into slots. A listed file that holds none any more
is reported too, so the list only shrinks.
Prints each offending line as file:line: text.
Usage: check-style-values.py [--allowlist FILE] [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

# A number as C++ writes one: decimal, or hex with any unsigned/long suffix (0xFFE2F6E2u).
NUM = r'(?:0[xX][0-9A-Fa-f]+|[\d.]+)[uUlL]*'
# An operand of a bitwise operator is a mask (0x7FFFFFFFu, an opaque alpha), not a colour.
ARGB = re.compile(r'(?<![&|^])(?<![&|^] )\b0[xX][0-9A-Fa-f]{8}[uUlL]*\b(?!\s*[&|^])'
                  # A colour by its components, by name, or by a "#rrggbb" text: a literal all the same,
                  # as a temporary, a declared variable (QColor c(…) / QColor c{…}) or a factory.
                  r'|\bQColor\s*(?:\w+\s*)?(?:::from(?:Rgb|Rgba|Hsv|Hsl|Cmyk)F?\s*)?[({]\s*' + NUM + r'\s*,'
                  # A QRgb of six or eight hex digits: QColor(0x336699), QColor::fromRgb(0x336699).
                  r'|\bQColor\s*(?:\w+\s*)?(?:::fromRgba?\s*)?[({]\s*0[xX][0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?\b'
                  r'|\bqRgba?\s*\(\s*' + NUM + r'\s*,'
                  r'|\bQt::(?:white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta'
                  r'|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray)\b'
                  r'|\bQColorConstants::(?!Transparent\b)(?:Svg::)?\w+'
                  r'|\bQColor\s*(?:\w+\s*)?(?:::fromString\s*)?[({]\s*'
                  r'(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|QStringView)\s*\(\s*)?u?"(?:#|[A-Za-z]+")'
                  # A style sheet's colour: "color: #336699", "background-color: #fff".
                  r'|"' + '\x01' + '"')
THEME = 'app/zanth_common/ui/theme/'
# Comments and literals, so that a colour named in a comment or a text counts for nothing; a text
# that starts with "#" stays, since QColor("#123456") is a colour literal too, and so does a bare
# colour name ("white") as QColor reads one. A text holding a style sheet's colour becomes a mark
# the pattern above finds.
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
STYLE_COLOUR = re.compile(r'(?:color|background|border|outline|fill|stroke)[\w-]*\s*:[^;"]*#[0-9A-Fa-f]{3,8}\b')
BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(m):
    text = m.group(0)
    if text.startswith('"'):
        if STYLE_COLOUR.search(text):
            return '"\x01"' + ' ' * (len(text) - 3)
        if text.startswith('"#') or re.fullmatch(r'"[A-Za-z]+"', text):
            return text
    return re.sub(r'[^\n]', ' ', text)


def code_of(text):
    return BLANKS.sub(blank, text)


def read_allowlist(path):
    allowed = set()
    if path and os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].strip()
                if line:
                    allowed.add(line)
    return allowed


def check(root, allowed):
    failures = []
    holding = set()
    for folder, _, names in os.walk(os.path.join(root, 'app')):
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            if rel.startswith(THEME):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            lines = text.split('\n')
            for number, line in enumerate(code_of(text).split('\n'), 1):
                if not ARGB.search(line):
                    continue
                holding.add(rel)
                if rel not in allowed:
                    failures.append(f'{rel}:{number}: {lines[number - 1].strip()}  (a colour outside the theme)')
    for rel in sorted(allowed - holding):
        failures.append(f'{rel}: listed as holding colours, but holds none: take it off the list')
    return failures


def main(argv):
    args = list(argv)
    root_default = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    allowlist = os.path.join(root_default, 'scripts', 'style-values-allowlist.txt')
    if args and args[0] == '--allowlist':
        allowlist = args[1]
        args = args[2:]
    root = args[0] if args else root_default
    failures = check(root, read_allowlist(allowlist))
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} colour literal(s) outside the theme', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
