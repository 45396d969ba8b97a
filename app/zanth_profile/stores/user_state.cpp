#include "user_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::profile {

UserState::UserState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_vacationNetworkState(new NetworkState(this)) {
    reserveBindingStorage(this, m_user, m_isCurrentUser);
}

bool UserState::isVacationEnabled() const {
    return m_c.settings && m_c.settings->isVacationEnabled() && m_isCurrentUser.value();
}

bool UserState::isUserFavorite() const {
    const std::optional<ZanthUser>& user = m_user.value();
    return user && user->isFavorite() && !m_isCurrentUser.value();
}

std::optional<QString> UserState::signedInUpn() const {
    if (!m_c.settings)
        return std::nullopt;
    const std::optional<ZanthUser> stored = m_c.settings->zanthUser();
    return stored ? stored->upn : std::nullopt;
}

QCoro::Task<void> UserState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    if (m_c.settings) {
        m_dontDisturb = m_c.settings->dontDisturb();
        m_user = m_c.settings->zanthUser();
    }
    auto refreshing = refreshCurrentUser();
    co_await std::move(refreshing);
    if (!guard.alive())
        co_return;
    m_isCurrentUser = true;
}

QCoro::Task<void> UserState::refreshCurrentUser() {
    if (!m_c.settings || !m_c.users || !m_c.legacyUsers)
        co_return;
    const auto guard = m_lifetime.guard();
    const Backends backend = m_c.settings->backend();
    const bool legacy = backend == Backends::mtest || backend == Backends::fakeProd;
    auto loading = legacy ? m_c.legacyUsers->loadCurrentUser() : m_c.users->loadCurrentUser();
    const LoadResult<ZanthUser> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        const ZanthUser& record = *result.data;
        const QString upn = record.upn.value_or(QString());
        const qsizetype at = upn.indexOf(QLatin1Char('@'));
        // A login without "@" is kept whole, and the whole of it is the domain too.
        m_c.settings->setLogin(at < 0 ? upn : upn.left(at));
        m_c.settings->setDomain(QLatin1Char('@') + upn.section(QLatin1Char('@'), -1));
        if (!(m_user.value() && *m_user.value() == record)) {
            m_c.settings->setUser(record);
            m_user = record;
        }
        co_return;
    }
    if (result.noConnection) {
        QPointer<UserState> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self] {
            if (self)
                spawn(self, self->refreshCurrentUser(), "UserState::refreshCurrentUser");
        }));
        co_return;
    }
    AppException failure;
    failure.message = QStringLiteral("Не удалось обновить данные авторизованного пользователя");
    failure.error = result.errorMessage();
    EventBus::instance().post(failure);
}

QCoro::Task<void> UserState::loadUserByUpn(QString upn, bool structure, bool lazyLoading) {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    const quint64 tag = ++m_loadTag;
    clearError();
    const std::optional<QString> current = signedInUpn();
    m_isCurrentUser = current && *current == upn;
    if (!lazyLoading)
        setLoading(true);
    if (!m_c.users) {
        if (!lazyLoading)
            setLoading(false);
        co_return;
    }
    auto loading = m_c.users->loadUserByUpn(upn);
    const LoadResult<ZanthUser> result = co_await std::move(loading);
    if (!guard.alive() || tag != m_loadTag)
        co_return;
    const bool isCurrent = m_isCurrentUser.value();
    if (result.isSuccess() && result.data) {
        m_user = *result.data;
        if (isCurrent && m_c.settings)
            m_c.settings->setUser(*result.data);
    } else if (result.noConnection) {
        QPointer<UserState> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self, upn, structure] {
            if (self)
                spawn(self, self->loadUserByUpn(upn, structure), "UserState::loadUserByUpn");
        }));
    } else {
        setError(result.isSuccess() ? QStringLiteral("Не удалось загрузить данные пользователя")
                                    : result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
        m_user = std::nullopt;
    }
    if (!lazyLoading)
        setLoading(false);
}

QCoro::Task<void> UserState::loadVacationPeriods() {
    const auto guard = m_lifetime.guard();
    m_vacationNetworkState->clearError();
    m_vacationNetworkState->setLoading(true);
    const std::optional<ZanthUser> user = m_user.value();
    const std::optional<QString> number = user ? user->internalNumber : std::nullopt;
    if (number && !number->isEmpty() && m_c.users) {
        auto loading = m_c.users->loadVacationPeriods(*number);
        const LoadResult<UserVacation> result = co_await std::move(loading);
        if (!guard.alive())
            co_return;
        if (result.isSuccess()) {
            m_userVacation = result.data;
        } else if (result.noConnection) {
            QPointer<UserState> self(this);
            EventBus::instance().post(NoInternetConnectionException::make(self, [self] {
                if (self)
                    spawn(self, self->loadVacationPeriods(), "UserState::loadVacationPeriods");
            }));
        } else {
            m_vacationNetworkState->setError(result.errorMessage());
            m_userVacation = std::nullopt;
        }
    }
    m_vacationNetworkState->setLoading(false);
}

QCoro::Task<void> UserState::triggerFavorite() {
    std::optional<ZanthUser> user = m_user.value();
    if (!user || !user->upn || user->upn->isEmpty())
        co_return;
    FavoriteContactsState* favorites = m_c.favorites ? m_c.favorites() : nullptr;
    if (!favorites)
        co_return;
    const auto guard = m_lifetime.guard();
    QPointer<FavoriteContactsState> held(favorites);
    const bool wasFavorite = user->isFavorite();
    auto changing = wasFavorite ? favorites->removeUser(*user->upn) : favorites->makeUserFavorite(*user->upn);
    co_await std::move(changing);
    if (!guard.alive() || !held)
        co_return;
    // The record shares its favourite flag with its copies: the card's icon follows it.
    if (!held->hasNetworkError())
        user->setFavorite(!wasFavorite);
}

QCoro::Task<void> UserState::dispose() {
    m_lifetime.end();
    m_user = std::nullopt;
    m_userVacation = std::nullopt;
    m_isCurrentUser = false;
    co_return;
}

} // namespace zanth::profile
