#pragma once

#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {
class FavoriteContactsState;
class LegacyUsersRepository;
class Settings;
class UsersRepository;
} // namespace zanth

namespace zanth::profile {

// The one employee record the employee card shows: the signed-in user after the start-up, then
// the employee of the card that loaded last. Its own load state reports the employee loads; the
// vacation load has a load state of its own.
class UserState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(bool isCurrentUser READ isCurrentUser NOTIFY isCurrentUserChanged BINDABLE bindableIsCurrentUser)
public:
    struct Collaborators {
        Settings* settings = nullptr;
        UsersRepository* users = nullptr;
        LegacyUsersRepository* legacyUsers = nullptr;
        // The favourites of the contacts; none: a favourite change does nothing.
        std::function<FavoriteContactsState*()> favorites;
    };

    explicit UserState(Collaborators collaborators, QObject* parent = nullptr);

    std::optional<ZanthUser> user() const { return m_user; }
    void setUser(const std::optional<ZanthUser>& user) { m_user = user; }
    QBindable<std::optional<ZanthUser>> bindableUser() { return &m_user; }
    bool isCurrentUser() const { return m_isCurrentUser; }
    QBindable<bool> bindableIsCurrentUser() { return &m_isCurrentUser; }
    std::optional<UserVacation> userVacation() const { return m_userVacation; }
    bool dontDisturb() const { return m_dontDisturb; }
    NetworkState& vacationNetworkState() { return *m_vacationNetworkState; }

    // The login of the signed-in user's stored record; none before one is stored.
    std::optional<QString> signedInUpn() const;
    bool isUserEmpty() const { return !m_user.value().has_value(); }
    bool isVacationEnabled() const;
    // The signed-in user's own card never counts as a favourite.
    bool isUserFavorite() const;

    // Reads the stored signed-in user, then refreshes it from the back end.
    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;

    // Without lazyLoading the load shows as loading. Only the latest load writes its outcome:
    // a reply of a load that a later one superseded is dropped.
    QCoro::Task<void> loadUserByUpn(QString upn, bool structure, bool lazyLoading = false);
    QCoro::Task<void> loadVacationPeriods();
    QCoro::Task<void> triggerFavorite();

Q_SIGNALS:
    void userChanged();
    void isCurrentUserChanged();

private:
    QCoro::Task<void> refreshCurrentUser();

    Collaborators m_c;
    Lifetime m_lifetime;
    NetworkState* m_vacationNetworkState;
    std::optional<UserVacation> m_userVacation;
    bool m_dontDisturb = false;
    quint64 m_loadTag = 0;
    Q_OBJECT_BINDABLE_PROPERTY(UserState, std::optional<ZanthUser>, m_user, &UserState::userChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(UserState, bool, m_isCurrentUser, false, &UserState::isCurrentUserChanged)
};

} // namespace zanth::profile
