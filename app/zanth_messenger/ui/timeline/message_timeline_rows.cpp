/*
 * Turns events into timeline rows and wires what a user can do with them. The factory maps an
 * event to a row kind and creates an empty row; the row's setEvent then asks messageRowInputs for
 * data and callbacks, builds a view from them and adds a reply swiper, a thread line or a
 * selection circle where they apply. The room's store is shared by all of these and may vanish
 * first, so stored callbacks hold it weakly and look again when they run. Row height and child
 * placement come from the same few helpers, which have to stay in agreement.
 */
#include "message_timeline_rows.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/reactions_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_pins_state.h"
#include "zanth_messenger/stores/room_poll_actions.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/messages/message_reply_swiper.h"
#include "zanth_messenger/ui/messages/message_view_threads.h"
#include "zanth_messenger/ui/player/zanth_music_player.h"
#include "zanth_messenger/ui/player/zanth_player_follow.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>

namespace zanth::messenger {

namespace {

constexpr int kViewRowSide = 14; // the list's own inset
constexpr int kViewRowGap = 8;   // under every item
constexpr int kThreadPostSide = 24;
constexpr int kThreadPostVertical = 12;
constexpr int kViewRowThreadLine = 40;
// In selection mode: a 20 px circle with 10 on each side, and no side insets.
constexpr int kCheckSide = 20;
constexpr int kCheckArea = kCheckSide + 20;

constexpr char32_t kReactionErrorGlyph = 0xE801;
constexpr char32_t kWarningGlyph = 0xE96A;
const QString kForwardTitle = QStringLiteral("Переслать сообщение");

// Without modals the message is dropped, so callers need not check for them first.
void snack(const MessageRowsContext& c, const QString& text, std::optional<char32_t> icon = std::nullopt) {
    if (!c.modals)
        return;
    ZanthModals::SnackBarOptions options;
    if (icon)
        options.iconData = *icon;
    c.modals->showZanthSnackBar(text, options);
}

// Leaves the audio sharing callback unset; the music sheet in messageRowInputs fills its own
// context because it needs that one.
MessengerDialogsContext dialogsOf(const MessageRowsContext& c) {
    MessengerDialogsContext d;
    d.kit = c.kit;
    d.modals = c.modals;
    d.root = c.messenger;
    return d;
}

// Events for which this is true get no store-backed actions: messageRowInputs returns early for
// them, and the row neither offers a reply swipe nor enters selection mode.
bool isPlainPath(const Event& event) {
    return event.isSystemMessage() || event.redacts().has_value() || event.deletedBecause().has_value();
}

// The menu's rows for the event, each running against the store it finds when tapped: the row
// that built them may be gone by then.
MessageMenuHandlers handlersOf(const MessageRowsContext& c, RoomState& state, const Event& event) {
    MessageMenuHandlers h;
    QPointer<RoomState> weak(&state);
    // Wraps a menu action so that it checks the store at the moment of the tap and does nothing
    // once the store is destroyed. The bodies capture the event by value, so they don't depend on
    // the row either.
    const auto on = [weak](std::function<void(RoomState&)> body) {
        return [weak, body = std::move(body)] {
            if (weak)
                body(*weak);
        };
    };
    // An event still being sent carries its transaction id as its event id, which is how the held
    // request is found. If the request is no longer held, the tap does nothing.
    h.retry = on([event](RoomState& s) {
        for (const SendMessageRequest& request : s.sendingRequests()) {
            if (request.transactionId == event.eventId()) {
                // The lambda is passed to spawn, not a task already started from it: a coroutine
                // lambda's captures live in the closure object, which has to outlast each
                // suspension. The request is captured by copy, and the loop is left right after,
                // so sending may alter the list it came from.
                spawn(&s, [&s, request]() -> QCoro::Task<void> {
                    auto sending = s.sendMessage(request);
                    co_await std::move(sending);
                }, "message menu: retry");
                return;
            }
        }
    });
    h.cancel = on([event](RoomState& s) { s.cancelFailedSend(event.eventId()); });
    h.refetch = on([event](RoomState& s) {
        if (RoomHistoryState* history = s.historyState())
            spawn(history, history->fetchEventAndUpdateLists(event.eventId()), "message menu: refetch");
    });
    ZanthRouter* router = c.router;
    // Without a router these handlers stay empty. Most of them need no store and therefore skip
    // the weak wrapper, but they keep the raw router pointer, so the router has to outlive the
    // menu.
    if (router) {
        h.source = [router, event] {
            spawn(router, [router, event]() -> QCoro::Task<void> {
                auto opening = mnav::goToEventSourceCode(*router, event);
                co_await std::move(opening);
            }, "message menu: source");
        };
        h.openProfile = [router, sender = event.senderId()] { mnav::goToMessengerContactPage(*router, sender); };
        h.meeting = [router] { router->goNamed(QStringLiteral("dazez_calendar_create_event")); };
        h.task = [router, event] {
            nav::goToTaskCreation(*router, event.senderFromEvent(), event.body());
        };
        h.forward = [router, event] {
            mnav::RoomSelectItems items;
            items.messages = {event};
            items.title = kForwardTitle;
            mnav::goToRoomSelectPage(*router, std::move(items));
        };
        // This one needs both the router and the store, because the room is taken from the store
        // at the tap. An event that doesn't parse as a poll opens nothing.
        h.pollResults = on([router, event](RoomState& s) {
            const std::optional<MessagePoll> poll = readPoll(event);
            if (!poll)
                return;
            spawn(router, [router, poll = *poll, room = s.room()]() -> QCoro::Task<void> {
                auto opening = mnav::goToPollAnswerDetailPage(*router, poll, room);
                co_await std::move(opening);
            }, "message menu: results");
        });
    }
    if (c.showReaders) {
        // The readers are fetched when the row is tapped, so the list is current even if the menu
        // was built long before.
        h.readers = on([show = c.showReaders](RoomState& s) {
            if (const RoomPtr room = s.room())
                show(s.roomId(), room->lastMessageSeenByUsers());
        });
    }
    h.toggleThreads = on([event](RoomState& s) {
        spawn(&s, s.membership().toggleAllowThreads(event), "message menu: threads");
    });
    // The text is taken while the menu is built and the store isn't needed, so copying still works
    // after the room's store is gone. An event with nothing to copy yields an empty string.
    h.copy = [c, text = event.copyText().value_or(QString())] {
        if (c.kit)
            c.kit->copyToClipboard(text);
        snack(c, QStringLiteral("Скопировано в буфер обмена"));
    };
    h.reply = on([event](RoomState& s) { s.replyAction(event); });
    h.edit = on([event](RoomState& s) {
        // The edit action works on the selection, so this event must become the only selected one
        // before it is called.
        s.setSelectedEvents({event});
        s.editSelectedEventAction();
    });
    // Whether to pin or unpin is decided at the tap, by event id, so a pin changed since the menu
    // was built is toggled from its present state.
    h.pin = on([event](RoomState& s) {
        bool pinned = false;
        for (const Event& e : s.pinnedEvents())
            pinned = pinned || e.eventId() == event.eventId();
        spawn(&s, pinned ? s.pins().unpinEvent(event) : s.pins().pinEvent(event), "message menu: pin");
    });
    h.select = on([event](RoomState& s) { s.selection().onSelectMessage(event); });
    h.favourite = on([c, event](RoomState& s) {
        spawn(&s, [c, &s, event]() -> QCoro::Task<void> {
            auto saving = s.pins().saveToFavorites(event);
            co_await std::move(saving);
            if (!s.error().isEmpty()) {
                // Error and request id are copied before clearError wipes them; the dialog that
                // shows them is awaited only afterwards, when the store is already free of the old
                // error.
                const QString error = s.error();
                const QString requestId = s.requestId();
                s.clearError();
                if (c.modals) {
                    auto showing = c.modals->showFailureDialog(error, requestId);
                    co_await std::move(showing);
                }
            } else if (c.modals) {
                c.modals->showZanthSuccessSnackBar(QStringLiteral("Сообщение добавлено в избранные"));
            }
        }, "message menu: favourites");
    });
    h.remove = on([c, event](RoomState& s) { deleteTimelineMessage(c, s, event); });
    h.retractVote = on([c, event](RoomState& s) {
        spawn(&s, [c, &s, event]() -> QCoro::Task<void> {
            auto retracting = s.polls().retractPollVote(event);
            co_await std::move(retracting);
            // The store keeps one network state per event id; value() gives null when there is
            // none, which counts as no error. Only a failure is reported here.
            if (NetworkState* entry = s.pollRetractingNetworkState().value(event.eventId());
                entry && !entry->error().isEmpty()) {
                snack(c, entry->error(), kWarningGlyph);
                entry->clearError();
            }
        }, "message menu: retract vote");
    });
    h.stopPoll = on([c, event](RoomState& s) {
        spawn(&s, [c, &s, event]() -> QCoro::Task<void> {
            auto asking = MessengerDialogs::stopPollDialog(dialogsOf(c));
            // Declining the dialog ends the coroutine before anything is sent.
            if (!co_await std::move(asking))
                co_return;
            auto stopping = s.polls().stopPoll(event);
            co_await std::move(stopping);
            NetworkState* entry = s.pollStopingNetworkState().value(event.eventId());
            // A missing entry counts as success, just like an entry with an empty error.
            if (!entry || entry->error().isEmpty()) {
                if (c.modals)
                    c.modals->showZanthSuccessSnackBar(QStringLiteral("Опрос успешно завершен"));
            } else {
                // Copied first, since clearing the entry would empty the text the dialog is about
                // to show.
                const QString error = entry->error();
                entry->clearError();
                auto showing = MessengerDialogs::showPollStopError(
                    dialogsOf(c), error, readPoll(event).value_or(MessagePoll{}).question);
                co_await std::move(showing);
            }
        }, "message menu: stop poll");
    });
    return h;
}


// A row for one kind of element, fixed at construction, that can be given event after event. Each
// setEvent replaces the view and its companions, so nothing of the former event may survive in a
// member or a binding.
class MessageViewRow final : public TimelineRow {
public:
    // context.kit is dereferenced here and must not be null, unlike the other context pointers,
    // which are tested before use.
    MessageViewRow(const MessageRowsContext& context, MessageElement element, QWidget* parent)
        : TimelineRow(parent), m_context(context), m_kit(*context.kit), m_element(element),
          m_openThread(context.openThread) {
        // The names a driver of the running program finds the rows by.
        setObjectName(element == MessageElement::bubble ? QStringLiteral("@idMSGText")
                                                        : QStringLiteral("timelineDivider"));
    }

    MessageView* view() const { return m_view; }
    // In selection mode activate and openMenu return false, and outside it toggleSelected does.
    // The result tells the caller whether the row took the request.
    bool activate() override { return m_view && !m_selecting && m_view->activate(); }
    bool openMenu() override {
        if (!m_view || m_selecting || !m_view->quickActionsWrap())
            return false;
        m_view->quickActionsWrap()->openByKeyboard();
        return true;
    }
    bool toggleSelected() override {
        if (!m_selecting || !m_state)
            return false;
        m_state->selection().onSelectMessage(m_event);
        return true;
    }
    MessageReplySwiper* swiper() const { return m_swiper; }

    // Rebuilds the row in a fixed order: drop the old children and bindings, settle m_event,
    // m_post, m_state and m_selecting, build the view and its companions, then place and show
    // them. The geometry helpers and isSelected read those members, so they must be set before
    // anything is measured or painted.
    void setEvent(const Event& event, const std::optional<Event>&) override {
        // The old view may be the one whose tap led here: it goes once its event is handled.
        if (m_view) {
            m_view->hide();
            // Detaching takes the view out of the swiper that may hold it, so deleting the swiper
            // below can't destroy the view while one of its handlers is still running.
            m_view->setParent(nullptr);
            m_view->deleteLater();
        }
        delete m_swiper;
        m_swiper = nullptr;
        delete m_thread;
        m_thread = nullptr;
        delete m_follow;
        m_follow = nullptr;
        // Their callbacks belong to the former event: one rebuilds that event's menu, the other
        // repaints its tick.
        m_marks.reset();
        m_ticks.reset();
        m_event = event;
        m_post = !m_context.threadRootId.isEmpty() && event.eventId() == m_context.threadRootId;
        // The store is looked up only when the context allows room actions and the event names a
        // room. Otherwise state stays null and the row shows a view without store-backed actions.
        RoomState* state = m_context.messenger && m_context.roomActions && event.roomId()
                               ? m_context.messenger->getRoomState(*event.roomId())
                               : nullptr;
        m_state = state;
        // Dividers, system lines and deleted messages can't be selected, so they keep their normal
        // layout while the bubbles around them shift to make room for the circle.
        m_selecting = state && state->selectMode() && m_element == MessageElement::bubble && !isPlainPath(event);
        MessageViewInputs inputs = messageRowInputs(m_context, state, event);
        if (m_selecting) {
            // The whole row toggles the message in the selection; the view itself takes no taps.
            inputs.allActionsDisabled = true;
            inputs.quickActions.clear();
        }
        if (inputs.onShowText) {
            // The transcript changes the row's height: the timeline measures the row again.
            inputs.onShowText = [this, keep = std::move(inputs.onShowText)](const Event& shown, bool on) {
                // The original callback goes first, so the new transcript state is in place before
                // the timeline measures.
                keep(shown, on);
                Q_EMIT heightChanged();
            };
        }
        m_view = new MessageView(m_kit, std::move(inputs), this);
        if (m_selecting) {
            // Clicks fall through the view to the row, whose mouseReleaseEvent does the toggling.
            // Otherwise links, photos and buttons inside the bubble would catch them.
            m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
            for (QWidget* inside : m_view->findChildren<QWidget*>())
                inside->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A repaint is enough, because isSelected reads the store anew each time the circle is
            // drawn.
            m_ticks = bind(this, state->bindableSelectedEvents(), [this](const QList<Event>&) { update(); });
        }
        const MessageContent content = m_view->dispatch().content;
        if (m_context.messenger && (content == MessageContent::voice || content == MessageContent::music ||
                                    content == MessageContent::forward)) {
            // The app-wide player's state of this message, whichever row plays it.
            m_follow = new PlayerFollow(m_context.messenger->mediasState(), [this] { showPlaying(); }, this);
            // Sets the state at once, for a row built while its message is already playing.
            showPlaying();
        }
        if (state && !isPlainPath(event) && !state->selectMode() && state->canReplyToEvent(event)) {
            QPointer<RoomState> weak(state);
            m_swiper = new MessageReplySwiper(m_kit, event.eventId(), [weak, event] {
                if (weak)
                    weak->replyAction(event);
            }, this);
            // From here the swiper carries the view, so place() sets the swiper's geometry in
            // place of the view's.
            m_swiper->setContent(m_view);
            m_swiper->show();
        }
        if (state && !m_selecting && m_view->quickActionsWrap()) {
            // The menu's titles follow the store (the pin item, "Повторить" while its request is
            // held) without a new view, whose height would not change.
            QPointer<RoomState> weak(state);
            // The inputs are built anew but only their quick actions are used; the view and what
            // it shows stay as they are.
            m_marks = bindAll(this, {state->bindablePinnedEvents(), state->bindableSendingRequests()},
                              [this, weak, event] {
                                  if (weak && m_view)
                                      m_view->setQuickActions(
                                          messageRowInputs(m_context, weak.data(), event).quickActions);
                              });
        }
        const std::shared_ptr<Room> room = event.room();
        // An existing thread gets the line in any room. In a channel a post that allows threads
        // gets it even before the first reply, so that there is something to open.
        if (m_element == MessageElement::bubble && m_openThread &&
            (threadInfoOf(event) || (room && room->isChannel() && event.threadAllowed()))) {
            const QString roomId = event.roomId().value_or(QString());
            const QString eventId = event.eventId();
            // A local copy lets the closure work without this row, which may be replaced while the
            // thread is opening.
            PlainTimelineRowFactory::OpenThread open = m_openThread;
            m_thread = new MessageViewThreads(
                m_kit, event, [open, roomId, eventId] { open(roomId, eventId); }, this);
        }
        // What the view shows, never the raw body: a card's body is JSON.
        QString text;
        if (m_element == MessageElement::bubble) {
            text = m_view->shownText();
            // The name is an identifier, not text to be read: one's own message gives
            // "@idMSGMytrue", another's "@idMSGMyfalse". What is read aloud goes into the label
            // property below.
            setAccessibleName(QStringLiteral("@idMSGMy") +
                              (event.isMine() ? QStringLiteral("true") : QStringLiteral("false")));
            setProperty("sent", event.isSent());
        } else {
            text = m_element == MessageElement::system ? actionMessageText(event) : QString();
            setAccessibleName(text);
        }
        // Read as the sender, the text as drawn and the time.
        setProperty(accessible::kLabel, m_view->accessibleText());
        setAccessibleDescription(QString());
        setProperty("text", text);
        place();
        // Qt keeps a child hidden when it is added to a parent that is already visible, so it
        // needs an explicit show. Placing comes first so that it doesn't appear at a default
        // position.
        m_view->show();
        if (m_thread)
            m_thread->show();
        updateGeometry();
        update();
    }

    int heightForWidth(int width) const override {
        if (!m_view)
            return kViewRowGap;
        // Must add up to what place() lays out. A view 60 high with a thread line takes 0 + 60 +
        // 40 + 8 = 108; the thread page's post without one takes 12 + 60 + 12 = 84.
        return top() + m_view->heightForWidth(viewWidth(width)) + (m_thread ? kViewRowThreadLine : 0) + gap();
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (isHighlighted())
            p.fillRect(rect(), qcolor(messengerColors().jumpHighlight));
        if (!m_selecting || !m_view)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        // Centred on the view rather than the row, so the thread line and the gap below don't pull
        // it down. For a view 60 high the circle starts at y = (60 - 20) / 2 = 20.
        const QRectF box(10, (m_view->height() - kCheckSide) / 2.0, kCheckSide, kCheckSide);
        if (isSelected()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x42, 0xAB, 0x44));
            p.drawEllipse(box);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({box.topLeft() + QPointF(5.5, 10.5), box.topLeft() + QPointF(8.5, 13.5),
                                      box.topLeft() + QPointF(14.5, 7)}));
        } else {
            p.setPen(QPen(QColor(0xB0, 0xB1, 0xB2), 1.5));
            p.setBrush(Qt::NoBrush);
            // The inset is half of the 1.5 pen: an ellipse of 18.5 plus the stroke comes to 20,
            // the same outer size as the filled circle.
            p.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The selection toggles on release of the left button, and the base class doesn't see that
        // release, so its own click handling can't run as well.
        if (m_selecting && m_state && event->button() == Qt::LeftButton) {
            m_state->selection().onSelectMessage(m_event);
            return;
        }
        TimelineRow::mouseReleaseEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (m_selecting) {
            // Accepting the press makes this row the receiver of the matching release; an ignored
            // press would pass on to the parent.
            event->accept();
            return;
        }
        TimelineRow::mousePressEvent(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        TimelineRow::resizeEvent(event);
        place();
    }

private:
    // Places the children for the current width. It runs after each setEvent and each resize, and
    // does nothing until the first event has created a view.
    void place() {
        if (!m_view)
            return;
        const int viewHeight = m_view->heightForWidth(viewWidth(width()));
        const QRect area(m_selecting ? kCheckArea : side(), top(), viewWidth(width()), viewHeight);
        if (m_swiper)
            m_swiper->setGeometry(area);
        else
            m_view->setGeometry(area);
        if (m_thread) {
            // The bubble's rectangle is in the view's coordinates, hence the shift by area.left():
            // with an inset of 14, a bubble at x = 100 puts the line at 114. A bubble only 90 wide
            // still gets a line of 180.
            const QRect bubble = m_view->bubbleRectFor(area.width()).translated(area.left(), 0);
            m_thread->setGeometry(bubble.left(), top() + viewHeight, std::max(bubble.width(), 180), kViewRowThreadLine);
        }
    }

    // For a row 400 wide: 400 - 28 = 372 normally, 400 - 48 = 352 for the thread page's post, and
    // 400 - 40 = 360 while selecting, when the circle's area replaces both insets.
    int viewWidth(int width) const { return std::max(1, width - (m_selecting ? kCheckArea : side() * 2)); }
    // The thread page's post stands 24 in from the sides and 12 from above and below.
    int side() const { return m_post ? kThreadPostSide : kViewRowSide; }
    int top() const { return m_post ? kThreadPostVertical : 0; }
    int gap() const { return m_post ? kThreadPostVertical : kViewRowGap; }

    // Pushes the shared player's state into the view. When another message or none is playing, the
    // view is set back to stopped with zero progress, which is how a row whose message has been
    // replaced in the player returns to rest.
    void showPlaying() {
        if (!m_view || !m_context.messenger)
            return;
        MessengerMediasState& medias = m_context.messenger->mediasState();
        // playingId is optional, and an empty optional never equals one holding a value, so no
        // playing media gives false.
        const bool current = medias.playingId() == std::optional<QString>(m_event.eventId());
        const MediaMessageState* media = current ? medias.playingState() : nullptr;
        const AudioPlayerState* player = media ? media->playerState() : nullptr;
        m_view->setMediaPlaying(player && player->isPlaying(), player ? player->completedPercent() : 0.0,
                                player ? player->remainingTime() : std::nullopt);
    }

    bool isSelected() const {
        if (!m_state)
            return false;
        // Events are matched by id, since the selection holds its own Event objects rather than
        // this row's.
        for (const Event& e : m_state->selectedEvents()) {
            if (e.eventId() == m_event.eventId())
                return true;
        }
        return false;
    }

    const MessageRowsContext m_context;
    KitContext& m_kit;
    MessageElement m_element;
    PlainTimelineRowFactory::OpenThread m_openThread;
    // Refreshes the menu when pins or held requests change.
    Binding m_marks;
    // Set only in selection mode, to repaint the circle.
    Binding m_ticks;
    PlayerFollow* m_follow = nullptr;
    // Turns null when the store is destroyed, which this row can outlive.
    QPointer<RoomState> m_state;
    Event m_event;
    bool m_selecting = false;
    // Null until the first setEvent; the methods that can run before then test it.
    MessageView* m_view = nullptr;
    MessageReplySwiper* m_swiper = nullptr;
    MessageViewThreads* m_thread = nullptr;
    // True when the row shows the root message of the thread page, which has wider insets.
    bool m_post = false;
};

} // namespace

void toggleMessageReaction(const MessageRowsContext& context, RoomState& state, const Event& event, const QString& key) {
    // The check belongs here because the view's double tap is wired whether or not reactions may
    // be sent.
    if (!state.reactionsState().canSendReactions())
        return;
    spawn(&state, [context, &state, event, key]() -> QCoro::Task<void> {
        ReactionsState& reactions = state.reactionsState();
        auto toggling = reactions.handleToggleReaction(event, key);
        co_await std::move(toggling);
        // The outcome is read from the event's network state after the wait. Clearing the error
        // once shown keeps it from being reported again after the next toggle.
        if (NetworkState* entry = reactions.eventNetworkState(event.eventId()); entry && !entry->error().isEmpty()) {
            snack(context, entry->error(), kReactionErrorGlyph);
            entry->clearError();
        }
    }, "message: reaction");
}

void deleteTimelineMessage(const MessageRowsContext& context, RoomState& state, const Event& event) {
    // The same threshold sets allActionsDisabled in messageRowInputs, so a message whose actions
    // are disabled can't be deleted through this path either.
    if (int(event.status()) < 1)
        return;
    // In the favourites room a message goes at once; elsewhere the user has to confirm first.
    if (state.isFavoriteRoom()) {
        spawn(&state, state.pins().deleteEvent(event), "message: delete");
        return;
    }
    spawn(&state, [context, &state, event]() -> QCoro::Task<void> {
        auto asking = MessengerDialogs::deleteMessage(dialogsOf(context));
        if (!co_await std::move(asking))
            co_return;
        auto deleting = state.pins().deleteEvent(event);
        co_await std::move(deleting);
    }, "message: delete");
}

// Works in two stages. The first needs only the context and the event, testing each context
// pointer and leaving the matching callbacks empty when it is null. The second needs the store and
// adds the menu, reactions, replies, playback and votes. The row also calls this just to renew its
// menu, so it must not change the store.
MessageViewInputs messageRowInputs(const MessageRowsContext& c, RoomState* state, const Event& event) {
    MessageViewInputs in;
    in.event = event;
    in.room = event.room();
    in.showReactions = true;
    // The root of an open thread is shown as a post: on the left and without a sender, even when
    // it is the user's own.
    if (!c.threadRootId.isEmpty() && event.eventId() == c.threadRootId) {
        in.alignment = Qt::AlignLeft;
        in.showSender = false;
    }
    if (c.messenger)
        in.serverId = c.messenger->serverId();
    if (c.kit) {
        in.textActions.copy = [c](const QString& text) {
            c.kit->copyToClipboard(text);
            snack(c, QStringLiteral("Скопировано в буфер обмена"));
        };
    }
    if (c.modals) {
        ZanthModals* modals = c.modals;
        in.textActions.openLinkSheet = [modals](const QString& address) {
            spawn(modals, modals->showLinkActions(address), "message: link sheet");
        };
    }
    if (c.links) {
        const helpers::LinkHelpers* links = c.links;
        in.textActions.launch = [links](const QString& address) { links->launchUrl(address); };
    }
    if (ZanthRouter* router = c.router) {
        const QString server = in.serverId;
        // A user part of "ann:" and a server of "srv" give "@ann:srv".
        in.textActions.openUser = [router, server](const QString& userPart) {
            // The run's user part ends with the colon the server id follows.
            mnav::goToMessengerContactPage(*router, QLatin1Char('@') + userPart + server);
        };
        in.onSenderTap = [router](const QString& userId) { mnav::goToMessengerContactPage(*router, userId); };
        in.onCardAction = [router](const CardAction& action) {
            // The narrowed id serves the routes that take an int. An activity passes the full
            // action.id on, and a contact is opened by login, not by id.
            const int id = int(action.id);
            switch (action.kind) {
            case CardAction::Kind::news:
                nav::goToNewsItemDetailById(*router, id);
                break;
            case CardAction::Kind::story: {
                CmsStoriesFilter stories;
                stories.type = CmsContentType::stories;
                nav::goToStoriesPage(*router, id, QVariant::fromValue(stories));
                break;
            }
            case CardAction::Kind::activity:
                nav::goToBaseActivityDetailPage(*router, QVariant::fromValue(action.id));
                break;
            case CardAction::Kind::discount:
                spawn(router, [router, id]() -> QCoro::Task<void> {
                    auto opening = nav::goToDiscountDetailPage(*router, id);
                    co_await std::move(opening);
                }, "message: discount card");
                break;
            case CardAction::Kind::contact:
                nav::goToUserDetailsPage(*router, action.login);
                break;
            case CardAction::Kind::none:
                break;
            }
        };
        const auto workspace = c.workspace;
        // An origin without a room is a person, so the profile opens. With a room, the observer is
        // requested at the tap, and nothing happens when there is no workspace to supply it.
        in.onForwardOrigin = [router, workspace](const std::optional<QString>& roomId, const std::optional<QString>& upn) {
            if (!roomId) {
                nav::goToUserDetailsPage(*router, upn);
                return;
            }
            if (const DispatchingObserver* observer = workspace ? workspace() : nullptr)
                nav::goToRoomById(*router, *observer, *roomId);
        };
        // The plain gallery, kept for events without a store. Further down it is replaced by one
        // that can also delete and forward.
        in.onOpenPhotos = [router](const QList<PhotoMessage>& photos, int index, const QString& caption) {
            mnav::PhotoGalleryOptions options;
            options.initialIndex = index;
            options.text = caption;
            spawn(router, [router, photos, options]() -> QCoro::Task<void> {
                auto opening = mnav::goToEventPhotoGallery(*router, photos, options);
                co_await std::move(opening);
            }, "message: gallery");
        };
    }
    // Everything below relies on the store. System, redacted and deleted events stop here too and
    // keep just the callbacks set so far.
    if (!state || isPlainPath(event))
        return in;
    const RoomPtr room = state->room();
    // The store's room takes precedence over the one the event refers to.
    if (room)
        in.room = room;
    in.allActionsDisabled = int(event.status()) < 1;
    for (const Event& pinned : state->pinnedEvents())
        in.isPinned = in.isPinned || pinned.eventId() == event.eventId();
    in.isEdited = state->isEventEdited(event);
    // The quoted event is looked up among those the room has loaded. If it isn't there,
    // repliedEvent stays unset.
    if (event.isReplied() && room) {
        const std::optional<QString> id = event.relatesToEventId();
        for (const Event& replied : room->repliedEvents()) {
            if (id && replied.eventId() == *id) {
                in.repliedEvent = replied;
                break;
            }
        }
    }
    // Readers are shown under the room's last displayed event only, so at most one message carries
    // them.
    if (room && state->canShowReadUsers()) {
        const auto last = room->lastDisplayedEvent();
        if (last && last->eventId() == event.eventId()) {
            in.readUsers = room->lastMessageReadUsersExceptUs();
            in.showReadUsers = true;
        }
    }
    if (event.type() == QLatin1String("m.poll.start")) {
        // There is an entry only once a vote has been made on this poll; without one the voting
        // flag keeps its default.
        if (NetworkState* voting = state->pollVotingNetworkState().value(event.eventId()))
            in.isPollVoting = voting->isLoading();
    }
    in.isReactions = state->reactionsState().canSendReactions() && event.type() == QLatin1String("m.room.message");
    const bool viewLogs = c.viewLogs && c.viewLogs();
    in.quickActions = buildMessageQuickActions(menuFactsOf(*state, event, viewLogs, false), handlersOf(c, *state, event));

    // The callbacks below outlive this call, so they take a weak store pointer and a copy of the
    // context rather than the parameters themselves.
    QPointer<RoomState> weak(state);
    const MessageRowsContext context = c;
    // Left empty when the user may not delete; the photo viewer below tests for that to decide
    // whether to offer deletion.
    if (state->canDeleteMessage(event)) {
        in.onDelete = [context, weak, event] {
            if (weak)
                deleteTimelineMessage(context, *weak, event);
        };
    }
    if (ZanthRouter* router = c.router) {
        // The viewer opened from the message offers what the message's menu does: deleting it
        // when the user may, and forwarding it to a chosen room.
        const std::function<void()> remove = in.onDelete;
        in.onOpenPhotos = [router, remove, event](const QList<PhotoMessage>& photos, int index, const QString& caption) {
            mnav::PhotoGalleryOptions options;
            options.initialIndex = index;
            options.text = caption;
            // The photo passed in is ignored: deleting from the viewer removes the whole message,
            // with all the photos it holds.
            if (remove)
                options.onDelete = [remove](const PhotoMessage&) { remove(); };
            options.onShare = [router, event](const PhotoMessage&) {
                mnav::RoomSelectItems items;
                items.messages = {event};
                items.title = kForwardTitle;
                mnav::goToRoomSelectPage(*router, std::move(items));
            };
            spawn(router, [router, photos, options]() -> QCoro::Task<void> {
                auto opening = mnav::goToEventPhotoGallery(*router, photos, options);
                co_await std::move(opening);
            }, "message: gallery");
        };
    }
    in.onReaction = [context, weak, event](const QString& key) {
        if (weak)
            toggleMessageReaction(context, *weak, event, key);
    };
    in.onDoubleTap = [context, weak, event] {
        if (weak)
            toggleMessageReaction(context, *weak, event, QStringLiteral("👍"));
    };
    in.onReplyTap = [weak](const QString& eventId) {
        if (weak)
            spawn(weak.data(), weak->scrollToEventId(eventId), "message: replied event");
    };
    in.onUnfold = [weak](const QString& eventId) {
        if (weak)
            weak->unfold(eventId);
    };
    // Voice and music play with the room's others as the playlist; a title opens the player sheet.
    const auto mediaOf = [](RoomState& s, const QString& eventId) -> std::optional<PlayableMedia> {
        // Looked up at the time of the action, so media that has left the room's list since the
        // row was built gives no result, and play and seek then do nothing.
        for (const PlayableMedia& media : s.medias()) {
            if (media.eventId() == eventId)
                return media;
        }
        return std::nullopt;
    };
    in.onPlay = [weak, mediaOf](const QString&, const Event& played) {
        if (!weak)
            return;
        if (const auto media = mediaOf(*weak, played.eventId()))
            spawn(weak.data(), weak->playMedia(*media), "message: play");
    };
    if (c.messenger) {
        MessengerState* messenger = c.messenger;
        in.onSeek = [weak, mediaOf, messenger](const Event& played, SeekPhase phase, double fraction) {
            if (!weak)
                return;
            if (const auto media = mediaOf(*weak, played.eventId()))
                seekMedia(messenger->mediasState(), *media, phase, fraction);
        };
        // Whether a transcript is unfolded lives with the message's player state, so a row built
        // again (scrolled back into view, recycled) shows it as the user left it.
        for (const MediaMessageState* media : messenger->mediasState().states()) {
            // Only media that already has a player state can match; for the rest transcriptShown
            // keeps its default.
            if (media->media().eventId() == event.eventId())
                in.transcriptShown = media->isTextDisplayed();
        }
        in.onShowText = [weak, mediaOf, messenger](const Event& shown, bool on) {
            std::optional<PlayableMedia> media = weak ? mediaOf(*weak, shown.eventId()) : std::nullopt;
            // A voice message missing from the room's list, or shown after the store has gone, is
            // wrapped directly from its event, so its transcript can still be unfolded.
            if (!media) {
                if (const auto voice = shown.asVoice())
                    media = PlayableMedia::voice(*voice);
            }
            if (media)
                messenger->mediasState().getMediaState(*media)->showText(on);
        };
        if (c.modals && c.kit) {
            // A title of a track that is not the playing media starts it first; the playing one
            // (playing or paused) only brings the sheet up, its playback untouched.
            in.onOpenMusic = [context, weak, mediaOf, messenger](const AudioMessage& music) {
                if (!weak)
                    return;
                const auto playing = messenger->mediasState().playingMedia();
                // Nothing playing counts as a different track. If A is playing, tapping B's title
                // starts B, while tapping A's leaves playback alone; the sheet opens either way.
                if (!playing || playing->eventId() != music.id) {
                    if (const auto media = mediaOf(*weak, music.id))
                        spawn(weak.data(), weak->playMedia(*media), "message: play music");
                }
                // Filled by hand because this sheet also needs shareAudios, which is set only when
                // there is a router to carry it out.
                MessengerDialogsContext dialogs;
                dialogs.kit = context.kit;
                dialogs.modals = context.modals;
                dialogs.root = messenger;
                if (ZanthRouter* router = context.router) {
                    dialogs.shareAudios = [router](const QList<AudioMessage>& musics) {
                        mnav::goToShareAudios(*router, musics);
                    };
                }
                spawn(context.modals, [dialogs]() -> QCoro::Task<void> {
                    auto showing = MessengerDialogs::showBottomSheetPlayer(dialogs);
                    co_await std::move(showing);
                }, "message: music sheet");
            };
        }
    }
    in.onPollVote = [weak, event](const QStringList& answers) {
        // Votes go through the store's poll actions; their loading state comes back as
        // isPollVoting when the inputs are next built.
        if (weak)
            spawn(weak.data(), weak->polls().handlePollAnswersSelect(answers, event), "message: poll vote");
    };
    return in;
}

// A number that changes whenever selection mode is switched on or off, marking rows built under
// the other value as out of date. Before kindOf has found a store it is 0.
int MessageTimelineRowFactory::generation() const {
    // Rows are laid out without side insets and with the checkbox while messages are selected.
    const auto* state = static_cast<const RoomState*>(m_state.data());
    return state && state->selectMode() ? 1 : 0;
}

int MessageTimelineRowFactory::kindOf(const Event& event) const {
    // The first event with a room id settles which store is used, so one factory serves one room.
    // kindOf stores a RoomState here, and the static_cast in generation() depends on that.
    if (!m_state && m_context.messenger && m_context.roomActions && event.roomId())
        m_state = m_context.messenger->getRoomState(*event.roomId());
    const MessageElement element = dispatchMessage(event).element;
    // Date and unread dividers share one kind, because the plain factory draws both. Every other
    // element uses its own number as its kind.
    if (element == MessageElement::dateDivider || element == MessageElement::unreadDivider)
        return dividerKind;
    return int(element);
}

// Reverses kindOf: a kind other than dividerKind is cast straight back to its element, so
// dividerKind must differ from every element value. The row comes back empty and shows nothing
// until its setEvent is called.
TimelineRow* MessageTimelineRowFactory::create(int kind, QWidget* parent) {
    if (kind == dividerKind)
        return m_plain.create(PlainTimelineRowFactory::divider, parent);
    return new MessageViewRow(m_context, MessageElement(kind), parent);
}

// Gives null for a divider, for a null row, and for a message row that has had no event yet.
MessageView* messageViewOf(const TimelineRow* row) {
    const auto* message = dynamic_cast<const MessageViewRow*>(row);
    return message ? message->view() : nullptr;
}

// Also null for a message row that can't be replied to, or one built in selection mode, since
// neither has a swiper.
MessageReplySwiper* replySwiperOf(const TimelineRow* row) {
    const auto* message = dynamic_cast<const MessageViewRow*>(row);
    return message ? message->swiper() : nullptr;
}

} // namespace zanth::messenger
