/*
 * Holds the assistants of the signed-in user, the calendars open to that user and the selected
 * user, and keeps them in step with the repository. Each request first needs ownUpn(), then takes
 * a guard on m_lifetime, calls begin(), awaits the repository and passes the result to finish()
 * with a callback that starts the same request again. Only after a live guard and a finished
 * result are the lists changed. initialize() opens the lifetime and dispose() ends it, after which
 * initialize() can be called again.
 */
#include "assistants_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/assistants_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

namespace zanth {

AssistantsState::AssistantsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_assistants, m_userCalendars, m_selectedUser);
}

// A value also proves that the settings and the repository are set, so the requests below use both
// pointers without testing them again.
std::optional<QString> AssistantsState::ownUpn() const {
    if (!m_c.settings || !m_c.repository)
        return std::nullopt;
    const std::optional<ZanthUser> stored = m_c.settings->zanthUser();
    if (!stored || !stored->upn || stored->upn->isEmpty())
        return std::nullopt;
    return stored->upn;
}

void AssistantsState::resetPicker() {
    if (m_usersPickerState && m_c.resetPicker)
        m_c.resetPicker(*m_usersPickerState);
}

QCoro::Task<void> AssistantsState::initialize() {
    // A state that was disposed of earlier gets a fresh lifetime here; guards taken on the ended
    // one would not be alive.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    if (!m_usersPickerState && m_c.makePicker) {
        // The picker's callback may be called after this object is gone; the QPointer is then null
        // and the pick is ignored.
        QPointer<AssistantsState> self(this);
        m_usersPickerState = m_c.makePicker([self](const QList<ZanthUser>& picked) {
            if (self)
                spawn(self, self->addAssistants(picked), "AssistantsState::addAssistants");
        });
    }
    if (m_c.settings)
        m_selectedUser = m_c.settings->zanthUser();
    co_return;
}

QCoro::Task<void> AssistantsState::dispose() {
    // Ending the lifetime comes first, so requests still waiting find their guard dead and do not
    // refill the lists cleared below.
    m_lifetime.end();
    resetPicker();
    m_usersPickerState.reset();
    m_addConfirmation = {};
    m_assistants = QList<ZanthUser>();
    m_userCalendars = QList<ZanthUser>();
    m_selectedUser = std::nullopt;
    clearState();
    co_return;
}

QCoro::Task<void> AssistantsState::loadAssistants() {
    const std::optional<QString> own = ownUpn();
    if (!own)
        co_return;
    const auto guard = beginAction(m_lifetime);
    begin();
    auto loading = m_c.repository->loadAssistants(*own);
    const ListLoadResult<ZanthUser> result = co_await std::move(loading);
    // The state may have been disposed of or destroyed during the wait, so no member may be
    // touched before this test.
    if (!guard.alive())
        co_return;
    QPointer<AssistantsState> self(this);
    const bool done = finish(result, [self] {
        if (self)
            spawn(self, self->loadAssistants(), "AssistantsState::loadAssistants");
    });
    if (!done || !result.items)
        co_return;
    // Each listed assistant is a record of its own, whatever the directory's identifier.
    QList<ZanthUser> listed;
    for (const ZanthUser& user : *result.items) {
        listed << user.copyWith(QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    m_assistants = listed;
}

QCoro::Task<void> AssistantsState::loadUserCalendars() {
    const std::optional<QString> own = ownUpn();
    if (!own)
        co_return;
    // Read before the wait, so the list below is headed by the user who made the request even if
    // the settings change meanwhile.
    const std::optional<ZanthUser> me = m_c.settings->zanthUser();
    const auto guard = beginAction(m_lifetime);
    begin();
    auto loading = m_c.repository->loadAvailableUserCalendars();
    const ListLoadResult<ZanthUser> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    QPointer<AssistantsState> self(this);
    const bool done = finish(result, [self] {
        if (self)
            spawn(self, self->loadUserCalendars(), "AssistantsState::loadUserCalendars");
    });
    // An empty result leaves m_userCalendars as it was, so the user's own entry is not listed
    // alone by this method.
    if (!done || !result.items || result.items->isEmpty() || !me)
        co_return;
    // The user comes first: two available calendars make a list of three.
    m_userCalendars = QList<ZanthUser>{*me} + *result.items;
}

// The calendars are requested only once the assistants request has ended, but whether or not it
// succeeded.
QCoro::Task<void> AssistantsState::loadData() {
    auto assistants = loadAssistants();
    co_await std::move(assistants);
    auto calendars = loadUserCalendars();
    co_await std::move(calendars);
}

QCoro::Task<void> AssistantsState::setSelectedUser(ZanthUser user) {
    // The selection changes before the events are reloaded, and also when there is no reloadEvents
    // callback.
    m_selectedUser = user;
    if (!m_c.reloadEvents)
        co_return;
    auto reloading = m_c.reloadEvents();
    co_await std::move(reloading);
}

QCoro::Task<void> AssistantsState::addAssistants(QList<ZanthUser> users) {
    const std::optional<QString> own = ownUpn();
    if (!own)
        co_return;
    const auto guard = beginAction(m_lifetime);
    // Listed assistants are known by their login: the listed records carry identifiers of their own,
    // so a colleague picked again would never compare equal and would be sent twice.
    QSet<QString> listed;
    for (const ZanthUser& user : m_assistants.value()) {
        if (user.upn && !user.upn->isEmpty())
            listed.insert(user.upn->toLower());
    }
    // Both sides are lowercased: with "a@x" listed, a picked "A@X" is dropped and "b@x" stays.
    users.removeIf([&listed](const ZanthUser& user) { return user.upn && listed.contains(user.upn->toLower()); });
    QStringList upns;
    for (const ZanthUser& user : users) {
        if (user.upn && !user.upn->isEmpty())
            upns << *user.upn;
    }
    // This is reached not only when nobody was picked but also when all those picked are already
    // listed.
    if (upns.isEmpty()) {
        AppException failure;
        failure.message = QStringLiteral("Не найдены пользователи");
        EventBus::instance().post(failure);
        co_return;
    }
    if (m_addConfirmation) {
        // The copy keeps the callable alive through the wait, since dispose() clears
        // m_addConfirmation.
        const AddConfirmation confirmation = m_addConfirmation;
        auto asking = confirmation(users);
        const std::optional<bool> answer = co_await std::move(asking);
        // Only an explicit false stops the addition; an answer without a value compares unequal to
        // false and goes on.
        if (!guard.alive() || answer == false)
            co_return;
    }
    begin();
    auto adding = m_c.repository->addAssistants(upns, *own);
    const LoadResult<bool> result = co_await std::move(adding);
    if (!guard.alive())
        co_return;
    QPointer<AssistantsState> self(this);
    // The callback holds the list already filtered, and the repeated call goes through the filter
    // and the confirmation again.
    const bool done = finish(result, [self, users] {
        if (self)
            spawn(self, self->addAssistants(users), "AssistantsState::addAssistants");
    });
    if (!done)
        co_return;
    // The picked records are appended as they are, without the new identifiers loadAssistants()
    // gives; the next load replaces the whole list.
    m_assistants = m_assistants.value() + users;
    resetPicker();
}

QCoro::Task<void> AssistantsState::deleteAssistant(QString upn) {
    const std::optional<QString> own = ownUpn();
    if (!own)
        co_return;
    const auto guard = beginAction(m_lifetime);
    begin();
    auto deleting = m_c.repository->deleteAssistant(upn, *own);
    const LoadResult<bool> result = co_await std::move(deleting);
    if (!guard.alive())
        co_return;
    QPointer<AssistantsState> self(this);
    const bool done = finish(result, [self, upn] {
        if (self)
            spawn(self, self->deleteAssistant(upn), "AssistantsState::deleteAssistant");
    });
    if (!done)
        co_return;
    resetPicker();
    // The entry is not taken out of m_assistants here: the list changes when this load succeeds,
    // and the deletion does not wait for it.
    spawn(this, loadAssistants(), "AssistantsState::loadAssistants");
}

} // namespace zanth
