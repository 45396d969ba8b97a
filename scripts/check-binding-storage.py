#!/usr/bin/env python3
"""Fails on a class whose constructor does not make its bindable properties' entries up front.

Qt 6.4.2 grows an object's table of binding data when one of its properties is first observed;
grown under another property's notification, the table is freed while that notification reads
on (app/zanth_common/stores/base/binding_storage.h). So every constructor of a class with
Q_OBJECT_BINDABLE_PROPERTY members (or their _WITH_ARGS and COMPAT forms) calls
reserveBindingStorage(this, ...) naming all of them; a constructor that delegates to another of
its class is left to that one. A class that declares none (it inherits its base's) is reported
too, since its members then never get their entries.
Prints each offending class as file:line: text.
Usage: check-binding-storage.py [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
MACRO = re.compile(r'\bQ_OBJECT_(?:BINDABLE|COMPAT)_PROPERTY(?:_WITH_ARGS)?\s*\(')
RESERVE = re.compile(r'\breserveBindingStorage\s*\(')
PAIRS = {'(': ')', '{': '}', '[': ']', '<': '>'}


def code_of(text):
    return BLANKS.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def closing(code, at):
    """The index of the bracket that closes the one at `at`."""
    opener, closer, depth = code[at], PAIRS[code[at]], 0
    for i in range(at, len(code)):
        if code[i] == opener:
            depth += 1
        elif code[i] == closer:
            depth -= 1
            if depth == 0:
                return i
    return len(code)


def arguments(code, open_paren):
    """The top-level, comma-separated arguments of the call whose '(' is at open_paren."""
    found, depth, start = [], 0, open_paren + 1
    for i in range(open_paren, len(code)):
        c = code[i]
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth -= 1
            if depth == 0:
                found.append(code[start:i].strip())
                return found
        elif c == ',' and depth == 1:
            found.append(code[start:i].strip())
            start = i + 1
    return found


def body_of(code, params_open):
    """The [start, end) of the constructor body after the parameter list, or None for a declaration."""
    i, previous = closing(code, params_open) + 1, ')'
    while i < len(code):
        c = code[i]
        if c in '([':
            i, previous = closing(code, i) + 1, ')'
            continue
        if c == '{':
            if re.match(r'[\w>]', previous):  # a member's brace initialiser
                i, previous = closing(code, i) + 1, '}'
                continue
            return i, closing(code, i)
        if c == ';':
            return None
        if not c.isspace():
            previous = c
        i += 1
    return None


def read_tree(root):
    files = {}
    for folder, _, names in os.walk(os.path.join(root, 'app')):
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, '/')
                with open(path, encoding='utf-8', errors='replace') as f:
                    files[rel] = code_of(f.read())
    return files


def check(root):
    files = read_tree(root)
    classes = {}  # name -> (file, line, [members])
    for rel, code in files.items():
        for m in MACRO.finditer(code):
            if code[:m.start()].rstrip().endswith('#define'):
                continue
            args = arguments(code, m.end() - 1)
            if len(args) < 3:
                continue
            name = args[0].split('::')[-1]
            line = code.count('\n', 0, m.start()) + 1
            classes.setdefault(name, (rel, line, []))[2].append(args[2])
    failures = []
    for name, (rel, line, members) in sorted(classes.items()):
        patterns = [(re.compile(r'\b' + name + r'::' + name + r'\s*\('), ('.cpp', '.h')),
                    (re.compile(r'^[ \t]*(?:explicit\s+)?' + name + r'\s*\(', re.M), ('.h',))]
        constructors = 0
        for other, code in files.items():
            for pattern, suffixes in patterns:
                if not other.endswith(suffixes):
                    continue
                for m in pattern.finditer(code):
                    body = body_of(code, m.end() - 1)
                    if body is None:
                        continue
                    start, end = body
                    if re.search(r':\s*' + name + r'\s*[({]', code[closing(code, m.end() - 1):start]):
                        continue  # delegates
                    constructors += 1
                    reserved = set()
                    for call in RESERVE.finditer(code, start, end):
                        reserved.update(arguments(code, call.end() - 1)[1:])
                    missing = [member for member in members if member not in reserved]
                    if missing:
                        at = code.count('\n', 0, m.start()) + 1
                        failures.append(f'{other}:{at}: {name}\'s constructor does not reserve '
                                        f'{", ".join(missing)} (reserveBindingStorage(this, ...))')
        if constructors == 0:
            failures.append(f'{rel}:{line}: {name} has bindable properties but no constructor of its own '
                            f'to reserve them in (reserveBindingStorage(this, ...))')
    return failures


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    failures = check(root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
