/*
 * Keeps a local copy of the white list in step with the server. Load, add and remove follow one
 * pattern: leave if the same action already runs, reset its network state, call the repository,
 * check the lifetime guard, apply the result to the contacts and hand the result with a retry to
 * finish. The local list changes only after the server call succeeded. Because the three can
 * overlap, a change counter tells a load when its answer is out of date.
 */
#include "messenger_white_list_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <QPointer>

namespace zanth::messenger {

namespace {

// What a call gives when there is no repository yet: an ordinary failure with the call's text.
template <typename T> LoadResult<T> noWhiteListRepository(const char* text) {
    return LoadResult<T>::failure(QString::fromUtf8(text));
}

} // namespace

// The three network states are children of this store and exist before the bindings that read
// them. The bound properties recompute whenever a property they read changes; assigning one of
// them directly would remove its binding.
MessengerWhiteListState::MessengerWhiteListState(std::function<MessengerRepository*()> repository,
                                                 QObject* parent)
    : QObject(parent), m_repository(std::move(repository)), m_fetching(new NetworkState(this)),
      m_adding(new NetworkState(this)), m_removing(new NetworkState(this)) {
    m_isContactListEmpty.setBinding([this] { return m_contacts.value().isEmpty(); });
    m_displayCircularLoading.setBinding([this] {
        // Both flags are read before they are combined, so the binding depends on both even while
        // the first is true.
        const bool adding = m_adding->bindableIsLoading().value();
        const bool removing = m_removing->bindableIsLoading().value();
        return adding || removing;
    });
    m_hasNetworkError.setBinding([this] {
        const bool fetching = m_fetching->bindableHasNetworkError().value();
        const bool adding = m_adding->bindableHasNetworkError().value();
        const bool removing = m_removing->bindableHasNetworkError().value();
        return fetching || adding || removing;
    });
    m_errorMessage.setBinding([this] {
        const QString fetching = m_fetching->bindableError().value();
        const QString adding = m_adding->bindableError().value();
        const QString removing = m_removing->bindableError().value();
        // Tests for null, not for empty: an empty but non-null error still counts and hides those
        // after it.
        if (!fetching.isNull())
            return fetching;
        if (!adding.isNull())
            return adding;
        return removing;
    });
}

MessengerRepository* MessengerWhiteListState::repository() const {
    return m_repository ? m_repository() : nullptr;
}

QCoro::Task<void> MessengerWhiteListState::initialize() {
    auto fetching = fetchContacts();
    co_await std::move(fetching);
}

QCoro::Task<void> MessengerWhiteListState::fetchContacts() {
    const auto guard = m_lifetime.guard();
    // A second call during a load returns at once, without waiting for the first one to finish.
    if (m_fetching->isLoading())
        co_return;
    m_fetching->clearState();
    m_fetching->setLoading(true);
    // For example, a load starts at 4 and an add succeeds during the await, making the counter 5:
    // the answer may lack the new contact, so it is dropped. Failed adds and removes leave the
    // counter alone.
    const quint64 changesBefore = m_changes;
    LoadResult<QList<MatrixProfile>> result;
    if (MessengerRepository* repo = repository()) {
        auto loading = repo->fetchWhiteListUsers();
        result = co_await std::move(loading);
        if (!guard.alive())
            co_return;
    } else {
        result = noWhiteListRepository<QList<MatrixProfile>>(
            "Не удалось получить пользователей из white-листа текущего пользователя");
    }
    // A contact added or removed while the list was on its way would vanish or come back under
    // an older list: that list is dropped and a newer one asked for.
    const bool outdated = result.isSuccess() && m_changes != changesBefore;
    if (result.isSuccess() && !outdated)
        m_contacts = result.data.value_or(QList<MatrixProfile>());
    if (outdated) {
        // Must come before the new fetch, which would otherwise see the load still running and
        // return without asking.
        m_fetching->setLoading(false);
        spawn(this, fetchContacts(), "MessengerWhiteListState.fetchContacts");
        co_return;
    }
    // The retry can be called after this coroutine has ended, hence the captured guard and the
    // check before this is used.
    m_fetching->finish(result, [this, guard] {
        if (guard.alive())
            spawn(
                this, [this, guard]() { return this->fetchContacts(); },
                "MessengerWhiteListState.fetchContacts");
    });
}

// Profiles come by value because they are needed after the await and again in the retry. The
// server gets only the user ids; the profiles themselves go into the local list.
QCoro::Task<void> MessengerWhiteListState::addContacts(QList<MatrixProfile> profiles) {
    const auto guard = m_lifetime.guard();
    if (m_adding->isLoading())
        co_return;
    m_adding->clearState();
    m_adding->setLoading(true);
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids << profile.userId;
    LoadResult<bool> result;
    if (MessengerRepository* repo = repository()) {
        auto adding = repo->addUsersToWhiteList(ids);
        result = co_await std::move(adding);
        if (!guard.alive())
            co_return;
    } else {
        result = noWhiteListRepository<bool>("Не удалось добавить пользователей в белый список");
    }
    if (result.isSuccess()) {
        // Raised together with the local change and with no await between, so a load that resumes
        // later sees both or neither.
        ++m_changes;
        appendToContacts(profiles);
    }
    m_adding->finish(result, [this, guard, profiles] {
        if (guard.alive())
            spawn(
                this, [this, guard, profiles]() { return this->addContacts(profiles); },
                "MessengerWhiteListState.addContacts");
    });
}

QCoro::Task<void> MessengerWhiteListState::removeContactById(QString userId) {
    const auto guard = m_lifetime.guard();
    if (m_removing->isLoading())
        co_return;
    m_removing->clearState();
    m_removing->setLoading(true);
    LoadResult<bool> result;
    if (MessengerRepository* repo = repository()) {
        auto removing = repo->removeUserFromWhiteList(userId);
        result = co_await std::move(removing);
        if (!guard.alive())
            co_return;
    } else {
        result = noWhiteListRepository<bool>(
            "Не удалось удалить пользователя из white-листа текущего пользователя");
    }
    if (result.isSuccess()) {
        ++m_changes;
        // Read after the await, not before it, so contacts added meanwhile are kept. An id that is
        // not listed leaves the contents as they are.
        QList<MatrixProfile> contacts = m_contacts.value();
        contacts.removeIf([&userId](const MatrixProfile& profile) { return profile.userId == userId; });
        m_contacts = contacts;
    }
    m_removing->finish(result, [this, guard, userId] {
        if (guard.alive())
            spawn(
                this, [this, guard, userId]() { return this->removeContactById(userId); },
                "MessengerWhiteListState.removeContactById");
    });
}

// Searches the growing copy, so a user given twice ends up once, with the later profile. With A
// and B listed, adding a new B and C gives A, new B, C. The property is assigned once at the end,
// so observers see no half-merged list.
void MessengerWhiteListState::appendToContacts(const QList<MatrixProfile>& profiles) {
    QList<MatrixProfile> contacts = m_contacts.value();
    for (const MatrixProfile& profile : profiles) {
        auto found = std::find_if(contacts.begin(), contacts.end(),
                                  [&](const MatrixProfile& c) { return c.userId == profile.userId; });
        if (found != contacts.end())
            *found = profile;
        else
            contacts.append(profile);
    }
    m_contacts = contacts;
}

void MessengerWhiteListState::clearErrors() {
    // Each state is cleared on its own because the combined error and flag are bindings that
    // follow these three.
    m_fetching->clearError();
    m_adding->clearError();
    m_removing->clearError();
}

} // namespace zanth::messenger
