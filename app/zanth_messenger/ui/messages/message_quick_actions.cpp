/*
 * Decides which rows a message's menu shows and in what order. menuFactsOf reads the room state
 * and the event once into a plain MessageMenuFacts, and buildMessageQuickActions turns those facts
 * and the callbacks into rows without going back to the store. The builder is a cascade of early
 * returns, so the first matching case settles the rest of the menu: failed, then sending, bot room
 * or call, then comment, poll, archive, contact or meeting, writable room and, last, a room the
 * user cannot write in. The facts are a snapshot, so a later change in the room needs a new read.
 */
#include "message_quick_actions.h"

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/room_state.h"

namespace zanth::messenger {

namespace {

ZanthQuickActionData row(QString title, std::function<void()> onTap, bool destructive = false) {
    ZanthQuickActionData data;
    data.title = std::move(title);
    data.onTap = std::move(onTap);
    data.isDestructive = destructive;
    return data;
}

// A group has no onTap of its own: it only carries its rows, and closeOnTap is off so that tapping
// it does not dismiss the menu before a row is picked.
ZanthQuickActionData group(QString title, QList<ZanthQuickActionData> rows, bool secondary) {
    ZanthQuickActionData data;
    data.title = std::move(title);
    data.subActions = std::move(rows);
    data.closeOnTap = false;
    data.isSecondary = secondary;
    return data;
}

} // namespace

MessageMenuFacts menuFactsOf(const RoomState& state, const Event& event, bool viewLogs, bool calendarFormDeclared) {
    MessageMenuFacts f;
    f.failed = event.status() == EventStatus::FAILED;
    f.sending = event.status() == EventStatus::SENDING;
    for (const SendMessageRequest& request : state.sendingRequests()) {
        if (request.transactionId == event.eventId())
            f.hasPendingRequest = true;
    }
    f.chatBotRoom = state.isChatBot();
    f.callEvent = event.isVoipMessage();
    f.viewLogs = viewLogs;
    f.mine = event.isMine();
    f.onBehalfOfChannel = event.onBehalfOfChannel();
    // The room may not be loaded. The counts then stay 0 and isLastMessage stays false, which
    // drops the readers row, and the two poll facts that ask the room come out false.
    const RoomPtr room = state.room();
    f.roomLoaded = room != nullptr;
    if (room) {
        const auto last = room->lastDisplayedEvent();
        f.isLastMessage = last && last->eventId() == event.eventId();
        // Filled for whichever event is asked about, so the count describes this message only when
        // isLastMessage holds too; the builder tests both.
        f.readersCount = int(room->lastMessageSeenByUsers().size());
        f.membersCount = int(room->membersCount());
    }
    f.canShowReadUsers = state.canShowReadUsers();
    f.canAllowThread = state.canAllowThread();
    f.threadAllowed = event.threadAllowed();
    f.comment = event.isComment();
    f.poll = event.type() == QLatin1String("m.poll.start");
    f.archiveRoom = state.isArchiveRoom();
    // The contact and meeting kinds are told by the message type, whereas a poll is told by the
    // event type above.
    const QString kind = event.messageType();
    f.specialKind = kind == QLatin1String("m.contact") || kind == QLatin1String("m.meeting_event");
    f.canSend = state.canCurUserSendMessages();
    f.textOnly = event.isTextOnly();
    // An empty copy text counts as none, so a message without words gets no copy row.
    f.hasCopyText = event.copyText().has_value() && !event.copyText()->isEmpty();
    f.editable = state.isMessageEditable(event);
    f.adminOrModerator = state.isAdminOrModerator();
    for (const Event& pinned : state.pinnedEvents()) {
        if (pinned.eventId() == event.eventId())
            f.pinned = true;
    }
    f.favouritesRoom = state.isFavoriteRoom();
    f.forwardable = !f.poll;
    f.canDelete = state.canDeleteMessage(event);
    // A poll that does not read offers none of the poll's actions.
    if (const std::shared_ptr<const MessagePoll> poll = f.poll ? sharedPoll(event) : nullptr) {
        f.pollCanRetract = poll->canRetract();
        // Retracting a vote depends on the poll alone; seeing results and stopping also need the
        // room, hence the null check before each call.
        f.pollCanSeeResults = room && room->canSeePollFullResult(*poll);
        f.pollCanStop = room && room->canStopPoll(*poll);
    }
    f.calendarFormDeclared = calendarFormDeclared;
    return f;
}

QList<ZanthQuickActionData> buildMessageQuickActions(const MessageMenuFacts& f, const MessageMenuHandlers& h) {
    QList<ZanthQuickActionData> out;
    if (f.failed) {
        // Without a pending request there is nothing to send again, so a failed message then
        // offers only its cancel row.
        if (f.hasPendingRequest)
            out.append(row(QStringLiteral("Повторить"), h.retry));
        out.append(row(QStringLiteral("Отменить"), h.cancel, true));
        return out;
    }
    if (f.sending || f.chatBotRoom || f.callEvent)
        return out;

    // The rows from here to the comment toggle come before the split by kind, so comments, polls
    // and archived messages get them as well.
    if (f.viewLogs) {
        out.append(row(QStringLiteral("Перезапросить сообщение"), h.refetch));
        out.append(row(QStringLiteral("Исходный код"), h.source));
    }
    if (!f.onBehalfOfChannel && !f.mine)
        out.append(row(QStringLiteral("Открыть профиль"), h.openProfile));
    if (f.readersCount > 0 && f.isLastMessage && f.membersCount > 0 && f.canShowReadUsers) {
        // With 3 readers of 10 members the row ends in "3 из 10"; with 10 of 10 it ends in "Все".
        const QString count = f.readersCount == f.membersCount
                                  ? QStringLiteral("Все")
                                  : QString::number(f.readersCount) + QStringLiteral(" из ") +
                                        QString::number(f.membersCount);
        out.append(row(QStringLiteral("Прочли: ") + count, h.readers));
    }
    // The title names what the tap will do, not the current state: comments that are allowed now
    // offer to be switched off.
    if (f.roomLoaded && f.canAllowThread)
        out.append(row(f.threadAllowed ? QStringLiteral("Выключить комментарии") : QStringLiteral("Включить комментарии"),
                       h.toggleThreads));

    // The shared rows are lambdas so that each branch below can place them in its own order and
    // build only those it uses. They capture the facts and handlers by reference and must not
    // outlive this call.
    const auto pin = [&] {
        return row(f.pinned ? QStringLiteral("Открепить сообщение") : QStringLiteral("Закрепить сообщение"), h.pin);
    };
    const auto create = [&] {
        QList<ZanthQuickActionData> rows;
        // The calendar's form is another module's route: offered only once it is declared.
        if (f.calendarFormDeclared)
            rows.append(row(QStringLiteral("Встреча"), h.meeting));
        // The task row is added unconditionally, so this group is never empty.
        rows.append(row(QStringLiteral("Задача"), h.task));
        return group(QStringLiteral("Создать"), rows, false);
    };
    const auto copy = [&] { return row(QStringLiteral("Скопировать текст"), h.copy); };
    const auto favourite = [&] { return row(QStringLiteral("Добавить в избранное"), h.favourite); };
    const auto select = [&] { return row(QStringLiteral("Выбрать"), h.select); };
    const auto forward = [&] { return row(QStringLiteral("Переслать"), h.forward); };
    const auto remove = [&] { return row(QStringLiteral("Удалить"), h.remove, true); };

    // A comment keeps only the general rows gathered above; with none of them the list is empty
    // and there is no menu.
    if (f.comment)
        return out;
    if (f.poll) {
        if (f.pollCanRetract)
            out.append(row(QStringLiteral("Отменить голос"), h.retractVote));
        if (f.pollCanSeeResults)
            out.append(row(QStringLiteral("Посмотреть результаты"), h.pollResults));
        if (f.pollCanStop)
            out.append(row(QStringLiteral("Завершить опрос"), h.stopPoll));
        // Removal of a poll hangs on the moderator fact here, while the branches below that offer
        // it ask canDelete.
        if (f.adminOrModerator) {
            out.append(pin());
            out.append(remove());
        }
        return out;
    }
    // Tested before canSend, so an archive room never offers reply, edit, pin or delete, whatever
    // the other facts say. A contact or meeting in an archive takes this branch too.
    if (f.archiveRoom) {
        if (f.textOnly)
            out.append(create());
        if (f.hasCopyText)
            out.append(copy());
        out.append(favourite());
        if (f.forwardable)
            out.append(forward());
        out.append(select());
        return out;
    }
    if (f.specialKind) {
        out.append(favourite());
        out.append(select());
        if (f.forwardable)
            out.append(forward());
        if (f.canDelete)
            out.append(remove());
        return out;
    }
    // The full menu: frequent actions stay at the top level and the others go into a closing
    // group.
    if (f.canSend) {
        if (f.textOnly)
            out.append(create());
        if (f.hasCopyText)
            out.append(copy());
        out.append(row(QStringLiteral("Ответить"), h.reply));
        if (f.editable)
            out.append(row(QStringLiteral("Редактировать"), h.edit));
        if (f.adminOrModerator)
            out.append(pin());
        out.append(select());
        QList<ZanthQuickActionData> more;
        if (!f.favouritesRoom)
            more.append(favourite());
        if (f.forwardable)
            more.append(forward());
        if (f.canDelete)
            more.append(remove());
        // The group is appended without a check for emptiness. Facts from menuFactsOf always give
        // it the forward row, since polls, the one kind that cannot be forwarded, have returned by
        // now.
        out.append(group(QStringLiteral("Ещё..."), more, true));
        return out;
    }
    // What remains is a room the user cannot write in: no create, reply, edit or delete, and
    // pinning only for a moderator.
    if (f.adminOrModerator)
        out.append(pin());
    out.append(favourite());
    if (f.hasCopyText)
        out.append(copy());
    out.append(select());
    if (f.forwardable)
        out.append(forward());
    return out;
}

// Goes one level deep, which is as far as the builder nests. A group holding a forward row yields
// "Ещё..." and then "Ещё.../Переслать".
QStringList menuTitles(const QList<ZanthQuickActionData>& actions) {
    QStringList out;
    for (const ZanthQuickActionData& action : actions) {
        out.append(action.title);
        for (const ZanthQuickActionData& sub : action.subActions)
            out.append(action.title + QLatin1Char('/') + sub.title);
    }
    return out;
}

const QStringList& messageReactionKeys() {
    return availableReactions();
}

} // namespace zanth::messenger
