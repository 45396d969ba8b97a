#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_messenger/models/event_views.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

// The user's room with the chat-bot assistant: found by its alias, greeted once when opened
// empty, and answered through its buttons.
class MessengerVirtualAssistantState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<MessengerRepository*()> repository;
        // The assistant room's alias (the root store's).
        std::function<QString()> alias;
        // The room id changed: the root store leaves that room out of its lists.
        std::function<void()> roomIdChanged;
        // Opens a web address; QDesktopServices when empty.
        std::function<void(const QUrl&)> openUrl;
    };
    // What a tapped button did.
    enum class ButtonOutcome { ignored, opened, answered };

    explicit MessengerVirtualAssistantState(Collaborators collaborators, QObject* parent = nullptr);

    std::optional<QString> roomId() const { return m_roomId; }
    QBindable<std::optional<QString>> bindableRoomId() { return &m_roomId; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> sendInitMessage();
    QCoro::Task<void> sendUserAnswer(VirtualAssistantButton button,
                                     std::optional<QString> buttonsSelectionId);
    // A button tapped in a room's newest message: only in the assistant's own room; a button with
    // an address opens it (only http or https) and sends nothing, any other sends the answer.
    ButtonOutcome tapButton(const QString& roomId, const VirtualAssistantButton& button,
                            const std::optional<QString>& buttonsSelectionId);
    QCoro::Task<void> dispose();

    // The body of an answer: the button message's id (null when it has none), the button's id
    // ("null" without one) and its label, in that order.
    static QString answerBody(const VirtualAssistantButton& button,
                              const std::optional<QString>& buttonsSelectionId);
    static bool isOpenableUrl(const QUrl& url);

private:
    QCoro::Task<void> fetchRoomId();
    QCoro::Task<void> send(QString body, QString messageType);
    void setRoomId(std::optional<QString> roomId);
    MessengerRepository* repository() const;

    Collaborators m_collaborators;
    QProperty<std::optional<QString>> m_roomId;

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
