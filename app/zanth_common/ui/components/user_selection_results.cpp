/*
 * Shows users from the contacts store in a virtual list, or an empty-result widget when there is
 * nothing to list. A change in the store's lists or flags runs rebuild(), which makes a flat list
 * of rows, gives it to a keyed model and picks which of the two widgets is on top. User rows come
 * from the caller's builder, start with an estimated height and are measured once shown, which may
 * lay the list out again. Building a skeleton row queues a request for the next page, and
 * m_pageRequested holds back further requests until a user list changes.
 */
#include "user_selection_results.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/async/spawn.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kEstimatedRowHeight = 72;
constexpr int kDividerHeight = 4;

// This string names a user both in the model and in the table of measured heights, so it has to
// stay the same between rebuilds. A user with an empty upn and no email is known by the full name.
QString userRowKey(const ZanthUser& user) {
    if (user.upn && !user.upn->isEmpty())
        return *user.upn;
    return user.email.value_or(user.fullName());
}

// Rows of one shape have the same lines, and with names that fit on one line the same height.
int userRowShape(const ZanthUser& user) {
    const bool role = user.role.has_value();
    const bool unit = user.department.has_value();
    // A role alone gives 1, a department alone 2, both give 3 and neither gives 0.
    return (role ? 1 : 0) | (unit ? 2 : 0);
}

bool chosenHas(const QList<ZanthUser>& chosen, const ZanthUser& user) {
    // A user without a upn never counts as chosen, so as a favourite it stays in the favourites
    // part.
    return user.upn &&
           std::any_of(chosen.cbegin(), chosen.cend(), [&](const ZanthUser& u) { return u.upn == user.upn; });
}

} // namespace

// The rows by what they show, so that a new page of users, a loaded favourite or the end of a
// search reaches the list as inserted and removed rows and the rows already built stay.
class UserSelectionResults::RowsModel : public ListModel<Row, QString> {
public:
    explicit RowsModel(QObject* parent) : ListModel<Row, QString>(&keyOf, parent) {
        // Rows are matched by key first; this then tells whether a matched row still shows the
        // same data. The ordinal is left out because a skeleton's key already holds it.
        setEquality([](const Row& a, const Row& b) { return a.kind == b.kind && a.user == b.user; });
    }

private:
    static QString keyOf(const Row& row) {
        switch (row.kind) {
        case RowKind::user:
            // The prefix keeps a user whose login is "title" or "divider" apart from the rows with
            // those fixed keys.
            return QStringLiteral("user:") + userRowKey(row.user);
        case RowKind::divider:
            return QStringLiteral("divider");
        case RowKind::title:
            return QStringLiteral("title");
        case RowKind::skeleton:
            break;
        }
        // With 20 users the skeleton below them is "skeleton:20"; after 20 more it is
        // "skeleton:40", a new row to the model.
        return QStringLiteral("skeleton:") + QString::number(row.ordinal);
    }
};

UserSelectionResults::UserSelectionResults(KitContext& kit, ContactsState& contacts, Settings settings,
                                           QWidget* parent)
    : QWidget(parent), m_kit(kit), m_contacts(&contacts), m_settings(std::move(settings)) {
    // The caller's height can be negative in a short window.
    setFixedHeight(std::max(0, m_settings.height));
    m_stack = new QStackedLayout(this);
    m_model = new RowsModel(this);
    m_list = new VirtualList;
    m_list->setObjectName(QStringLiteral("UserSelectionResultsList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    if (m_settings.padding)
        m_list->setContentsMargins(*m_settings.padding);
    m_list->setRowHeightFunction([this](int row, int width) { return rowHeight(row, width); });
    // The first callback makes an empty holder and the second fills it for a given row, so one
    // holder can serve different rows in turn.
    m_list->setWidgetRows(
        [](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            return holder;
        },
        [this](QWidget* holder, int row) {
            QLayout* layout = holder->layout();
            // A layout item does not own its widget, so the former content and its item are both
            // deleted before the new content goes in.
            while (QLayoutItem* item = layout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            if (row < 0 || row >= m_model->rowCount())
                return;
            const Row& r = m_model->item(row);
            QWidget* content = nullptr;
            switch (r.kind) {
            case RowKind::user:
                // Without a builder the row still gets a widget, since every row kind must put
                // some content into the holder.
                content = m_settings.rowBuilder ? m_settings.rowBuilder(r.user) : new QWidget;
                break;
            case RowKind::divider: {
                content = new QWidget;
                content->setObjectName(QStringLiteral("ZanthDivider"));
                content->setFixedHeight(kDividerHeight);
                // A plain QWidget child paints its own Window colour only with this switched on.
                content->setAutoFillBackground(true);
                QPalette p = content->palette();
                p.setColor(QPalette::Window, qcolor(m_kit.theme().colors().divider));
                content->setPalette(p);
                break;
            }
            case RowKind::title: {
                auto* label = new QLabel(QStringLiteral("ИЗБРАННЫЕ"));
                label->setObjectName(QStringLiteral("UserSelectionFavoritesTitle"));
                label->setTextFormat(Qt::PlainText);
                label->setFont(m_kit.theme().text(TextRole::titleLarge).font());
                label->setContentsMargins(24, 20, 24, 8);
                content = label;
                break;
            }
            case RowKind::skeleton:
                content = new UserSkeleton(m_kit, m_settings.skeletonWidth);
                content->setObjectName(QStringLiteral("UserSelectionSkeleton"));
                // Built means shown: the next page, after the frame.
                QTimer::singleShot(0, this, [this] { requestNextPage(); });
                break;
            }
            layout->addWidget(content);
            if (r.kind == RowKind::user)
                scheduleRowMeasure();
        });
    m_stack->addWidget(m_list);

    // A new list of either kind may ask for the next page again.
    FavoriteContactsState& favorites = contacts.favorites();
    // The flag is cleared by the user lists alone. A change of a loading or can-load-more flag
    // runs rebuild() too, but must not open the way to a second request for the same page.
    zanth::bind(this, contacts.bindableAllUsers(),
                [this](const QList<ZanthUser>&) { m_pageRequested = false; });
    zanth::bind(this, favorites.bindableUsers(),
                [this](const QList<ZanthUser>&) { m_pageRequested = false; });
    zanth::bindAll(this,
                   {contacts.bindableAllUsers(), contacts.bindableIsLoading(),
                    contacts.bindableListAnswered(), contacts.bindableCanLoadMore(),
                    contacts.bindableIsSearchInProgress(), favorites.bindableUsers(),
                    favorites.bindableIsLoading(), favorites.bindableCanLoadMore()},
                   [this] { rebuild(); });
}

UserSelectionResults::~UserSelectionResults() = default;

int UserSelectionResults::rowHeight(int row, int width) {
    if (row < 0 || row >= m_model->rowCount())
        return 0;
    switch (m_model->item(row).kind) {
    case RowKind::divider:
        return kDividerHeight;
    case RowKind::title:
        // The 20 and 8 repeat the top and bottom margins of the title label made in the row
        // callback; the two places have to change together.
        return 20 + QFontMetrics(m_kit.theme().text(TextRole::titleLarge).font()).height() + 8;
    case RowKind::skeleton:
        return UserSkeleton(m_kit, m_settings.skeletonWidth).sizeHint().height();
    case RowKind::user:
        break;
    }
    // Names may wrap differently at a new width, so heights measured at the old one are dropped,
    // both by user and by shape.
    if (width != m_heightsWidth) {
        m_heightsWidth = width;
        m_userHeights.clear();
        m_shapeHeights.clear();
    }
    const ZanthUser& user = m_model->item(row).user;
    // The user's own measured height comes first, then the last one measured for the same shape,
    // then the estimate. If a user with just a role measured 64, an unbuilt one with just a role
    // is taken as 64; before any was measured it is 72.
    if (const auto known = m_userHeights.constFind(userRowKey(user)); known != m_userHeights.cend())
        return *known;
    return m_shapeHeights.value(userRowShape(user), kEstimatedRowHeight);
}

void UserSelectionResults::scheduleRowMeasure() {
    // Several rows built in one pass share one measuring run.
    if (m_measurePending)
        return;
    m_measurePending = true;
    // Queued behind the show that adding new content to a shown row posts: hidden, it counts for
    // nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before measuring, because measureBuiltRows() may need to queue another run.
            m_measurePending = false;
            measureBuiltRows();
        },
        Qt::QueuedConnection);
}

void UserSelectionResults::measureBuiltRows() {
    // The height function stays a lookup, so a long list lays out without building its rows; the
    // built ones tell their real heights, and only a change lays the list out again.
    const int width = m_list->viewport()->width();
    // rowHeight() sets m_heightsWidth. If the list has not yet asked for heights at the present
    // width, results stored now would be filed under the wrong one.
    if (width != m_heightsWidth)
        return;
    bool changed = false;
    for (const int row : m_list->builtRows()) {
        // A built row can lie past the end of a model that has since shrunk.
        if (row >= m_model->rowCount() || m_model->item(row).kind != RowKind::user)
            continue;
        QWidget* holder = m_list->widgetForRow(row);
        QLayoutItem* item = holder->layout()->itemAt(0);
        if (!item || !item->widget())
            continue;
        if (item->widget()->isHidden()) {
            // Content added after this was queued; its own measure follows its show.
            if (holder->isVisible() && !item->widget()->testAttribute(Qt::WA_WState_ExplicitShowHide))
                scheduleRowMeasure();
            continue;
        }
        const int measured =
            holder->hasHeightForWidth() ? holder->heightForWidth(width) : holder->sizeHint().height();
        if (measured <= 0)
            continue;
        const ZanthUser& user = m_model->item(row).user;
        m_userHeights.insert(userRowKey(user), measured);
        // The latest measured row of a shape replaces the earlier one and becomes the guess for
        // unbuilt users of that shape.
        m_shapeHeights.insert(userRowShape(user), measured);
        changed = changed || m_list->rowRect(row).height() != measured;
    }
    // Setting the same function again makes the list ask for the heights anew. Once they match the
    // laid-out rows, changed stays false and the cycle ends.
    if (changed)
        m_list->setRowHeightFunction([this](int row, int w) { return rowHeight(row, w); });
}

void UserSelectionResults::setChosen(const QList<ZanthUser>& chosen) {
    m_settings.chosen = chosen;
    rebuild();
}

bool UserSelectionResults::showsSearchResults() const {
    return m_settings.alwaysShowSearchResults || (m_contacts && m_contacts->isSearchInProgress());
}

void UserSelectionResults::rebuild() {
    // With the store gone the last rows stay as they are.
    if (!m_contacts)
        return;
    QList<Row> rows;
    QString emptyText;
    if (showsSearchResults()) {
        // Empty before the first answer is not "nobody found".
        if (m_contacts->isLoading() || !m_contacts->listAnswered()) {
            // The loop further down numbers these 0 to 4, so the five placeholders have different
            // keys.
            for (int i = 0; i < 5; ++i)
                rows.push_back({RowKind::skeleton, ZanthUser()});
            // Loading rows ask for nothing.
            m_pageRequested = true;
        } else {
            for (const ZanthUser& user : m_contacts->allUsers())
                rows.push_back({RowKind::user, user});
            if (rows.isEmpty())
                emptyText = QStringLiteral("Пользователи не найдены");
            else if (m_contacts->canLoadMore())
                rows.push_back({RowKind::skeleton, ZanthUser()});
        }
    } else {
        FavoriteContactsState& favorites = m_contacts->favorites();
        QList<ZanthUser> shownFavorites;
        // With A chosen and favourites A, B and C the rows are A, divider, title, B, C. If A is
        // the sole favourite, just A is left, without divider or title.
        for (const ZanthUser& user : favorites.users()) {
            if (!chosenHas(m_settings.chosen, user))
                shownFavorites.push_back(user);
        }
        for (const ZanthUser& user : m_settings.chosen)
            rows.push_back({RowKind::user, user});
        if (!m_settings.chosen.isEmpty() && !shownFavorites.isEmpty())
            rows.push_back({RowKind::divider, ZanthUser()});
        if (!shownFavorites.isEmpty() && m_settings.showFavoritesTitle)
            rows.push_back({RowKind::title, ZanthUser()});
        for (const ZanthUser& user : shownFavorites)
            rows.push_back({RowKind::user, user});
        // The skeleton also stands in while the first favourites load, which keeps rows from being
        // empty and the "not found" text from showing too early.
        if (favorites.isLoading() || favorites.canLoadMore())
            rows.push_back({RowKind::skeleton, ZanthUser()});
        if (rows.isEmpty())
            emptyText = QStringLiteral("Избранные пользователи не найдены");
    }
    // A skeleton is told apart by its place: the one below a new page is another row, built (and
    // asking for the page after) only when it comes into view.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == RowKind::skeleton)
            rows[i].ordinal = i;
    }
    m_rows = rows;
    m_model->setItems(m_rows);
    if (!emptyText.isEmpty()) {
        // The shown text is kept in a dynamic property, so a rebuild with the same text reuses the
        // widget and a different text replaces it.
        if (m_empty && m_empty->property("text").toString() != emptyText) {
            m_stack->removeWidget(m_empty);
            m_empty->deleteLater();
            // deleteLater() leaves the QPointer set until the event loop deletes the widget, so it
            // is nulled by hand for the check below.
            m_empty = nullptr;
        }
        if (!m_empty) {
            ZanthEmptyResult::Settings s;
            s.title = emptyText;
            m_empty = new ZanthEmptyResult(m_kit, s);
            m_empty->setProperty("text", emptyText);
            m_stack->addWidget(m_empty);
        }
        m_stack->setCurrentWidget(m_empty);
    } else {
        if (m_empty) {
            m_stack->removeWidget(m_empty);
            m_empty->deleteLater();
            m_empty = nullptr;
        }
        m_stack->setCurrentWidget(m_list);
    }
}

void UserSelectionResults::requestNextPage() {
    // The call was queued when the skeleton was built, so the flag, the store and the loading
    // state are all looked at again now.
    if (m_pageRequested || !m_contacts)
        return;
    QPointer<ContactsState> contacts = m_contacts;
    if (showsSearchResults()) {
        if (contacts->isLoading() || !contacts->canLoadMore())
            return;
        // Set before the spawn: if the load changes the user list at once, the binding clears the
        // flag, and setting it afterwards would block the page after.
        m_pageRequested = true;
        // Copied out so that the coroutine does not reach back into this widget, which may be gone
        // before the load ends.
        const bool setIsLoading = m_settings.loadMore;
        spawn(
            contacts,
            [contacts, setIsLoading]() -> QCoro::Task<void> {
                auto loading = contacts->loadMore(false, setIsLoading);
                co_await std::move(loading);
            },
            "UserSelectionResults::loadMore");
        return;
    }
    FavoriteContactsState& favorites = contacts->favorites();
    if (favorites.isLoading() || !favorites.canLoadMore())
        return;
    m_pageRequested = true;
    // Here the task is tied to the favourites store, the object it works on, and not to the
    // contacts store.
    QPointer<FavoriteContactsState> favs(&favorites);
    spawn(
        favs,
        [favs]() -> QCoro::Task<void> {
            auto loading = favs->loadMoreFavorites();
            co_await std::move(loading);
        },
        "UserSelectionResults::loadMoreFavorites");
}

} // namespace zanth
