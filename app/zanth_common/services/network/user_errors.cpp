/*
 * Keeps a table from error code to shown text, filled from the built-in registry and then
 * overwritten by entries the repository loads. Lookups read the table synchronously and never wait
 * for a load. Both loads end in merge, which tells listeners through textsChanged; they differ in
 * what happens on failure, which one ignores and the other posts on the event bus.
 */
#include "user_errors.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth {

UserErrors::UserErrors(DynamicConfigsRepository& repository, QObject* parent)
    : QObject(parent), m_repository(repository) {
    // insert replaces an existing code, so if the registry lists a code twice the later text wins.
    for (const auto& [code, text] : errorsRegistry())
        m_texts.insert(code, text);
}

std::optional<QString> UserErrors::text(const QString& code) const {
    const auto it = m_texts.constFind(code);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString>
UserErrors::fetchErrorMessagesByErrorCode(const QList<BaseResponseError>& errors) const {
    QString joined;
    // Texts are joined without a separator and an unknown code adds nothing: "A." , unknown, "B."
    // gives "A.B.".
    for (const auto& error : errors)
        joined += m_texts.value(error.code);
    if (joined.isEmpty())
        return std::nullopt;
    return joined;
}

void UserErrors::merge(const QList<ErrorMessage>& messages) {
    for (const auto& message : messages) {
        // The signal follows each insert, so three messages emit three times, and a listener on
        // the first sees the other two still unmerged.
        m_texts.insert(message.code, message.message);
        Q_EMIT textsChanged();
    }
}

QCoro::Task<void> UserErrors::loadUserErrors() {
    QPointer<UserErrors> self(this);
    auto loading = m_repository.loadErrorsList(false);
    const auto result = co_await std::move(loading);
    // The object may be destroyed during the wait; no member may be touched before this check.
    if (!self)
        co_return;
    if (result.isSuccess() && result.items && !result.items->isEmpty())
        merge(*result.items);
}

QCoro::Task<void> UserErrors::reloadUserErrors(std::function<void()> callback) {
    QPointer<UserErrors> self(this);
    auto loading = m_repository.loadErrorsList(true);
    const auto result = co_await std::move(loading);
    if (!self)
        co_return;
    if (result.isSuccess()) {
        // A success with no entries keeps the current texts and is not reported.
        if (result.items && !result.items->isEmpty())
            merge(*result.items);
        co_return;
    }
    if (result.noConnection) {
        // The default retry holds a QPointer, so it does nothing once this object is gone.
        if (!callback)
            callback = [self] {
                if (self)
                    spawn(self, self->reloadUserErrors(), "UserErrors::reloadUserErrors");
            };
        EventBus::instance().post(NoInternetConnectionException::make(self, std::move(callback)));
        co_return;
    }
    AppException event;
    event.message = result.errorMessage();
    event.show = false;
    EventBus::instance().post(std::move(event));
}

} // namespace zanth
