#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class MessengerState;

// What the moderator step of a new channel gets: the chosen members and where the moderators go.
struct ChannelSelectModeratorsPageInitData {
    QList<MatrixProfile> members;
    std::function<void(const QList<MatrixProfile>&)> onSelected;
};

// The form of a channel: creates a new one, or, given a channel, saves its changes. Made by the
// channel form page and handed down the creation flow.
class MessengerChannelState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kNameMaxLength = 42;

    // Without `repository` the store reads the root store's.
    explicit MessengerChannelState(MessengerState& root, std::function<MessengerRepository*()> repository = {},
                                   QObject* parent = nullptr);
    ~MessengerChannelState() override;

    QString name() const { return m_name; }
    QBindable<QString> bindableName() { return &m_name; }
    QString about() const { return m_about; }
    QBindable<QString> bindableAbout() { return &m_about; }
    QString rules() const { return m_rules; }
    QBindable<QString> bindableRules() { return &m_rules; }
    // A local file path, not yet uploaded.
    std::optional<QString> avatar() const { return m_avatar; }
    QBindable<std::optional<QString>> bindableAvatar() { return &m_avatar; }
    bool conversationAllowed() const { return m_conversationAllowed; }
    QBindable<bool> bindableConversationAllowed() { return &m_conversationAllowed; }
    std::optional<bool> isAvatarChangedSuccessfully() const { return m_isAvatarChangedSuccessfully; }
    QBindable<std::optional<bool>> bindableIsAvatarChangedSuccessfully() { return &m_isAvatarChangedSuccessfully; }
    void resetAvatarChangedSuccessfully() { m_isAvatarChangedSuccessfully = std::nullopt; }
    RoomPtr channel() const { return m_channel; }
    QBindable<RoomPtr> bindableChannel() { return &m_channel; }
    QList<MatrixProfile> members() const { return m_members; }
    QBindable<QList<MatrixProfile>> bindableMembers() { return &m_members; }
    QList<MatrixProfile> moderators() const { return m_moderators; }
    QBindable<QList<MatrixProfile>> bindableModerators() { return &m_moderators; }

    TextEditingController* nameController() const { return m_nameController.get(); }
    TextEditingController* aboutController() const { return m_aboutController.get(); }
    TextEditingController* rulesController() const { return m_rulesController.get(); }

    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    bool isCreatingMode() const { return !m_channel.value(); }
    QString pageTitle() const { return m_pageTitle; }
    QBindable<QString> bindablePageTitle() { return &m_pageTitle; }
    std::optional<QUrl> avatarUri() const;
    bool savedChanelConversationAllowed() const;
    bool canChangeConversationAllowed() const;
    bool isRoomChanged() const;

    void initialize(RoomPtr channel = nullptr);
    void setConversationAllowed(bool value);
    void setMembers(QList<MatrixProfile> profiles);
    void setModerators(QList<MatrixProfile> profiles);
    void setAvatar(std::optional<QString> file);
    QCoro::Task<void> createChannel();
    QCoro::Task<void> editRoom();
    QCoro::Task<void> removeAvatar();
    void dispose();

private:
    QCoro::Task<void> editRoomName();
    QCoro::Task<void> editRoomDescription();
    QCoro::Task<void> editRoomRules();
    QCoro::Task<void> editRoomConversationAllowed();
    QCoro::Task<void> editAvatar();
    // A lost connection goes to the event bus with the retry; any other failure becomes the error.
    bool handleStepResult(const BaseLoadResult& result, std::function<QCoro::Task<void>()> retry);
    MessengerRepository* repository() const;

    MessengerState& m_root;
    std::function<MessengerRepository*()> m_repository;
    std::unique_ptr<TextEditingController> m_nameController;
    std::unique_ptr<TextEditingController> m_aboutController;
    std::unique_ptr<TextEditingController> m_rulesController;

    QProperty<QString> m_name;
    QProperty<QString> m_about;
    QProperty<QString> m_rules;
    QProperty<std::optional<QString>> m_avatar;
    QProperty<bool> m_conversationAllowed{true};
    QProperty<std::optional<bool>> m_isAvatarChangedSuccessfully;
    QProperty<RoomPtr> m_channel;
    QProperty<QList<MatrixProfile>> m_members;
    QProperty<QList<MatrixProfile>> m_moderators;
    QProperty<bool> m_isValid;
    QProperty<QString> m_pageTitle;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
