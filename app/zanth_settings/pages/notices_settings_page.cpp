/*
 * Builds a tabbed page of notification switches, one stacked page per entry of
 * availableNotificationsEntries(), and keeps m_index, the tab bar and the stack in step. Moves by
 * the user go through selectTab(), which reports the new key through replaceNoticesTab; moves that
 * come from the address go through showTabKey(), which reports nothing, so the two do not feed
 * each other. Taps on switches only call the stores, and bindings write the stores' values back
 * into the switches. The store has to be in place before the tabs are built, because
 * buildSectionTab() reads its groups from it.
 */
#include "notices_settings_page.h"

#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/stores/notices_settings_state.h"
#include "zanth_settings/ui/calendar_reminder_section.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::settings {

namespace {

// Matched by position with tabKeys() and the stacked pages: a new or moved title needs the same
// change there, or it stands over another section's page.
const QStringList kTabTitles = {
    QStringLiteral("Всe"),     QStringLiteral("Опросы"),   QStringLiteral("Плюшки"),   QStringLiteral("Мессенджер"),
    QStringLiteral("Новости"), QStringLiteral("Светлица"), QStringLiteral("Календарь"), QStringLiteral("Заявки"),
};

// The least sideways travel of a swipe, in the units of the mouse position: 80 counts, 79 does
// not.
constexpr int kSwipeDistance = 80;

// Null when the row's trailing widget is not a ZanthSwitcher, so callers test the result before
// they use it.
ZanthSwitcher* switchOf(ZanthListTile* row) {
    return qobject_cast<ZanthSwitcher*>(row->trailing());
}

} // namespace

NoticesSettingsPage::NoticesSettingsPage(SettingsPagesContext context, const QString& tabKey, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("NoticesSettingsPage"));
    KitContext& kit = *m_context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    // Without a factory the page still opens, but its section tabs stay empty.
    m_store = m_context.makeNotices ? m_context.makeNotices() : nullptr;
    if (m_store) {
        m_store->setParent(this);
        m_store->initialize();
    }
    // Set before the tab bar and the stack are made, since both start from it.
    m_index = NoticesSettingsState::getIndex(tabKey);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Настройка PUSH-уведомлений"), m_context.close, this));
    ZanthTabBar::Settings tabs;
    tabs.titles = kTabTitles;
    tabs.selectedIndex = m_index;
    tabs.padding = QMargins(16, 0, 16, 0);
    tabs.onTap = [this](int index) { selectTab(index); };
    m_tabBar = new ZanthTabBar(kit, tabs, this);
    m_tabBar->setObjectName(QStringLiteral("NoticesTabs"));
    for (int i = 0; i < m_tabBar->tabCount(); ++i) {
        if (InkSurface* surface = m_tabBar->tab(i)) {
            surface->setObjectName(QStringLiteral("NoticesTab-") + NoticesSettingsState::tabKeys().value(i));
            surface->setAccessibleName(kTabTitles.value(i));
        }
    }
    layout->addWidget(m_tabBar);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("NoticesTabView"));
    const QList<AppEntryType>& entries = NoticesSettingsState::availableNotificationsEntries();
    // Pages are added in the order of the entries, so a stack index is also a tab index and a key
    // index.
    for (int i = 0; i < entries.size(); ++i)
        m_stack->addWidget(entries[i] == AppEntryType::calendar ? buildCalendarTab() : buildSectionTab(i));
    m_stack->setCurrentIndex(m_index);
    m_stack->installEventFilter(this);
    // Mouse events go to the widget under the pointer, so each descendant needs the filter, not
    // the stack alone. This has to follow the building of the tabs: findChildren() sees only
    // widgets that exist by now.
    for (QWidget* child : m_stack->findChildren<QWidget*>())
        child->installEventFilter(this);
    layout->addWidget(m_stack, 1);
    if (m_context.followNoticesTab)
        m_context.followNoticesTab(this, [this](QString key) { showTabKey(key); });
}

// m_index changes before the widgets do, so a selectTab() for the same index reached from the
// calls below would stop at its own guard.
void NoticesSettingsPage::showTabKey(const QString& tabKey) {
    const int index = NoticesSettingsState::getIndex(tabKey);
    if (index == m_index)
        return;
    m_index = index;
    m_stack->setCurrentIndex(index);
    m_tabBar->setSelectedIndex(index);
}

NoticesSettingsPage::~NoticesSettingsPage() {
    // The store is a child of the page and is deleted after this body, by the QObject base, so it
    // is still alive for dispose().
    if (m_store)
        m_store->dispose();
}

QWidget* NoticesSettingsPage::tabPage(int index) const {
    return m_stack->widget(index);
}

void NoticesSettingsPage::selectTab(int index) {
    // The range check also ends swipes past the edges: on tab 0 a drag to the right asks for -1
    // and changes nothing.
    if (index < 0 || index >= m_stack->count() || index == m_index)
        return;
    m_index = index;
    m_stack->setCurrentIndex(index);
    m_tabBar->setSelectedIndex(index);
    if (m_context.replaceNoticesTab)
        m_context.replaceNoticesTab(NoticesSettingsState::tabKeys().value(index));
}

bool NoticesSettingsPage::eventFilter(QObject* watched, QEvent* event) {
    // A sideways drag across the tab's body moves to the neighbouring tab.
    if (event->type() == QEvent::MouseButtonPress) {
        // Global coordinates, because the press and the release may be seen through different
        // widgets, each with its own origin.
        m_swipeFrom = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease && m_swipeFrom) {
        const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *m_swipeFrom;
        // Reset at the first release seen, so the same release passed on to a parent widget is not
        // counted as a second swipe.
        m_swipeFrom.reset();
        // Long enough and mostly level: a move of (-100, 30) passes, as 100 is over 60, while
        // (-100, 50) fails, as 100 is not over 100, and the event goes on as usual.
        if (std::abs(moved.x()) >= kSwipeDistance && std::abs(moved.x()) > 2 * std::abs(moved.y())) {
            // Dragging left goes to the next tab, dragging right to the one before.
            const int to = m_index + (moved.x() < 0 ? 1 : -1);
            // Deferred so the pages do not change while the release is still being delivered; with
            // the page as context, the call is dropped if the page goes first.
            QTimer::singleShot(0, this, [this, to] { selectTab(to); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the rows once, from the groups the store has at this moment, and leaves their later look
// to refresh().
QWidget* NoticesSettingsPage::buildSectionTab(int index) {
    KitContext& kit = *m_context.kit;
    const AppEntryType entry = NoticesSettingsState::availableNotificationsEntries().at(index);
    const QString key = NoticesSettingsState::tabKeys().value(index);
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("NoticesTabPage-") + key);
    new QVBoxLayout(tab);
    tab->layout()->setContentsMargins(0, 0, 0, 0);
    QWidget* content = scrollingColumn(tab, QStringLiteral("NoticesTabContent-") + key);
    // The cast is unchecked: it relies on scrollingColumn() laying its content out with a
    // QVBoxLayout.
    auto* list = static_cast<QVBoxLayout*>(content->layout());
    NoticesSettingsGroupState* section = m_store ? m_store->tab(entry) : nullptr;
    if (!section) {
        list->addStretch(1);
        return tab;
    }
    NoticesSettingsState* store = m_store;
    // The "all" tab is exempt, or its own switch would ignore taps once everything is off and
    // could not turn things on again.
    const bool followsAll = entry != AppEntryType::all;
    auto disabled = [store, followsAll] { return followsAll && store->allNotificationsDisabled(); };

    // A tap on a tab that "all" switched off changes nothing: its switch stays off.
    ZanthListTile* main = switchRow(kit, QStringLiteral("NoticesMainRow-") + key, section->noticesSettingsGroup().title(),
                                    [section, disabled](bool) {
                                        if (!disabled())
                                            section->toggleNoticeOptionAll();
                                    },
                                    content);
    ZanthSwitcher* mainSwitch = switchOf(main);
    list->addWidget(main);

    auto* groups = new QWidget(content);
    groups->setObjectName(QStringLiteral("NoticesGroups-") + key);
    auto* groupsColumn = new QVBoxLayout(groups);
    groupsColumn->setContentsMargins(0, 0, 0, 0);
    groupsColumn->setSpacing(0);
    groupsColumn->addWidget(sectionHeader(kit, QStringLiteral("Настройка уведомлений"), {}, groups));
    QList<ZanthSwitcher*> groupSwitches;
    const QList<NoticeSettingsGroup> finer = section->noticesSettingsGroup().groups();
    for (const NoticeSettingsGroup& group : finer) {
        const QString name = group.name().value_or(QString());
        ZanthListTile* row = switchRow(kit, QStringLiteral("NoticesGroupRow-") + name, group.title(),
                                       [section, name](bool) { section->toggleNoticeOptionGroup(name); }, groups);
        // Appended even when null, so that position i here stays group i in the store's list.
        groupSwitches << switchOf(row);
        groupsColumn->addWidget(row);
    }
    list->addWidget(groups);
    list->addStretch(1);
    groups->setVisible(false);

    // Reads the group anew on each call instead of keeping a copy. With everything off, a section
    // whose own option is on still shows its main switch off and its groups hidden; its stored
    // option is not touched, so it shows on again once "all" is back.
    auto refresh = [section, disabled, mainSwitch, groups, groupSwitches, finerCount = finer.size()] {
        const NoticeSettingsGroupOptions options = section->noticesSettingsGroup();
        const bool off = disabled();
        if (mainSwitch)
            mainSwitch->setValue(!off && options.enabled());
        // The count keeps the header from standing over an empty list.
        groups->setVisible(!off && options.enabled() && finerCount > 0);
        const QList<NoticeSettingsGroup> now = options.groups();
        // The rows are fixed at building time while the store's list is read anew, so the loop
        // stops at the shorter of the two.
        for (int i = 0; i < groupSwitches.size() && i < now.size(); ++i) {
            if (groupSwitches[i])
                groupSwitches[i]->setValue(now[i].enabled());
        }
    };
    // What a section shows depends on its own group and on the all-off flag, so a change of either
    // runs the whole refresh.
    bind(tab, section->bindableNoticesSettingsGroup(), [refresh](const NoticeSettingsGroupOptions&) { refresh(); });
    bind(tab, store->bindableAllNotificationsDisabled(), [refresh](bool) { refresh(); });

    // Switching everything off warns once, after the frame; the request clears when it closes.
    if (entry == AppEntryType::all) {
        // Guarded, because the warning is awaited and the section may be gone when it closes.
        QPointer<NoticesSettingsGroupState> watched(section);
        auto warn = m_context.showAllOffWarning;
        bind(tab, section->bindableShowAlertDialog(), [tab, watched, warn](bool asked) {
            if (!asked || !watched || watched->isEnabled())
                return;
            QTimer::singleShot(0, tab, [tab, watched, warn] {
                // Asked again, since the request may have been cleared between the binding's call
                // and this turn of the event loop.
                if (!watched || !watched->showAlertDialog())
                    return;
                // With no warning to show, the request is ended at once; otherwise it would stay
                // pending.
                if (!warn) {
                    watched->setShowAlert();
                    return;
                }
                spawn(tab, [watched, warn]() -> QCoro::Task<void> {
                    auto showing = warn();
                    co_await std::move(showing);
                    if (watched)
                        watched->setShowAlert();
                }, "the all-off warning");
            });
        });
    }
    return tab;
}

// Works on the calendar store from the context, which the page neither owns nor disposes of.
// Without that store the tab is left empty.
QWidget* NoticesSettingsPage::buildCalendarTab() {
    KitContext& kit = *m_context.kit;
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("NoticesTabPage-calendar"));
    new QVBoxLayout(tab);
    tab->layout()->setContentsMargins(0, 0, 0, 0);
    QWidget* content = scrollingColumn(tab, QStringLiteral("NoticesTabContent-calendar"));
    auto* list = static_cast<QVBoxLayout*>(content->layout());
    CalendarNoticeSettingsState* reminders = m_context.calendarNotices;
    if (!reminders) {
        list->addStretch(1);
        return tab;
    }
    ZanthListTile* row = switchRow(kit, QStringLiteral("NoticesCalendarRow"), QStringLiteral("Уведомления о встречах"),
                                   [reminders](bool) { reminders->toggleNoticeOption(); }, content);
    ZanthSwitcher* toggle = switchOf(row);
    list->addWidget(row);
    auto* section = new CalendarReminderSection(kit, *reminders, m_context.showTooLateWarning, content);
    list->addWidget(section);
    list->addStretch(1);
    // One value drives both: when reminders go off, the switch turns off and the section with
    // their details is hidden.
    bind(tab, reminders->bindableReminder(), [toggle, section](bool on) {
        if (toggle)
            toggle->setValue(on);
        section->setVisible(on);
    });
    return tab;
}

} // namespace zanth::settings
