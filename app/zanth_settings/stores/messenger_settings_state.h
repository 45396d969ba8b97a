#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"

#include <QCoroTask>
#include <QList>

namespace zanth {
class ThemeState;
class UserSettingsRepository;
} // namespace zanth

namespace zanth::settings {

// The messenger's text size as the user changes it: saved on the server first, shown once the
// server took it. Also the short conversation the page previews at that size.
class MessengerSettingsState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        UserSettingsRepository* repository = nullptr; // required
        ThemeState* theme = nullptr;                  // required
        // The signed-in user's Matrix id and the home server's name, for the sample's senders.
        QString ownUserId;
        QString serverName;
    };

    static constexpr const char* kPreviewRoomId = "lumo-user-id";

    explicit MessengerSettingsState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerSettingsState() override;

    QCoro::Task<void> saveScale(MessengerScale scale);
    const QList<messenger::Event>& messages() const { return m_messages; }
    void dispose() { m_lifetime.end(); }

private:
    Collaborators m_collaborators;
    QList<messenger::Event> m_messages;
    Lifetime m_lifetime;
};

} // namespace zanth::settings
