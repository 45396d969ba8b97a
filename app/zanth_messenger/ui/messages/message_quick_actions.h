#pragma once

#include "zanth_common/ui/components/quick_actions/zanth_quick_action_data.h"
#include "zanth_messenger/models/event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth::messenger {

class RoomState;

// What decides a message's menu, read from the room's store when the tile is built.
struct MessageMenuFacts {
    bool failed = false;
    bool sending = false;
    // A pending send request carries this event's id as its transaction id.
    bool hasPendingRequest = false;
    bool chatBotRoom = false;
    bool callEvent = false;
    bool viewLogs = false;
    bool mine = false;
    bool onBehalfOfChannel = false;
    // The readers of the room's last message when this one is it; empty otherwise.
    int readersCount = 0;
    int membersCount = 0;
    bool canShowReadUsers = false;
    bool isLastMessage = false;
    bool roomLoaded = true;
    bool canAllowThread = false;
    bool threadAllowed = false;
    bool comment = false;
    bool poll = false;
    bool archiveRoom = false;
    bool specialKind = false; // "m.contact" and "m.meeting_event"
    bool canSend = false;
    bool textOnly = false;
    bool hasCopyText = false;
    bool editable = false;
    bool adminOrModerator = false;
    bool pinned = false;
    bool favouritesRoom = false;
    bool forwardable = false;
    bool canDelete = false;
    bool pollCanRetract = false;
    bool pollCanSeeResults = false;
    bool pollCanStop = false;
    // Whether the calendar's form is declared; "Встреча" is hidden otherwise.
    bool calendarFormDeclared = false;
};

// Reads the facts of the event from the open room's store.
MessageMenuFacts menuFactsOf(const RoomState& state, const Event& event, bool viewLogs, bool calendarFormDeclared);

// The callbacks the menu's rows run; an empty one makes its row do nothing.
struct MessageMenuHandlers {
    std::function<void()> retry, cancel, refetch, source, openProfile, readers, toggleThreads, meeting, task, copy,
        reply, edit, pin, select, favourite, forward, remove, retractVote, pollResults, stopPoll;
};

// The menu of a message in its fixed order; empty: the message has no menu.
QList<ZanthQuickActionData> buildMessageQuickActions(const MessageMenuFacts& facts, const MessageMenuHandlers& handlers);

// The titles of a menu, a group's rows after it as "group/row": for reading a menu at a glance.
QStringList menuTitles(const QList<ZanthQuickActionData>& actions);

// The reaction strip of the menu.
const QStringList& messageReactionKeys();

} // namespace zanth::messenger
