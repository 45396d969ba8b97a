#!/usr/bin/env python3
"""Fails on a task that is started and dropped: a call of a coroutine as a statement of its own.

A QCoro task runs to its first co_await at the call and then on, unowned, whatever happens to its
store (docs/conventions.md): its result is awaited, returned, or handed to spawn(). The check
knows the coroutines by their declarations in app/ (a function returning Task<...>); a name that
is also declared with another result type is left out, since a call cannot tell the two apart.
Prints each offending line as file:line: text.
Usage: check-dropped-tasks.py [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

FOLDERS = ('app',)
# Comments and literals become blanks, line breaks kept.
BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|R"\((?:.|\n)*?\)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
# A declaration or definition: result type, then the (qualified) name and its parameters.
DECLARATION = re.compile(
    r'(?P<type>\b[A-Za-z_][\w:]*(?:\s*<[^;(){}]*>)?)[\s&*]+(?:~?[A-Za-z_]\w*::)*(?P<name>[A-Za-z_]\w*)\s*\(')
NOT_TYPES = {'return', 'co_return', 'co_await', 'else', 'new', 'delete', 'throw', 'case', 'goto', 'using',
             'typedef', 'operator', 'if', 'while', 'for', 'switch', 'sizeof', 'emit', 'Q_EMIT'}
# A variable or member of another type under the same name (a hook: std::function<void()> name;).
VARIABLE = re.compile(r'(?P<type>\b[A-Za-z_][\w:]*(?:\s*<[^;{}]*?>)?)[\s&*]+(?P<name>[A-Za-z_]\w*)\s*(?:;|=[^=]|\{)')
# Library functions that share a coroutine's name (QObject::connect, QString::replace) are
# calls of another kind: the installed Qt headers name them.
QT_HEADERS = ('/usr/include/x86_64-linux-gnu/qt6', '/usr/include/qt6')
QT_MODULES = ('QtCore', 'QtGui', 'QtWidgets', 'QtNetwork')
CALL_START = re.compile(r'^[\s]*(?:[A-Za-z_]\w*(?:\(\))?\s*(?:\.|->|::)\s*)*$')


def code_of(text):
    return BLANKS.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def sources(root):
    for top in FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(('.h', '.cpp')):
                    path = os.path.join(folder, name)
                    with open(path, encoding='utf-8', errors='replace') as f:
                        yield os.path.relpath(path, root).replace(os.sep, '/'), f.read()


def declared(code, tasks, others):
    for pattern in (DECLARATION, VARIABLE):
        for m in pattern.finditer(code):
            kind = m.group('type').split('<')[0].strip().split('::')[-1]
            if kind in NOT_TYPES:
                continue
            if kind == 'Task':
                if tasks is not None and pattern is DECLARATION:
                    tasks.add(m.group('name'))
            else:
                others.add(m.group('name'))


def library_names():
    names = set()
    for top in QT_HEADERS:
        for module in QT_MODULES:
            folder = os.path.join(top, module)
            if not os.path.isdir(folder):
                continue
            for name in os.listdir(folder):
                if name.endswith('.h'):
                    with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                        declared(code_of(f.read()), None, names)
    return names


def coroutine_names(files):
    tasks, others = set(), set()
    for _, code in files:
        declared(code, tasks, others)
    return tasks - others - library_names()


def closing_paren(code, start):
    depth = 0
    for i in range(start, len(code)):
        if code[i] == '(':
            depth += 1
        elif code[i] == ')':
            depth -= 1
            if depth == 0:
                return i
    return -1


def without_header(prefix):
    """The statement's text with a leading `if (...)`, `while (...)`, `for (...)` or `else` off."""
    while True:
        stripped = prefix.lstrip()
        header = re.match(r'(?:if|while|for)\s*\(', stripped)
        if header:
            end = closing_paren(stripped, header.end() - 1)
            if end < 0:
                return stripped
            prefix = stripped[end + 1:]
        elif re.match(r'else\b', stripped):
            prefix = stripped[4:]
        else:
            return stripped


def check(root):
    files = [(rel, code_of(text), text) for rel, text in sources(root)]
    names = coroutine_names((rel, code) for rel, code, _ in files)
    if not names:
        return []
    call = re.compile(r'\b(' + '|'.join(sorted(names)) + r')\s*\(')
    failures = []
    for rel, code, text in files:
        for m in call.finditer(code):
            start = max(code.rfind(';', 0, m.start()), code.rfind('{', 0, m.start()),
                        code.rfind('}', 0, m.start()))
            # Only a call that opens its statement (`name(...);`, `object->name(...);`), also
            # as the body of an if, else, while or for without braces.
            if not CALL_START.match(without_header(code[start + 1:m.start()])):
                continue
            end = closing_paren(code, m.end() - 1)
            if end < 0 or not code[end + 1:].lstrip().startswith(';'):
                continue
            number = code.count('\n', 0, m.start()) + 1
            line = text.split('\n')[number - 1].strip()
            failures.append(f'{rel}:{number}: {line}  (the task of {m.group(1)}() is dropped)')
    return failures


def main(argv):
    root = argv[0] if argv else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} dropped task(s): await, return or spawn() them', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
