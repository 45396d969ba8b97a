/*
 * Looks up the assistant's room by alias, keeps its id in a bindable property and sends chat-bot
 * messages to that room. The id is the gate for everything else: without it nothing is sent and
 * taps are ignored. Lookup and sending share the one loading flag and error inherited from
 * NetworkState, and a tap is refused while that flag is up. Each coroutine that awaits the
 * repository takes a lifetime guard first and checks it before touching members again.
 */
#include "messenger_virtual_assistant_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <boost/json/serialize.hpp>

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcVirtualAssistant, "lumo.messenger.assistant")

namespace zanth::messenger {

MessengerVirtualAssistantState::MessengerVirtualAssistantState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {}

// Asked anew at each use, so a repository that appears later is picked up; null when no provider
// was given or the provider has none.
MessengerRepository* MessengerVirtualAssistantState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

void MessengerVirtualAssistantState::setRoomId(std::optional<QString> roomId) {
    // An unchanged id ends here, so roomIdChanged runs only on a real change. The property is
    // assigned before the callback, which can therefore read the new id through roomId().
    if (m_roomId.value() == roomId)
        return;
    m_roomId = std::move(roomId);
    if (m_collaborators.roomIdChanged)
        m_collaborators.roomIdChanged();
}

QCoro::Task<void> MessengerVirtualAssistantState::initialize() {
    auto fetching = fetchRoomId();
    co_await std::move(fetching);
}

QCoro::Task<void> MessengerVirtualAssistantState::fetchRoomId() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    LoadResult<QString> result;
    MessengerRepository* repo = repository();
    if (repo && m_collaborators.alias) {
        auto looking = repo->fetchRoomIdByAlias(m_collaborators.alias());
        result = co_await std::move(looking);
        if (!guard.alive())
            co_return;
    } else {
        result =
            LoadResult<QString>::failure(QStringLiteral("Не удалось найти чат по указанному псевдониму"));
    }
    if (result.isSuccess() && result.data) {
        setRoomId(*result.data);
    } else if (result.noConnection) {
        // Being offline sets no error; the posted event carries a retry instead. The retry may run
        // long after this coroutine has ended, so it holds its own copy of the guard and does
        // nothing once the store is gone.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(
                    this, [this, guard]() { return this->fetchRoomId(); },
                    "MessengerVirtualAssistantState.fetchRoomId");
        }));
    } else {
        setError(result.errorMessage());
    }
    setLoading(false);
}

QCoro::Task<void> MessengerVirtualAssistantState::send(QString body, QString messageType) {
    const auto guard = m_lifetime.guard();
    // Copied before the await, so the message goes to the room that was current at the call even
    // if the id changes meanwhile. Without a room the call ends quietly, with no loading and no
    // error.
    const std::optional<QString> roomId = m_roomId.value();
    if (!roomId)
        co_return;
    setLoading(true);
    LoadResult<Event> result;
    if (MessengerRepository* repo = repository()) {
        auto sending = repo->sendChatBotMessage(std::move(body), std::move(messageType), *roomId);
        result = co_await std::move(sending);
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<Event>::failure(QStringLiteral("Не удалось отправить ответ"));
    }
    if (!result.isSuccess())
        setError(result.errorMessage());
    setLoading(false);
}

QCoro::Task<void> MessengerVirtualAssistantState::sendInitMessage() {
    return send(QString(), QStringLiteral("m.start_chatbot"));
}

QCoro::Task<void> MessengerVirtualAssistantState::sendUserAnswer(VirtualAssistantButton button,
                                                                 std::optional<QString> buttonsSelectionId) {
    if (!m_roomId.value())
        co_return;
    auto sending = send(answerBody(button, buttonsSelectionId), QStringLiteral("m.button_selected"));
    co_await std::move(sending);
}

// With selection id "s1", button id "b2" and label "Yes" the body is
// {"buttons_selection_id":"s1","button_id":"b2","button_label":"Yes"}. A missing selection id
// becomes a JSON null, a missing button id the string "null".
QString MessengerVirtualAssistantState::answerBody(const VirtualAssistantButton& button,
                                                   const std::optional<QString>& buttonsSelectionId) {
    boost::json::object answer;
    if (buttonsSelectionId)
        answer["buttons_selection_id"] = buttonsSelectionId->toStdString();
    else
        answer["buttons_selection_id"] = nullptr;
    answer["button_id"] = button.id.value_or(QStringLiteral("null")).toStdString();
    answer["button_label"] = button.label.toStdString();
    return QString::fromStdString(boost::json::serialize(answer));
}

bool MessengerVirtualAssistantState::isOpenableUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The host check turns away addresses that have a web scheme but name no server.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

MessengerVirtualAssistantState::ButtonOutcome
MessengerVirtualAssistantState::tapButton(const QString& roomId, const VirtualAssistantButton& button,
                                          const std::optional<QString>& buttonsSelectionId) {
    // Buttons of a message written anywhere else are somebody's text, not the assistant's.
    if (!m_roomId.value() || *m_roomId.value() != roomId || isLoading())
        return ButtonOutcome::ignored;
    if (button.isNotEmptyUrl()) {
        // StrictMode makes a malformed address invalid instead of letting QUrl correct it, so
        // isOpenableUrl judges the address as it was written, apart from outer spaces.
        const QUrl url(button.url->trimmed(), QUrl::StrictMode);
        if (!isOpenableUrl(url)) {
            qCWarning(lcVirtualAssistant) << "a button's address that is not a web address was not opened";
            return ButtonOutcome::ignored;
        }
        if (m_collaborators.openUrl)
            m_collaborators.openUrl(url);
        else
            QDesktopServices::openUrl(url);
        return ButtonOutcome::opened;
    }
    // Button and selection id are captured by value because the caller's references may be gone
    // while the answer is still being sent.
    spawn(
        this, [this, button, buttonsSelectionId]() { return sendUserAnswer(button, buttonsSelectionId); },
        "MessengerVirtualAssistantState.sendUserAnswer");
    return ButtonOutcome::answered;
}

QCoro::Task<void> MessengerVirtualAssistantState::dispose() {
    // Goes through setRoomId so that roomIdChanged also runs when a known room is dropped.
    setRoomId(std::nullopt);
    co_return;
}

} // namespace zanth::messenger
