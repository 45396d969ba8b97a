#pragma once

#include "departments_state.h"
#include "favorites/favorite_contacts_state.h"
#include "base/search_actions.h"
#include "zanth_common/models/user/user_enums.h"
#include "zanth_common/models/user/user_filter.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <memory>

namespace zanth {

class UsersRepository;

// The employee directory: all employees matching the search text page by page, the selected
// tab, and the favourites and department sub-stores that it owns.
class ContactsState : public NetworkState, public SearchActions, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(
        QList<zanth::ZanthUser> allUsers READ allUsers NOTIFY allUsersChanged BINDABLE bindableAllUsers)
    Q_PROPERTY(qint64 currentRequestTotalCount READ currentRequestTotalCount NOTIFY
                   currentRequestTotalCountChanged BINDABLE bindableCurrentRequestTotalCount)
    Q_PROPERTY(zanth::ContactsTabType currentContactsTab READ currentContactsTab NOTIFY
                   currentContactsTabChanged BINDABLE bindableCurrentContactsTab)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY canLoadMoreChanged BINDABLE bindableCanLoadMore)
    Q_PROPERTY(bool isSearchInProgress READ isSearchInProgress NOTIFY isSearchInProgressChanged BINDABLE
                   bindableIsSearchInProgress)
    Q_PROPERTY(bool listAnswered READ listAnswered NOTIFY listAnsweredChanged BINDABLE bindableListAnswered)
public:
    // The sub-stores load through the same repository.
    explicit ContactsState(UsersRepository& repository, QObject* parent = nullptr);
    ~ContactsState() override;

    QList<ZanthUser> allUsers() const { return m_allUsers; }
    QBindable<QList<ZanthUser>> bindableAllUsers() { return &m_allUsers; }
    qint64 currentRequestTotalCount() const { return m_currentRequestTotalCount; }
    QBindable<qint64> bindableCurrentRequestTotalCount() { return &m_currentRequestTotalCount; }
    ContactsTabType currentContactsTab() const { return m_currentContactsTab; }
    QBindable<ContactsTabType> bindableCurrentContactsTab() { return &m_currentContactsTab; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    bool isSearchInProgress() const { return m_isSearchInProgress; }
    QBindable<bool> bindableIsSearchInProgress() { return &m_isSearchInProgress; }
    // Whether the back end answered for the current list (with a page or a failure). Before that
    // an empty list says nothing about who exists: the sub-stores load first, and isLoading is
    // set only after them.
    bool listAnswered() const { return m_listAnswered; }
    QBindable<bool> bindableListAnswered() { return &m_listAnswered; }

    // Set by screens; no request of this store sends it.
    std::shared_ptr<UserFilter> userFilter() const { return m_userFilter; }
    QBindable<std::shared_ptr<UserFilter>> bindableUserFilter() { return &m_userFilter; }

    FavoriteContactsState& favorites() { return *m_favorites; }
    DepartmentsState& departmentsState() { return *m_departments; }

    QCoro::Task<void> initialize() override;
    // Runs from the debounced field: reloads the list of the selected tab for the term.
    QCoro::Task<void> search() override;
    // The next page for the term the list was started with.
    QCoro::Task<void> loadMore(bool clearOldUsers = false, bool setIsLoading = true);
    ContactsTabType changeContactsTabType(ContactsTabType tab);
    std::shared_ptr<UserFilter> setUserFilter(std::shared_ptr<UserFilter> filter);
    std::shared_ptr<UserFilter> clearUserFilter();
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void allUsersChanged();
    void currentRequestTotalCountChanged();
    void currentContactsTabChanged();
    void canLoadMoreChanged();
    void isSearchInProgressChanged();
    void listAnsweredChanged();

private:
    UsersRepository& m_repository;
    FavoriteContactsState* m_favorites = nullptr;
    DepartmentsState* m_departments = nullptr;
    Lifetime m_lifetime;
    // Moves when a search starts the list over: a page asked for an earlier list (an earlier
    // search text) is dropped, never mixed into the new one.
    quint64 m_listGeneration = 0;
    // The term the current list was started with; later pages ask for the same term.
    QString m_listTerm;
    // Pages answered for the current list: the next page asked. The listed count says less, since
    // a page may repeat an employee already listed.
    qint64 m_pagesLoaded = 0;
    quint64 m_searchSerial = 0;

    Q_OBJECT_BINDABLE_PROPERTY(ContactsState, QList<ZanthUser>, m_allUsers, &ContactsState::allUsersChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ContactsState, qint64, m_currentRequestTotalCount, 0,
                                         &ContactsState::currentRequestTotalCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ContactsState, ContactsTabType, m_currentContactsTab,
                                         ContactsTabType::all, &ContactsState::currentContactsTabChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ContactsState, bool, m_canLoadMore, &ContactsState::canLoadMoreChanged)
    // A page that added nobody new ends the list, whatever total the back end reports.
    QProperty<bool> m_listExhausted{false};
    Q_OBJECT_BINDABLE_PROPERTY(ContactsState, bool, m_isSearchInProgress,
                               &ContactsState::isSearchInProgressChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ContactsState, bool, m_listAnswered, &ContactsState::listAnsweredChanged)
    QProperty<std::shared_ptr<UserFilter>> m_userFilter;
};

} // namespace zanth
