/*
 * Reads notification payloads from JSON, writes them back, and turns a push message into a
 * Notification. NotificationPayload::fromJson reads the base members first and then, for the two
 * calendar sections, tries readCalendar; whenever that gives nothing, the base payload is
 * returned, so callers get a non-null pointer or an exception. A calendar payload overrides
 * toJson, so jsonEncodedString writes its extra members too, and the result can be read again by
 * fromJsonEncodedString.
 */
#include "notification_payload.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <QLoggingCategory>

#include <array>

Q_LOGGING_CATEGORY(lcNotificationPayload, "lumo.notifications.payload", QtDebugMsg)

namespace zanth {

namespace {

// These are the forms used after a day number, as in "5 марта"; the list runs from January, so the
// index is the month number minus one.
const std::array<const char*, 12> kGenitiveMonths = {"января",   "февраля", "марта",  "апреля",
                                                     "мая",      "июня",    "июля",   "августа",
                                                     "сентября", "октября", "ноября", "декабря"};

// Leaves the key out when there is no value, so a reader finds it absent rather than null.
void putIfSet(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
}

std::optional<QString> textOf(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = json::find(o, key);
    if (json::isAbsent(v))
        return std::nullopt;
    return json::textForm(*v);
}

// The number is read through its text form, so a count sent as the text "45" is accepted. A text
// that is no whole number, such as "45.5", gives none instead of an error, and the rest of the
// payload is still used.
std::optional<std::int64_t> numberOf(const boost::json::object& o, boost::json::string_view key) {
    const std::optional<QString> text = textOf(o, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong number = text->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

NotificationPayload readBase(const boost::json::object& o) {
    NotificationPayload base;
    // Without an "entry" the section stays unknown, the same value that an unlisted name gets.
    if (const std::optional<QString> entry = json::optionalString(o, "entry"))
        base.entry = AppEntryTypeName::fromName(*entry);
    base.entryId = json::optionalString(o, "entry_id");
    base.eventId = json::optionalString(o, "event_id");
    base.link = json::optionalString(o, "link");
    base.title = json::string(o, "title");
    base.message = json::string(o, "message");
    base.clickUrl = json::string(o, "clickUrl");
    base.imageUrl = json::string(o, "imageUrl");
    base.payload = json::string(o, "payload");
    return base;
}

std::shared_ptr<const NotificationPayload> readCalendar(const NotificationPayload& base,
                                                        const boost::json::object& o) {
    // "entry_id" is itself a JSON text inside the outer object. The event's ids, notice type and
    // sequence come from that inner object, while its time, title, organizer and duration come
    // from the outer one.
    const std::optional<boost::json::value> decoded = json::parse(base.entryId.value_or(QString()).toUtf8());
    if (!decoded) {
        qCDebug(lcNotificationPayload) << "calendar \"entry_id\" is no JSON";
        return nullptr;
    }
    const boost::json::object* entry = decoded->if_object();
    // These two members are what makes an entry a calendar one. Checking them here is also what
    // allows the results of textOf to be dereferenced without a test below.
    if (!entry || json::isAbsent(json::find(*entry, "eventId")) ||
        json::isAbsent(json::find(*entry, "noticeType")))
        return nullptr;
    auto calendar = std::make_shared<DazezCalendarNotificationPayload>();
    // Only these five base members are carried over; the event id, both URLs and the payload text
    // keep their defaults. The entry id must be among them, since it holds the inner object that a
    // later read needs.
    calendar->entry = base.entry;
    calendar->entryId = base.entryId;
    calendar->link = base.link;
    calendar->title = base.title;
    calendar->message = base.message;
    calendar->id = *textOf(*entry, "eventId");
    calendar->noticeType = *textOf(*entry, "noticeType");
    // "from" is what the writer puts there; a payload read back keeps its time.
    std::optional<QString> occurAt = textOf(o, "occurAt");
    if (!occurAt)
        occurAt = textOf(o, "from");
    calendar->from = dates::str2DateTimeLocal(occurAt.value_or(QString()));
    calendar->eventTitle = textOf(o, "event_title");
    calendar->organizer = textOf(o, "organizer");
    calendar->rescheduledEventId = textOf(*entry, "rescheduledEventID");
    calendar->notificationId = textOf(*entry, "notificationID");
    calendar->seriesEventId = textOf(*entry, "seriesEventID");
    calendar->durationMin = numberOf(o, "duration");
    calendar->sequence = numberOf(*entry, "sequence");
    return calendar;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString hourMinute(const QDateTime& value) {
    return twoDigits(value.time().hour()) + QLatin1Char(':') + twoDigits(value.time().minute());
}

} // namespace

std::shared_ptr<const NotificationPayload> NotificationPayload::fromJson(const boost::json::object& o) {
    // This runs outside the try block on purpose of the contract: a base member of the wrong type
    // reaches the caller as an exception, while a failure in the calendar part does not.
    NotificationPayload base = readBase(o);
    if (base.entry == AppEntryType::calendar || base.entry == AppEntryType::calendarLocalReminder) {
        try {
            if (auto calendar = readCalendar(base, o))
                return calendar;
        } catch (const std::exception& e) {
            // An unreadable calendar part costs only the calendar details; the notification keeps
            // its title and message as a base payload.
            qCDebug(lcNotificationPayload) << "calendar payload unreadable:" << e.what();
        }
    }
    return std::make_shared<const NotificationPayload>(std::move(base));
}

std::shared_ptr<const NotificationPayload> NotificationPayload::fromJsonEncodedString(const QString& text) {
    const std::optional<boost::json::value> decoded = json::parse(text.toUtf8());
    if (!decoded || !decoded->is_object())
        throw json::ReadError("the notification payload is not a JSON object");
    return fromJson(decoded->as_object());
}

boost::json::object NotificationPayload::toJson() const {
    boost::json::object o;
    o["entry"] = json::fromQString(AppEntryTypeName::name(entry));
    putIfSet(o, "entry_id", entryId);
    putIfSet(o, "event_id", eventId);
    putIfSet(o, "link", link);
    o["title"] = json::fromQString(title);
    o["message"] = json::fromQString(message);
    o["clickUrl"] = json::fromQString(clickUrl);
    o["imageUrl"] = json::fromQString(imageUrl);
    o["payload"] = json::fromQString(payload);
    return o;
}

QString NotificationPayload::jsonEncodedString() const {
    return json::serialize(toJson());
}

NotificationPayload NotificationPayload::copyWith() const {
    NotificationPayload copy;
    // The result is a plain base object whatever it is called on, so the extra members of a
    // calendar payload are not in it.
    copy.entry = AppEntryType::mindBox;
    copy.entryId = entryId;
    copy.eventId = eventId;
    copy.link = link;
    copy.title = title;
    copy.message = message;
    copy.clickUrl = clickUrl;
    copy.imageUrl = imageUrl;
    copy.payload = payload;
    return copy;
}

boost::json::object DazezCalendarNotificationPayload::toJson() const {
    // The base members go in first, among them "entry_id" with the inner object, from which
    // readCalendar takes the ids again. The copies of the ids added below at the top level are not
    // what it reads.
    boost::json::object o = NotificationPayload::toJson();
    o["id"] = json::fromQString(id);
    o["noticeType"] = json::fromQString(noticeType);
    o["from"] = json::fromQString(from.toString(Qt::ISODateWithMs));
    putIfSet(o, "event_title", eventTitle);
    putIfSet(o, "organizer", organizer);
    putIfSet(o, "rescheduledEventID", rescheduledEventId);
    putIfSet(o, "notificationID", notificationId);
    putIfSet(o, "seriesEventID", seriesEventId);
    if (durationMin)
        o["duration"] = *durationMin;
    if (sequence)
        o["sequence"] = *sequence;
    return o;
}

std::optional<QString> DazezCalendarNotificationPayload::prepairDescription(const QDateTime& now) const {
    if (message.isEmpty())
        return std::nullopt;
    const QDate day = from.date();
    QString dateText;
    // The two dates are compared as they stand, with no time zone conversion, so now should be in
    // the same zone as from.
    if (day == now.date())
        dateText = QStringLiteral("сегодня");
    else
        dateText = QStringLiteral("%1 %2 %3")
                       .arg(day.day())
                       .arg(QString::fromUtf8(kGenitiveMonths[static_cast<std::size_t>(day.month() - 1)]))
                       .arg(day.year());
    QString endPart;
    if (durationMin) {
        // The end's date is added only when the event runs past midnight. From 23:30 with 90
        // minutes it ends at 01:00 on the next day, so that day follows in brackets; from 10:00
        // with 90 minutes the part is just " - 11:30".
        const QDateTime end = from.addSecs(*durationMin * 60);
        endPart = QStringLiteral(" - ") + hourMinute(end);
        if (end.date() > day)
            endPart += QStringLiteral(" (") + end.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(')');
    }
    // replace() changes the string it is called on, so it works on a copy and the message keeps
    // its "$DT" marks for the next call.
    QString text = message;
    return text.replace(QStringLiteral("$DT"), dateText + QStringLiteral(" в ") + hourMinute(from) + endPart);
}

Notification Notification::fromFcmRemoteMessage(const RemoteMessage& message) {
    Notification notification;
    std::shared_ptr<const NotificationPayload> payload = NotificationPayload::fromJson(message.data);
    // This covers a missing "entry", an unlisted name and the name "unknown" alike. The texts then
    // come from the data itself, and the early return leaves messageId unset. Calendar payloads
    // cannot get here, so copyWith loses no members.
    if (!message.notification && payload->entry == AppEntryType::unknown) {
        notification.title = payload->title;
        notification.body = payload->message;
        notification.payload = std::make_shared<const NotificationPayload>(payload->copyWith());
        return notification;
    }
    // A data-only message of a known section skips this and keeps an empty title and body; its
    // texts are still available in the payload.
    if (message.notification) {
        notification.title = message.notification->title.value_or(QString());
        notification.body = message.notification->body.value_or(QString());
    }
    notification.payload = std::move(payload);
    notification.messageId = message.messageId;
    return notification;
}

} // namespace zanth
