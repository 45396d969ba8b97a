#pragma once

#include "zanth_messenger/models/pages/group_create_and_update_page_init_data.h"

#include <QCoroTask>
#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace zanth {
class KitContext;
class MessengerRepository;
class ZanthActionButton;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

class MessengerAvatarEditable;
class MessengerGroupState;
class MessengerState;

struct GroupPageContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    std::function<MessengerRepository*()> repository;
    ZanthModals* modals = nullptr;
    // Closes this page.
    std::function<void()> close;
    // Back to the first page of the navigator, and the new room opened there.
    std::function<void()> popToFirst;
    std::function<void(const QString& roomId)> openRoom;
    // The photo's two choices: a picture (false) or the camera (true), cropped; none when
    // cancelled. None: they do nothing.
    std::function<QCoro::Task<std::optional<QString>>(bool fromCamera)> cropImage;
};

// The form that names a new group before it is created, or changes an existing group's name,
// description and photo. Its store is born and disposed with it.
class GroupCreateAndUpdatePage : public QWidget {
    Q_OBJECT
public:
    GroupCreateAndUpdatePage(GroupPageContext context, GroupCreateAndUpdatePageInitData data,
                             QWidget* parent = nullptr);
    ~GroupCreateAndUpdatePage() override;

    MessengerGroupState& store() const { return *m_store; }
    QString title() const;
    ZanthActionButton* doneButton() const { return m_done; }
    bool showsRemovePhoto() const { return m_removePhoto != nullptr; }
    MessengerAvatarEditable* avatarEditor() const { return m_avatar; }
    // "Готово": creates the group or saves the changes; the task ends when the page has acted.
    QCoro::Task<void> done();

private:
    void applyValid();
    void applyLoading();
    void applyError();
    void applyAvatar();
    QCoro::Task<void> removePhoto();

    GroupPageContext m_context;
    GroupCreateAndUpdatePageInitData m_data;
    std::unique_ptr<MessengerGroupState> m_store;
    QWidget* m_title = nullptr;
    MessengerAvatarEditable* m_avatar = nullptr;
    QWidget* m_doneHost = nullptr;
    ZanthActionButton* m_done = nullptr;
    QWidget* m_removePhoto = nullptr;
    QWidget* m_veil = nullptr;
    bool m_errorShown = false;
    bool m_busy = false;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
    AvatarCrops m_crops;
};

} // namespace zanth::messenger
