#!/usr/bin/env python3
"""Every program the shell scripts of the tree call is in scripts/programs.txt with the Debian
package that brings it, so that scripts/install-deps.sh installs it and scripts/test.sh finds it
before the suite starts: a flow that calls a program a fresh machine lacks fails here, on any
machine, instead of on the first fresh one.

Usage: check-programs.py ROOT   lists each call of an unlisted program (file:line) and each
                                listed program this machine lacks, with its package

The scripts are read, not run: a word is a call where bash would run it (the start of a command,
after a pipe, ;, &&, ||, $( or a keyword, and after the wrappers that run their arguments, such
as timeout and env). Quoted text, here-documents, case patterns, array items, redirection targets
and the scripts' own functions are no calls; a word with a $ or a / in it names no program of
the system."""
import os
import re
import shlex
import shutil
import sys

# The scripts whose calls count: those of the tree's tools and of the tests.
SCRIPT_FOLDERS = ('scripts', 'tests', 'bench', 'teststand', 'screens')

BUILTINS = set('''
    . : [ [[ ]] { } ! alias bg bind break builtin caller cd command compgen complete compopt
    continue declare dirs disown echo enable eval exec exit export false fc fg getopts hash help
    history jobs kill let local logout mapfile popd printf pushd pwd read readarray readonly
    return set shift shopt source suspend test time times trap true type typeset ulimit umask
    unalias unset wait case esac if then else elif fi for select while until do done in function
    coproc
'''.split())

# Wrappers that run the command after their own options: (program, how many option words take
# a value after them).
WRAPPER_VALUE_OPTIONS = {
    'timeout': {'-s', '--signal', '-k', '--kill-after'},
    'env': {'-u', '--unset', '-C', '--chdir', '-S'},
    'taskset': set(),
    'nice': {'-n', '--adjustment'},
    'nohup': set(),
    'setsid': set(),
    'stdbuf': {'-i', '-o', '-e'},
    'xvfb-run': {'-n', '--server-num', '-s', '--server-args', '-f', '--auth-file', '-e',
                 '--error-file', '-p', '--xauth-protocol', '-w', '--wait'},
    'dbus-run-session': {'--config-file', '--dbus-daemon'},
    'sudo': {'-u', '-g'},
    'exec': {'-a'},
    'command': set(),
    'builtin': set(),
    'time': set(),
}
# Wrappers whose first word after the options is their own (a duration, a CPU list).
WRAPPER_FIRST_ARGUMENT = {'timeout', 'taskset'}


def strip_heredocs(text):
    """Blanks the bodies of here-documents, keeping the line count."""
    lines = text.split('\n')
    out = []
    pending = []
    for line in lines:
        if pending:
            word, dash = pending[0]
            if (line.lstrip('\t') if dash else line) == word:
                pending.pop(0)
            out.append('')
            continue
        out.append(line)
        code = line.split('#', 1)[0] if not re.search(r'<<', line) else line
        for m in re.finditer(r'<<(-?)\s*(["\']?)([A-Za-z_][A-Za-z_0-9]*)\2', code):
            if code[max(0, m.start() - 1):m.start()] == '<':  # <<< is a here-string
                continue
            pending.append((m.group(3), m.group(1) == '-'))
    return '\n'.join(out)


class Scanner:
    """Reads shell text the way bash quotes it and gives back the text a command reads: each
    comment blanked, each quoted span and ${...} turned into $ signs, each $(...) and `...`
    into a word X, all keeping the lines. The commands inside each substitution come out
    apart, in the same form, with the line they start on."""

    def __init__(self, text):
        self.text = text
        self.inner = []  # (clean text, line of its start)

    def line_at(self, i):
        return 1 + self.text.count('\n', 0, i)

    def code(self, i, closer=None):
        """Command text from i to the unmatched closer (')' or '`') or the end: (clean, end)."""
        text, n = self.text, len(self.text)
        out = []
        depth = 0
        while i < n:
            c = text[i]
            if closer == '`' and c == '`':
                return ''.join(out), i
            if closer == ')' and c == ')' and depth == 0:
                return ''.join(out), i
            if c == '\\':
                out.append(text[i:i + 2])
                i += 2
            elif c == '#' and (i == 0 or text[i - 1] in ' \t\n;|&()'):
                j = text.find('\n', i)
                j = n if j < 0 else j
                out.append(' ' * (j - i))
                i = j
            elif c in '"\'' or text.startswith('${', i) or text.startswith('$(', i) or c == '`':
                span, i = self.word(i)
                out.append(span)
            else:
                if c == '(':
                    depth += 1
                elif c == ')':
                    depth -= 1
                out.append(c)
                i += 1
        return ''.join(out), i

    def word(self, i):
        """A quoted span, ${...} or substitution at i: (its stand-in, the index after it)."""
        text, n = self.text, len(self.text)
        start = i
        if text.startswith('$((', i):
            depth, j = 0, i + 1
            while j < n:
                depth += {'(': 1, ')': -1}.get(text[j], 0)
                if depth == 0:
                    break
                j += 1
            return self.blank(start, j + 1, '$'), j + 1
        if text.startswith('$(', i) or text[i] == '`':
            opener = 2 if text[i] == '$' else 1
            clean, j = self.code(i + opener, ')' if opener == 2 else '`')
            self.inner.append((clean, self.line_at(i + opener)))
            return 'X' + self.blank(start + 1, j + 1, ' '), j + 1
        if text[i] == "'":
            j = text.find("'", i + 1)
            j = n - 1 if j < 0 else j
            return self.blank(start, j + 1, '$'), j + 1
        if text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == '\\':
                    j += 2
                elif text.startswith('$(', j) or text.startswith('${', j) or text[j] == '`':
                    _, j = self.word(j)
                else:
                    j += 1
            return self.blank(start, j + 1, '$'), j + 1
        # ${...}
        j = i + 2
        while j < n and text[j] != '}':
            if text[j] == '\\':
                j += 2
            elif text[j] in '"\'' or text.startswith('$(', j) or text.startswith('${', j) or text[j] == '`':
                _, j = self.word(j)
            else:
                j += 1
        return self.blank(start, j + 1, '$'), j + 1

    def blank(self, start, end, fill):
        return re.sub(r'[^\n]', fill, self.text[start:end])


def clean_parts(text):
    """The command texts of a script, its own and those of its substitutions, each clean."""
    scanner = Scanner(strip_heredocs(text))
    top, _ = scanner.code(0)
    return [(top, 1)] + scanner.inner


def tokens(text, base_line):
    """The words and operators of text, each with its line; a line's end is a ';'-like operator
    unless a backslash continues the line."""
    for offset, line_text in enumerate(text.split('\n')):
        continued = line_text.endswith('\\')
        if continued:
            line_text = line_text[:-1]
        lex = shlex.shlex(line_text, posix=True, punctuation_chars=';&|()<>')
        lex.whitespace = ' \t\r'
        lex.commenters = ''
        lex.wordchars += '-+=:,.%@/$[]{}!*?^~'
        try:
            words = list(lex)
        except ValueError:  # an unbalanced quote: the line names nothing we can read
            words = []
        for word in words:
            yield word, base_line + offset
        if not continued:
            yield '\n', base_line + offset


def calls(text, base_line=1):
    """(word, line) for each word in a command's place."""
    result = []
    toks = list(tokens(text, base_line))
    command = True           # the next word starts a command
    skip_value = False       # the next word is a redirection's target or a wrapper's value
    wrapper = None           # options of this wrapper come before its command
    wrapper_first = False    # the wrapper's own first argument is still to come
    array_depth = 0          # inside name=( ... )
    test_depth = 0           # inside [[ ... ]]
    case_pattern = False     # a case pattern until its )
    in_case_head = False     # between case and in
    for_head = False         # between for and do / ;
    arithmetic = False       # inside (( ... ))
    prev = None
    for tok, line in toks:
        is_punct = bool(tok) and all(ch in ';&|()<>\n' for ch in tok)
        if arithmetic:
            if is_punct and '))' in tok:
                arithmetic = False
                command = False
            prev = tok
            continue
        if is_punct and tok.startswith('((') and (command or for_head):
            arithmetic = '))' not in tok
            for_head = False
            prev = tok
            continue
        if array_depth:
            if is_punct and '(' in tok:
                array_depth += tok.count('(')
            if is_punct and ')' in tok:
                array_depth -= tok.count(')')
                if array_depth <= 0:
                    array_depth = 0
                    command = False
            prev = tok
            continue
        if is_punct:
            if tok[0] in '<>' or tok in ('&>', '&>>', '>&'):
                if '(' in tok:          # <( ... ) and >( ... ) run a command
                    command = True
                    skip_value = False
                else:
                    skip_value = True
                prev = tok
                continue
            if prev is not None and prev.endswith('=') and tok.startswith('('):
                array_depth = tok.count('(') - tok.count(')')
                if array_depth == 0:
                    command = False
                prev = tok
                continue
            if case_pattern and ')' in tok:
                case_pattern = False
            if ';;' in tok or ';&' in tok:
                case_pattern = True
            if '\n' in tok or ';' in tok:
                for_head = False
                in_case_head = False
            command = True
            wrapper = None
            wrapper_first = False
            skip_value = False
            prev = tok
            continue
        if skip_value:
            skip_value = False
            prev = tok
            continue
        if test_depth:
            if tok == ']]':
                test_depth = 0
                command = False
            prev = tok
            continue
        if in_case_head:
            if tok == 'in':
                in_case_head = False
                case_pattern = True
            prev = tok
            continue
        if for_head:
            if tok == 'do':
                for_head = False
                command = True
            prev = tok
            continue
        if case_pattern:
            if tok == 'esac':
                case_pattern = False
                command = False
            prev = tok
            continue
        if wrapper is not None:
            if tok.startswith('-') and not wrapper_first:
                if tok in WRAPPER_VALUE_OPTIONS.get(wrapper, ()):
                    skip_value = True
                prev = tok
                continue
            if wrapper == 'env' and re.match(r'^[A-Za-z_][A-Za-z_0-9]*=', tok):
                prev = tok
                continue
            if wrapper_first and not tok.startswith('-'):
                wrapper_first = False
                prev = tok
                continue
            if wrapper_first:
                prev = tok
                continue
            wrapper = None
            command = True
        if not command:
            prev = tok
            continue
        if re.match(r'^[A-Za-z_][A-Za-z_0-9]*(\[[^]]*\])?\+?=', tok):  # an assignment before the command
            if tok.endswith('='):
                prev = tok
                continue
            prev = tok
            continue
        if tok == '[[':
            test_depth = 1
            prev = tok
            continue
        if tok == 'case':
            in_case_head = True
            prev = tok
            continue
        if tok in ('for', 'select'):
            for_head = True
            prev = tok
            continue
        if tok in ('if', 'then', 'else', 'elif', 'do', 'while', 'until', '!', '{', 'time', 'coproc'):
            prev = tok
            continue
        if tok in ('}', 'fi', 'done', 'esac'):
            command = False
            prev = tok
            continue
        if tok in WRAPPER_VALUE_OPTIONS:
            if tok not in BUILTINS or tok in ('exec', 'command', 'time'):
                if tok not in BUILTINS:
                    result.append((tok, line))
                wrapper = tok
                wrapper_first = tok in WRAPPER_FIRST_ARGUMENT
                command = False
                prev = tok
                continue
        result.append((tok, line))
        command = False
        prev = tok
    return result


def script_files(root):
    for folder in SCRIPT_FOLDERS:
        top = os.path.join(root, folder)
        for here, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if d not in ('node_modules', '__pycache__'))
            for name in sorted(files):
                path = os.path.join(here, name)
                if name.endswith('.sh') or name.endswith('.sh.in'):
                    yield path
                    continue
                try:
                    with open(path, 'rb') as f:
                        head = f.readline(100)
                except OSError:
                    continue
                if re.match(rb'#!\s*\S*(/bash|/sh|env\s+(ba)?sh)\b', head):
                    yield path


def read_list(root):
    """{program: (package, by_hand)} from scripts/programs.txt."""
    programs = {}
    path = os.path.join(root, 'scripts', 'programs.txt')
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.split('#', 1)[0].split()
            if not line:
                continue
            if len(line) not in (2, 3) or (len(line) == 3 and line[2] != 'by-hand'):
                sys.exit(f'scripts/programs.txt:{number}: want "program package [by-hand]": {raw.strip()}')
            programs[line[0]] = (line[1], len(line) == 3)
    return programs


def functions(texts):
    names = set()
    for text in texts:
        for m in re.finditer(r'^\s*(?:function\s+)?([A-Za-z_][A-Za-z_0-9:.-]*)\s*\(\s*\)', text, re.M):
            names.add(m.group(1))
        for m in re.finditer(r'^\s*function\s+([A-Za-z_][A-Za-z_0-9:.-]*)', text, re.M):
            names.add(m.group(1))
    return names


def main():
    args = sys.argv[1:]
    if len(args) != 1:
        sys.exit(__doc__)
    root = args[0]
    programs = read_list(root)

    texts = {}
    for path in script_files(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            texts[path] = f.read()
    own = functions(texts.values())
    unlisted = []
    for path, text in texts.items():
        found = [c for part, line in clean_parts(text) for c in calls(part, line)]
        for word, line in sorted(found, key=lambda c: c[1]):
            if '$' in word or '/' in word or word in BUILTINS or word in own or word in programs:
                continue
            if not re.match(r'^[A-Za-z0-9_][A-Za-z0-9_.+-]*$', word):
                continue
            unlisted.append(f'{os.path.relpath(path, root)}:{line}: calls {word}, which '
                            'scripts/programs.txt does not list with its Debian package')
    # What scripts/test.sh checks before the build, checked again where the suite runs.
    for program, (package, by_hand) in sorted(programs.items()):
        if not by_hand and shutil.which(program) is None:
            unlisted.append(f'scripts/programs.txt: {program} is not installed: '
                            f'scripts/install-deps.sh installs it with the package {package}')
    for message in unlisted:
        print(message)
    return 1 if unlisted else 0


if __name__ == '__main__':
    sys.exit(main())
