#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_messenger/models/event.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QKeyEvent;
class QPlainTextEdit;

namespace zanth {
class ControllerLink;
class GrowingTextEdit;
class KitContext;
class TextView;
class ZanthActionButton;
class ZanthCheckbox;
class ZanthIconButton;
} // namespace zanth

namespace zanth::messenger {

class MentionList;
class RoomVoiceActions;
class RoomState;

// What the input does with a key event before the field sees it.
enum class EnterDecision { pass, consume, send };
// Only the main Return key, pressed (not held) without Shift or Ctrl, acts: on a blank text it
// is swallowed, otherwise it sends. The keypad's Enter, a held key and Shift/Ctrl+Return reach
// the field, which adds a line.
EnterDecision roomInputEnterDecision(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
                                     const QString& text);

// The quoted message's line in the reply or edit banner: what a system event did, else the
// message's own preview text.
QString replyOrEditPreviewText(const Event& event);
// The thumbnail address of a photo message; none for any other kind.
std::optional<QString> replyOrEditPictureUrl(const Event& event);

// The look of the chat's and the thread's message field: no frame, 6 above and below and 12 at
// the sides inside it, the theme's text and hint on its background, and the theme's input border
// rounded to 24 (half the height of a lower field), the same with the focus and without. It
// follows a change of theme.
void dressMessageField(QPlainTextEdit& field, KitContext& kit);

// The bottom area of a room that is neither selecting nor searching: the reply or edit banner
// over the input row (field and send button); nothing for a reader of a channel; "Присоединиться"
// for an archived channel. Everything it shows lives in the room's store.
class RoomInputBarActions : public QWidget {
    Q_OBJECT
public:
    using ShowDialog = std::function<void(ZanthAlertDialog::Settings settings)>;

    RoomInputBarActions(KitContext& kit, RoomState& state, ShowDialog dialog, QWidget* parent = nullptr);
    ~RoomInputBarActions() override;

    GrowingTextEdit* field() const { return m_field; }
    ZanthIconButton* sendButton() const { return m_send; }
    QWidget* banner() const { return m_banner; }
    TextView* bannerTitle() const { return m_bannerTitle; }
    TextView* bannerText() const { return m_bannerText; }
    // The quoted photo's thumbnail, shown for a photo message.
    QWidget* bannerPicture() const { return m_bannerPicture; }
    QWidget* inputArea() const { return m_input; }
    // The voice controls; null without a recorder this run.
    RoomVoiceActions* voiceActions() const { return m_voice; }
    ZanthActionButton* joinButton() const { return m_join; }
    // The channel's options under the field; none shown for who may not use them.
    QWidget* channelOptions() const { return m_channelOptions; }
    ZanthCheckbox* allowCommentsCheckbox() const { return m_allowComments; }
    ZanthCheckbox* onBehalfOfChannelCheckbox() const { return m_onBehalf; }
    MentionList* mentionList() const;
    // The suggestions for the text and cursor now, without the pause after typing.
    void refreshMentions();
    // How "Присоединиться" of an archived channel joins; none: the store's join alone.
    void setJoinRoom(std::function<void(RoomState& state)> join) { m_joinRoom = std::move(join); }

    // The two ways to send: Return keeps the focus in the field and shows a failure by its text
    // alone; the button shows the standard failure dialog.
    void sendByEnter();
    void sendByButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void applyBanner();
    void placeMentions();

    KitContext& m_kit;
    QPointer<RoomState> m_state;
    ShowDialog m_dialog;
    std::function<void(RoomState& state)> m_joinRoom;
    QWidget* m_input = nullptr;
    QWidget* m_banner = nullptr;
    TextView* m_bannerTitle = nullptr;
    TextView* m_bannerText = nullptr;
    QWidget* m_bannerPicture = nullptr;
    RoomVoiceActions* m_voice = nullptr;
    std::optional<QString> m_bannerPictureUrl;
    GrowingTextEdit* m_field = nullptr;
    ControllerLink* m_link = nullptr;
    ZanthIconButton* m_send = nullptr;
    ZanthActionButton* m_join = nullptr;
    QWidget* m_empty = nullptr;
    QHBoxLayout* m_inputRow = nullptr;
    QWidget* m_channelOptions = nullptr;
    QWidget* m_allowCommentsHalf = nullptr;
    QWidget* m_onBehalfHalf = nullptr;
    ZanthCheckbox* m_allowComments = nullptr;
    ZanthCheckbox* m_onBehalf = nullptr;
    QPointer<MentionList> m_mentions;
    QTimer* m_mentionPause = nullptr;
    bool m_autofocusDone = false;
};

} // namespace zanth::messenger
