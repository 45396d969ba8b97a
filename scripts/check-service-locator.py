#!/usr/bin/env python3
"""Fails on a lookup of the program-wide registry outside the places that wire the program.

A store or a page gets its collaborators from the feature's module (a constructor argument, or a
collaborator struct or page context the module fills), so a test can build it over fakes and the
layers below the core never reach the whole program. Two rules, comments and texts not read:

- `ServiceRegistry::instance()` only in app/zanth_core/, app/mainhall/, each feature's module/
  folder (app/zanth_<feature>/module/, not zanth_common's) and the registry's own definition
  (app/zanth_common/services/service_registry.cpp);
- the registry itself (its type named: a parameter, a member, an alias; its header included; a
  lookup `registry.get<…>()`, `->find<…>()` on a name holding "registry") only where the program is
  wired: those places, a feature's loose files (its module's header), the services' folders (a
  service registers its own) and the modules' interface (app/zanth_common/router/feature_module.*).
  A page handed the registry looks up what it uses as surely as one calling instance().
Prints each offending line as file:line: text.
Usage: check-service-locator.py [ROOT]   (ROOT defaults to the repository)
"""
import os
import re
import sys

# zanth_common is no feature: a module/ folder there would be a second composition root that every
# feature links.
ALLOWED = re.compile(r'^app/(?:zanth_core/|mainhall/|zanth_(?!common/)\w+/module/'
                     r'|zanth_common/services/service_registry\.cpp$)')
WIRING = re.compile(r'^app/(?:zanth_core/|mainhall/|zanth_(?!common/)\w+/module/|zanth_(?!common/)\w+/[^/]+$'
                    r'|(?:zanth_\w+/)?services/'
                    r'|zanth_common/router/feature_module\.(?:h|cpp)$)')
BLANKS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
LOOKUP = re.compile(r'\bServiceRegistry\s*::\s*instance\b')
REGISTRY = re.compile(r'\bServiceRegistry\b|\b\w*[Rr]egistry\w*\s*(?:\.|->)\s*'
                      r'(?:get|find|isReady|isRegistered|registerSingleton|registerLazySingleton)\s*<')
HEADER = re.compile(r'^\s*#\s*include\s*["<][^">]*service_registry\.h[">]', re.M)


def code_of(text):
    return BLANKS.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def check(root):
    failures = []
    for folder, dirs, names in os.walk(os.path.join(root, 'app')):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            if ALLOWED.match(rel):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            code = code_of(text)
            lines = text.split('\n')
            found = {}
            for m in LOOKUP.finditer(code):
                found.setdefault(code.count('\n', 0, m.start()) + 1, 'take it from the module: a constructor '
                                 'argument, the collaborators or the page context')
            if not WIRING.match(rel):
                for m in HEADER.finditer(text):
                    found.setdefault(text.count('\n', 0, m.start()) + 1, 'the registry is the wiring\'s, '
                                     'not this layer\'s')
                for m in REGISTRY.finditer(code):
                    found.setdefault(code.count('\n', 0, m.start()) + 1, 'given the registry, it looks things '
                                     'up: take a struct of what it uses, filled by the module')
            for number in sorted(found):
                failures.append(f'{rel}:{number}: {lines[number - 1].strip()}  ({found[number]})')
    return failures


def main(argv):
    root = argv[0] if argv else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} registry lookup(s) outside the wiring', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
