#!/usr/bin/env python3
"""The compiler holds the layers: each planted target of tests/layers/ fails to compile for its
planted fault (an include that names no file for that layer, an unused Task), and the sound one
compiles. Usage: planted_layers_test.py CMAKE BUILD_DIR TARGET...   (planted_sound among them)"""
import subprocess
import sys

cmake, build, targets = sys.argv[1], sys.argv[2], sys.argv[3:]
# What the compiler must say for each fault: the include it cannot find, or the dropped task.
EXPECTED = {
    'planted_feature_includes_core': 'zanth_core/my_app.h: No such file',
    'planted_feature_includes_host': 'host/engine_window.h: No such file',
    'planted_feature_includes_screens': 'screens/shots.h: No such file',
    'planted_feature_includes_teststand': 'teststand/control_api.h: No such file',
    'planted_core_includes_host': 'host/engine_window.h: No such file',
    'planted_store_includes_ui': 'zanth_common/ui/theme/app_theme.h: No such file',
    'planted_feature_drops_a_task': 'unused-result',
}
failed = False
for target in targets:
    result = subprocess.run([cmake, '--build', build, '--target', target], capture_output=True, text=True)
    output = result.stdout + result.stderr
    if target == 'planted_sound':
        if result.returncode != 0:
            print(f'FAIL: the sound planted layer does not compile:\n{output[-4000:]}')
            failed = True
        continue
    wanted = EXPECTED.get(target)
    if wanted is None:
        print(f'FAIL: {target} has no expected fault')
        failed = True
    elif result.returncode == 0:
        print(f'FAIL: {target} compiled, its planted fault unrefused')
        failed = True
    elif wanted not in output:
        print(f'FAIL: {target} failed, but not for its planted fault ({wanted!r}):\n{output[-4000:]}')
        failed = True
    else:
        print(f'ok: {target} refused ({wanted})')
sys.exit(1 if failed else 0)
