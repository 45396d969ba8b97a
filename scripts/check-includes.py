#!/usr/bin/env python3
"""Fails when an #include in app/ runs against the layers' direction.

Each folder of app/ belongs to one layer; a file may include its own layer and those below it,
never one above and never a sibling feature. Prints each offending line as file:line: text.
Usage: check-includes.py [root]   (root: the repository, by default the one holding this script)
"""
import os
import re
import sys

# Layer of a path below app/, longest prefix first; a feature folder zanth_<name> is its own layer.
LAYERS = [
    ('zanth_common/models/', 'base'),
    ('zanth_common/utils/', 'base'),
    ('zanth_common/services/', 'services'),
    ('zanth_common/stores/', 'stores'),
    ('zanth_common/ui/', 'ui'),
    ('zanth_common/pages/', 'pages'),
    ('zanth_common/router/', 'pages'),
    ('zanth_messenger/', 'messenger'),
    ('zanth_core/', 'core'),
    ('mainhall/', 'entry'),
]
# What each layer may include besides itself. Features (zanth_<name> other than these) may
# include the common layers and the messenger, never another feature.
COMMON = ['base', 'services', 'stores', 'ui', 'pages']
ALLOWED = {
    'base': [],
    'services': ['base', 'engine', 'cipherbridge'],
    'stores': ['base', 'services'],
    'ui': ['base', 'services', 'stores'],
    'pages': ['base', 'services', 'stores', 'ui'],
    'messenger': COMMON,
    'feature': COMMON + ['messenger'],
    'core': COMMON + ['messenger', 'feature', 'engine', 'cipherbridge'],
    'entry': COMMON + ['messenger', 'feature', 'core', 'engine', 'cipherbridge'],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(rel):
    """Layer of a path below app/, or of an include spelled from the include roots."""
    for prefix, layer in LAYERS:
        if rel.startswith(prefix):
            return layer, None
    if rel.startswith('engine/'):
        return 'engine', None
    if rel.startswith('cipherbridge/'):
        return 'cipherbridge', None
    m = re.match(r'(zanth_[a-z0-9_]+)/', rel)
    if m and m.group(1) != 'zanth_common':
        return 'feature', m.group(1)
    return None, None


def check(root):
    app = os.path.join(root, 'app')
    failures = []
    for folder, _, names in os.walk(app):
        for name in sorted(names):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, app).replace(os.sep, '/')
            own, own_feature = layer_of(rel)
            if own is None:
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    spelled = m.group(1)
                    # A relative include stays beside its file: resolve it first.
                    local = os.path.normpath(os.path.join(folder, spelled))
                    target = (os.path.relpath(local, app).replace(os.sep, '/')
                              if os.path.exists(local) and local.startswith(app + os.sep) else spelled)
                    layer, feature = layer_of(target)
                    if layer is None:
                        continue
                    if layer == 'feature':
                        # A feature reaches only itself; core and the entry point reach them all.
                        if own == 'feature' and feature == own_feature:
                            continue
                        if own in ('core', 'entry'):
                            continue
                    elif layer == own or layer in ALLOWED.get(own, []):
                        continue
                    failures.append(f'app/{rel}:{number}: {line.strip()}  ({own} may not include {layer})')
    return failures


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root)
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} include(s) against the layers\' direction', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
