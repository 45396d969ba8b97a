/*
 * Holds what a group form shows and edits: two text controllers, an optional avatar and observable
 * properties that views follow through their bindable accessors. One class serves both creation
 * and editing, and m_group decides which: null stands for a group still to be made, a room for one
 * being changed. The actions return tasks without a value, so what came of them has to be read
 * from the store's state.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/pages/group_create_and_update_page_init_data.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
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

// The form of a group: creates a new one with the people picked before, or saves the changes of
// a group. Made by the group page and disposed with it.
class MessengerGroupState : public NetworkState {
    Q_OBJECT
public:
    // Without `repository` the store reads the root store's.
    explicit MessengerGroupState(MessengerState& root, std::function<MessengerRepository*()> repository = {},
                                 QObject* parent = nullptr);
    ~MessengerGroupState() override;

    std::optional<QString> avatar() const { return m_avatar; }
    QBindable<std::optional<QString>> bindableAvatar() { return &m_avatar; }
    QString name() const { return m_name; }
    QBindable<QString> bindableName() { return &m_name; }
    QString description() const { return m_description; }
    QBindable<QString> bindableDescription() { return &m_description; }
    std::optional<bool> isAvatarChangedSuccessfully() const { return m_isAvatarChangedSuccessfully; }
    QBindable<std::optional<bool>> bindableIsAvatarChangedSuccessfully() { return &m_isAvatarChangedSuccessfully; }
    // Unset is a third state beside true and false. Going back to it makes a second outcome equal
    // to the last one a change again, which a QProperty would otherwise not report.
    void resetAvatarChangedSuccessfully() { m_isAvatarChangedSuccessfully = std::nullopt; }
    RoomPtr group() const { return m_group; }
    QBindable<RoomPtr> bindableGroup() { return &m_group; }

    // The store owns both controllers, so these pointers are valid no longer than the store.
    TextEditingController* groupNameController() const { return m_groupNameController.get(); }
    TextEditingController* groupDescriptionController() const { return m_groupDescriptionController.get(); }

    bool isCreatingMode() const { return !m_group.value(); }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    std::optional<QUrl> avatarUrl() const;
    bool isRoomChanged() const;

    void initialize(RoomPtr group = nullptr);
    void setAvatar(std::optional<QString> file);
    QCoro::Task<void> createGroup(QList<MatrixProfile> selectedProfiles);
    QCoro::Task<void> editRoom();
    QCoro::Task<void> removeAvatar();
    QCoro::Task<void> dispose();

private:
    QCoro::Task<void> editRoomName();
    QCoro::Task<void> editRoomDescription();
    QCoro::Task<void> editAvatar();
    // The retry is a function that makes a task, not a task: a QCoro task stands for one run
    // already begun and cannot be started again.
    bool handleStepResult(const BaseLoadResult& result, std::function<QCoro::Task<void>()> retry);
    MessengerRepository* repository() const;

    // Held by reference, so the root has to outlive this store.
    MessengerState& m_root;
    std::function<MessengerRepository*()> m_repository;
    std::unique_ptr<TextEditingController> m_groupNameController;
    std::unique_ptr<TextEditingController> m_groupDescriptionController;
    // Only a handle: destroying it leaves the connection in place, so ending the listening early
    // takes an explicit disconnect.
    QMetaObject::Connection m_nameListener;
    QMetaObject::Connection m_descriptionListener;
    // The title the form started from, for a group without a name of its own.
    QString m_initialName;

    QProperty<std::optional<QString>> m_avatar;
    QProperty<QString> m_name;
    QProperty<QString> m_description;
    QProperty<std::optional<bool>> m_isAvatarChangedSuccessfully;
    QProperty<RoomPtr> m_group;
    QProperty<bool> m_isValid;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
