#!/usr/bin/env python3
"""Each of the code lints fails on a planted violation, naming its line, and passes on the
forms it must allow. Usage: planted_lints_test.py SCRIPTS_FOLDER"""
import os
import subprocess
import sys
import tempfile

scripts = sys.argv[1]
STORE_H = ('app/zanth_messenger/stores/planted_state.h',
           'class PlantedState {\n'
           'public:\n'
           '    QCoro::Task<void> refreshRooms();\n'
           '    QCoro::Task<bool> sendNotice(const QString& text);\n'
           '    void clear();\n'
           '};\n')
cases = [
    # (lint, extra arguments, files of the planted tree, the file and line expected, or None)
    ('check-dropped-tasks.py', [], [STORE_H, ('app/zanth_messenger/stores/planted_state.cpp',
                                              'void PlantedState::clear() {\n    refreshRooms();\n}\n')],
     'app/zanth_messenger/stores/planted_state.cpp:2:'),
    ('check-dropped-tasks.py', [], [STORE_H, ('app/zanth_core/planted.cpp',
                                              'void f(PlantedState* s) {\n'
                                              '    if (s)\n'
                                              '        s->sendNotice(QStringLiteral("x"));\n}\n')],
     'app/zanth_core/planted.cpp:3:'),
    ('check-dropped-tasks.py', [], [STORE_H, ('app/zanth_messenger/stores/planted_state.cpp',
                                              'QCoro::Task<void> PlantedState::refreshRooms() { co_return; }\n'
                                              'QCoro::Task<bool> g(PlantedState& s) {\n'
                                              '    spawn(&s, s.refreshRooms(), "refresh");\n'
                                              '    auto sending = s.sendNotice(QString());\n'
                                              '    co_await std::move(sending);\n'
                                              '    // refreshRooms();\n'
                                              '    s.clear();\n'
                                              '    return s.sendNotice(QString());\n}\n')],
     None),
    ('check-widget-bindings.py', [], [('app/zanth_common/pages/planted/planted_page.cpp',
                                       'PlantedPage::PlantedPage(LoginState& state) {\n'
                                       '    connect(&state, &LoginState::hasAgreementChanged, this,\n'
                                       '            [this] { update(); });\n}\n')],
     'app/zanth_common/pages/planted/planted_page.cpp:2:'),
    ('check-widget-bindings.py', [], [('app/zanth_claims/pages/planted_page.cpp',
                                       'void f(QObject* o, NetworkState* s) {\n'
                                       '    QObject::connect(s, &NetworkState::isLoadingChanged, o, [] {});\n}\n')],
     'app/zanth_claims/pages/planted_page.cpp:2:'),
    # A feature's ui/ folder, a sub-area's pages/, a signal held in a variable and a string-based
    # connect are widgets' connections as well.
    *[('check-widget-bindings.py', [], [(rel, code)], rel + ':2:') for rel, code in (
        ('app/zanth_claims/ui/planted_card.cpp',
         'PlantedCard::PlantedCard(ClaimsState* s) {\n    connect(s, &ClaimsState::isLoadingChanged, this, [] {});\n}\n'),
        ('app/zanth_claims/forms/pages/planted_page.cpp',
         'PlantedPage::PlantedPage(ClaimsState* s) {\n    connect(s, &ClaimsState::isInitializedChanged, this, [] {});\n}\n'),
        ('app/zanth_profile/cabinet/ui/planted.cpp',
         'Planted::Planted(LoginState* s) {\n    connect(s, changed, this, [] {});\n}\n'
         'const auto changed = &LoginState::domainChanged;\n'),
        ('app/zanth_news/ui/planted.cpp',
         'Planted::Planted(QObject* s) {\n    connect(s, SIGNAL(itemsChanged()), this, SLOT(update()));\n}\n'),
    )],
    ('check-widget-bindings.py', [], [('app/zanth_messenger/models/pages/planted.cpp',
                                       'void f(LoginState* s, QObject* o) {\n'
                                       '    QObject::connect(s, &LoginState::domainChanged, o, [] {});\n}\n'),
                                      ('app/zanth_news/ui/planted.cpp',
                                       'Planted::Planted(QLineEdit* e) {\n'
                                       '    const auto edited = &QLineEdit::textChanged;\n'
                                       '    connect(e, edited, this, [] {});\n'
                                       '    connect(e, SIGNAL(returnPressed()), this, SLOT(update()));\n}\n')],
     None),
    ('check-widget-bindings.py', [], [('app/zanth_common/ui/kit/planted.cpp',
                                       'Planted::Planted(KitContext& kit, LoginState& state) {\n'
                                       '    connect(&kit, &KitContext::themeChanged, this, [this] { update(); });\n'
                                       '    bind(this, state.bindableHasAgreement(), [](bool) {});\n}\n'),
                                      ('app/zanth_common/stores/planted_state.cpp',
                                       'void f(LoginState* s, QObject* o) {\n'
                                       '    QObject::connect(s, &LoginState::domainChanged, o, [] {});\n}\n')],
     None),
    ('check-scroll-content.py', [], [('app/zanth_tasks/pages/planted_page.cpp',
                                      'void f(QScrollArea* area) {\n'
                                      '    auto* content = new QWidget;\n'
                                      '    content->setAutoFillBackground(false);\n'
                                      '    area->setWidget(content);\n}\n')],
     'app/zanth_tasks/pages/planted_page.cpp:3:'),
    ('check-scroll-content.py', [], [('app/zanth_tasks/pages/planted_page.cpp',
                                      'void f(QScrollArea* area, QWidget* other) {\n'
                                      '    auto* content = new QWidget;\n'
                                      '    other->setAutoFillBackground(false);\n'
                                      '    area->setWidget(content);\n'
                                      '    content->setAutoFillBackground(false);\n}\n')],
     None),
    ('check-scroll-content.py', [], [('app/zanth_profile/pages/planted_page.cpp',
                                      'void f(QScrollArea* area) {\n'
                                      '    auto* content = new QWidget;\n'
                                      '    new QVBoxLayout(content);\n'
                                      '    area->setWidget(content);\n}\n')],
     'app/zanth_profile/pages/planted_page.cpp:4:'),
    ('check-scroll-content.py', [], [('app/zanth_profile/pages/planted_page.cpp',
                                      'void f(QScrollArea* area) {\n'
                                      '    area->setWidget(buildContent(user));\n}\n')],
     'app/zanth_profile/pages/planted_page.cpp:2:'),
    ('check-scroll-content.py', [], [('app/zanth_profile/pages/planted_page.cpp',
                                      'void f(QScrollArea* area) {\n'
                                      '    auto* content = new QWidget;\n'
                                      '    area->setWidget(content);\n'
                                      '    content->setAutoFillBackground(false);\n'
                                      '    auto* other = new QWidget;\n'
                                      '    auto* second = layout::transparentScrollArea(other);\n}\n')],
     None),
    ('check-style-values.py', ['--allowlist', '{root}/allowlist.txt'],
     [('allowlist.txt', 'app/zanth_common/ui/kit/listed.cpp\n'),
      ('app/zanth_common/ui/kit/listed.cpp', 'constexpr QRgb kOld = 0xFF7D7E7F;\n'),
      ('app/zanth_common/ui/components/planted.cpp', 'void f(QPainter& p) {\n    p.setPen(QColor(0xFFBDBDBD));\n}\n')],
     'app/zanth_common/ui/components/planted.cpp:2:'),
    ('check-style-values.py', ['--allowlist', '{root}/allowlist.txt'],
     [('allowlist.txt', 'app/zanth_common/ui/kit/listed.cpp\n'),
      ('app/zanth_common/ui/kit/listed.cpp', 'constexpr int kWidth = 24;\n')],
     'app/zanth_common/ui/kit/listed.cpp:'),
    ('check-style-values.py', ['--allowlist', '{root}/allowlist.txt'],
     [('allowlist.txt', '# none\n'),
      ('app/zanth_common/ui/theme/planted_theme.h', 'struct T { Argb text = 0xFF2E3234; };\n'),
      ('app/zanth_common/ui/kit/planted.cpp', '// was 0xFF2E3234 before the slot\nconst char* k = "0xFF2E3234";\n')],
     None),
    # A colour by its components, by a Qt name or by a "#rrggbb" text is a literal too; a
    # transparent fill, and a name in a comment or a text, are not.
    *[('check-style-values.py', ['--allowlist', '{root}/allowlist.txt'],
       [('allowlist.txt', '# none\n'),
        ('app/zanth_messenger/ui/planted.cpp', 'void f(QPainter& p) {\n    p.fillRect(QRect(), Qt::transparent);\n'
                                               '    ' + colour + ';\n}\n')],
       'app/zanth_messenger/ui/planted.cpp:3:')
      for colour in ('p.setPen(QColor(0, 0, 0, 28))', 'p.setPen(Qt::white)', 'p.setBrush(QColor(Qt::black))',
                     'p.setPen(QColor("#1E88E5"))', 'p.setPen(QColor(QStringLiteral("#1E88E5")))',
                     'p.setPen(QColor::fromRgb(255, 0, 0))', 'p.setPen(QColor(qRgba(1, 2, 3, 4)))',
                     # An unsigned ARGB, a declared colour, Qt's named constants, a colour's name,
                     # a UTF-16 text, hex components, other colour spaces, a QRgb of six digits and
                     # a style sheet's colour.
                     'p.setPen(QColor::fromRgba(0xFFE2F6E2u))', 'const QColor c(0, 0, 0, 28)',
                     'const QColor c{0x42, 0xAB, 0x44}', 'QColor c("#1E88E5")', 'p.setPen(QColorConstants::White)',
                     'p.setPen(QColorConstants::Svg::teal)', 'p.setPen(QColor("white"))',
                     'p.setPen(QColor(u"#1E88E5"))', 'p.setPen(QColor(qRgb(0x33, 0x66, 0x99)))',
                     'p.setPen(QColor::fromHsv(200, 255, 255))', 'p.setPen(QColor::fromHslF(0.5, 1, 0.5))',
                     'p.setPen(QColor::fromRgb(0x336699))', 'p.setPen(QColor(0x336699))',
                     'w->setStyleSheet(QStringLiteral("QLabel { color: #336699; }"))',
                     'w->setStyleSheet("background-color:#fff")')],
    ('check-style-values.py', ['--allowlist', '{root}/allowlist.txt'],
     [('allowlist.txt', '# none\n'),
      ('app/zanth_messenger/ui/planted.cpp',
       '// painted Qt::white before, QColor(0, 0, 0, 28) too\nconst char* k = "Qt::red QColor(1, 2, 3)";\n'
       'void f(QPainter& p) { p.fillRect(QRect(), Qt::transparent); p.setPen(theme.colour(1, 2, 3)); }\n'
       # Masks and hashes are numbers of eight digits too; a text that names a colour or an issue
       # number is no style sheet, and a transparent constant paints nothing.
       'int id(quint32 h) { return int(h & 0x7FFFFFFFu); }\n'
       'QRgb opaque(QRgb c) { return c | 0xFF000000u; }\n'
       'const QString k = QStringLiteral("white"); const QString n = QStringLiteral("issue #123456");\n'
       'void g(QPainter& p) { p.setPen(QColorConstants::Transparent); }\n')],
     None),
    # The registry's lookup in a store, a page, a header or a folder named module/ below a layer
    # of a feature; the wiring's places, a passed registry, and the name in a comment or a text
    # are left alone.
    *[('check-service-locator.py', [], [(rel, '#include "zanth_common/services/service_registry.h"\n' + code)],
       rel + ':2:')
      for rel, code in (
          ('app/zanth_messenger/stores/planted_state.cpp',
           'MessengerRepository* repo() { return ServiceRegistry::instance().find<MessengerRepository>(); }\n'),
          ('app/zanth_common/pages/planted/planted_page.cpp',
           'void f() { auto& r = zanth::ServiceRegistry :: instance(); r.reset(); }\n'),
          ('app/zanth_common/services/service_registry.h',
           'inline ServiceRegistry& shared() { return ServiceRegistry::instance(); }\n'),
          ('app/zanth_claims/pages/module/planted.cpp', 'void f() { ServiceRegistry::instance().reset(); }\n'),
          # zanth_common is no feature, so its module/ folder is none of the wiring.
          ('app/zanth_common/module/planted_module.cpp', 'void f() { ServiceRegistry::instance().reset(); }\n'),
      )],
    ('check-service-locator.py', [],
     [(rel, 'void f() { ServiceRegistry::instance().reset(); }\n')
      for rel in ('app/zanth_core/planted.cpp', 'app/mainhall/main.cpp', 'app/zanth_claims/module/claims_module.cpp',
                  'app/zanth_common/services/service_registry.cpp')] +
     [('app/zanth_messenger/stores/planted_state.cpp',
       '// not ServiceRegistry::instance() nor registry.find<MessengerRepository>() but the given one\n'
       'const char* k = "ServiceRegistry::instance()";\n'
       'void f(MessengerRepository& repository) { repository.find<Room>(); }\n')],
     None),
    # Handed the registry, a store, a page or a widget looks up what it uses as surely as one
    # calling instance(): below the wiring its type (a parameter, a member, an alias), its header and
    # a lookup through any name holding "registry" are refused.
    *[('check-service-locator.py', [], [(rel, 'namespace zanth {\n' + code)], rel + ':2:')
      for rel, code in (
          ('app/zanth_calendar/pages/planted_page.cpp', 'PlantedPage::PlantedPage(ServiceRegistry& registry) {}\n'),
          ('app/zanth_messenger/stores/planted_state.cpp',
           'void f(ServiceRegistry& registry) { registry.find<MessengerRepository>(); }\n'),
          ('app/zanth_claims/ui/planted_card.cpp', 'void f(Context& c) { c.registry->get<KitContext>(); }\n'),
          ('app/zanth_claims/ui/planted_card.cpp', 'void f(Context& c) { c.appRegistry . find < Settings >(); }\n'),
          ('app/zanth_news/stores/planted_state.h', 'using Locator = zanth::ServiceRegistry;\n'),
          ('app/zanth_workspace/home/pages/planted_page.cpp', 'void f(Given& g) { auto& r = g; ServiceRegistry* s = &r; }\n'),
          ('app/zanth_common/router/planted.h', 'struct PlantedContext { ServiceRegistry* services = nullptr; };\n'),
          ('app/zanth_common/ui/kit/planted.cpp', '#include "zanth_common/services/service_registry.h"\n'),
      )],
    # Where the program is wired the registry is at home: a feature's module and its header, the
    # services that register themselves, the modules' interface and the core.
    ('check-service-locator.py', [],
     [(rel, 'void f(ServiceRegistry& registry) { registry.get<KitContext>(); }\n')
      for rel in ('app/zanth_calendar/module/calendar_routes.cpp', 'app/zanth_calendar/calendar_module.h',
                  'app/zanth_messenger/services/planted_service.cpp', 'app/zanth_common/services/planted.cpp',
                  'app/zanth_common/router/feature_module.cpp', 'app/zanth_core/planted.cpp')],
     None),
    # A bindable property the constructor leaves out, or a class with no constructor of its own,
    # is reported; a constructor naming them all, or delegating to one that does, is not.
    *[('check-binding-storage.py', [], files, wanted) for files, wanted in (
        ([('app/zanth_tasks/stores/planted_state.h',
           'class PlantedState : public NetworkState {\n'
           '    Q_OBJECT_BINDABLE_PROPERTY(PlantedState, int, m_count, &PlantedState::countChanged)\n'
           '    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(PlantedState, std::optional<QPointF>, m_at, {}, nullptr)\n'
           '};\n'),
          ('app/zanth_tasks/stores/planted_state.cpp',
           'PlantedState::PlantedState(QObject* parent)\n'
           '    : NetworkState(parent), m_items{1, 2} {\n'
           '    reserveBindingStorage(this, m_count);\n}\n')],
         'app/zanth_tasks/stores/planted_state.cpp:1:'),
        ([('app/zanth_common/stores/planted_state.h',
           'class PlantedState : public QObject {\npublic:\n    using QObject::QObject;\n'
           '    Q_OBJECT_BINDABLE_PROPERTY(PlantedState, bool, m_on, &PlantedState::onChanged)\n};\n')],
         'app/zanth_common/stores/planted_state.h:4:'),
        ([('app/zanth_common/stores/planted_state.h',
           'class PlantedState : public QObject {\npublic:\n'
           '    explicit PlantedState(QObject* parent = nullptr) : QObject(parent) {\n'
           '        reserveBindingStorage(this, m_on, m_at);\n    }\n'
           '    PlantedState(int n) : PlantedState(nullptr) { m_n = n; }\n'
           '    Q_OBJECT_BINDABLE_PROPERTY(PlantedState, bool, m_on, &PlantedState::onChanged)\n'
           '    Q_OBJECT_BINDABLE_PROPERTY(PlantedState, std::optional<QPointF>, m_at, &PlantedState::atChanged)\n'
           '};\n')],
         None),
    )],
]
# The program list of the planted trees: programs every machine has.
PROGRAMS = ('scripts/programs.txt', 'grep grep\nsed sed\ndirname coreutils\ntimeout coreutils\n'
            'env coreutils\nmkdir coreutils\ncat coreutils\nawk mawk\n')
# A call of a program the list lacks, in each place bash runs a word: (script, its line).
UNLISTED_CALLS = [
    ('kind=$(planted-tool --brief "$E2E_DIR/x.jpg")\n', 2),
    ('echo "kind: $(grep -c x "$(planted-tool -b y)")"\n', 2),
    ('timeout 5 env LC_ALL=C planted-tool x\n', 2),
    ('grep -q x y.txt && mkdir -p z || planted-tool y\n', 2),
    ('grep -q x \\\n    y.txt | planted-tool\n', 3),
    ('helper() {\n  local a\n  a=1 planted-tool "$1"\n}\n', 4),
    ('case "$1" in\n  a) grep x ;;\n  *) planted-tool ;;\nesac\n', 4),
    ('while read -r line; do\n  [ -n "$line" ] && planted-tool "$line"\ndone < x.txt\n', 3),
    ('x=`planted-tool`\n', 2),
]
# What runs nothing: text, patterns, items, targets and the script's own functions.
LISTED_FORMS = (
    '# planted-tool in a comment\n'
    'echo "planted-tool in a string" \'planted-tool\' ${x:-planted-tool}\n'
    'cat > out.txt <<EOF\nplanted-tool in a here-document\nEOF\n'
    'case "$1" in\n  planted-tool) grep x ;;\n  --planted-tool|other) sed y ;;\nesac\n'
    'items=(\n  planted-tool\n  other-tool\n)\n'
    'grep x > planted-tool 2>&1\n'
    'for ((i = 0; i < 3; i++)); do grep "$i" file; done\n'
    'for word in planted-tool other; do sed "$word"; done\n'
    '[[ $x == planted-tool && -n $y ]] && grep z\n'
    'n=$((planted + 1))\n'
    'grep x | awk \'\n  { for (i = 1; i <= NF; i++) print found }\'\n'
    'planted_fn() { grep "$@"; }\nplanted_fn x\n'
    '"$root/scripts/planted-tool" && ./planted-tool\n'
)
cases += [
    ('check-programs.py', [], [PROGRAMS, ('tests/e2e/planted.sh', '#!/usr/bin/env bash\n' + text)],
     f'tests/e2e/planted.sh:{line}: calls planted-tool')
    for text, line in UNLISTED_CALLS
] + [
    ('check-programs.py', [], [PROGRAMS, ('scripts/planted.sh', '#!/usr/bin/env bash\n' + LISTED_FORMS)],
     None),
    # A script without the .sh ending is read by its first line.
    ('check-programs.py', [], [PROGRAMS, ('bench/planted', '#!/bin/sh\nplanted-tool\n')],
     'bench/planted:2: calls planted-tool'),
    # A listed program this machine lacks fails the suite here, not a flow half an hour later.
    ('check-programs.py', [], [(PROGRAMS[0], PROGRAMS[1] + 'planted-missing-tool planted-package\n'),
                               ('scripts/planted.sh', '#!/bin/sh\nplanted-missing-tool\n')],
     'planted-missing-tool is not installed: scripts/install-deps.sh installs it with the package planted-package'),
    ('check-programs.py', [], [(PROGRAMS[0], PROGRAMS[1] + 'planted-missing-tool planted-package by-hand\n'),
                               ('scripts/planted.sh', '#!/bin/sh\nplanted-missing-tool\n')],
     None),
]

failed = False
for lint, extra, files, wanted in cases:
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files:
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
        arguments = [a.replace('{root}', root) for a in extra]
        result = subprocess.run([sys.executable, os.path.join(scripts, lint)] + arguments + [root],
                                capture_output=True, text=True)
        names = ', '.join(rel for rel, _ in files)
        if wanted and (result.returncode == 0 or wanted not in result.stdout):
            print(f'FAIL: {lint} did not report {wanted} in {names}: {result.stdout}{result.stderr}')
            failed = True
        if not wanted and result.returncode != 0:
            print(f'FAIL: {lint} reported {names}: {result.stdout}{result.stderr}')
            failed = True
sys.exit(1 if failed else 0)
