#!/usr/bin/env python3
"""The include check fails on each kind of include against the layers, naming the line, and
passes on includes that run downward, beside the file, down a feature's own folders or along a
declared edge between features."""
import os
import subprocess
import sys
import tempfile

check = sys.argv[1]
EDGES = 'zanth_claims: zanth_tasks\nzanth_tasks:\n'
cases = [
    # (file below app/, its text, the features' edges or None, expected to fail)
    ('zanth_common/models/user/planted.h', '#include "zanth_common/stores/logs_state.h"\n', None, True),
    ('zanth_common/utils/planted.cpp', '#include "zanth_common/services/event_bus.h"\n', None, True),
    ('zanth_common/stores/planted.cpp', '#include "zanth_common/ui/theme/app_theme.h"\n', None, True),
    ('zanth_claims/planted.cpp', '#include "zanth_tasks/stores/tasks_state.h"\n', None, True),
    ('zanth_tasks/planted.cpp', '#include "zanth_claims/stores/claims_state.h"\n', EDGES, True),
    ('zanth_common/services/planted.cpp', '#include "zanth_core/composition_root.h"\n', None, True),
    ('zanth_media/planted.cpp', '#include "zanth_messenger/models/room.h"\n', None, True),
    ('zanth_common/router/planted.cpp', '#include "zanth_media/player.h"\n', None, True),
    # Spelled past app/'s include root.
    ('zanth_common/stores/planted.cpp', '#include <zanth_common/services/event_bus.h>\n', None, True),
    ('zanth_messenger/planted.cpp', '#include "app/zanth_common/models/version.h"\n', None, True),
    ('zanth_core/planted.cpp', '#include "tests/support/stand_fixture.h"\n', None, True),
    ('zanth_core/planted.cpp', '#include "teststand/server.h"\n', None, True),
    ('zanth_common/services/settings/planted.cpp', '#include "plugins/secure_storage/service.h"\n', None, True),
    ('zanth_claims/stores/planted.cpp', '#include "../../../teststand/server.h"\n', None, True),
    ('zanth_common/stores/planted.cpp', '#include <teststand/server.h>\n', None, True),
    ('zanth_claims/planted.cpp', '#include "host/host_core.h"\n', None, True),
    ('zanth_claims/planted.cpp', '#include "screens/shots.h"\n', None, True),
    ('zanth_messenger/planted.cpp', '#include "zanth_common/assets/icons.h"\n', None, True),
    ('zanth_messenger/planted.cpp', '#include "zanth_common/newfolder/thing.h"\n', None, True),
    # The ui folder's own layers.
    ('zanth_common/ui/kit/planted.cpp', '#include "zanth_common/ui/components/date_picker.h"\n', None, True),
    ('zanth_common/ui/primitives/planted.cpp', '#include "zanth_common/ui/theme/app_theme.h"\n', None, True),
    ('zanth_common/ui/theme/planted.cpp', '#include "zanth_common/ui/kit/kit_context.h"\n', None, True),
    # A feature's own folders, bottom up: models and utils, services and cache, stores, router, ui,
    # pages, module; the messenger's the same, with its calls beside its services.
    ('zanth_messenger/utils/planted.cpp', '#include "zanth_messenger/stores/room_state.h"\n', None, True),
    ('zanth_messenger/utils/planted.h', '#include "zanth_messenger/ui/avatars/messenger_avatar.h"\n', None, True),
    ('zanth_messenger/models/planted.cpp', '#include "zanth_messenger/services/messenger_repository.h"\n', None,
     True),
    ('zanth_messenger/ui/timeline/planted.cpp', '#include "zanth_messenger/pages/thread_page/thread_page.h"\n',
     None, True),
    ('zanth_messenger/stores/planted.cpp', '#include "zanth_messenger/router/redirects.h"\n', None, True),
    ('zanth_messenger/router/planted.cpp', '#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"\n', None,
     True),
    ('zanth_messenger/pages/room/planted.cpp', '#include "zanth_messenger/module/messenger_module_rows.h"\n',
     None, True),
    ('zanth_messenger/voip/planted.cpp', '#include "zanth_messenger/stores/room_state.h"\n', None, True),
    ('zanth_messenger/pages/planted.cpp', '#include "zanth_messenger/messenger_module.h"\n', None, True),
    ('zanth_messenger/ui/planted.cpp', '#include "../pages/room/room_page.h"\n', None, True),
    ('zanth_claims/stores/planted.cpp', '#include "zanth_claims/pages/claims_page.h"\n', None, True),
    ('zanth_claims/services/planted.cpp', '#include "zanth_claims/stores/claims_state.h"\n', None, True),
    # A folder of a feature the order does not know: included, or holding code.
    ('zanth_claims/pages/planted.cpp', '#include "zanth_claims/widgets/claim_card.h"\n', None, True),
    ('zanth_claims/widgets/planted.cpp', '#include <QWidget>\n', None, True),
    ('zanth_messenger/helpers/planted.cpp', '#include "zanth_messenger/models/room.h"\n', None, True),
    ('zanth_messenger/module/planted.cpp',
     '#include "zanth_messenger/messenger_module.h"\n#include "zanth_messenger/pages/room/room_page.h"\n'
     '#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"\n#include "zanth_messenger/router/redirects.h"\n'
     '#include "zanth_messenger/stores/room_state.h"\n#include "zanth_messenger/voip/voip_service.h"\n'
     '#include "zanth_messenger/cache/messenger_storage.h"\n#include "zanth_messenger/utils/update_group.h"\n',
     None, False),
    ('zanth_messenger/ui/planted.cpp',
     '#include "zanth_messenger/ui/avatars/messenger_avatar.h"\n#include "zanth_messenger/router/redirects.h"\n'
     '#include "zanth_messenger/stores/room_state.h"\n#include "zanth_messenger/models/room.h"\n', None, False),
    ('zanth_messenger/services/planted.cpp',
     '#include "zanth_messenger/cache/messenger_storage.h"\n#include "zanth_messenger/utils/matrix_json.h"\n',
     None, False),
    ('zanth_messenger/models/planted.cpp', '#include "zanth_messenger/utils/update_group.h"\n', None, False),
    ('zanth_messenger/utils/planted.cpp', '#include "zanth_messenger/models/room.h"\n', None, False),
    ('zanth_messenger/voip/planted.cpp', '#include "zanth_messenger/services/matrix_api_ext.h"\n', None, False),
    ('zanth_claims/claims_module.h',
     '#include "zanth_claims/pages/claims_page.h"\n#include "zanth_claims/module/claims_rows.h"\n', None, False),
    ('zanth_claims/pages/planted.cpp',
     '#include "zanth_claims/stores/claims_state.h"\n#include "zanth_messenger/pages/room/room_page.h"\n',
     None, False),
    ('zanth_common/stores/planted.cpp',
     '#include "planted_beside.h"\n#include "zanth_common/services/event_bus.h"\n'
     '#include "zanth_common/models/version.h"\n#include <QObject>\n', None, False),
    ('zanth_claims/planted.cpp',
     '#include "zanth_claims/stores/claims_state.h"\n#include "zanth_messenger/models/room.h"\n'
     '#include "zanth_media/player.h"\n', None, False),
    ('zanth_claims/planted.cpp', '#include "zanth_tasks/stores/tasks_state.h"\n', EDGES, False),
    ('zanth_common/services/platform/planted.cpp', '#include "plugins/secure_storage/service.h"\n', None, False),
    ('zanth_messenger/pages/planted.cpp', '#include "../stores/room_state.h"\n', None, False),
    ('zanth_common/ui/components/planted.cpp',
     '#include "zanth_common/ui/kit/kit_context.h"\n#include "zanth_common/ui/bind/bind.h"\n'
     '#include "zanth_common/ui/layout_helpers.h"\n#include "zanth_common/ui/primitives/text_box.h"\n',
     None, False),
    ('zanth_common/ui/kit/planted.cpp',
     '#include "zanth_common/ui/theme/app_theme.h"\n#include "zanth_common/ui/bind/bind.h"\n', None, False),
]
failed = False
for rel, text, edges, should_fail in cases:
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, 'app', rel)
        os.makedirs(os.path.dirname(path))
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        command = [sys.executable, check]
        if edges is not None:
            edges_path = os.path.join(root, 'feature_edges.txt')
            with open(edges_path, 'w', encoding='utf-8') as f:
                f.write(edges)
            command += ['--edges', edges_path]
        result = subprocess.run(command + [root], capture_output=True, text=True)
        wanted = f'app/{rel}:1:'
        if should_fail and (result.returncode == 0 or wanted not in result.stdout):
            print(f'FAIL: {rel} with {text.strip()!r} was not reported: {result.stdout}')
            failed = True
        if not should_fail and result.returncode != 0:
            print(f'FAIL: {rel} with {text.strip()!r} was reported: {result.stdout}')
            failed = True
sys.exit(1 if failed else 0)
