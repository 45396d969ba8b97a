#pragma once

#include "timeline_row.h"

#include "zanth_messenger/models/room.h"

#include <QPointer>

#include <functional>

namespace zanth {
class DispatchingObserver;
class ZanthModals;
class ZanthRouter;
namespace helpers {
class LinkHelpers;
}
} // namespace zanth

namespace zanth::messenger {

class MessageView;
class MessengerState;
class RoomState;
struct MessageViewInputs;
class User;

// What the message rows reach of the program: the open room's store, through the root one, and
// the dialogs and pages their menus open. Without a root store the rows show the views only,
// with no menu and no actions.
struct MessageRowsContext {
    KitContext* kit = nullptr;
    MessengerState* messenger = nullptr;
    ZanthModals* modals = nullptr;
    ZanthRouter* router = nullptr;
    // The workspace's pages, for opening a room among them; none: rooms are not opened.
    std::function<const DispatchingObserver*()> workspace;
    // Launches "mailto:" and "tel:" addresses; none: they stay unopened.
    const helpers::LinkHelpers* links = nullptr;
    PlainTimelineRowFactory::OpenThread openThread;
    // The readers of the room's last message, with when each read it, in their pop-up; none: the
    // row is not offered.
    std::function<void(const QString& roomId, const SeenByList& readers)> showReaders;
    // The request-log viewing mode is on: the menu offers the refetch and the source.
    std::function<bool()> viewLogs;
    // Off: the rows act on the room's store in nothing (no menu, reactions, swipe or selection), for a
    // list that is not the room's timeline; links, mentions, photos and profiles still open.
    bool roomActions = true;
    // The thread page's post: drawn on the left whoever sent it, without its sender line.
    QString threadRootId;
};

// The view's inputs for an event of the open room: its marks from the store (pinned, edited,
// replied event, readers), its menu and what each of its taps does. Without a root store in the
// context only the event and its room.
MessageViewInputs messageRowInputs(const MessageRowsContext& context, RoomState* state, const Event& event);

// What a reaction's toggle does from any of its sources (the menu's strip, a chip, a double
// tap): sent through the room's reactions store; a failure shows its text and is cleared, so the
// next toggle starts clean.
void toggleMessageReaction(const MessageRowsContext& context, RoomState& state, const Event& event, const QString& key);
// Deletes one sent message: at once in the favourites room, elsewhere after the confirmation.
void deleteTimelineMessage(const MessageRowsContext& context, RoomState& state, const Event& event);

// The chat's rows drawn by the message views: bubbles with their content and system lines; the day
// and unread dividers keep the plain rows, whose day text the date label shares. A view is made
// from fixed inputs, so a recycled row keeps its widget and builds a new view inside it for the
// event it is given.
class MessageTimelineRowFactory final : public TimelineRowFactory {
public:
    explicit MessageTimelineRowFactory(KitContext& kit, PlainTimelineRowFactory::OpenThread openThread = {})
        : MessageTimelineRowFactory(contextOf(kit, std::move(openThread))) {}
    explicit MessageTimelineRowFactory(MessageRowsContext context)
        : m_context(std::move(context)), m_plain(*m_context.kit, m_context.openThread) {}
    // The element the event is drawn as; the dividers share one kind.
    int kindOf(const Event& event) const override;
    TimelineRow* create(int kind, QWidget* parent) override;
    int generation() const override;

private:
    static constexpr int dividerKind = -1;
    static MessageRowsContext contextOf(KitContext& kit, PlainTimelineRowFactory::OpenThread openThread) {
        MessageRowsContext c;
        c.kit = &kit;
        c.openThread = std::move(openThread);
        return c;
    }

    MessageRowsContext m_context;
    PlainTimelineRowFactory m_plain;
    // The open room's store, found from the first event asked about.
    mutable QPointer<QObject> m_state;
};

// The view a message row shows now; none for a row of another factory or one not given an event.
MessageView* messageViewOf(const TimelineRow* row);
// The row's reply swipe; none where the message cannot be replied to.
class MessageReplySwiper;
MessageReplySwiper* replySwiperOf(const TimelineRow* row);

} // namespace zanth::messenger
