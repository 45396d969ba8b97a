#pragma once

#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/stores/messenger_channel_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;

namespace zanth {
class KitContext;
class MessengerRepository;
class SettingData;
class ZanthActionButton;
class ZanthModals;
class ZanthSwitcher;
} // namespace zanth

namespace zanth::messenger {

class ContactSelectionPage;
class MessengerAvatarEditable;
class MessengerState;
class RoomState;

// "21 участник", "3 участника", "5 участников".
QString channelMembersCountText(int count);

// What the channel pages use; the navigation comes as functions, so that a test records it.
struct ChannelPagesContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    std::function<MessengerRepository*()> repository;
    ZanthModals* modals = nullptr;
    // The delete dialogs of the channel's administrator.
    std::optional<MessengerDialogsContext> dialogs;
    // Closes the page on top.
    std::function<void()> close;
    // The entry page's two ways on.
    std::function<void()> openInstruction;
    std::function<void()> openForm;
    // The form of a new channel, once valid: the member step, and from there the later steps.
    std::function<void(MessengerChannelState& store)> startMembers;
    // The end of a creation: everything of the flow closed, then the new room opened.
    std::function<void()> popToFirst;
    std::function<void(const QString& roomId)> openRoom;
    // The photo's two choices: a picture (false) or the camera (true), cropped; none when
    // cancelled.
    std::function<QCoro::Task<std::optional<QString>>(bool fromCamera)> cropImage;
};

// Explains what a channel is and leads to its creation.
class ChannelCreatePage : public QWidget {
    Q_OBJECT
public:
    explicit ChannelCreatePage(ChannelPagesContext context, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChannelPagesContext m_context;
    QWidget* m_picture = nullptr;
};

// How a channel comes to be: the reasons for channels, then the three steps of asking for one.
class ChannelCreatingInstructionPage : public QWidget {
    Q_OBJECT
public:
    ChannelCreatingInstructionPage(KitContext& kit, std::function<void()> close, QWidget* parent = nullptr);
};

// The form of a new channel (no room store) or of an existing one. It owns the form's store, which
// the later steps of a creation share while this page stays under them.
class ChannelCreateUpdatePage : public QWidget {
    Q_OBJECT
public:
    ChannelCreateUpdatePage(ChannelPagesContext context, RoomState* roomState, QWidget* parent = nullptr);
    ~ChannelCreateUpdatePage() override;

    // Null in edit mode until the room has loaded.
    MessengerChannelState* store() const { return m_store.get(); }
    QString title() const;
    bool showsForm() const { return m_form != nullptr; }
    ZanthActionButton* nextButton() const { return m_next; }
    bool showsRemovePhoto() const { return m_removePhoto != nullptr; }
    bool showsDeleteChannel() const { return m_deleteChannel != nullptr; }
    bool switchEnabled() const;
    bool switchValue() const;
    MessengerAvatarEditable* avatarEditor() const { return m_avatarEditor; }
    // The user's change of the conversation switch, as a tap makes it.
    void toggleConversation(bool value);
    // "Далее" or "Готово"; the task ends when the page has acted.
    QCoro::Task<void> next();
    // A picture picked for the channel: reduced off the UI thread, then kept by the store.
    QCoro::Task<void> pickAvatar(QString file);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildForm(const RoomPtr& room);
    void applyValid();
    void applyLoading();
    void applyError();
    void applyAvatar();
    QCoro::Task<void> askConversationOff();
    QCoro::Task<void> removePhoto();
    void deleteChannel();

    ChannelPagesContext m_context;
    QPointer<RoomState> m_roomState;
    std::unique_ptr<MessengerChannelState> m_store;
    std::unique_ptr<SettingData> m_conversation;
    QWidget* m_title = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_waiting = nullptr;
    QWidget* m_nextHost = nullptr;
    ZanthActionButton* m_next = nullptr;
    QWidget* m_removePhoto = nullptr;
    QWidget* m_deleteChannel = nullptr;
    ZanthSwitcher* m_switch = nullptr;
    MessengerAvatarEditable* m_avatarEditor = nullptr;
    QWidget* m_veil = nullptr;
    // The reduced pictures, removed with the page.
    std::unique_ptr<QTemporaryDir> m_prepared;
    int m_preparedCount = 0;
    bool m_errorShown = false;
    bool m_busy = false;
    bool m_askingConversation = false;
    // Ended before the store goes, so that nothing it does while disposing reaches the page.
    std::vector<Binding> m_bindings;
};

// The moderator step of a new channel: the people picker over the chosen members, which may be
// passed without a choice.
class ChannelSelectModeratorsPage : public QWidget {
    Q_OBJECT
public:
    ChannelSelectModeratorsPage(ChannelPagesContext context, ChannelSelectModeratorsPageInitData data,
                                QWidget* parent = nullptr);

    ContactSelectionPage* picker() const { return m_picker; }

private:
    ContactSelectionPage* m_picker = nullptr;
};

// The review of a new channel before it is created; the store belongs to the form page below.
class ChannelCheckDataPage : public QWidget {
    Q_OBJECT
public:
    ChannelCheckDataPage(ChannelPagesContext context, MessengerChannelState* store, QWidget* parent = nullptr);
    ~ChannelCheckDataPage() override;

    // The texts shown in the body, top to bottom.
    QStringList bodyTexts() const;
    // "Создать канал"; the task ends when the page has acted.
    QCoro::Task<void> create();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChannelPagesContext m_context;
    QPointer<MessengerChannelState> m_store;
    std::unique_ptr<SettingData> m_conversation;
    QWidget* m_body = nullptr;
    QWidget* m_veil = nullptr;
    bool m_busy = false;
    std::vector<Binding> m_bindings;
};

} // namespace zanth::messenger
