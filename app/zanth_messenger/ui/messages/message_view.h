#pragma once

#include "message_card_views.h"
#include "message_lines.h"
#include "message_quick_actions.h"
#include "message_text_view.h"

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/user.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class CmsStory;
class KitContext;
class ZanthUser;
class ZanthQuickActionsWrap;
} // namespace zanth

namespace zanth::messenger {

class Room;
struct MessagePoll;
using RoomPtr = std::shared_ptr<Room>;

// What a timeline event is drawn as.
enum class MessageElement { dateDivider, unreadDivider, system, bubble };
// The content inside a bubble, first rule that applies.
enum class MessageContent {
    skeleton,
    call,
    poll,
    album,
    image,
    assistantText,
    assistantButton,
    forward,
    activity,
    meeting,
    contact,
    news,
    story,
    discount,
    voice,
    music,
    deleted,
    text,
    // A body that could not be read: the grey failure text.
    failure,
};

struct MessageDispatch {
    MessageElement element = MessageElement::bubble;
    MessageContent content = MessageContent::text;
    std::optional<CallLine> call;
    // The text a text-like content shows (the body, the assistant's text, the failure text).
    QString text;
    // A poll as its reader gave it when the kind was told: its answers are read once a view.
    std::shared_ptr<const MessagePoll> poll;
};
// Never throws: a body that the kind's reader refuses gives the failure content.
MessageDispatch dispatchMessage(const Event& event);

// The bubble sizes to its content: text, call and chat-bot bubbles.
bool isAutoFitMessage(const Event& event);
// Content drawn edge to edge, without the content inset.
bool isFitContentMessage(const Event& event);

struct MessageViewWidths {
    double minWidth = 0;
    double maxWidth = 0;
    bool operator==(const MessageViewWidths&) const = default;
};
// The bounds of a bounded bubble in a window of the width (capped at 480); senderWidth is the
// sender line's one-line width when it is shown.
MessageViewWidths fetchMessageWidths(const Event& event, double windowWidth, bool hasRepliedEvent,
                                     std::optional<double> senderWidth = std::nullopt);

// The sender line of a bubble: none when it is not shown.
struct SenderLine {
    QString name;
    // Posted on behalf of a channel: not tappable.
    bool onBehalfOfChannel = false;
    bool operator==(const SenderLine&) const = default;
};
std::optional<SenderLine> senderLineOf(const Event& event, const RoomPtr& room, bool showSender);

// What a reaction chip reads: its key and its count in short form.
QString reactionChipText(const ReactionGroup& group);
// The quoted message on one line of plain text, as a reply quote and the reply banner show it:
// markdown marks dropped and links reduced to their text.
QString replyQuoteText(const Event& event);

// Everything a message view is made from; the actions are the creator's, each may be empty.
struct MessageViewInputs {
    Event event;
    RoomPtr room;
    MessengerScale scale = MessengerScale::regular;
    std::optional<Event> repliedEvent;
    bool isPinned = false;
    bool isEdited = false;
    bool showReply = true;
    bool showReadUsers = false;
    bool showSender = true;
    bool showReactions = true;
    bool showThreadInfo = false;
    bool allActionsDisabled = false;
    bool isPollVoting = false;
    bool isReactions = false;
    // A voice message's transcript is unfolded under its player.
    bool transcriptShown = false;
    QList<User> readUsers;
    // The window's width less the list's insets; 0: the view's own width.
    double availableWidth = 0;
    QList<ZanthQuickActionData> quickActions;
    // The server id mentions end with.
    QString serverId;
    std::optional<Qt::Alignment> alignment;

    std::function<void()> onDelete;
    std::function<void(const QString& eventId)> onReplyTap;
    std::function<void(const QString& eventId)> onUnfold;
    std::function<void()> onDoubleTap;
    std::function<void(const QString& key)> onReaction;
    std::function<void(const QStringList& answerIds)> onPollVote;
    std::function<void(const QString& userId)> onSenderTap;
    // A content card's button or picture: the item's page.
    std::function<void(const CardAction& action)> onCardAction;
    // A tap on a forward's origin: the room it came from, or none and its sender's login.
    std::function<void(const std::optional<QString>& roomId, const std::optional<QString>& upn)> onForwardOrigin;
    std::function<void(const QList<PhotoMessage>& photos, int index, const QString& caption)> onOpenPhotos;
    std::function<void(const AudioMessage& music)> onOpenMusic;
    std::function<void(const QString& roomId, const Event& event)> onPlay;
    std::function<void(const Event& event, SeekPhase phase, double fraction)> onSeek;
    // The transcript's toggle: the view has already unfolded or folded it.
    std::function<void(const Event& event, bool shown)> onShowText;
    TextRunActions textActions;
};

// One timeline event as the user sees it: a divider, a system line or a bubble with sender,
// quoted reply, content, time, reactions and readers. It holds no state of its own; a new view
// is built when its inputs change. Its height for a width comes from a cache keyed by the
// event's id, content, width and scale, so a list sizes rows it has not built yet.
class MessageView : public QWidget {
    Q_OBJECT
public:
    MessageView(KitContext& kit, MessageViewInputs inputs, QWidget* parent = nullptr);
    ~MessageView() override;

    const MessageDispatch& dispatch() const { return m_dispatch; }
    const MessageViewInputs& inputs() const { return m_inputs; }
    std::optional<SenderLine> senderLine() const { return m_sender; }
    // What the meta line reads: the time and the marks after it.
    const QString& metaText() const { return m_time; }
    // What the message shows as text: the text itself, a card's lines, the line of another kind.
    QString shownText() const;
    // What a screen reader reads of the message: the sender, what it shows, the time and, for
    // the user's own message, its state.
    QString accessibleText() const;
    QWidget* content() const { return m_content; }
    // Enter on the message: opens what its card opens (a shared discount, event, news item...);
    // false when the message has nothing to open.
    bool activate();
    ZanthQuickActionsWrap* quickActionsWrap() const { return m_wrap; }
    // The menu's next opening shows these; a view built without a menu keeps none.
    void setQuickActions(QList<ZanthQuickActionData> actions);
    // A voice or music message shows the app-wide player's state of it; other kinds ignore it.
    void setMediaPlaying(bool playing, double progress, const std::optional<QString>& remaining = std::nullopt);
    // The bubble's rectangle inside the view.
    QRect bubbleRect() const;
    // The same at a width the view is about to take: a row placing what hangs under the bubble
    // cannot wait for a swiper to pass its own resize on to the view.
    QRect bubbleRectFor(int width) const;

    // The height for the width, from the cache when it has one.
    static int cachedHeight(KitContext& kit, const MessageViewInputs& inputs, int width);
    static void clearHeightCache();
    static int heightCacheMisses();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Layout;
    QWidget* buildContent();
    QString storageBase() const;
    QWidget* cardView(CardContent card, const QString& time);
    QWidget* contactView(const ZanthUser& contact, const QString& time);
    QWidget* storyView(const CmsStory& story, const QString& time);
    QWidget* voiceView(const VoiceMessage& voice, const QString& time, std::optional<QColor> colour = std::nullopt);
    QWidget* musicView(const AudioMessage& music, const QString& time, bool forwarded = false);
    // A forward and its content by the content's own kind; throws when the content does not read.
    QWidget* forwardView(const ForwardMessage& forward, int depth);
    Layout layoutFor(int width) const;
    QString cacheKey(int width) const;

    KitContext& m_kit;
    MessageViewInputs m_inputs;
    MessageDispatch m_dispatch;
    std::optional<SenderLine> m_sender;
    QString m_time;
    QWidget* m_content = nullptr;
    QWidget* m_holder = nullptr;
    ZanthQuickActionsWrap* m_wrap = nullptr;
    QRect m_bubble;
    QRect m_senderRect;
    QRect m_replyRect;
    QRect m_metaRect;
    std::size_t m_contentHash = 0;
};

} // namespace zanth::messenger
