#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {

class UsersRepository;

// The employees the signed-in user marked as favourites, and adding or removing such marks.
class FavoriteContactsState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(QList<zanth::ZanthUser> users READ users NOTIFY usersChanged BINDABLE bindableUsers)
    Q_PROPERTY(std::optional<qint64> usersTotalCount READ usersTotalCount NOTIFY usersTotalCountChanged
                   BINDABLE bindableUsersTotalCount)
    Q_PROPERTY(bool isChanging READ isChanging NOTIFY isChangingChanged BINDABLE bindableIsChanging)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY canLoadMoreChanged BINDABLE bindableCanLoadMore)
public:
    explicit FavoriteContactsState(UsersRepository& repository, QObject* parent = nullptr);

    QList<ZanthUser> users() const { return m_users; }
    QBindable<QList<ZanthUser>> bindableUsers() { return &m_users; }
    std::optional<qint64> usersTotalCount() const { return m_usersTotalCount; }
    QBindable<std::optional<qint64>> bindableUsersTotalCount() { return &m_usersTotalCount; }
    bool isChanging() const { return m_isChanging; }
    QBindable<bool> bindableIsChanging() { return &m_isChanging; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }

    QCoro::Task<void> initialize() override;
    // The next page of favourites, while the reported total is not reached.
    QCoro::Task<void> loadMoreFavorites();
    QCoro::Task<void> refresh();
    // Marks the employee and lists them.
    QCoro::Task<void> makeUserFavorite(QString upn);
    QCoro::Task<void> removeUser(QString upn);
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void usersChanged();
    void usersTotalCountChanged();
    void isChangingChanged();
    void canLoadMoreChanged();

private:
    UsersRepository& m_repository;
    // Moves when refresh() starts the list over, so a page asked for the old list is dropped.
    quint64 m_generation = 0;
    // Pages answered for the current list, the next one asked; a page may repeat someone listed.
    qint64 m_pagesLoaded = 0;
    Lifetime m_lifetime;

    Q_OBJECT_BINDABLE_PROPERTY(FavoriteContactsState, QList<ZanthUser>, m_users,
                               &FavoriteContactsState::usersChanged)
    Q_OBJECT_BINDABLE_PROPERTY(FavoriteContactsState, std::optional<qint64>, m_usersTotalCount,
                               &FavoriteContactsState::usersTotalCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FavoriteContactsState, bool, m_isChanging, false,
                                         &FavoriteContactsState::isChangingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(FavoriteContactsState, bool, m_canLoadMore,
                               &FavoriteContactsState::canLoadMoreChanged)
    // A page that added nobody new ends the list, whatever total the back end reports.
    QProperty<bool> m_exhausted{false};
};

} // namespace zanth
