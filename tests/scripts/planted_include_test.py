#!/usr/bin/env python3
"""The include check fails on a model that includes a store, naming the line, and passes on
includes that run downward, beside the file, or inside one feature."""
import os
import subprocess
import sys
import tempfile

check = sys.argv[1]
cases = [
    # (file below app/, its text, expected to fail)
    ('zanth_common/models/user/planted.h', '#include "zanth_common/stores/logs_state.h"\n', True),
    ('zanth_common/utils/planted.cpp', '#include "zanth_common/services/event_bus.h"\n', True),
    ('zanth_common/stores/planted.cpp', '#include "zanth_common/ui/theme/app_theme.h"\n', True),
    ('zanth_claims/planted.cpp', '#include "zanth_tasks/stores/tasks_state.h"\n', True),
    ('zanth_common/services/planted.cpp', '#include "zanth_core/composition_root.h"\n', True),
    ('zanth_common/stores/planted.cpp',
     '#include "planted_beside.h"\n#include "zanth_common/services/event_bus.h"\n'
     '#include "zanth_common/models/version.h"\n#include <QObject>\n', False),
    ('zanth_claims/planted.cpp',
     '#include "zanth_claims/stores/claims_state.h"\n#include "zanth_messenger/models/room.h"\n', False),
]
failed = False
for rel, text, should_fail in cases:
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, 'app', rel)
        os.makedirs(os.path.dirname(path))
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        result = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        wanted = f'app/{rel}:1:'
        if should_fail and (result.returncode == 0 or wanted not in result.stdout):
            print(f'FAIL: {rel} with {text.strip()!r} was not reported: {result.stdout}')
            failed = True
        if not should_fail and result.returncode != 0:
            print(f'FAIL: {rel} with {text.strip()!r} was reported: {result.stdout}')
            failed = True
sys.exit(1 if failed else 0)
