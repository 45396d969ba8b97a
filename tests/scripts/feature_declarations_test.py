#!/usr/bin/env python3
"""The configure step stops on a wrong feature declaration and names it: each case writes a small
app/ folder (two features, zanth_menu using zanth_dishes, and the modules list), spoils it one way
and runs the configure step's checks over it in script mode (cmake/CheckFeatures.cmake); the sound
folder and the repository's own app/ pass.
Usage: feature_declarations_test.py CMAKE SOURCE_DIR"""
import os
import subprocess
import sys
import tempfile

cmake, source = sys.argv[1], sys.argv[2]
script = os.path.join(source, 'cmake', 'CheckFeatures.cmake')

SOUND = {
    'app/CMakeLists.txt': '# The features, one line each\n'
                          'zanth_feature(zanth_dishes)\n'
                          'zanth_feature(zanth_menu USES zanth_dishes)\n',
    'app/zanth_core/feature_modules.cpp': '#include "feature_modules.h"\n\n'
                                          '#include "core_module.h"\n'
                                          '#include "zanth_messenger/messenger_module.h"\n'
                                          '#include "zanth_dishes/dishes_module.h"\n'
                                          '#include "zanth_menu/menu_module.h"\n\n'
                                          'const std::vector<const FeatureModule*>& featureModules() {\n'
                                          '    static const CoreModule core;\n'
                                          '    static const messenger::MessengerModule messenger;\n'
                                          '    static const dishes::DishesModule dishes;\n'
                                          '    static const menu::MenuModule menu;\n'
                                          '    static const std::vector<const FeatureModule*> modules{\n'
                                          '        &core,\n'
                                          '        &messenger,\n'
                                          '        &dishes,\n'
                                          '        &menu,\n'
                                          '    };\n'
                                          '    return modules;\n'
                                          '}\n',
    'app/zanth_dishes/dishes_module.h': '#pragma once\n',
    'app/zanth_menu/menu_module.h': '#pragma once\n',
    'app/zanth_menu/pages/menu_page.cpp': '\n',
}
LIST = 'app/zanth_core/feature_modules.cpp'
DECLARED = 'app/CMakeLists.txt'


def edit(path, old, new):
    def apply(files):
        assert old in files[path], (path, old)
        files[path] = files[path].replace(old, new)
    return apply


def add(path, text):
    def apply(files):
        files[path] = files.get(path, '') + text
    return apply


def remove(path):
    def apply(files):
        del files[path]
    return apply


# (case, spoilers, what the configure step must say; None: it passes)
CASES = [
    ('sound', [], None),
    # A feature folder without its module, or with one the program never gets.
    ('folder without a module', [remove('app/zanth_menu/menu_module.h')],
     'the feature folder app/zanth_menu/ has no module: app/zanth_menu/menu_module.h'),
    ('module left out of the list', [edit(LIST, '#include "zanth_menu/menu_module.h"\n', '')],
     'the module of app/zanth_menu/ is not in the modules list: app/zanth_core/feature_modules.cpp '
     'does not include "zanth_menu/menu_module.h"'),
    ('declared feature without a folder', [add(DECLARED, 'zanth_feature(zanth_canteen)\n')],
     'zanth_feature(zanth_canteen): the folder app/zanth_canteen/ does not exist'),
    ('module of an undeclared folder', [edit(DECLARED, 'zanth_feature(zanth_menu USES zanth_dishes)\n', '')],
     'includes "zanth_menu/menu_module.h", but app/CMakeLists.txt declares no zanth_feature(zanth_menu)'),
    # Listed twice: the declaration, the module's place in the list, a second object of it.
    ('feature declared twice', [add(DECLARED, 'zanth_feature(zanth_dishes)\n')],
     'zanth_feature(zanth_dishes) is declared twice in app/CMakeLists.txt'),
    ('module twice in the list', [edit(LIST, '        &menu,\n', '        &menu,\n        &menu,\n')],
     'the modules list app/zanth_core/feature_modules.cpp lists the module menu twice'),
    ('module made twice', [edit(LIST, '        &menu,\n', '        &menu,\n        &menu2,\n'),
                           edit(LIST, '    static const menu::MenuModule menu;\n',
                                '    static const menu::MenuModule menu;\n    static const menu::MenuModule menu2;\n')],
     'lists the module menu::MenuModule twice'),
    ('module included twice', [edit(LIST, '#include "zanth_menu/menu_module.h"\n',
                                    '#include "zanth_menu/menu_module.h"\n#include "zanth_menu/menu_module.h"\n')],
     'lists the module zanth_menu/menu_module.h twice'),
    # USES of what is no feature.
    ('uses an unknown feature', [edit(DECLARED, 'USES zanth_dishes', 'USES zanth_dishes zanth_drinks')],
     'zanth_feature(zanth_menu USES zanth_drinks): zanth_drinks is not a declared feature'),
    ('uses a layer', [edit(DECLARED, 'USES zanth_dishes', 'USES zanth_messenger')],
     'zanth_feature(zanth_menu USES zanth_messenger): zanth_messenger is a layer, not a feature'),
    ('uses without USES', [edit(DECLARED, 'USES zanth_dishes', 'zanth_dishes')],
     'zanth_feature(zanth_menu ...) has arguments it does not take: zanth_dishes'),
    # Cycles: of two, of one, and of three under a feature that uses it.
    ('cycle of two', [edit(DECLARED, 'zanth_feature(zanth_dishes)', 'zanth_feature(zanth_dishes USES zanth_menu)')],
     "the features' USES form a cycle: zanth_dishes USES zanth_menu USES zanth_dishes"),
    ('feature uses itself', [edit(DECLARED, 'USES zanth_dishes', 'USES zanth_menu')],
     "the features' USES form a cycle: zanth_menu USES zanth_menu"),
    ('cycle of three below another',
     [edit(DECLARED, 'zanth_feature(zanth_dishes)\n',
           'zanth_feature(zanth_top USES zanth_dishes)\n'
           'zanth_feature(zanth_dishes USES zanth_drinks)\n'
           'zanth_feature(zanth_drinks USES zanth_menu)\n'),
      edit(LIST, '#include "zanth_menu/menu_module.h"\n',
           '#include "zanth_menu/menu_module.h"\n#include "zanth_top/top_module.h"\n'
           '#include "zanth_drinks/drinks_module.h"\n'),
      add('app/zanth_top/top_module.h', ''), add('app/zanth_drinks/drinks_module.h', '')],
     "the features' USES form a cycle: zanth_dishes USES zanth_drinks USES zanth_menu USES zanth_dishes (a"),
]


def check(app_dir):
    result = subprocess.run([cmake, f'-DAPP_DIR={app_dir}', '-P', script], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


failed = False
for case, spoilers, wanted in CASES:
    files = dict(SOUND)
    for spoil in spoilers:
        spoil(files)
    with tempfile.TemporaryDirectory() as tree:
        for path, text in files.items():
            full = os.path.join(tree, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w') as f:
                f.write(text)
        code, output = check(os.path.join(tree, 'app'))
    # A message is one logical line the way CMake wraps it: compare with its spaces folded.
    folded = ' '.join(output.split())
    if wanted is None:
        if code != 0:
            print(f'FAIL: {case}: the checks refused a sound folder:\n{output}')
            failed = True
        else:
            print(f'ok: {case}')
    elif code == 0:
        print(f'FAIL: {case}: the checks passed, wanted {wanted!r}')
        failed = True
    elif wanted not in folded:
        print(f'FAIL: {case}: stopped, but without {wanted!r}:\n{output}')
        failed = True
    else:
        print(f'ok: {case}: {wanted}')

code, output = check(os.path.join(source, 'app'))
if code != 0:
    print(f'FAIL: the repository\'s own app/ fails the checks:\n{output}')
    failed = True
else:
    print('ok: the repository\'s own app/')
sys.exit(1 if failed else 0)
