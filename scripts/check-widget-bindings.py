#!/usr/bin/env python3
"""Fails on a widget that connects to a store's NOTIFY signal instead of following it with bind().

On Qt 6.4 a NOTIFY signal fires at the write, even inside a batch, so a slot sees half of an
update (docs/conventions.md); widgets follow store properties through bind(). The check reads the
widget folders: app/zanth_common/ui/, app/zanth_common/pages/, app/zanth_core/ and the pages of
each feature (app/zanth_<feature>/pages/), and reports a connect() one of whose arguments is a
store's change signal: &...State::...Changed, a variable that holds one, or a string-based
SIGNAL(...Changed(...)) (its sender's type is not known to the check, and a widget names its own
widgets' signals by pointer).
Prints each offending line as file:line: text.
Usage: check-widget-bindings.py [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

# The core, and every pages/ or ui/ folder of a feature or of one of its sub-areas (claims/forms/ui/),
# but not a folder of models or assets that happens to be named so.
WIDGET_FOLDER = re.compile(r'^app/(?:zanth_core/|zanth_\w+/(?:(?!models/|assets/)\w+/)*(?:pages|ui)/)')
BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
CONNECT = re.compile(r'\bconnect\s*\(')
STORE_SIGNAL = re.compile(r'&\s*(?:\w+::)*(?P<store>\w*State\w*)\s*::\s*(?P<signal>\w+Changed)\b')
# A name the file gives such a signal: `const auto changed = &LoginState::domainChanged;`.
SIGNAL_VARIABLE = re.compile(r'\b(?P<name>\w+)\s*(?:=|\{)\s*' + STORE_SIGNAL.pattern)
STRING_SIGNAL = re.compile(r'\bSIGNAL\s*\(\s*(?P<signal>\w+Changed)\s*\(')


def code_of(text):
    return BLANKS.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def arguments(code, open_paren):
    depth = 0
    for i in range(open_paren, len(code)):
        if code[i] == '(':
            depth += 1
        elif code[i] == ')':
            depth -= 1
            if depth == 0:
                return code[open_paren:i]
    return code[open_paren:]


def check(root):
    failures = []
    for folder, _, names in os.walk(os.path.join(root, 'app')):
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            if not WIDGET_FOLDER.match(rel):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            code = code_of(text)
            variables = {v.group('name'): v for v in SIGNAL_VARIABLE.finditer(code)}
            for m in CONNECT.finditer(code):
                args = arguments(code, m.end() - 1)
                signal = STORE_SIGNAL.search(args)
                if not signal:
                    signal = next((variables[word] for word in re.findall(r'\b\w+\b', args) if word in variables),
                                  None)
                if signal:
                    what = f'{signal.group("store")}::{signal.group("signal")}'
                else:
                    signal = STRING_SIGNAL.search(args)
                    if not signal:
                        continue
                    what = signal.group('signal')
                number = code.count('\n', 0, m.start()) + 1
                line = text.split('\n')[number - 1].strip()
                failures.append(f'{rel}:{number}: {line}  (follow {what} with bind())')
    return failures


def main(argv):
    root = argv[0] if argv else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} widget connection(s) to a store signal', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
