/*
 * Prepares rooms and events for display: it orders them, splits events by local day, decides which
 * ones are shown, and derives their texts, icons and text styles. The day split sorts a copy of
 * the events, groups the sorted list and closes each day's run with a synthetic divider event.
 * Filtering is a separate step that the split does not perform, so filtering first keeps days with
 * nothing visible from getting a divider. Texts are chosen by comparing type strings, some against
 * event.type() and others against event.messageType(), and the two are not interchangeable.
 * Nothing is kept between calls except one compiled regular expression.
 */
#include "timeline.h"

#include "event_views.h"
#include "polls.h"
#include "room.h"
#include "user.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace zanth::messenger {

namespace {

// Builds an event that exists only on the client, to sit in the same list as real events. The time
// given becomes its server timestamp, so code that reads event times can handle it like the
// others.
Event divider(EventClass eventClass, const char* type, std::int64_t timeMs) {
    EventInit init;
    init.type = QLatin1String(type);
    // The id is random, so two dividers for the same day never share one. Rebuilding a list
    // therefore gives its dividers new ids, and an id must not be stored to find a divider again
    // later.
    init.eventId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    init.originServerTsMs = timeMs;
    init.reactions = ReactionGroups();
    init.eventClass = eventClass;
    return Event(std::move(init));
}

// Descending order: the later time compares as smaller and comes first, so compareTimes(200, 100)
// is -1. Comparing instead of subtracting keeps a large 64-bit difference from being cut down to
// int.
int compareTimes(std::int64_t a, std::int64_t b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}

// The plural rule of the texts: exact 0, 1 and 2 first, then the Russian category.
struct PluralForms {
    // The field order is part of the contract, because callers fill this struct by position with a
    // braced list. Swapping two fields would still compile and would silently change the texts.
    QString zero;
    // Used for exactly 1, while the next field serves larger numbers of the same Russian category,
    // such as 21 or 31. The split lets a text spell out a single item yet show digits for 21.
    QString one1;
    QString one;
    QString two;
    QString few;
    QString many;
    QString other;
};

// The exact values must be tested before the category: 1 and 2 would otherwise be answered by the
// Russian rule and their own forms never used. For example 2 gives two, while 3 passes all three
// tests and is left to ruPluralForm.
QString pluralText(std::int64_t n, const PluralForms& forms) {
    if (n == 0)
        return forms.zero;
    if (n == 1)
        return forms.one1;
    if (n == 2)
        return forms.two;
    return plural::ruPluralForm(n, forms.one, forms.few, forms.many, forms.other);
}

// Empty only when the event has no sender. A sender whose display name is blank still gives a
// value, so callers that need a printable name must check for that themselves.
std::optional<QString> senderNameOf(const Event& event) {
    const auto member = event.sender();
    if (!member)
        return std::nullopt;
    return member->calcDisplayname();
}

} // namespace

// Expects the first moment of the day, as groupMessages computes it; the value is stored as it is,
// without rounding to midnight.
Event makeDateDividerEvent(const QDateTime& dayStart) {
    return divider(EventClass::dateDivider, "m.datetime_event", dayStart.toMSecsSinceEpoch());
}

Event makeUnreadDividerEvent(const QDateTime& time) {
    return divider(EventClass::unreadDivider, "m.unread_event", time.toMSecsSinceEpoch());
}

// Ordering.

int roomsSorterByLastEventDate(const Room& a, const Room& b) {
    return compareTimes(a.lasEventTimeCreated().toMSecsSinceEpoch(),
                        b.lasEventTimeCreated().toMSecsSinceEpoch());
}

// A three-way comparison: pinned rooms go before unpinned ones, and the time decides only between
// rooms of equal pin state. sortRooms repeats this rule on cached keys, so a change to the order
// has to be made in both places.
int roomsSorter(const Room& a, const Room& b) {
    const bool aPinned = a.isPinned();
    const bool bPinned = b.isPinned();
    if (aPinned != bPinned)
        return aPinned ? -1 : 1;
    return roomsSorterByLastEventDate(a, b);
}

// Sorts in place and returns the same list for chaining. The pointers are dereferenced without a
// check, so the list must not hold null. Rooms with equal keys keep their relative order.
QList<std::shared_ptr<Room>>& sortRooms(QList<std::shared_ptr<Room>>& rooms) {
    // Each room's keys read once, not at every comparison: thousands of rooms sort in a frame.
    struct Keyed {
        bool pinned;
        std::int64_t lastMs;
        // Position in the unsorted list. The keys are sorted while the rooms stay where they are,
        // so this index remains valid until the final pass collects them.
        qsizetype at;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(rooms.size()));
    for (qsizetype i = 0; i < rooms.size(); ++i)
        keyed.push_back({rooms[i]->isPinned(), rooms[i]->lasEventTimeCreated().toMSecsSinceEpoch(), i});
    // The comparator has to be a strict ordering, hence the "< 0": two rooms with the same pin
    // state and time must each report false, or the sort has undefined behaviour.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return compareTimes(a.lastMs, b.lastMs) < 0;
    });
    QList<std::shared_ptr<Room>> sorted;
    sorted.reserve(rooms.size());
    // Each index occurs once among the keys, so each pointer is moved out exactly once. The source
    // list holds emptied pointers from here until it is replaced below.
    for (const Keyed& key : keyed)
        sorted.append(std::move(rooms[key.at]));
    rooms = std::move(sorted);
    return rooms;
}

// Sorts the caller's list itself and returns a reference to it. Events that Event::newerFirst
// ranks as equal keep the order they came in.
QList<Event>& sortEvents(QList<Event>& events) {
    std::stable_sort(events.begin(), events.end(), Event::newerFirst);
    return events;
}

// Groups appear in the order their days are first met, and events keep their input order within a
// group. Unsorted input still gives one group per day, only with more look-ups. An empty list
// gives no groups.
QList<MessageDateGroup> groupMessages(const QList<Event>& events) {
    QList<MessageDateGroup> groups;
    // The local midnight of every event costs a time-zone look-up; timelines come sorted, so
    // the day of the previous event mostly answers for the next one.
    std::int64_t dayStart = 0;
    std::int64_t dayEnd = 0;
    // Index of the group whose day is cached in dayStart and dayEnd. -1 means nothing is cached
    // yet and forces the first event through the look-up, whatever its timestamp.
    qsizetype dayGroup = -1;
    for (const Event& event : events) {
        const std::int64_t ts = event.originServerTsMs();
        // The cached day is half-open: an event at exactly dayEnd belongs to the next day. With
        // events at Tuesday 10:00, Tuesday 09:00 and Monday 23:00, the first and third enter this
        // branch and the second reuses Tuesday's group.
        if (dayGroup < 0 || ts < dayStart || ts >= dayEnd) {
            const QDate day = QDateTime::fromMSecsSinceEpoch(ts, Qt::LocalTime).date();
            dayStart = QDateTime(day, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
            // The end is the midnight of the next calendar date, not the start plus 24 hours,
            // because a day on which the clocks change can last 23 or 25 hours.
            dayEnd = QDateTime(day.addDays(1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
            const auto found = std::find_if(groups.cbegin(), groups.cend(),
                                            [&](const MessageDateGroup& g) { return g.date == dayStart; });
            // When no group matches, this distance equals the current group count, which is the
            // index the group appended next will get. It must be taken before the append, which
            // may invalidate the iterators.
            dayGroup = found - groups.cbegin();
            if (found == groups.cend())
                groups.append(MessageDateGroup{dayStart, {}});
        }
        groups[dayGroup].events.append(event);
    }
    return groups;
}

// Works on a copy, so the caller's list keeps its order. The result is flat: the events of one
// day, that day's divider, then the events of the next group.
QList<Event> sortAndSplitEventsByDate(const QList<Event>& events) {
    QList<Event> sorted = events;
    sortEvents(sorted);
    QList<Event> out;
    for (const MessageDateGroup& group : groupMessages(sorted)) {
        out.append(group.events);
        // The divider follows its day's events. In a newest-first list that puts it at the older
        // end of the day, so a view that draws the list from the bottom up shows the date above
        // the messages.
        out.append(makeDateDividerEvent(QDateTime::fromMSecsSinceEpoch(group.date, Qt::LocalTime)));
    }
    return out;
}

// The checks run from specific to general, and the first one that applies decides. Replacements
// and key verification traffic are dropped before anything else is looked at.
bool isShownInTimeline(const Event& event, bool hideCreateRoomEvent) {
    const QString& type = event.type();
    if (event.isReplacing() || type.startsWith(QLatin1String("m.key.verification.")))
        return false;
    // Hides a local edit only while it is still being sent; once the status changes, this test no
    // longer holds it back.
    if (type == QLatin1String("m.room.message") && event.status() == EventStatus::SENDING &&
        event.isFakeEdit() == true)
        return false;
    // A hangup is settled here by its reason alone: a call that ended because the invitation timed
    // out is shown, any other hangup is not. Neither the flag nor the system message list below
    // affects it.
    if (type == QLatin1String("m.call.hangup"))
        return event.reason() == QStringLiteral("invite_timeout");
    const bool startsChatBot = event.messageType() == QLatin1String("m.start_chatbot");
    if (event.isSystemMessage()) {
        // For system messages this is an allow list, so a new system type stays hidden until it is
        // added here. The flag applies to all the listed types, not just to m.room.create.
        return mj::typeIn(type, {"m.room.create", "m.call.invite", "m.call.reject", "m.call.select_answer",
                                 "m.poll.start"}) &&
               !hideCreateRoomEvent && !startsChatBot;
    }
    return !startsChatBot;
}

// Returns a new list in the input order and leaves the input as it was.
QList<Event> filterEvents(const QList<Event>& events, bool hideCreateRoomEvent) {
    QList<Event> out;
    for (const Event& event : events) {
        if (isShownInTimeline(event, hideCreateRoomEvent))
            out.append(event);
    }
    return out;
}

// Texts.

QString humanizeMessageDate(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    if (ExtDateTime::isToday(local))
        return ExtDateTime::hoursAndMinutesFormat(local);
    const QDateTime endOfToday = ExtDateTime::setTime(clock::now(), 23, 59);
    // The distance is measured from the end of today, not from now, so the limit falls near
    // midnight and whole days change together. If today is Friday the 10th, noon on the 4th is
    // about 6.5 days away and gives a weekday, while noon on the 3rd is about 7.5 days away and
    // gives a date. That keeps last Friday from reading like today. A later day gives a negative
    // distance and also shows as a weekday.
    if (local.msecsTo(endOfToday) < 7LL * 24 * 3600 * 1000)
        return ExtDateTime::ruWeekdayABBR(local);
    if (ExtDateTime::isCurrentYear(local))
        return ExtDateTime::ruMonthAndDay(local);
    return ExtDateTime::generalDate(local);
}

namespace matrixStrings {

// One event is written in words and other counts in digits: 1 gives "Еще одно событие", 21 gives
// "Еще 21 событие" and 5 gives "Еще 5 событий".
QString oneMoreEvent(std::int64_t n) {
    const QString N = QString::number(n);
    return pluralText(n, {QString(), QStringLiteral("Еще одно событие"),
                          QStringLiteral("Еще ") + N + QStringLiteral(" событие"),
                          QStringLiteral("Еще ") + N + QStringLiteral(" события"),
                          QStringLiteral("Еще ") + N + QStringLiteral(" события"),
                          QStringLiteral("Еще ") + N + QStringLiteral(" событий"),
                          QStringLiteral("Еще ") + N + QStringLiteral(" событий")});
}

// For 0 the result is the bare word without a number; other values carry it, as in "3 секунды" or
// "5 секунд".
QString secondsPlural(std::int64_t n) {
    const QString N = QString::number(n);
    return pluralText(n, {QStringLiteral("секунд"), N + QStringLiteral(" секунда"),
                          N + QStringLiteral(" секунда"), N + QStringLiteral(" секунды"),
                          N + QStringLiteral(" секунды"), N + QStringLiteral(" секунд"),
                          N + QStringLiteral(" секунды")});
}

QString minutesPlural(std::int64_t n) {
    const QString N = QString::number(n);
    return pluralText(n,
                      {QStringLiteral("минут"), N + QStringLiteral(" минута"), N + QStringLiteral(" минута"),
                       N + QStringLiteral(" минуты"), N + QStringLiteral(" минуты"),
                       N + QStringLiteral(" минут"), N + QStringLiteral(" минуты")});
}

// The number itself is not part of the result, so a caller that wants to show it has to put it in
// front.
QString usersTyping(std::int64_t n) {
    return pluralText(n, {QStringLiteral("пользователей печатают"), QStringLiteral("пользователь печатает"),
                          QStringLiteral("пользователь печатает"), QStringLiteral("пользователя печатают"),
                          QStringLiteral("пользователя печатают"), QStringLiteral("пользователей печатают"),
                          QStringLiteral("пользователи печатают")});
}

} // namespace matrixStrings

// A one-line summary of a message. It compares event.messageType(), and types that match no branch
// fall through to the message's own text at the end.
QString messageTypeText(const Event& event) {
    const QString type = event.messageType();
    // These three branches share one handler: a json::ReadError while reading the poll or the
    // caption gives an empty text instead of a label. Exceptions of other types leave the function
    // from here.
    try {
        if (type == QLatin1String("m.poll"))
            return event.asPoll().question;
        if (type == QLatin1String("m.multiphotos"))
            return event.text().isEmpty() ? QStringLiteral("Альбом") : event.text();
        if (type == QLatin1String("m.music"))
            return event.text().isEmpty() ? QStringLiteral("Музыка") : event.text();
    } catch (const json::ReadError&) {
        return QString();
    }
    if (mj::typeIn(type, {"m.expo_event_message", "m.activity_message"}))
        return QStringLiteral("Мероприятие");
    if (type == QLatin1String("m.promotions_and_discounts_message"))
        return QStringLiteral("Скидка или акция");
    if (type == QLatin1String("m.news_message")) {
        // The title comes from parsed content, and parsing may throw. Catching it here turns a
        // malformed message into a general label, so one bad event does not stop the others from
        // being listed. The contact and meeting branches work the same way.
        try {
            return event.asNews().title;
        } catch (const std::exception&) {
            return QStringLiteral("Новость");
        }
    }
    if (type == QLatin1String("m.story_message"))
        return QStringLiteral("Сторис");
    if (type == QLatin1String("m.contact")) {
        try {
            return ZanthUser::fromShareMatrixMessage(event.body()).fullName();
        } catch (const std::exception&) {
            return QStringLiteral("Контакт");
        }
    }
    if (type == QLatin1String("m.meeting_event")) {
        try {
            return event.asMeeting().title();
        } catch (const std::exception&) {
            return QStringLiteral("Встреча");
        }
    }
    if (type == QLatin1String("m.forward_message")) {
        try {
            // Three outcomes lead to the general label below: no forwarded content, forwarded
            // content without text, and an exception, which is why the handler is empty.
            if (const auto forward = event.asForward()) {
                if (const auto text = forward->realText())
                    return *text;
            }
        } catch (const std::exception&) {
        }
        return QStringLiteral("Пересланное сообщение");
    }
    if (type == QLatin1String("m.image"))
        return QStringLiteral("Изображение");
    if (type == QLatin1String("m.file"))
        return QStringLiteral("Файл");
    if (type == QLatin1String("m.audio"))
        return QStringLiteral("Голосовое сообщение");
    if (type == QLatin1String("m.video"))
        return QStringLiteral("Видео");
    if (type == QLatin1String("m.location"))
        return senderNameOf(event).value_or(QString()) + QStringLiteral(" поделился(ась) местоположением");
    if (type == QLatin1String("m.sticker"))
        return QStringLiteral("Стикер");
    if (type == QLatin1String("m.emote"))
        return QStringLiteral("* ") + event.body();
    if (type == QLatin1String("m.bad.encrypted"))
        return QStringLiteral("Не удалось расшифровать сообщение");
    if (mj::typeIn(type, {"m.call.select_answer", "m.call.answer"}))
        return event.isMine() ? QStringLiteral("Исходящий звонок") : QStringLiteral("Входящий звонок");
    if (type == QLatin1String("m.call.hangup"))
        return QStringLiteral("Неотвеченный звонок");
    if (type == QLatin1String("m.call.reject"))
        return event.isMine() ? QStringLiteral("Звонок отклонен") : QStringLiteral("Звонок сброшен");
    // Reached only by types without a branch above, such as plain text. Once a later event has
    // replaced this one, the edited text is shown in place of the original body.
    if (event.replacedByEventId())
        return event.newContentText();
    return event.body();
}

// Describes an action in the room as a sentence, choosing by event.type(). Most kinds have two
// wordings, one that starts with the sender's name and an impersonal one for when there is no
// usable name.
QString actionMessageText(const Event& event) {
    const auto name = senderNameOf(event);
    // A name made up of spaces counts as missing, otherwise the sentence would start with a blank
    // where the person should be.
    const bool named = name && !name->trimmed().isEmpty();
    const QString NAME = name.value_or(QString());
    const QString& type = event.type();
    const auto& content = event.content();
    // The first text is glued straight onto the name, so it must begin with its own space; the
    // second stands alone. The suffix is added to both.
    const auto pick = [&](const QString& withName, const QString& withoutName, const QString& suffix = {}) {
        return (named ? NAME + withName : withoutName) + suffix;
    };
    // Without a value nothing is appended, so the sentence does not end in a dangling " на: ".
    const auto suffix = [](const std::optional<QString>& value) {
        return value ? QStringLiteral(" на: ") + *value : QString();
    };

    if (type == QLatin1String("m.room.room_rules"))
        return pick(QStringLiteral(" установил правила канала"),
                    QStringLiteral("Установлены правила канала"));
    if (type == QLatin1String("m.room.redaction"))
        return pick(QStringLiteral(" удалил сообщение"), QStringLiteral("Сообщение удалено"));
    if (type == QLatin1String("m.room.create")) {
        // Matches a name with at least one Latin letter anywhere. The option lets the dots cross
        // line breaks, so a name containing one is still matched as a whole. Being static, the
        // expression is built on the first use only.
        static const QRegularExpression latin(QStringLiteral("^.*[a-zA-Z].*$"),
                                              QRegularExpression::DotMatchesEverythingOption);
        const auto member = event.sender();
        // The creator is named only in a group chat, for a non-service account whose name is not
        // blank and has no Latin letters. A name mixing both alphabets therefore gets the neutral
        // text too.
        if (event.isDirectChatEvent() || !named || (member && member->isServiceAccount()) ||
            latin.match(NAME).hasMatch())
            return QStringLiteral("Чат создан");
        return NAME + QStringLiteral(" создал(а) чат");
    }
    if (type == QLatin1String("m.room.aliases"))
        return pick(QStringLiteral(" изменил(а) псевдоним чата"),
                    QStringLiteral("Псевдоним чата был изменен"));
    if (type == QLatin1String("m.room.canonical_alias"))
        // The first letter of the second text is the Latin capital C.
        return pick(QStringLiteral(" изменил(а) ссылку на приглашение"),
                    QStringLiteral("Cсылка на приглашение была изменена"));
    if (type == QLatin1String("m.room.tombstone"))
        return QStringLiteral("Чат обновлён");
    if (type == QLatin1String("m.room.join_rules")) {
        std::optional<QString> value;
        // The rule is quoted only if joinRulesFromName recognises it, so an unknown string from
        // the server never reaches the text; the sentence then simply ends without a value.
        if (const auto rule = mj::string(content, "join_rule"); rule && joinRulesFromName(*rule))
            value = QStringLiteral("JoinRules.") + *rule;
        return pick(QStringLiteral(" изменил(а) правила присоединения"),
                    QStringLiteral("Изменены правила присоединения к чату"), suffix(value));
    }
    if (type == QLatin1String("m.room.power_levels"))
        return pick(QStringLiteral(" изменил(а) права доступа к чату"),
                    QStringLiteral("Изменены права доступа к чату"));
    if (type == QLatin1String("m.room.pinned_events"))
        return pick(QStringLiteral(" закрепил(а) сообщение"), QStringLiteral("Сообщение закреплено"));
    if (type == QLatin1String("m.room.name")) {
        const QString newName = mj::string(content, "name").value_or(QString());
        return pick(QStringLiteral(" изменил(а) имя чата на: ") + newName,
                    QStringLiteral("Название чата изменено на: ") + newName);
    }
    if (type == QLatin1String("m.room.topic")) {
        std::optional<QString> value = mj::string(content, "topic");
        // An empty topic is treated like a missing one, so clearing the description gives the
        // sentence without a suffix.
        if (value && value->isEmpty())
            value.reset();
        return pick(QStringLiteral(" изменил(а) описание чата"), QStringLiteral("Описание чата изменено"),
                    suffix(value));
    }
    if (type == QLatin1String("m.room.avatar"))
        return pick(QStringLiteral(" изменил(а) аватар чата"), QStringLiteral("Аватар чата была изменён"));
    if (type == QLatin1String("m.room.guest_access")) {
        std::optional<QString> value;
        const auto access = mj::string(content, "guest_access");
        // A missing or unknown value matches neither comparison and leaves the suffix off.
        if (access == QStringLiteral("can_join"))
            value = QStringLiteral("Гости могут присоединиться");
        else if (access == QStringLiteral("forbidden"))
            value = QStringLiteral("Гости не могут присоединиться");
        return pick(QStringLiteral(" изменил(а) правила гостевого доступа"),
                    QStringLiteral("Правила гостевого доступа были изменены"), suffix(value));
    }
    if (type == QLatin1String("m.room.history_visibility")) {
        std::optional<QString> value;
        const auto visibility = mj::string(content, "history_visibility");
        if (visibility) {
            // Only recognised values are quoted. World-readable is written in camel case here,
            // while the other recognised values are shown exactly as they arrived.
            if (const auto known = historyVisibilityFromName(*visibility))
                value = QStringLiteral("HistoryVisibility.") + (*known == HistoryVisibility::worldReadable
                                                                    ? QStringLiteral("worldReadable")
                                                                    : *visibility);
        }
        return pick(QStringLiteral(" изменил(а) видимость истории чата"),
                    QStringLiteral("Видимость истории чата была изменена"), suffix(value));
    }
    if (type == QLatin1String("m.room.encryption"))
        return QStringLiteral("Шифрование не поддерживается");
    if (mj::typeIn(type, {"m.call.invite", "m.call.select_answer"}))
        return named ? QStringLiteral("Входящий звонок") : QStringLiteral("Исходящий звонок");
    if (mj::typeIn(type, {"m.call.hangup", "m.call.reject"}))
        return named ? QStringLiteral("Звонок отклонен") : QStringLiteral("Пропущенный звонок");
    return event.body();
}

// Replacement text for a message that could not be displayed. Types without a wording of their own
// get the general sentence at the end, so a new type works without a change here.
QString failMessageForUser(const Event& event) {
    const QString type = event.messageType();
    if (mj::typeIn(type, {"m.activity_message", "m.expo_event_message"}))
        return QStringLiteral("Не удалось отобразить отправленное мероприятие");
    if (type == QLatin1String("m.meeting_event"))
        return QStringLiteral("Не удалось отобразить отправленную встречу");
    if (type == QLatin1String("m.contact"))
        return QStringLiteral("Не удалось отобразить отправленный контакт");
    if (type == QLatin1String("m.forward_message"))
        return QStringLiteral("Не удалось отобразить пересланное сообщение");
    if (type == QLatin1String("m.start_chatbot"))
        return QStringLiteral("Не удалось начать общение с чат ботом");
    if (type == QLatin1String("m.buttons_selection"))
        return QStringLiteral("Не удалось отобразить варианты ответа");
    if (type == QLatin1String("m.button_selected"))
        return QStringLiteral("Не удалось отобразить выбранные ответ");
    if (type == QLatin1String("m.news_message"))
        return QStringLiteral("Не удалось отобразить отправленную новость");
    if (type == QLatin1String("m.story_message"))
        return QStringLiteral("Не удалось отобразить отправленную историю");
    if (type == QLatin1String("m.promotions_and_discounts_message"))
        return QStringLiteral("Не удалось отобразить отправленную скидку или акцию");
    return QStringLiteral("Не удалось отобразить отправленное сообщение");
}

QString dateMeta(const Event& event) {
    return ExtDateTime::hoursAndMinutesFormat(event.originServerTs().toLocalTime());
}

// The first match wins, so the order matters where an event could satisfy two tests. No value
// means the message has no icon, which callers have to handle.
std::optional<MessageTypeIcon> typeIcon(const Event& event) {
    using Kind = MessageTypeIcon::Kind;
    const QString type = event.messageType();
    // The code is a character in the icon font. The values used lie in Unicode's private use area,
    // so they mean something only when drawn with that font.
    const auto glyph = [](char32_t code) { return MessageTypeIcon{Kind::glyph, code}; };
    if (type == QLatin1String("m.forward_message"))
        return glyph(0xE85D);
    if (type == QLatin1String("m.music"))
        return glyph(0xE89E);
    // The one test here on event.type() rather than the message type: a poll is recognised by the
    // kind of event.
    if (event.type() == QLatin1String("m.poll.start"))
        return glyph(0xE8A5);
    // Stands before the file test so that a voice message gets the equaliser whatever isFile()
    // answers for it. Kinds other than glyph carry 0 because they have no font character.
    if (type == QLatin1String("m.audio"))
        return MessageTypeIcon{Kind::equaliser, 0};
    if (event.isFile())
        return MessageTypeIcon{Kind::file, 0};
    if (event.isLocation())
        return MessageTypeIcon{Kind::location, 0};
    if (type == QLatin1String("m.meeting_event"))
        return glyph(0xE946);
    if (type == QLatin1String("m.contact"))
        return glyph(0xE823);
    if (type == QLatin1String("m.news_message"))
        return glyph(0xE86C);
    if (type == QLatin1String("m.promotions_and_discounts_message"))
        return glyph(0xE949);
    if (type == QLatin1String("m.story_message"))
        return glyph(0xE8FB);
    if (type == QLatin1String("m.activity_message"))
        return glyph(0xE877);
    return std::nullopt;
}

MessageStatusIcon statusIcon(const Event& event) {
    // There is no default branch, so a compiler that checks enum switches can point out a status
    // added later. Statuses that break out share the single check mark below.
    switch (event.status()) {
    case EventStatus::FAILED:
        return MessageStatusIcon::errorOutline;
    case EventStatus::SENDING:
        return MessageStatusIcon::timer;
    case EventStatus::TIMELINE:
        return MessageStatusIcon::doubleCheck;
    case EventStatus::SENT:
    case EventStatus::ROOM_STATE:
        break;
    }
    return MessageStatusIcon::check;
}

// Builds a run of blanks whose length depends on the flags: 9 characters for a plain message from
// someone else, and 8 + 4 + 4 + 1 + 4 = 21 for an own message that is edited and pinned.
QString createSpacer(const Event& event, bool isEdited, bool isPinned) {
    QString spacer(8, QLatin1Char(' '));
    if (isEdited)
        spacer += QString(4, QLatin1Char(' '));
    if (event.isMine())
        spacer += QString(4, QLatin1Char(' '));
    // A no-break space, so a line cannot be broken right at this character as it could at an
    // ordinary space.
    spacer += QChar(0x00A0);
    if (isPinned)
        spacer += QString(4, QLatin1Char(' '));
    return spacer;
}

namespace {

struct ScaleSizes {
    double content;
    double secondary;
    // A multiple of the content font size, not an absolute height: 14 × 1.4286 and 16 × 1.25 both
    // give lines of 20, and 18 × 1.2222 gives 22. Changing a content size means recomputing its
    // factor to keep these heights.
    double height;
};

ScaleSizes sizesOf(MessengerScale scale) {
    switch (scale) {
    case MessengerScale::medium:
        return {16, 12, 1.25};
    case MessengerScale::large:
        return {18, 14, 1.2222222222222223};
    case MessengerScale::regular:
        break;
    }
    return {14, 10, 1.4285714285714286};
}

} // namespace

// Values that are passed in override the ones for the scale. Overriding only the size keeps the
// scale's height factor, so the line grows with it: size 20 at regular scale gives about 28.6. A
// missing colour stays unset for the caller to resolve.
MessageTextStyle messageContentStyle(MessengerScale scale, std::optional<QRgb> color,
                                     std::optional<QString> decoration, std::optional<int> fontWeight,
                                     std::optional<double> height, std::optional<double> size) {
    const ScaleSizes sizes = sizesOf(scale);
    MessageTextStyle style;
    style.size = size.value_or(sizes.content);
    style.height = height.value_or(sizes.height);
    style.fontWeight = fontWeight.value_or(400);
    style.color = color;
    style.decoration = std::move(decoration);
    return style;
}

// Uses the smaller size with the same height factor as the content style, so its lines come out
// lower: 12 × 1.25 = 15 at medium scale.
MessageTextStyle messageSecondaryStyle(MessengerScale scale, bool lightTheme, std::optional<QRgb> color,
                                       std::optional<int> fontWeight, std::optional<double> height,
                                       std::optional<double> letterSpacing) {
    const ScaleSizes sizes = sizesOf(scale);
    MessageTextStyle style;
    style.size = sizes.secondary;
    style.height = height.value_or(sizes.height);
    style.fontWeight = fontWeight.value_or(400);
    // Unlike the content style, this one always ends up with a colour: an explicit one wins,
    // otherwise the theme selects one of two opaque greys, the darker for the light theme.
    style.color = color.value_or(lightTheme ? 0xFF7D7E7F : 0xFFBDBDBD);
    style.letterSpacing = letterSpacing;
    return style;
}

} // namespace zanth::messenger
