#!/usr/bin/env python3
"""Fails on a co_await whose operand is not a named task or awaiter.

g++ 12 destroys some temporaries of a co_await operand twice (see
docs/conventions.md), so the operand is always one of
    co_await name;            co_await std::move(name);
where name may be a member path (a.b, a->b, ns::c), and a co_await never sits
in a conditional expression. Calls, braces, lambdas and casts are reported.

Usage: check-co-await.py [ROOT]   (ROOT defaults to the repository)
"""

import os
import re
import sys

FOLDERS = ("app", "engine", "cipherbridge", "plugins", "host", "teststand", "tests")
EXTENSIONS = (".cpp", ".h")

NAME = r"[A-Za-z_]\w*(?:\s*(?:\.|->|::)\s*[A-Za-z_]\w*)*"
OPERAND = re.compile(r"\s*(?:std\s*::\s*move\s*\(\s*" + NAME + r"\s*\)|" + NAME + r")")
CO_AWAIT = re.compile(r"\bco_await\b")
# What may follow a whole operand; anything else ('(', '.', '[', '{', '?', ':', '<') extends it.
FOLLOWERS = re.compile(r"\s*(?:[;),\]}]|&&|\|\||==|!=|$)")


# Comments, literals (raw strings too), then numbers (digit separators) and
# names, which are kept; tried in this order at each position.
PREFIX = r"(?:\b(?:u8|u|U|L))?"
TOKENS = re.compile(
    r"//[^\n]*"
    r"|/\*.*?(?:\*/|\Z)"
    r"|" + PREFIX + r'R"(?P<delim>[^()\\\s]{0,16})\(.*?(?:\)(?P=delim)"|\Z)'
    r"|" + PREFIX + r'"(?:\\.|[^"\\\n])*"?'
    r"|" + PREFIX + r"'(?:\\.|[^'\\\n])*'?"
    r"|(?P<kept>\b\d(?:[\w.']|[eEpP][+-])*|[A-Za-z_]\w*)",
    re.S,
)


def blank_out(text):
    """Comments and literals become blanks, line breaks kept, so offsets and lines stay."""

    def blank(m):
        if m.group("kept") is not None:
            return m.group(0)
        return re.sub(r"[^\n]", " ", m.group(0))

    return TOKENS.sub(blank, text)


def previous_token(code, pos):
    j = pos - 1
    while j >= 0 and code[j].isspace():
        j -= 1
    return code[j] if j >= 0 else "", j


def statement_before(code, pos):
    """Text of the current statement up to pos."""
    start = max(code.rfind(";", 0, pos), code.rfind("{", 0, pos), code.rfind("}", 0, pos))
    return code[start + 1 : pos]


def problem(code, pos):
    """Why the co_await at pos breaks the rule, or None."""
    before, j = previous_token(code, pos)
    if before == "?":
        return "co_await in a conditional expression"
    if before == ":" and (j == 0 or code[j - 1] != ":") and "?" in statement_before(code, pos):
        return "co_await in a conditional expression"
    m = OPERAND.match(code, pos + len("co_await"))
    if not m:
        return "the operand is not a named task or awaiter"
    rest = code[m.end() :]
    if rest.lstrip().startswith(("?", ":")) and not rest.lstrip().startswith("::"):
        return "co_await in a conditional expression"
    if not FOLLOWERS.match(rest):
        return "the operand is not a named task or awaiter"
    return None


def check_file(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    code = blank_out(text)
    lines = text.splitlines()
    found = []
    for m in CO_AWAIT.finditer(code):
        why = problem(code, m.start())
        if why:
            line = code.count("\n", 0, m.start()) + 1
            found.append((line, why, lines[line - 1].strip() if line <= len(lines) else ""))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(root)
    failures = 0
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(EXTENSIONS):
                    continue
                path = os.path.join(dirpath, name)
                for line, why, source in check_file(path):
                    print(f"{os.path.relpath(path, root)}:{line}: {why}: {source}")
                    failures += 1
    if failures:
        print(f"{failures} co_await operand(s) break the g++ 12 rule in docs/conventions.md:"
              " bind the task to a name first, then co_await that name.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
