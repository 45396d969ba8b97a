#include "assistants_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/assistants_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QUuid>

namespace zanth {

AssistantsState::AssistantsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {}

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
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    if (!m_usersPickerState && m_c.makePicker) {
        QPointer<AssistantsState> self(this);
        m_usersPickerState = m_c.makePicker([self](const QList<ZanthUser>& picked) {
            if (self)
                spawn(self, self->addAssistants(picked), "AssistantsState::addAssistants");
        });
    }
    co_return;
}

QCoro::Task<void> AssistantsState::dispose() {
    m_lifetime.end();
    resetPicker();
    m_usersPickerState.reset();
    m_addConfirmation = {};
    m_assistants = QList<ZanthUser>();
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

QCoro::Task<void> AssistantsState::addAssistants(QList<ZanthUser> users) {
    const std::optional<QString> own = ownUpn();
    if (!own)
        co_return;
    const auto guard = beginAction(m_lifetime);
    const QList<ZanthUser> listed = m_assistants.value();
    users.removeIf([&listed](const ZanthUser& user) { return listed.contains(user); });
    QStringList upns;
    for (const ZanthUser& user : users) {
        if (user.upn && !user.upn->isEmpty())
            upns << *user.upn;
    }
    if (upns.isEmpty()) {
        AppException failure;
        failure.message = QStringLiteral("Не найдены пользователи");
        EventBus::instance().post(failure);
        co_return;
    }
    if (m_addConfirmation) {
        const AddConfirmation confirmation = m_addConfirmation;
        auto asking = confirmation(users);
        const std::optional<bool> answer = co_await std::move(asking);
        if (!guard.alive() || answer == false)
            co_return;
    }
    begin();
    auto adding = m_c.repository->addAssistants(upns, *own);
    const LoadResult<bool> result = co_await std::move(adding);
    if (!guard.alive())
        co_return;
    QPointer<AssistantsState> self(this);
    const bool done = finish(result, [self, users] {
        if (self)
            spawn(self, self->addAssistants(users), "AssistantsState::addAssistants");
    });
    if (!done)
        co_return;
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
    spawn(this, loadAssistants(), "AssistantsState::loadAssistants");
}

} // namespace zanth
