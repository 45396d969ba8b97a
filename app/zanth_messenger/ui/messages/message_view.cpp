/*
 * Turns one chat event into a row that can be drawn, measured and tapped: a date or unread
 * divider, a system line, or a bubble. dispatchMessage classifies the event first; the constructor
 * keeps that result, and buildContent creates the matching child view or falls back to a failure
 * text. layoutFor is the one source of geometry: resizing, painting, hit testing and height
 * measurement take their rectangles from it, so what is drawn and what is tapped agree. Measured
 * heights live in one map shared by the views, under a key that includes a hash of the inputs, so
 * an input that changes the height has to change that key.
 */
#include "message_view.h"

#include "message_album_view.h"
#include "message_card_views.h"
#include "message_voice_view.h"
#include "message_paint.h"
#include "message_poll_view.h"

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <boost/json/object.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace zanth::messenger {

namespace {

// Upper bound in pixels for a bubble, however wide the window is. fetchMessageWidths takes its
// fractions from the smaller of this and the window, so 0.85 of a 1000 px window is 0.85 * 480 =
// 408.
constexpr int kMaxBubble = 480;
constexpr int kRadius = 16;
// Fixed height of the reply block. Because the quoted text cannot change it, contentHashOf needs
// only the id of the quoted event, not its words.
constexpr double kReplyHeight = 44;
// Row height of a reaction chip. Half of it is the corner radius when painting, which gives a chip
// fully round ends.
constexpr double kChipHeight = 24;

bool isCallType(const QString& type) {
    return type == QLatin1String("m.call.invite") || type == QLatin1String("m.call.select_answer") ||
           type == QLatin1String("m.call.hangup") || type == QLatin1String("m.call.reject");
}

// The kinds shown as pictures by MessageAlbumView. Several rules hang on this test: their time is
// drawn on the content, their bubble has no padding, and their reaction chips go under the bubble
// instead of into the meta row.
bool isPhotoKind(const Event& event) {
    const QString kind = event.messageType();
    return kind == QLatin1String("m.image") || kind == QLatin1String("m.multiphotos");
}

bool isPollType(const Event& event) {
    return event.type() == QLatin1String("m.poll.start");
}

QString statusMark(const Event& event) {
    // Another person's message has no send status, so its time line ends without a mark.
    if (!event.isMine())
        return {};
    switch (statusIcon(event)) {
    case MessageStatusIcon::errorOutline:
        return QStringLiteral(" ") + failedSendMark();
    case MessageStatusIcon::timer:
        return QStringLiteral(" ◷");
    case MessageStatusIcon::check:
        return QStringLiteral(" ✓");
    case MessageStatusIcon::doubleCheck:
        return QStringLiteral(" ✓✓");
    }
    return {};
}

// Whether the time line is drawn inside the content view rather than in the meta row.
bool isContentMeta(const Event& event, bool hasReactions) {
    // Photos are tested before reactions: their chips are laid out under the bubble, so the time
    // can stay on the picture.
    if (isPhotoKind(event))
        return true;
    // With reactions the other kinds get a meta row, where chips and time share a line.
    // buildContent then passes an empty time to the content view, which keeps the time from being
    // drawn twice.
    if (hasReactions)
        return false;
    const QString kind = event.messageType();
    return event.isTextOnly() || kind == QLatin1String("m.contact") || kind == QLatin1String("m.music") ||
           isCallType(event.type()) || event.isChatBotMessage() || isPollType(event) ||
           kind == QLatin1String("m.audio");
}

std::size_t contentHashOf(const MessageViewInputs& in) {
    const Event& e = in.event;
    // The values hashed as they are held: a poll of thousands of answers would first be written
    // out to hundreds of kilobytes of text.
    std::size_t h = std::hash<boost::json::object>{}(e.content());
    // Each value is hashed with the previous result as its seed, so the same values met in another
    // order give another hash.
    if (e.unsignedData())
        h = ::qHash(std::hash<boost::json::object>{}(*e.unsignedData()), h);
    h = ::qHash(int(e.status()), h);
    for (const auto& group : e.storedReactions())
        h = ::qHash(group->key, ::qHash(group->count, h));
    // Each flag takes a bit of its own, so no two combinations give the same number: pinned and
    // showReply alone give 1 + 64 = 65. A new flag that affects the height needs the next free
    // bit, 8.
    h = ::qHash(int(in.isPinned) | int(in.isEdited) << 1 | int(in.showSender) << 2 | int(in.showReactions) << 3 |
                  int(in.showReadUsers) << 4 | int(in.isPollVoting) << 5 | int(in.showReply) << 6 |
                  int(in.transcriptShown) << 7,
              h);
    h = ::qHash(in.repliedEvent ? in.repliedEvent->eventId() : QString(), h);
    // The number of readers is enough here: for the height it only matters whether there are any,
    // which adds 6 px in layoutFor.
    h = ::qHash(in.readUsers.size(), h);
    h = ::qHash(in.room ? in.room->id() : QString(), h);
    return h;
}

// One map for the whole process, created on first use. It has no lock; it is filled from QWidget
// methods, which Qt confines to the GUI thread.
QHash<QString, int>& heightCache() {
    static QHash<QString, int> cache;
    return cache;
}
// Counts the heights that had to be laid out because the map did not hold them. It goes back to
// zero together with the map.
int g_misses = 0;

} // namespace

// Dispatch.

MessageDispatch dispatchMessage(const Event& event) {
    // The order of the tests matters. Dividers and system lines return before any content is
    // decoded and carry only their element; the rest become bubbles, and only for those do
    // content, text, call and poll mean something.
    MessageDispatch out;
    if (event.eventClass() == EventClass::dateDivider) {
        out.element = MessageElement::dateDivider;
        return out;
    }
    if (event.eventClass() == EventClass::unreadDivider) {
        out.element = MessageElement::unreadDivider;
        return out;
    }
    if (event.isSystemMessage()) {
        out.element = MessageElement::system;
        return out;
    }
    out.element = MessageElement::bubble;
    const QString kind = event.messageType();
    const QString& type = event.type();
    // A local placeholder for a photo or music returns before decoding, so attachments it may not
    // have yet cannot turn it into a failure text.
    if (event.isFake() && (isPhotoKind(event) || kind == QLatin1String("m.music"))) {
        out.content = MessageContent::skeleton;
        return out;
    }
    // Decoding is done here to find out early whether the content reads. Where a decoded value is
    // discarded, the call is made only for the exception it may throw. Whatever throws ends in the
    // catch below, so a broken event becomes a bubble with a failure text and no exception from
    // here reaches the caller.
    try {
        if (isCallType(type)) {
            out.content = MessageContent::call;
            out.call = callLineOf(event);
            return out;
        }
        if (isPollType(event)) {
            // The decoded poll is kept in the result, so that shownText and buildContent can use
            // it without decoding the answers again.
            out.poll = sharedPoll(event);
            if (!out.poll)
                throw std::runtime_error("a poll that does not read");
            out.content = MessageContent::poll;
            return out;
        }
        if (kind == QLatin1String("m.multiphotos")) {
            // An album that decodes but holds no photos counts as unreadable, since there would be
            // nothing to draw. buildContent relies on this check when it dereferences the album
            // without testing it.
            const auto album = event.asAlbum();
            if (!album || album->photos.isEmpty())
                throw std::runtime_error("an album without photos");
            out.content = MessageContent::album;
        } else if (kind == QLatin1String("m.buttons_selection")) {
            out.content = MessageContent::assistantText;
            out.text = event.asVirtualAssistantMessage().text;
        } else if (kind == QLatin1String("m.button_selected")) {
            out.content = MessageContent::assistantButton;
            out.text = event.asVirtualAssistantButton().label;
        } else if (kind == QLatin1String("m.forward_message")) {
            if (!event.asForward())
                throw std::runtime_error("no forward");
            out.content = MessageContent::forward;
        } else if (kind == QLatin1String("m.activity_message")) {
            (void)event.asBaseActivity();
            out.content = MessageContent::activity;
        } else if (kind == QLatin1String("m.meeting_event")) {
            (void)event.asMeeting();
            out.content = MessageContent::meeting;
        } else if (kind == QLatin1String("m.contact")) {
            (void)event.asContact();
            out.content = MessageContent::contact;
        } else if (kind == QLatin1String("m.news_message")) {
            (void)event.asNews();
            out.content = MessageContent::news;
        } else if (kind == QLatin1String("m.story_message")) {
            (void)event.asStory();
            out.content = MessageContent::story;
        } else if (kind == QLatin1String("m.promotions_and_discounts_message")) {
            (void)event.asDiscount();
            out.content = MessageContent::discount;
        } else if (kind == QLatin1String("m.image")) {
            if (!event.asPhoto())
                throw std::runtime_error("no photo");
            out.content = MessageContent::image;
        } else if (kind == QLatin1String("m.audio")) {
            if (!event.asVoice())
                throw std::runtime_error("no voice");
            out.content = MessageContent::voice;
        } else if (kind == QLatin1String("m.music")) {
            if (!event.asMusic())
                throw std::runtime_error("no music");
            out.content = MessageContent::music;
        } else if (event.isDeleted()) {
            // Reached only for kinds not named above, so an event that still carries one of those
            // kinds is handled as that kind even if it is marked deleted.
            out.content = MessageContent::deleted;
        } else {
            // A body that is missing or not a text has nothing to show: the type name that
            // Event::body falls back to is no message.
            const auto body = mj::string(event.content(), "body");
            const auto formatted = mj::string(event.content(), "formatted_body");
            // One non-empty field of the two is enough. An event with an empty body and a filled
            // formatted_body is still text; only when both are missing or empty does it become a
            // failure.
            if ((!body || body->isEmpty()) && (!formatted || formatted->isEmpty()))
                throw std::runtime_error("no body");
            out.content = MessageContent::text;
            out.text = event.body();
        }
    } catch (const std::exception&) {
        // The content may already have been set before the throw, as it is for a call, so it is
        // overwritten and any call line dropped. The failure text then travels in the same field
        // as an ordinary text.
        out.content = MessageContent::failure;
        out.call.reset();
        out.text = failMessageForUser(event);
    }
    return out;
}

bool isAutoFitMessage(const Event& event) {
    // Kinds whose bubble shrinks to its content: layoutFor asks the content for its natural width
    // instead of using the fixed bounds of fetchMessageWidths. A poll is kept out even when it
    // comes from a chat bot, because its width is a fixed share of the window.
    return event.isTextOnly() || isCallType(event.type()) || (event.isChatBotMessage() && !isPollType(event));
}

bool isFitContentMessage(const Event& event) {
    // Kinds whose content reaches the edge of the bubble: layoutFor gives them no padding, and the
    // sender line and meta row then bring their own 12 px inset.
    const QString kind = event.messageType();
    return kind == QLatin1String("m.activity_message") || kind == QLatin1String("m.image") ||
           kind == QLatin1String("m.multiphotos") || kind == QLatin1String("m.music") || isPollType(event);
}

MessageViewWidths fetchMessageWidths(const Event& event, double windowWidth, bool hasRepliedEvent,
                                     std::optional<double> senderWidth) {
    // The fractions below are of this capped width. The subtractions are in plain pixels, so a
    // story in a 480 px window gets 0.75 * 480 - 48 = 312.
    const double W = std::min<double>(windowWidth, kMaxBubble);
    MessageViewWidths out{0.3 * W, 0};
    const QString kind = event.messageType();
    std::optional<ForwardMessage> forward;
    if (kind == QLatin1String("m.forward_message")) {
        // A forward that does not decode is treated as having no inner kind. Without a reply it
        // falls through to the last branch, W - 40, instead of letting the exception escape while
        // measuring.
        try {
            forward = event.asForward();
        } catch (const std::exception&) {
        }
    }
    // Bounds shared by a message of a kind and a forward of that kind. An empty result means the
    // kind has no bound here, and the caller then picks its own default: 0.6 * W for a forward,
    // further branches for a plain message.
    const auto byKind = [&](const QString& k) -> std::optional<double> {
        if (k == QLatin1String("m.contact"))
            return 0.65 * W;
        if (k == QLatin1String("m.meeting_event"))
            return 0.6 * W;
        if (k == QLatin1String("m.story_message") || k == QLatin1String("m.news_message"))
            return 0.75 * W - 48;
        if (k == QLatin1String("m.promotions_and_discounts_message"))
            return 0.65 * W;
        return std::nullopt;
    };
    // A reply comes first and overrides the kind: a contact that would get 0.65 * W gets 0.9 * W
    // when it quotes another message.
    if (hasRepliedEvent) {
        out.maxWidth = 0.9 * W;
    } else if (forward) {
        const QString& inner = forward->forwardMessageType;
        if (inner == QLatin1String("m.activity_message") || inner == QLatin1String("m.music")) {
            out.maxWidth = W - 48;
        } else if (inner == QLatin1String("m.contact")) {
            out.maxWidth = 0.65 * W;
            out.minWidth = 120;
        } else {
            out.maxWidth = byKind(inner).value_or(0.6 * W);
        }
    } else if (isPhotoKind(event)) {
        // A single image is bounded like an album of that one photo.
        std::optional<AlbumMessage> album;
        // If the photo cannot be read, the album stays empty and the general photo width is used.
        // At W = 480 the three outcomes are 240 for a single vertical photo, 312 for two
        // horizontal ones and 408 for anything else.
        try {
            if (kind == QLatin1String("m.multiphotos")) {
                album = event.asAlbum();
            } else if (const auto photo = event.asPhoto()) {
                album = AlbumMessage{};
                album->photos = {*photo};
            }
        } catch (const std::exception&) {
        }
        if (album && album->isSingleVertical())
            out.maxWidth = W / 2;
        else if (album && album->isDoubleHorizontal())
            out.maxWidth = 0.65 * W;
        else
            out.maxWidth = 0.85 * W;
    } else if (isPollType(event)) {
        // Both bounds are equal, so the width of a poll does not depend on its question or
        // answers.
        out.minWidth = out.maxWidth = 0.85 * W;
    } else if (const auto bound = byKind(kind)) {
        out.maxWidth = *bound;
    } else if (kind == QLatin1String("m.activity_message")) {
        out.maxWidth = W - 64;
    } else {
        out.maxWidth = W - 40;
    }
    // The larger of the two bounds wins in layoutFor, so this is a floor for narrow windows: at W
    // = 150 the share is 97.5 and the bubble becomes 120.
    if (kind == QLatin1String("m.contact"))
        out.minWidth = 120;
    // The bound grows so that a long sender name fits, with 24 px for the two paddings where the
    // bubble has them. A contact at W = 400 has 260; a name 300 px wide raises it to 324. The
    // result may exceed W, and layoutFor caps it afterwards.
    if (senderWidth) {
        const double padding = isFitContentMessage(event) ? 0 : 24;
        out.maxWidth = std::max(out.maxWidth, *senderWidth + padding);
    }
    return out;
}

std::optional<SenderLine> senderLineOf(const Event& event, const RoomPtr& room, bool showSender) {
    // In a direct chat or a bot room the other side is already known, so no name is shown. A
    // missing room gives no line either, because the tests below need it.
    if (!showSender || !room || room->isDirectChat() || room->isChatBot())
        return std::nullopt;
    const bool forward = event.messageType() == QLatin1String("m.forward_message");
    // A forward names its real sender here: the "От: " inside it is whatever its writer put.
    const bool onBehalf = event.onBehalfOfChannel() && !forward;
    // Own messages carry no sender line, with one exception: those written on behalf of a channel,
    // in a channel room. They are signed with the room's title instead of the user's name.
    const bool oursOnBehalf = event.isMine() && onBehalf && room->isChannel();
    if (event.isMine() && !oursOnBehalf)
        return std::nullopt;
    std::optional<QString> name =
        oursOnBehalf ? std::optional<QString>(QStringLiteral("От ") + room->title()) : event.senderName();
    if (!name || name->isEmpty())
        return std::nullopt;
    return SenderLine{*name, onBehalf};
}

// The view.

struct MessageView::Layout {
    // The bubble is in widget coordinates, while sender, reply, content and meta are relative to
    // its top left corner. Callers must translate them before drawing or hit testing. For a system
    // line there is no bubble, and content is in widget coordinates.
    QRect bubble;
    QRect sender;
    QRect reply;
    QRect content;
    QRect meta;
    // Already in widget coordinates, unlike the parts inside the bubble: translating it again
    // would move it twice in a right-aligned row.
    QRect outsideReactions;
    // Height of the whole row, including what hangs below the bubble: reader circles and outside
    // reactions.
    int height = 0;
};

QString replyQuoteText(const Event& event) {
    // simplified() turns line breaks and runs of spaces into single spaces, so a quoted text of
    // several lines becomes one line that can be elided.
    return text::cleanString(messageTypeText(event)).simplified();
}

QString reactionChipText(const ReactionGroup& group) {
    // Reaction counts never read "99+": 999 stays whole, then thousands and millions.
    return group.key + QLatin1Char(' ') + formatCountCompact(group.count, true);
}

namespace {

// The reaction chips in rows, inside or under the bubble.
struct ChipRow {
    // One rectangle per reaction group, in the order of the groups and relative to the area's
    // origin. Painting and hit testing use the same index for the chip and its group, so no group
    // may be skipped here.
    QList<QRectF> chips;
    double height = 0;
};


// Places chips from left to right and starts a new row when the next one would pass the width, or
// when perRow is reached; a perRow of 0 sets no limit. At width 200, four chips of 60 px start at
// 0, 64, 128 and then 0 again, since 192 + 60 exceeds 200. Two rows are 24 + 4 + 24 = 52 px high.
ChipRow layoutChips(const ReactionGroups& groups, double width, int perRow, const QFont& font) {
    ChipRow out;
    const QFontMetricsF fm(font);
    double x = 0, y = 0;
    int inRow = 0;
    for (const auto& group : groups) {
        const double w = fm.horizontalAdvance(reactionChipText(*group)) + 16;
        // The first chip of a row is never moved on, so a chip wider than the area stays in its
        // row and overflows instead of leaving an empty row above it.
        if (inRow > 0 && (x + w > width || (perRow > 0 && inRow >= perRow))) {
            x = 0;
            y += kChipHeight + 4;
            inRow = 0;
        }
        out.chips.append(QRectF(x, y, w, kChipHeight));
        x += w + 4;
        ++inRow;
    }
    // The gap is added only when a new row starts, so the last row has none below it. Without
    // groups the height is 0, not one empty row.
    out.height = groups.isEmpty() ? 0 : y + kChipHeight;
    return out;
}

// Measuring, painting and hit testing must all use this font: the chip widths come from its
// metrics, and another font would move the tap areas away from the drawn chips.
QFont chipFont() {
    QFont f = metaFont();
    f.setPixelSize(13);
    return f;
}

} // namespace

MessageView::MessageView(KitContext& kit, MessageViewInputs inputs, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_inputs(std::move(inputs)) {
    // The dispatch has to come first: the element decides which children exist, and buildContent
    // reads both the content kind and the text from it.
    m_dispatch = dispatchMessage(m_inputs.event);
    m_contentHash = contentHashOf(m_inputs);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_dispatch.element == MessageElement::system) {
        m_content = new SystemMessageView(kit, m_inputs.event, m_inputs.scale, m_inputs.onUnfold, this);
        return;
    }
    // Dividers have no child views; paintEvent draws their text itself. Code that touches the
    // content view must therefore rule them out first.
    if (m_dispatch.element != MessageElement::bubble)
        return;
    // Sender and time are set before buildContent, which reads both: a poll gets its top inset
    // only when there is no sender line, and the time goes into the content view for some kinds.
    m_sender = senderLineOf(m_inputs.event, m_inputs.room, m_inputs.showSender);
    // The time, then the pin and the pencil of an edited message, then the send status.
    m_time = dateMeta(m_inputs.event) + (m_inputs.isPinned ? QStringLiteral(" 📌") : QString()) +
             (m_inputs.isEdited ? QStringLiteral(" ✎") : QString()) + statusMark(m_inputs.event);
    // The content sits in a holder so that the quick actions wrap can take the holder as a unit.
    // Without actions no wrap is made, and resizeEvent places the holder directly.
    m_holder = new QWidget(this);
    m_holder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_content = buildContent();
    m_content->setParent(m_holder);
    if (!m_inputs.quickActions.isEmpty()) {
        ZanthQuickActionsWrap::Settings wrap;
        wrap.actions = m_inputs.quickActions;
        wrap.isReactions = m_inputs.isReactions;
        wrap.onSelectReaction = m_inputs.onReaction;
        // The menu lifts the message as it is drawn: its bubble with the sender and the time.
        wrap.liftedArea = [this] { return m_bubble; };
        ZanthQuickActionsWrapStateLocal::Environment environment;
        m_wrap = new ZanthQuickActionsWrap(kit, m_holder, std::move(wrap), environment, this);
    }
    // Done last, because buildContent may have turned the message into a failure, and the name is
    // read from the dispatch and the content view as they are now.
    setAccessibleName(accessibleText());
}

MessageView::~MessageView() = default;

namespace {

// What a content view shows as text, for a forward with the view of its content.
QString contentText(const QWidget* content) {
    // Follows the view tree, calling itself for the inner view of a forward and for the player
    // inside a voice or music view. Parts that come out empty are removed before joining, so they
    // leave no stray commas.
    QStringList parts;
    if (const auto* forward = qobject_cast<const MessageForwardView*>(content)) {
        parts << QStringLiteral("Пересланное сообщение") << QStringLiteral("От: ") + forward->origin()
              << contentText(forward->content());
    } else if (const auto* card = qobject_cast<const MessageCardView*>(content)) {
        const CardContent& c = card->card();
        parts << c.header;
        if (c.from)
            parts << QStringLiteral("От: ") + *c.from;
        parts << c.label << c.title;
        for (const auto& field : c.fields)
            parts << field.first + QStringLiteral(": ") + field.second;
        parts << c.lines << c.button;
    } else if (const auto* text = qobject_cast<const MessageTextView*>(content)) {
        parts << text->shownText();
    } else if (const auto* media = qobject_cast<const MessageMediaView*>(content)) {
        // Voice and music share the same player view and are told apart by the waveform: musicView
        // sets none, so music is read by its title and a recording by a general phrase.
        parts << (media->settings().waveform.isEmpty() ? media->settings().title : QStringLiteral("Голосовое сообщение"));
        parts << mediaDurationText(media->settings().durationMs);
    } else if (const auto* voice = qobject_cast<const MessageVoiceView*>(content)) {
        parts << contentText(voice->player());
        if (voice->isTranscriptShown())
            parts << voice->transcript()->text();
    } else if (const auto* music = qobject_cast<const MessageMusicView*>(content)) {
        parts << contentText(music->player());
        if (music->caption())
            parts << music->caption()->text();
    } else if (qobject_cast<const MessageAlbumView*>(content)) {
        parts << QStringLiteral("Фото");
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString MessageView::shownText() const {
    // Dividers and system lines are answered from the event alone. Only a bubble goes on to look
    // at the content view.
    const Event& event = m_inputs.event;
    switch (m_dispatch.element) {
    case MessageElement::dateDivider:
        return humanizeMessageDate(event.originServerTs());
    case MessageElement::unreadDivider:
        return QStringLiteral("Непрочитанные сообщения");
    case MessageElement::system:
        return actionMessageText(event);
    case MessageElement::bubble:
        break;
    }
    // For cards and forwards the text is gathered from the built view, so it follows the header,
    // fields and button that were put into the card. This is tested before the content kind, which
    // also covers kinds drawn as cards.
    if (m_dispatch.content == MessageContent::forward || qobject_cast<const MessageCardView*>(m_content))
        return contentText(m_content);
    switch (m_dispatch.content) {
    case MessageContent::text:
    case MessageContent::assistantText:
    case MessageContent::assistantButton:
    case MessageContent::failure:
        return m_dispatch.text;
    case MessageContent::deleted:
        return QStringLiteral("Сообщение удалено");
    case MessageContent::poll:
        // The kind's line of a poll is its question, which the dispatch has already read.
        if (m_dispatch.poll && !m_dispatch.poll->question.isEmpty())
            return m_dispatch.poll->question;
        break;
    case MessageContent::call:
        return m_dispatch.call ? m_dispatch.call->text : messageTypeText(event);
    default:
        break;
    }
    QString line;
    // Both an exception and an empty result leave the line empty, so the two cases end in the same
    // failure text below.
    try {
        line = messageTypeText(event);
    } catch (const std::exception&) {
    }
    if (line.isEmpty())
        return failMessageForUser(event);
    // An unfolded transcript is read after the kind's line, as it is shown under the player.
    if (const auto* voice = qobject_cast<const MessageVoiceView*>(m_content); voice && voice->isTranscriptShown())
        return line + QStringLiteral(", ") + voice->transcript()->text();
    return line;
}

QString MessageView::accessibleText() const {
    // Joins sender, text, time, pin, edit and send status in the order they are read aloud. The
    // glyphs of the drawn time line are replaced by words, so a pencil becomes "изменено".
    QStringList parts;
    if (m_sender)
        parts << m_sender->name;
    const MessageContent content = m_dispatch.content;
    const bool drawnText = m_dispatch.element == MessageElement::bubble &&
                           (content == MessageContent::text || content == MessageContent::assistantText ||
                            content == MessageContent::assistantButton || content == MessageContent::failure);
    // Read as drawn: the body's stars, brackets and mention ids are markup, not words.
    if (!drawnText) {
        parts << shownText();
    } else if (const auto* text = qobject_cast<const MessageTextView*>(m_content); text && text->text() == m_dispatch.text) {
        parts << text->shownText();
    } else {
        parts << shownRunsText(m_dispatch.text, m_inputs.serverId);
    }
    if (m_dispatch.element == MessageElement::bubble) {
        const Event& event = m_inputs.event;
        parts << dateMeta(event);
        if (m_inputs.isPinned)
            parts << QStringLiteral("закреплено");
        if (m_inputs.isEdited)
            parts << QStringLiteral("изменено");
        // As with the drawn mark, the status is given only for the user's own messages.
        if (event.isMine()) {
            switch (statusIcon(event)) {
            case MessageStatusIcon::errorOutline:
                parts << QStringLiteral("не отправлено");
                break;
            case MessageStatusIcon::timer:
                parts << QStringLiteral("отправляется");
                break;
            case MessageStatusIcon::check:
                parts << QStringLiteral("отправлено");
                break;
            case MessageStatusIcon::doubleCheck:
                parts << QStringLiteral("прочитано");
                break;
            }
        }
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

void MessageView::setMediaPlaying(bool playing, double progress, const std::optional<QString>& remaining) {
    // The player may sit inside a forward, a voice view with a transcript or a music view, so it
    // is unwrapped in that order: forward first, then the content's own player. A bare player is
    // found directly, and content without one ignores the call.
    QWidget* content = m_content;
    if (auto* forward = qobject_cast<MessageForwardView*>(content))
        content = forward->content();
    auto* media = qobject_cast<MessageMediaView*>(content);
    if (auto* voice = qobject_cast<MessageVoiceView*>(content))
        media = voice->player();
    if (auto* music = qobject_cast<MessageMusicView*>(content))
        media = music->player();
    if (media)
        media->setPlaying(playing, progress, remaining);
}

void MessageView::setQuickActions(QList<ZanthQuickActionData> actions) {
    // The wrap is created only in the constructor and only when there were actions, so a view
    // built without them stays without a menu.
    if (!m_wrap)
        return;
    // The inputs keep a copy; the list is moved only in the next call, so the order of these two
    // lines matters.
    m_inputs.quickActions = actions;
    m_wrap->setActions(std::move(actions));
}

QWidget* MessageView::buildContent() {
    const Event& event = m_inputs.event;
    const bool hasReactions = m_inputs.showReactions && !event.storedReactions().isEmpty();
    // Empty when the time belongs in the meta row. This must agree with contentMeta in layoutFor,
    // or the time would appear twice or not at all.
    const QString time = isContentMeta(event, hasReactions) ? m_time : QString();
    const MessengerScale scale = m_inputs.scale;
    // Used for ordinary text as well as for the failure text, which differ only in colour and in
    // the time passed in.
    const auto textView = [&](const QString& text, std::optional<QColor> colour, const QString& shownTime) {
        MessageTextView::Settings s;
        s.text = text;
        s.serverId = m_inputs.serverId;
        s.colour = colour;
        s.time = shownTime;
        s.spacer = createSpacer(event, m_inputs.isEdited, m_inputs.isPinned) + QString(6, QChar(0x00A0));
        s.scale = scale;
        s.actions = m_inputs.textActions;
        s.identifier = QStringLiteral("@idMSGText");
        s.mine = event.isMine();
        return new MessageTextView(m_kit, std::move(s));
    };
    // Decoding happens again here and may still throw, in particular for what a forward contains,
    // since dispatchMessage checks only the forward itself.
    try {
        switch (m_dispatch.content) {
        case MessageContent::skeleton: {
            // A placeholder has no photos to give; only the time is set.
            MessageAlbumView::Settings s;
            s.time = m_time;
            return new MessageAlbumView(m_kit, std::move(s));
        }
        case MessageContent::call: {
            const CallLine line = m_dispatch.call.value_or(CallLine{});
            return new MessageAudioCallView(m_kit, line, prettifyCallDuration(event.callDurationInSec()), time, scale);
        }
        case MessageContent::poll: {
            MessagePollView::Settings s;
            s.poll = m_dispatch.poll ? *m_dispatch.poll : event.asPoll();
            s.time = time;
            s.voting = m_inputs.isPollVoting;
            s.topInset = !m_sender.has_value();
            s.scale = scale;
            s.onVote = m_inputs.onPollVote;
            return new MessagePollView(m_kit, std::move(s));
        }
        case MessageContent::album:
        case MessageContent::image: {
            MessageAlbumView::Settings s;
            if (m_dispatch.content == MessageContent::album) {
                // dispatchMessage has already turned a null or photoless album into a failure, so
                // a value is expected here. The same holds for the photo, forward, voice and music
                // dereferenced below.
                const AlbumMessage album = *event.asAlbum();
                s.photos = album.photos;
                s.caption = album.caption;
            } else {
                s.photos = {*event.asPhoto()};
            }
            s.time = time;
            s.onOpen = m_inputs.onOpenPhotos;
            return new MessageAlbumView(m_kit, std::move(s));
        }
        case MessageContent::forward:
            return forwardView(*event.asForward(), 0);
        case MessageContent::activity:
            return cardView(activityCard(event.asBaseActivity(), storageBase()), time);
        case MessageContent::meeting:
            return cardView(meetingCard(event.asMeeting()), time);
        case MessageContent::contact:
            return contactView(event.asContact(), time);
        case MessageContent::news:
            return cardView(newsCard(event.asNews()), time);
        case MessageContent::story:
            return storyView(event.asStory(), time);
        case MessageContent::discount:
            return cardView(discountCard(event.asDiscount(), storageBase()), time);
        case MessageContent::voice:
            return voiceView(*event.asVoice(), time);
        case MessageContent::music:
            return musicView(*event.asMusic(), time);
        case MessageContent::deleted:
            return new MessageDeletedView(m_kit, event);
        case MessageContent::assistantText:
        case MessageContent::assistantButton:
        case MessageContent::text:
            return textView(m_dispatch.text, std::nullopt, time);
        case MessageContent::failure:
            break;
        }
    } catch (const std::exception&) {
        // The dispatch is rewritten, not just the returned view, because layoutFor, shownText and
        // accessibleText read it later and must treat this message as a failure too.
        m_dispatch.content = MessageContent::failure;
        m_dispatch.text = failMessageForUser(event);
    }
    // The failure text keeps its own time line whatever the kind would have done.
    return textView(m_dispatch.text, failureGrey(m_kit.theme().isDark()), m_time);
}

QString MessageView::storageBase() const {
    // Without content services the base is an empty string, which the card builders receive as it
    // is.
    const ZanthContentServices* services = ZanthContentServices::of(m_kit);
    return services ? services->storage() : QString();
}

bool MessageView::activate() {
    // Only a card that is the direct content is activated; for other content, a forward included,
    // the result is false.
    auto* card = qobject_cast<MessageCardView*>(m_content);
    return card && card->activate();
}

QWidget* MessageView::cardView(CardContent card, const QString& time) {
    // On the own bubble, or a forward's own-coloured one: its texts and preview fade follow that colour.
    card.mine = m_inputs.event.isMine();
    // Left empty when the card has no action or nobody listens. The action is copied into the
    // callback before the card is moved into the view.
    std::function<void()> onButton;
    if (card.action.kind != CardAction::Kind::none && m_inputs.onCardAction)
        onButton = [open = m_inputs.onCardAction, action = card.action] { open(action); };
    return new MessageCardView(m_kit, std::move(card), time, m_inputs.scale, std::move(onButton));
}

QWidget* MessageView::contactView(const ZanthUser& contact, const QString& time) {
    // The cast relies on cardView creating nothing but a MessageCardView; storyView depends on the
    // same.
    auto* card = static_cast<MessageCardView*>(cardView(contactCard(contact), time));
    // The avatar's diameter and initials follow the text scale.
    const double size = m_inputs.scale == MessengerScale::large ? 36 : m_inputs.scale == MessengerScale::medium ? 32 : 28;
    card->setLeading(Avatar::user(m_kit, contact, size, size / 2));
    return card;
}

QWidget* MessageView::storyView(const CmsStory& story, const QString& time) {
    auto* card = static_cast<MessageCardView*>(cardView(storyCard(story, storageBase()), time));
    StorySmall::Settings tile;
    tile.story = story;
    tile.storageBase = storageBase();
    // The title in the message content style, in black over the picture.
    const QFont font = messageFont(m_inputs.scale);
    TextStyle style;
    style.family = font.family();
    // QFont returns -1 as its pixel size when the size was set in points. The fallback of 14 keeps
    // a negative number out of the style and out of the division on the next line.
    style.sizePx = font.pixelSize() > 0 ? font.pixelSize() : 14;
    // The line height is passed as a ratio to the font size, not in pixels, so the size must be
    // set first.
    style.lineHeight = contentLineHeight(m_inputs.scale) / style.sizePx;
    style.colour = qcolor(m_kit.theme().colors().black);
    tile.titleStyle = style;
    card->setTile(new StorySmall(m_kit, std::move(tile)));
    return card;
}

QWidget* MessageView::voiceView(const VoiceMessage& voice, const QString& time, std::optional<QColor> colour) {
    const Event& event = m_inputs.event;
    MessageMediaView::Settings s;
    s.title = voice.name;
    // A recording without a waveform gets the default one; contentText recognises a voice player
    // by having a waveform.
    s.waveform = voice.waveform.isEmpty() ? defaultWaveform() : voice.waveform;
    s.durationMs = voice.duration;
    s.colour = colour;
    s.time = time;
    s.scale = m_inputs.scale;
    s.mine = event.isMine();
    // The callbacks copy the event and the handler instead of referring to this view's members. In
    // a forward it is the outer event that is reported, not the one inside it.
    if (m_inputs.onSeek)
        s.onSeek = [seek = m_inputs.onSeek, event](SeekPhase phase, double f) { seek(event, phase, f); };
    if (m_inputs.onPlay)
        s.onPlay = [play = m_inputs.onPlay, room = event.roomId().value_or(QString()), event] { play(room, event); };
    // Without a transcript the player is returned bare, without the voice view around it. This is
    // why other methods look for both types.
    if (!voice.hasSpeechToText())
        return new MessageMediaView(m_kit, std::move(s));
    MessageVoiceView::Settings settings;
    settings.player = std::move(s);
    settings.transcript = voice.speechToText->trimmed();
    settings.transcriptShown = m_inputs.transcriptShown;
    settings.onShowText = [this](bool shown) {
        // The height differs with the transcript, so the cached one is looked up under a new key.
        m_inputs.transcriptShown = shown;
        m_contentHash = contentHashOf(m_inputs);
        resizeEvent(nullptr);
        updateGeometry();
        update();
        setAccessibleName(accessibleText());
        if (m_inputs.onShowText)
            m_inputs.onShowText(m_inputs.event, shown);
    };
    return new MessageVoiceView(m_kit, std::move(settings));
}

QWidget* MessageView::musicView(const AudioMessage& music, const QString& time, bool forwarded) {
    const Event& event = m_inputs.event;
    MessageMusicView::Settings settings;
    // A reference into settings, so the fields set through it are part of what is moved into the
    // view at the end.
    MessageMediaView::Settings& s = settings.player;
    s.title = music.name;
    s.durationMs = music.duration;
    s.time = time;
    s.scale = m_inputs.scale;
    s.mine = event.isMine();
    if (m_inputs.onPlay)
        s.onPlay = [play = m_inputs.onPlay, room = event.roomId().value_or(QString()), event] { play(room, event); };
    if (m_inputs.onOpenMusic)
        s.onTitle = [open = m_inputs.onOpenMusic, music] { open(music); };
    if (music.cover) {
        // The full picture, not the thumbnail.
        settings.cover = music.cover->getAttachmentUrl(false).toString();
        // The cover opens as a list of one picture, at index 0 and without a caption.
        if (m_inputs.onOpenPhotos)
            settings.onCover = [open = m_inputs.onOpenPhotos, cover = *music.cover] { open({cover}, 0, QString()); };
    }
    if (music.hasCaption())
        settings.caption = music.caption;
    settings.serverId = m_inputs.serverId;
    settings.textActions = m_inputs.textActions;
    settings.forwarded = forwarded;
    return new MessageMusicView(m_kit, std::move(settings));
}

QWidget* MessageView::forwardView(const ForwardMessage& forward, int depth) {
    // A forward of a forward is drawn inside it; past a few levels the chain is refused.
    constexpr int kDeepest = 3;
    // The outermost forward has depth 0, so depths 0, 1 and 2 are drawn and the fourth level
    // throws. The exception reaches buildContent, and the whole message becomes a failure text,
    // not just its innermost part.
    if (depth >= kDeepest)
        throw std::runtime_error("a forward nested too deep");
    const MessengerScale scale = m_inputs.scale;
    // Unwraps a decoded value or throws. It returns a copy, so the temporary it was read from may
    // be gone by the time the value is used.
    const auto need = [](const auto& decoded) {
        if (!decoded)
            throw std::runtime_error("a forwarded content that does not read");
        return *decoded;
    };
    // Owns the inner view until MessageForwardView receives it. Inner views are built without a
    // time.
    std::unique_ptr<QWidget> inner;
    if (forward.isPhoto() || forward.isAlbum()) {
        MessageAlbumView::Settings s;
        if (forward.isPhoto()) {
            s.photos = {need(forward.asPhoto())};
        } else {
            const AlbumMessage album = need(forward.asAlbum());
            if (album.photos.isEmpty())
                throw std::runtime_error("a forwarded album without photos");
            s.photos = album.photos;
            s.caption = album.caption;
        }
        s.onOpen = m_inputs.onOpenPhotos;
        inner.reset(new MessageAlbumView(m_kit, std::move(s)));
    } else if (forward.isVoice()) {
        inner.reset(voiceView(need(forward.asVoice()), {}, accentGreen()));
    } else if (forward.isMusic()) {
        inner.reset(musicView(need(forward.asMusic()), {}, true));
    } else if (forward.isNews()) {
        inner.reset(cardView(newsCard(need(forward.asNews())), {}));
    } else if (forward.isStories()) {
        inner.reset(storyView(need(forward.asStory()), {}));
    } else if (forward.isPromotionsAndDiscount()) {
        inner.reset(cardView(discountCard(need(forward.asDiscount()), storageBase()), {}));
    } else if (forward.isActivity()) {
        inner.reset(cardView(activityCard(need(forward.asBaseActivity()), storageBase()), {}));
    } else if (forward.isMeeting()) {
        inner.reset(cardView(meetingCard(forward.asMeetingEvent()), {}));
    } else if (forward.isContact()) {
        inner.reset(contactView(need(forward.asContact()), {}));
    } else if (forward.forwardMessageType == QLatin1String("m.forward_message")) {
        const auto nested = forward.innerEvent();
        if (!nested)
            throw std::runtime_error("a forwarded forward that does not read");
        // Only this branch recurses, and it raises the depth by one, so a chain of forwards that
        // never ends still stops at the limit.
        inner.reset(forwardView(ForwardMessage::fromEvent(*nested), depth + 1));
    } else {
        MessageTextView::Settings s;
        s.text = forward.text;
        s.serverId = m_inputs.serverId;
        s.scale = scale;
        s.actions = m_inputs.textActions;
        s.identifier = QStringLiteral("@idMSGText");
        s.mine = m_inputs.event.isMine();
        inner.reset(new MessageTextView(m_kit, std::move(s)));
    }
    std::function<void()> onOrigin;
    if (m_inputs.onForwardOrigin) {
        // The room the message came from when it names one, else its sender's profile.
        const std::optional<QString> room =
            forward.sourceRoomId && !forward.sourceRoomId->trimmed().isEmpty() ? forward.sourceRoomId : std::nullopt;
        onOrigin = [open = m_inputs.onForwardOrigin, room, upn = forward.upn] { open(room, upn); };
    }
    return new MessageForwardView(m_kit, forward.from().value_or(QString()), inner.release(), scale,
                                  m_inputs.event.isMine(), std::move(onOrigin));
}

MessageView::Layout MessageView::layoutFor(int width) const {
    // Computes the rectangles from top to bottom for a given width without moving any widget, so
    // it can be asked about widths the view does not have.
    Layout l;
    if (m_dispatch.element == MessageElement::dateDivider || m_dispatch.element == MessageElement::unreadDivider) {
        l.height = 36;
        return l;
    }
    if (m_dispatch.element == MessageElement::system) {
        l.content = QRect(0, 0, width, m_content->heightForWidth(width));
        l.height = l.content.height();
        return l;
    }
    const Event& event = m_inputs.event;
    const double window = m_inputs.availableWidth > 0 ? m_inputs.availableWidth : width;
    // The bubble may pass neither 480, nor the available width, nor the row itself. With 600
    // available and a row of 400 the cap is 400. An available width of 0 counts as not given, and
    // the row's width stands in for it.
    const int cap = int(std::min<double>({double(kMaxBubble), window, double(width)}));
    const bool fit = isFitContentMessage(event);
    const int padX = fit ? 0 : 12;
    const int padY = fit ? 0 : 8;
    const bool hasReactions = m_inputs.showReactions && !event.storedReactions().isEmpty();
    const bool outside = hasReactions && isPhotoKind(event);
    // The failure text carries its own time line.
    const bool contentMeta = isContentMeta(event, hasReactions) || m_dispatch.content == MessageContent::failure;
    const bool autoFit = isAutoFitMessage(event) && m_dispatch.content != MessageContent::failure;

    const QFont senderFont = messageFont(m_inputs.scale, 600);
    const double senderW = m_sender ? QFontMetricsF(senderFont).horizontalAdvance(m_sender->name) : 0;
    int bubbleW = 0;
    if (autoFit || m_dispatch.content == MessageContent::failure) {
        // A text's own size hint would lay it out at two more widths, which a long text pays for.
        const auto* text = qobject_cast<const MessageTextView*>(m_content);
        int natural = text ? text->naturalWidth(cap - 2 * padX) : m_content->sizeHint().width();
        // The 60 px are kept for the time at the right end; the chip layout, paintEvent and
        // mouseReleaseEvent subtract the same amount. Three chips of 40 px need 3 * 44 + 60 = 192,
        // and the chips then get 132 px, where the third ends at 128.
        if (hasReactions) {
            // Room for a row of up to three chips beside the time.
            const ReactionGroups groups = event.reactions();
            const QFontMetricsF chips(chipFont());
            double row = 0;
            for (int i = 0; i < groups.size() && i < 3; ++i)
                row += chips.horizontalAdvance(reactionChipText(*groups[i])) + 16 + 4;
            natural = std::max(natural, int(std::ceil(row)) + 60);
        }
        // The bubble fits the wider of content and sender name, then the cap. A text 100 px wide
        // asks for 124, a name of 150 px for 174, so the bubble is 174 wide and the text has room
        // to spare.
        bubbleW = std::min(cap, std::max<int>(natural + 2 * padX, int(std::ceil(senderW)) + 24));
    } else {
        const MessageViewWidths widths = fetchMessageWidths(
            event, window, m_inputs.repliedEvent.has_value() && m_inputs.showReply,
            m_sender ? std::optional<double>(senderW) : std::nullopt);
        // These kinds take their full bound whatever their content. Taking the larger of the two
        // bounds makes the minimum win in narrow windows.
        bubbleW = std::min(cap, int(std::round(std::max(widths.maxWidth, widths.minWidth))));
        if (const auto* card = qobject_cast<const MessageCardView*>(m_content); card && card->card().maxWidth > 0) {
            // A card of bounded width (a meeting) takes no more of the bubble, nor the bubble of
            // the row, than the card and the sender's name need.
            const int cardW = card->cardWidth(std::max(1, bubbleW - 2 * padX)) + 2 * padX;
            bubbleW = std::min(bubbleW, std::max(cardW, int(std::ceil(senderW)) + 24));
        }
    }
    int y = 0;
    const int innerW = std::max(1, bubbleW - 2 * padX);
    if (m_sender) {
        const int top = fit ? 12 : 0;
        const int below = (autoFit || isPollType(event)) ? 4 : (fit ? 12 : 4);
        l.sender = QRect(fit ? 12 : padX, padY + top, bubbleW - 24, int(contentLineHeight(m_inputs.scale)));
        // QRect::bottom() is the last row inside, hence the + 1. The padding is taken off because
        // it is added again below for all cases. With padding 8 and a 20 px line: 27 + 1 + 4 - 8 =
        // 24, then 32, which is 8 + 20 + 4.
        y = l.sender.bottom() + 1 + below - padY;
    }
    y += padY;
    // Leaves 4 px above and below the quote: starting from 8 it covers 12 to 55, and the content
    // begins at 60.
    if (m_inputs.repliedEvent && m_inputs.showReply && event.isReplied()) {
        l.reply = QRect(padX, y + 4, innerW, int(kReplyHeight));
        y = l.reply.bottom() + 1 + 4;
    }
    const int contentH = m_content->heightForWidth(innerW);
    // QWidget returns -1 from heightForWidth when its height does not depend on its width; the
    // size hint is used then.
    l.content = QRect(padX, y, innerW, contentH > 0 ? contentH : m_content->sizeHint().height());
    y = l.content.bottom() + 1;
    if (!contentMeta) {
        const int metaPad = fit ? 12 : 0;
        // The chip area must match the one in paintEvent and mouseReleaseEvent: same width less
        // 60, and at most three in a row for kinds that shrink to their content. Otherwise the row
        // height would not fit the rows drawn.
        const int chipsH = hasReactions && !outside
                               ? int(layoutChips(event.reactions(), innerW - 60, autoFit ? 3 : 0, chipFont()).height)
                               : 0;
        // Chips and time share the row, so the taller of the two decides. Without chips it is the
        // height of the time's font.
        const int metaH = std::max<int>(chipsH, int(QFontMetricsF(metaFont()).height()));
        l.meta = QRect(padX + metaPad, y + 4, innerW - 2 * metaPad, metaH);
        y = l.meta.bottom() + 1 + (fit ? 8 : 0);
    }
    y += padY;
    const bool mine = event.isMine();
    // A given alignment overrides the usual rule of own messages on the right. Anything that is
    // not right-aligned starts at 0.
    Qt::Alignment align = m_inputs.alignment.value_or(mine ? Qt::AlignRight : Qt::AlignLeft);
    const int x = (align & Qt::AlignRight) ? width - bubbleW : 0;
    l.bubble = QRect(x, 0, bubbleW, y);
    int total = y;
    // The reader circles hang below the bubble: they start 8 px above its last row and are 14
    // high, so they end 6 px past it. Without this the row would cut them off.
    if (m_inputs.showReadUsers && !m_inputs.readUsers.isEmpty())
        total += 6;
    if (outside) {
        // The chips of a photo get the full bubble width and no limit per row, since no time
        // stands beside them. They start 4 px below the bubble or its reader circles.
        const ChipRow chips = layoutChips(event.reactions(), bubbleW, 0, chipFont());
        l.outsideReactions = QRect(x, total + 4, bubbleW, int(chips.height));
        total = l.outsideReactions.bottom() + 1;
    }
    l.height = total;
    return l;
}

QString MessageView::cacheKey(int width) const {
    // The separators keep neighbouring numbers apart: a width of 48 followed by scale 0 would
    // otherwise read like a width of 480. An input that affects the height belongs either here or
    // in contentHashOf.
    return m_inputs.event.eventId() + QLatin1Char('|') + QString::number(m_contentHash) + QLatin1Char('|') +
           QString::number(width) + QLatin1Char('|') + QString::number(int(m_inputs.scale)) + QLatin1Char('|') +
           QString::number(m_inputs.availableWidth) + QLatin1Char('|') + QString::number(int(m_kit.theme().isDark()));
}

int MessageView::heightForWidth(int width) const {
    const QString key = cacheKey(width);
    auto& cache = heightCache();
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    ++g_misses;
    const int h = layoutFor(width).height;
    // The whole map is dropped instead of single entries, and before the insertion, so the new
    // height survives. It can hold 50001 entries before the next miss empties it.
    if (cache.size() > 50000)
        cache.clear();
    cache.insert(key, h);
    return h;
}

int MessageView::cachedHeight(KitContext& kit, const MessageViewInputs& inputs, int width) {
    // Only a miss builds a view, and it is measured off-screen once.
    MessageView view(kit, inputs);
    return view.heightForWidth(width);
}

void MessageView::clearHeightCache() {
    heightCache().clear();
    // The counter is reset with the map, so it always counts from the last time the map was
    // cleared here.
    g_misses = 0;
}

int MessageView::heightCacheMisses() {
    return g_misses;
}

QRect MessageView::bubbleRect() const {
    return bubbleRectFor(width());
}

QRect MessageView::bubbleRectFor(int width) const {
    // Dividers and system lines give an empty rectangle, which contains no point; a double click
    // on them therefore goes on to QWidget.
    return m_dispatch.element == MessageElement::bubble ? layoutFor(width).bubble : QRect();
}

QSize MessageView::sizeHint() const {
    // A view that has no width yet is measured at the widest bubble.
    const int w = width() > 0 ? width() : kMaxBubble;
    return {w, heightForWidth(w)};
}

void MessageView::resizeEvent(QResizeEvent*) {
    // The event argument is not read, which lets the transcript callback call this with nullptr to
    // lay the parts out again at the same width.
    const Layout l = layoutFor(width());
    if (m_dispatch.element == MessageElement::system) {
        m_content->setGeometry(l.content);
        return;
    }
    if (m_dispatch.element != MessageElement::bubble)
        return;
    // The parts are turned into widget coordinates once and kept for paintEvent. The outside
    // reactions are not kept, so painting asks layoutFor for them.
    m_bubble = l.bubble;
    m_senderRect = l.sender.translated(l.bubble.topLeft());
    m_replyRect = l.reply.translated(l.bubble.topLeft());
    m_metaRect = l.meta.translated(l.bubble.topLeft());
    // With quick actions the wrap takes the content's place in the row; otherwise the holder does.
    // The holder is then sized to the content, and the content starts at its origin because it is
    // the holder's child.
    QWidget* placed = m_wrap ? static_cast<QWidget*>(m_wrap) : m_holder;
    placed->setGeometry(l.content.translated(l.bubble.topLeft()));
    m_holder->resize(l.content.size());
    m_content->setGeometry(QRect(QPoint(0, 0), l.content.size()));
}

void MessageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_kit.theme().isDark();
    if (m_dispatch.element == MessageElement::dateDivider || m_dispatch.element == MessageElement::unreadDivider) {
        const QString text = m_dispatch.element == MessageElement::dateDivider
                                 ? humanizeMessageDate(m_inputs.event.originServerTs())
                                 : QStringLiteral("Непрочитанные сообщения");
        p.setFont(secondaryFont(m_inputs.scale, 500));
        p.setPen(secondaryColour(dark));
        p.drawText(rect(), Qt::AlignCenter, text);
        return;
    }
    // A system line is drawn by its own child view, so nothing is painted here.
    if (m_dispatch.element != MessageElement::bubble)
        return;
    const Event& event = m_inputs.event;
    // Lifted above the menu, the bubble leaves its place blank.
    if (m_wrap && m_wrap->isLifted())
        p.setClipRegion(QRegion(rect()).subtracted(m_bubble));
    const QColor fill = bubbleColour(event.isMine(), dark, qcolor(m_kit.theme().colors().background));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(m_bubble, kRadius, kRadius);
    if (m_sender) {
        p.setFont(messageFont(m_inputs.scale, 600));
        p.setPen(onBubble(accentText(dark), event.isMine(), dark));
        p.drawText(m_senderRect, Qt::AlignLeft | Qt::AlignVCenter,
                   isolatedText(QFontMetricsF(p.font()).elidedText(m_sender->name, Qt::ElideRight, m_senderRect.width())));
    }
    // The block is drawn only if layoutFor reserved room for it; otherwise its rectangle is empty.
    if (!m_replyRect.isEmpty() && m_inputs.repliedEvent) {
        p.setBrush(QColor(0, 0, 0, dark ? 60 : 14));
        p.drawRoundedRect(m_replyRect, 8, 8);
        p.setBrush(linkColour());
        p.drawRect(QRect(m_replyRect.left(), m_replyRect.top() + 4, 2, m_replyRect.height() - 8));
        const Event& replied = *m_inputs.repliedEvent;
        p.setFont(secondaryFont(m_inputs.scale, 600));
        p.setPen(onBubble(accentText(dark), event.isMine(), dark));
        // Of the 44 px, 40 remain after the inset. The upper 20 take the sender's name and the
        // lower 20 the quoted line, which is elided to the width.
        const QRect text = m_replyRect.adjusted(8, 2, -4, -2);
        p.drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                   isolatedText(text::cleanString(replied.senderName().value_or(QString()))));
        p.setFont(secondaryFont(m_inputs.scale));
        p.setPen(messageTextColour(dark));
        p.drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   isolatedText(QFontMetricsF(p.font()).elidedText(replyQuoteText(replied), Qt::ElideRight,
                                                                    text.width())));
    }
    const bool hasReactions = m_inputs.showReactions && !event.storedReactions().isEmpty();
    const bool outside = hasReactions && isPhotoKind(event);
    // Lays the chips out again from the same groups, so index i means the same group in both
    // lists. Used for chips in the meta row and for those under a photo.
    const auto drawChips = [&](const QRect& area, int perRow) {
        const ReactionGroups groups = event.reactions();
        const ChipRow chips = layoutChips(groups, area.width(), perRow, chipFont());
        p.setFont(chipFont());
        for (int i = 0; i < chips.chips.size(); ++i) {
            const QRectF r = chips.chips[i].translated(area.topLeft());
            const bool ours = groups[i]->holdsOurs();
            p.setPen(Qt::NoPen);
            p.setBrush(ours ? linkColour() : QColor(0, 0, 0, dark ? 70 : 18));
            p.drawRoundedRect(r, kChipHeight / 2, kChipHeight / 2);
            p.setPen(ours ? QColor(Qt::white) : messageTextColour(dark));
            p.drawText(r, Qt::AlignCenter, reactionChipText(*groups[i]));
        }
    };
    // Empty when the content view draws the time itself. Otherwise the chips stop 60 px before the
    // right edge, where the time is drawn.
    if (!m_metaRect.isEmpty()) {
        if (hasReactions && !outside)
            drawChips(m_metaRect.adjusted(0, 0, -60, 0), isAutoFitMessage(event) ? 3 : 0);
        p.setFont(metaFont());
        p.setPen(onBubble(metaColour(dark), event.isMine(), dark));
        drawMeta(p, m_metaRect, Qt::AlignRight | Qt::AlignBottom, m_time);
    }
    if (outside) {
        const Layout l = layoutFor(width());
        drawChips(l.outsideReactions, 0);
    }
    if (m_inputs.showReadUsers && !m_inputs.readUsers.isEmpty()) {
        // At most three circles are drawn, however many people have read the message. They go from
        // right to left, 10 px apart and 14 wide, so neighbours overlap by 4 and the outline in
        // the bubble's colour keeps them apart.
        const int n = int(std::min<qsizetype>(m_inputs.readUsers.size(), 3));
        for (int i = 0; i < n; ++i) {
            const QRectF r(m_bubble.right() - 14 - i * 10, m_bubble.bottom() - 8, 14, 14);
            p.setPen(QPen(fill, 1.5));
            p.setBrush(placeholderGrey());
            p.drawEllipse(r);
        }
    }
}

void MessageView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a double click on the bubble counts, not one on the empty part of the row beside it.
    if (bubbleRect().contains(event->position().toPoint()) && m_inputs.onDoubleTap && !m_inputs.allActionsDisabled) {
        m_inputs.onDoubleTap();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void MessageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (m_dispatch.element != MessageElement::bubble)
        return QWidget::mouseReleaseEvent(event);
    // Read from the layout of the current width: a release may come before any resize was shown.
    const Layout now = layoutFor(width());
    const QRect senderRect = now.sender.translated(now.bubble.topLeft());
    const QRect replyRect = now.reply.translated(now.bubble.topLeft());
    const QRect metaRect = now.meta.translated(now.bubble.topLeft());
    // The areas are tested from the top down: sender, reply, then chips, and the first hit ends
    // the handling. A name standing for a channel is not tappable, since the id passed on is that
    // of the person who sent it.
    if (m_sender && !m_sender->onBehalfOfChannel && senderRect.contains(at) && m_inputs.onSenderTap) {
        m_inputs.onSenderTap(m_inputs.event.senderId());
        return;
    }
    // A tap on the quote is consumed here even when the event names no related message; the
    // handler is just not called.
    if (!replyRect.isEmpty() && replyRect.contains(at) && m_inputs.onReplyTap && !m_inputs.allActionsDisabled) {
        if (const auto id = m_inputs.event.relatesToEventId())
            m_inputs.onReplyTap(*id);
        return;
    }
    const bool hasReactions = m_inputs.showReactions && !m_inputs.event.storedReactions().isEmpty();
    if (hasReactions && m_inputs.onReaction) {
        const bool outside = isPhotoKind(m_inputs.event);
        // Has to repeat the area and row limit used in paintEvent, or taps would land on a
        // neighbouring chip. Chips under a photo use the full area, those in the meta row leave
        // out the 60 px of the time.
        const QRect area = outside ? now.outsideReactions : metaRect.adjusted(0, 0, -60, 0);
        const ReactionGroups groups = m_inputs.event.reactions();
        const ChipRow chips = layoutChips(groups, area.width(), isAutoFitMessage(m_inputs.event) && !outside ? 3 : 0,
                                          chipFont());
        for (int i = 0; i < chips.chips.size(); ++i) {
            if (chips.chips[i].translated(area.topLeft()).contains(at)) {
                // The handler gets the group's key whether or not the user has already reacted
                // with it, so adding or removing is left to the handler.
                m_inputs.onReaction(groups[i]->key);
                return;
            }
        }
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zanth::messenger
