#!/usr/bin/env python3
"""Fails when an #include in app/ runs against the layers' direction.

Each folder of app/ belongs to one layer; a file may include its own layer and those below it,
never one above. A feature folder (app/zanth_<name>/) reaches another feature only when its
zanth_feature(... USES ...) names it: the build writes those edges to a file given with --edges.
Inside app/ an include is spelled from app/ in quotes: never in <>, never from the repository's
other folders ("app/...", "tests/...", "teststand/...", "host/...", "screens/...", ...), never by a
relative path out of app/, never from a folder of zanth_common that is no layer (assets/), and the
plug-ins' headers ("plugins/...") only in services/platform/. The
ui folder has layers of its own: primitives, theme, kit, components (bind/ and the loose helpers
below all of them). So has every feature folder and the messenger's, bottom up:
models and utils, services and cache, stores, router, ui, pages, module (with the feature's
*_module.h); a folder of a feature that is none of these is refused until the list knows its place.
Prints each offending line as file:line: text.
Usage: check-includes.py [--edges FILE] [root]   (root: the repository, by default this script's)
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
    ('zanth_media/', 'media'),
    ('zanth_messenger/', 'messenger'),
    ('zanth_core/', 'core'),
    ('mainhall/', 'entry'),
]
# What each layer may include besides itself. Features (zanth_<name> other than these) may
# include the common layers, the media layer and the messenger; another feature only by an edge.
COMMON = ['base', 'services', 'stores', 'ui', 'pages']
ALLOWED = {
    'base': [],
    'services': ['base', 'engine', 'cipherbridge'],
    'stores': ['base', 'services'],
    'ui': ['base', 'services', 'stores'],
    'pages': ['base', 'services', 'stores', 'ui'],
    'media': COMMON,
    'messenger': COMMON + ['media'],
    'feature': COMMON + ['media', 'messenger'],
    'core': COMMON + ['media', 'messenger', 'feature', 'engine', 'cipherbridge'],
    'entry': COMMON + ['media', 'messenger', 'feature', 'core', 'engine', 'cipherbridge'],
}
# The ui folder's own order, bottom up; a folder not named here is below all of them.
UI_RANKS = {'primitives': 1, 'theme': 2, 'kit': 3, 'components': 4}
# A feature's own folders, bottom up; folders of one rank may include each other. utils/ holds
# helpers of the models (no registry, no store, no widget). router/ holds the navigation routines:
# they open a page by its route name, never by including it, so the ui's taps may reach them.
# voip/ is the messenger's calls, a service of their own over its services.
FEATURE_RANKS = {
    'models': 0, 'utils': 0,
    'services': 1, 'repository': 1, 'cache': 1, 'voip': 1,
    'stores': 2, 'layout': 2,
    'router': 3,
    'ui': 4,
    'pages': 5,
    'module': 6,
}
# The layers laid out as features; zanth_media has no such folders (pickers/ and its loose files
# are one layer).
FEATURE_LAYERS = ('messenger', 'feature')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# Spellings that reach past app/'s own include root: the repository's other folders.
FOREIGN_ROOTS = ('app/', 'tests/', 'teststand/', 'host/', 'screens/', 'gallery/', 'bench/', 'windows/',
                 'scripts/', 'plugins_', 'build/')
# The folders of zanth_common that are layers; any other (assets/, or one added later) holds no
# code a layer may include until the list above knows its place.
COMMON_FOLDERS = {prefix.split('/')[1] for prefix, _ in LAYERS if prefix.startswith('zanth_common/')}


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


def ui_rank(rel):
    parts = rel.split('/')
    if len(parts) > 3 and parts[:2] == ['zanth_common', 'ui']:
        return UI_RANKS.get(parts[2], 0)
    return 0


def feature_rank(rel):
    """Rank of a path inside its feature folder and that folder's name, or (None, folder) when the
    folder is no layer of a feature. A file loose in the feature folder is its module. A feature
    of several screens may group them in areas (zanth_workspace/home/), each holding the same
    folders; an area's folder ranks as the feature's own."""
    parts = rel.split('/')
    if len(parts) < 3:
        return FEATURE_RANKS['module'], None
    if parts[1] not in FEATURE_RANKS and len(parts) > 3 and parts[2] in FEATURE_RANKS:
        return FEATURE_RANKS[parts[2]], parts[1] + '/' + parts[2]
    return FEATURE_RANKS.get(parts[1]), parts[1]


def inner_refusal(rel, target):
    """Why an include inside one feature folder runs against its inner order, or None."""
    own_rank, own_folder = feature_rank(rel)
    rank, folder = feature_rank(target)
    feature = rel.split('/')[0]
    if rank is None:
        return f'{feature}/{folder}/ is no layer of a feature'
    if own_rank is None:
        return None  # the file itself is reported once
    if rank > own_rank:
        return f'{feature}/{own_folder or "module"} may not include {feature}/{folder or "module"}'
    return None


def read_edges(path):
    """feature -> the features its USES names."""
    edges = {}
    if not path:
        return edges
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if not line or ':' not in line:
                continue
            name, uses = line.split(':', 1)
            edges[name.strip()] = set(uses.split())
    return edges


def refusal(rel, spelled, target, own, own_feature, edges):
    """Why this include may not stand here, or None."""
    if spelled.startswith(FOREIGN_ROOTS):
        return f'spelled from outside app/ ({spelled.split("/", 1)[0]}/)'
    if target.startswith('../'):
        return 'a relative path out of app/'
    parts = target.split('/')
    if parts[0] == 'zanth_common' and len(parts) > 2 and parts[1] not in COMMON_FOLDERS:
        return f'zanth_common/{parts[1]}/ is no layer'
    if spelled.startswith('plugins/') and not rel.startswith('zanth_common/services/platform/'):
        return 'a plug-in header outside services/platform/'
    layer, feature = layer_of(target)
    if layer is None:
        return None
    if layer == 'feature':
        # A feature reaches itself and what its edges name; core and the entry point reach them all.
        if own == 'feature' and feature == own_feature:
            return inner_refusal(rel, target)
        if own == 'feature' and feature in edges.get(own_feature, ()):
            return None
        if own in ('core', 'entry'):
            return None
        return f'{own_feature or own} may not include {feature}'
    if layer == 'ui' and own == 'ui':
        if ui_rank(target) > ui_rank(rel):
            return f'ui/{rel.split("/")[2]} may not include ui/{target.split("/")[2]}'
        return None
    if layer == own or layer in ALLOWED.get(own, []):
        if own in FEATURE_LAYERS and target.split('/')[0] == rel.split('/')[0]:
            return inner_refusal(rel, target)
        return None
    return f'{own} may not include {layer}'


def check(root, edges=None):
    edges = edges or {}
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
            if own in FEATURE_LAYERS and feature_rank(rel)[0] is None:
                folder = '/'.join(rel.split('/')[:2])
                failures.append(f'app/{rel}:1: ({folder}/ is no layer of a feature)')
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    angled = ANGLED.match(line)
                    if angled and angled.group(1).startswith(('zanth_', 'mainhall/') + FOREIGN_ROOTS):
                        failures.append(f'app/{rel}:{number}: {line.strip()}  (a header of the tree in <>)')
                        continue
                    m = QUOTED.match(line)
                    if not m:
                        continue
                    spelled = m.group(1)
                    # A relative include stays beside its file: resolve it first.
                    local = os.path.normpath(os.path.join(folder, spelled))
                    if os.path.exists(local) or spelled.startswith('../'):
                        # Beside the file, or climbing out of its folder: where it really lands.
                        target = os.path.relpath(local, app).replace(os.sep, '/')
                    else:
                        target = spelled
                    why = refusal(rel, spelled, target, own, own_feature, edges)
                    if why:
                        failures.append(f'app/{rel}:{number}: {line.strip()}  ({why})')
    return failures


def main(argv):
    args = list(argv)
    edges_file = None
    if args and args[0] == '--edges':
        edges_file = args[1]
        args = args[2:]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    failures = check(root, read_edges(edges_file))
    for line in failures:
        print(line)
    if failures:
        print(f'{len(failures)} include(s) against the layers\' direction', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
