/*
 * Builds the contacts section and keeps the tab controller, the stacked body, the tab strip and
 * the directory store on the same tab. The wheel and the shortcuts only set the controller's
 * index; its indexChanged leads to onIndexChanged, which moves the rest. Data goes the other way:
 * bindings on the store call fillAll for the list of all employees and show the stores' errors.
 * The controller has to exist before the strip and the body, since both are made with it.
 * Callbacks reach the store through a QPointer and do nothing once it is gone.
 */
#include "contacts_tab_page.h"

#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/departments_state.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"
#include "zanth_workspace/contacts/pages/departments_page.h"
#include "zanth_workspace/contacts/pages/favorite_contact_list.h"
#include "zanth_workspace/contacts/ui/contacts_rows_list.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>

namespace zanth::workspace {

namespace {

// A tab's index is its place here. The titles of tabTitles and the pages added to the body must
// keep this order, and so must the enum's values, because the constructor casts the type to an
// index.
constexpr ContactsTabType kOrder[] = {ContactsTabType::all, ContactsTabType::favorites,
                                      ContactsTabType::departments};

// The tabs' contents; a sideways wheel or swipe over them moves to the neighbouring tab.
class ContactsBody : public QStackedWidget {
public:
    explicit ContactsBody(TabController* controller) : m_controller(controller) {}

protected:
    // A wheel event gets here when the page under the pointer has not accepted it. Movement that
    // is mainly vertical, or equal both ways, is ignored so that it passes on to the parent.
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        if (!m_controller || std::abs(delta.x()) <= std::abs(delta.y()) || delta.x() == 0) {
            event->ignore();
            return;
        }
        // Small steps add up until they reach 120 either way. Three events of -50 give -50, -100
        // and -150: the third moves one tab on and the sum restarts at 0, dropping the extra 30.
        // One event therefore moves one tab at most.
        m_sideways += delta.x();
        // One notch of a wheel, or a swipe of the same length, moves one tab.
        if (std::abs(m_sideways) >= 120) {
            m_controller->setIndex(m_controller->index() + (m_sideways < 0 ? 1 : -1));
            m_sideways = 0;
        }
        event->accept();
    }

private:
    QPointer<TabController> m_controller;
    int m_sideways = 0;
};

// The store's error once, after the frame it appeared in, and cleared at once.
void showErrorsOf(QWidget* owner, NetworkState& store,
                  std::function<void(const QString&, const QString&)> show) {
    // The store may go away before the timer fires, so the lambdas hold it weakly. The owner is
    // the timer's context: if it is destroyed first, nothing is shown.
    QPointer<NetworkState> state(&store);
    bind(owner, store.bindableError(), [owner, state, show](const QString& error) {
        if (error.isEmpty() || !state)
            return;
        // Taken together with the error, since the store's request id may have changed by the time
        // the dialog is asked for. Likewise, the error is cleared later only if it is still the
        // same one, so a newer error is not lost.
        const QString requestId = state->requestId();
        QTimer::singleShot(0, owner, [state, show, error, requestId] {
            // Cleared as the dialog is asked for, so one error makes one dialog.
            if (state && state->error() == error)
                state->clearError();
            if (show)
                show(error, requestId);
        });
    });
}

} // namespace

// The optional tab comes last, so leaving it out shifts no other tab's index.
QStringList ContactsTabPage::tabTitles(bool showDepartments) {
    QStringList titles = {QStringLiteral("Все сотрудники"), QStringLiteral("Избранное")};
    if (showDepartments)
        titles << QStringLiteral("Структура");
    return titles;
}

// The match is exact and case-sensitive. It accepts the words textOf gives, so a type turned into
// text comes back as the same type.
ContactsTabType ContactsTabPage::typeOf(const QString& text) {
    if (text == QLatin1String("favorites"))
        return ContactsTabType::favorites;
    if (text == QLatin1String("departments"))
        return ContactsTabType::departments;
    return ContactsTabType::all;
}

QString ContactsTabPage::textOf(ContactsTabType type) {
    switch (type) {
    case ContactsTabType::favorites:
        return QStringLiteral("favorites");
    case ContactsTabType::departments:
        return QStringLiteral("departments");
    // Leaves the switch for the return below it, which also covers a value outside the enum.
    case ContactsTabType::all:
        break;
    }
    return QStringLiteral("all");
}

// The context's kit and contacts are dereferenced at once and must not be null; the player, the
// callbacks and the department tab are optional.
ContactsTabPage::ContactsTabPage(ContactsPagesContext context, ContactsTabType type, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_contacts(m_context.contacts) {
    setObjectName(QStringLiteral("ContactsTabPage"));
    KitContext& kit = *m_context.kit;
    ContactsState& contacts = *m_context.contacts;
    m_titles = tabTitles(m_context.showDepartments);
    // A tab that is not shown opens the first one.
    const int wanted = int(type);
    // With the departments hidden there are two titles, so a type of value 2 fails the test and
    // index 0 is opened.
    m_highlighted = wanted < m_titles.size() ? wanted : 0;
    m_controller = new TabController(int(m_titles.size()), m_highlighted, this);
    connect(m_controller, &TabController::indexChanged, this, &ContactsTabPage::onIndexChanged);
    // The controller received its first index before the signal was connected, so onIndexChanged
    // has not run and the store is told here.
    contacts.changeContactsTabType(kOrder[m_highlighted]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Under the title: the pinned player while something plays, the field, 12 px.
    auto* searchArea = new QWidget;
    searchArea->setObjectName(QStringLiteral("ContactsSearchArea"));
    auto* searchColumn = new QVBoxLayout(searchArea);
    searchColumn->setContentsMargins(0, 0, 0, 12);
    searchColumn->setSpacing(0);
    messenger::ZanthPinnedMediaPlayer* player = nullptr;
    if (m_context.medias) {
        player = new messenger::ZanthPinnedMediaPlayer(kit, *m_context.medias);
        player->setObjectName(QStringLiteral("ZanthPinnedMediaPlayer"));
        player->setFixedHeight(messenger::ZanthPinnedMediaPlayer::kHeight);
        searchColumn->addWidget(player);
    }
    // The page has a text controller of its own, started with the store's text, so a search
    // already typed is shown when the page opens.
    m_searchText = new TextEditingController(contacts.searchController().text(), this);
    mirrorSearchText(this, *m_searchText, contacts.searchController());
    SearchInput::Settings field;
    field.hint = QStringLiteral("Поиск");
    field.textCapitalization = TextCapitalization::words;
    field.semanticLabel = QStringLiteral("@idSearchFIO");
    const QPointer<ContactsState> guarded = m_contacts;
    field.onSearch = [guarded] {
        if (guarded)
            spawn(guarded, guarded->search(), "ContactsTabPage: search");
    };
    field.onClear = [guarded] {
        if (guarded)
            spawn(guarded, guarded->clearSearch(), "ContactsTabPage: clear");
    };
    m_search = new SearchInput(kit, *m_searchText, field);
    auto* fieldRow = new QWidget;
    auto* fieldLayout = new QHBoxLayout(fieldRow);
    fieldLayout->setContentsMargins(24, 4, 24, 0);
    fieldLayout->addWidget(m_search);
    searchColumn->addWidget(fieldRow);

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Контакты");
    bar.hideBackButton = m_context.isWorkspace;
    if (!m_context.isWorkspace)
        bar.onBack = m_context.back;
    bar.actions = {new AppBarCentralNotifications(kit)};
    bar.bottom = searchArea;
    m_appBar = new ZanthAppBar(kit, bar);
    m_appBar->setObjectName(QStringLiteral("ContactsAppBar"));
    layout->addWidget(m_appBar);
    if (player) {
        messenger::MessengerMediasState* medias = m_context.medias;
        // The area has a fixed height, so it must grow and shrink with the player: 60 alone, 60
        // plus kHeight while something plays. updateGeometry then makes the layout ask the bar for
        // its size again.
        bind(m_appBar, medias->bindablePlayingId(),
             [this, player, searchArea, medias](const std::optional<QString>&) {
                 const bool playing = medias->somethingIsPlaying();
                 player->setVisible(playing);
                 searchArea->setFixedHeight(kSearchAreaHeight +
                                            (playing ? messenger::ZanthPinnedMediaPlayer::kHeight : 0));
                 m_appBar->updateGeometry();
             });
    } else {
        searchArea->setFixedHeight(kSearchAreaHeight);
    }

    // The holder keeps the strip's place in the page's layout while makeTabBar swaps the strip
    // inside it.
    m_tabHolder = new QWidget;
    m_tabHolder->setObjectName(QStringLiteral("ContactsTabs"));
    new QVBoxLayout(m_tabHolder);
    m_tabHolder->layout()->setContentsMargins(0, 0, 0, 0);
    makeTabBar();
    layout->addWidget(m_tabHolder);

    m_body = new ContactsBody(m_controller);
    m_body->setObjectName(QStringLiteral("ContactsBody"));
    const auto open = [this](const ZanthUser& user) { openUser(user); };
    ContactsRowsList::Actions all;
    all.openUser = open;
    all.nextPage = [guarded] {
        // A new page is asked for only when no load is running and the store has more, so repeated
        // calls while scrolling start no second load.
        if (guarded && !guarded->isLoading() && guarded->canLoadMore())
            spawn(guarded, guarded->loadMore(), "ContactsTabPage: next page");
    };
    m_all = new ContactsRowsList(kit, std::move(all));
    m_all->setObjectName(QStringLiteral("ContactsAllList"));
    m_body->addWidget(m_all);
    m_favorites = new FavoriteContactList(kit, contacts.favorites(), open);
    m_body->addWidget(m_favorites);
    if (m_context.showDepartments) {
        m_departments = new DepartmentsPage(kit, contacts.departmentsState(), open);
        m_body->addWidget(m_departments);
    }
    // Set by hand for the same reason as the store's tab type: no indexChanged comes for the first
    // index.
    m_body->setCurrentIndex(m_highlighted);
    layout->addWidget(m_body, 1);

    // The keyboard's way of swiping between the tabs.
    for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work only while the focus is on the page or inside it, so they do not act on
        // other parts of the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The init capture makes a plain copy, as C++17 lambdas cannot capture a structured
        // binding directly.
        connect(shortcut, &QShortcut::activated, this,
                [this, step = step] { m_controller->setIndex(m_controller->index() + step); });
    }

    // Parts made apart from one another: Tab goes through them as they read.
    chainTabOrder({m_appBar->actionsBox(), searchArea, m_tabHolder, m_body});

    // These are the four values fillAll reads; a change in one of them can alter what the list
    // shows.
    bindAll(this,
            {contacts.bindableAllUsers(), contacts.bindableIsLoading(), contacts.bindableListAnswered(),
             contacts.bindableCanLoadMore()},
            [this] { fillAll(); });
    showErrorsOf(this, contacts, m_context.showFailure);
    showErrorsOf(this, contacts.favorites(), m_context.showFailure);
    if (m_context.showDepartments)
        showErrorsOf(this, contacts.departmentsState(), m_context.showFailure);
    // The field makes its magnifier and its cross anew as they change: they keep the field's place
    // in the Tab order.
    bind(this, contacts.bindableIsLoading(), [this](bool loading) {
        m_search->setLoading(loading);
        keepTabOrderOfTree(m_search);
    });
    connect(m_searchText, &TextEditingController::valueChanged, this, [this] {
        // Queued, so the field has already reacted to the new text when the order is restored,
        // whichever slot was connected first.
        QMetaObject::invokeMethod(
            this, [this] { keepTabOrderOfTree(m_search); }, Qt::QueuedConnection);
    });
}

ContactsTabPage::~ContactsTabPage() = default;

// Makes a new strip with m_highlighted selected, so that field must be set before the call. The
// old strip is deleted later, not at once, because the call may come from a signal that strip
// itself set off.
void ContactsTabPage::makeTabBar() {
    if (m_tabBar) {
        m_tabHolder->layout()->removeWidget(m_tabBar);
        m_tabBar->deleteLater();
    }
    ZanthTabBar::Settings tabs;
    tabs.titles = m_titles;
    tabs.selectedIndex = m_highlighted;
    tabs.controller = m_controller;
    tabs.padding = QMargins(8, 0, 8, 0);
    m_tabBar = new ZanthTabBar(*m_context.kit, tabs);
    m_tabBar->setObjectName(QStringLiteral("ContactsTabBar"));
    for (int i = 0; i < m_tabBar->tabCount(); ++i)
        m_tabBar->tab(i)->setAccessibleName(m_titles.at(i));
    // The tabs are the stops; the strip that scrolls them sideways is none.
    for (auto* strip : m_tabBar->findChildren<QScrollArea*>())
        strip->setFocusPolicy(Qt::NoFocus);
    m_tabHolder->layout()->addWidget(m_tabBar);
    keepTabOrderOfTree(m_tabBar);
}

void ContactsTabPage::onIndexChanged(int index) {
    // The wheel and the shortcuts step without looking at the ends, so an index of -1 or past the
    // last title can be asked for; it is dropped here before it is used on kOrder.
    if (!m_contacts || index < 0 || index >= m_titles.size())
        return;
    const ContactsTabType type = kOrder[index];
    m_body->setCurrentIndex(index);
    if (index != m_highlighted) {
        // Set before makeTabBar, which reads it. The focus is looked up before that call too,
        // since afterwards m_tabBar is the new strip, which never had it.
        m_highlighted = index;
        // The titles' look is set when the strip is made; the focus stays on the tab it was on.
        const bool hadFocus = m_tabBar && m_tabBar->isAncestorOf(QApplication::focusWidget());
        makeTabBar();
        if (hadFocus)
            m_tabBar->tab(index)->setFocus(Qt::TabFocusReason);
        if (m_context.replaceTab) {
            // After this change has run its course: the new location may build a new page.
            const auto replace = m_context.replaceTab;
            // The callback is copied into the timer, and the page is the timer's context, so a
            // page destroyed meanwhile replaces nothing.
            QTimer::singleShot(0, this, [replace, type] { replace(type); });
        }
    }
    m_contacts->changeContactsTabType(type);
}

void ContactsTabPage::fillAll() {
    if (!m_contacts)
        return;
    // Loading matters only for an empty list: users already there stay on screen while a further
    // load runs.
    const QList<ZanthUser> users = m_contacts->allUsers();
    if (users.isEmpty()) {
        // Empty before the first answer is not "nobody found".
        if (m_contacts->isLoading() || !m_contacts->listAnswered())
            m_all->showLoading(5, 0);
        else
            m_all->showEmpty(QStringLiteral("Пользователи не найдены"));
        return;
    }
    const QList<ContactsRow> rows = userRows(users, m_contacts->canLoadMore());
    m_all->showRows(rows);
}

// Clears the focus only if it is on the page or inside it; a focus held elsewhere in the
// application is left alone.
void ContactsTabPage::dropFocus() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == this || isAncestorOf(focused)))
        focused->clearFocus();
}

// The focus is dropped even when nothing opens: a user without a UPN has nothing to pass to the
// callback.
void ContactsTabPage::openUser(const ZanthUser& user) {
    dropFocus();
    if (m_context.openUser && user.upn)
        m_context.openUser(*user.upn);
}

// m_highlighted is always a valid index of kOrder here, as it changes only after the range check
// in onIndexChanged.
void ContactsTabPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Another screen over the same directory may have searched another list meanwhile.
    if (m_contacts)
        m_contacts->changeContactsTabType(kOrder[m_highlighted]);
}

void ContactsTabPage::mousePressEvent(QMouseEvent* event) {
    // Reached only by a press no control took.
    dropFocus();
    // The base class ignores the press, so it still travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

} // namespace zanth::workspace
