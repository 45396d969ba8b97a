/*
 * Turns mail messages and the people in them into JSON and back, and works out the name and date
 * texts of a message row. Reading a message hands its "from" and "to" members to
 * MailboxUser::fromJson through the mail_json helpers, and reads its date as text first and then
 * as a time. Writing uses the same keys.
 */
#include "mailbox_message.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth {

namespace mail_json {

std::optional<QDateTime> optionalDate(const boost::json::object& o, boost::json::string_view key) {
    const std::optional<QString> text = json::optionalString(o, key);
    if (!text)
        return std::nullopt;
    return dates::str2DateTimeLocalNullable(*text);
}

// A missing date, or one that yields no text, becomes null, so the key itself stays in the written
// object.
boost::json::value dateValue(const std::optional<QDateTime>& date) {
    if (const auto text = dates::dateTime2UtcIso8601(date))
        return json::fromQString(*text);
    return nullptr;
}

} // namespace mail_json

MailboxUser MailboxUser::fromJson(const boost::json::object& o) {
    MailboxUser user;
    user.displayName = json::string(o, "displayName");
    user.email = json::string(o, "email");
    user.distinguishedName = json::string(o, "distinguishedName");
    user.homeServer = json::string(o, "homeServer");
    return user;
}

boost::json::object MailboxUser::toJson() const {
    return {{"displayName", json::fromQString(displayName)},
            {"email", json::fromQString(email)},
            {"distinguishedName", json::fromQString(distinguishedName)},
            {"homeServer", json::fromQString(homeServer)}};
}

MailboxMessage MailboxMessage::fromJson(const boost::json::object& o) {
    MailboxMessage message;
    message.subject = json::string(o, "subject");
    message.href = json::string(o, "href");
    message.date = mail_json::optionalDate(o, "date");
    message.from = mail_json::optionalObject<MailboxUser>(o, "from");
    message.to = mail_json::optionalObject<MailboxUser>(o, "to");
    message.isRead = json::boolean(o, "read", false);
    return message;
}

boost::json::object MailboxMessage::toJson() const {
    boost::json::object o;
    o["subject"] = json::fromQString(subject);
    o["href"] = json::fromQString(href);
    o["date"] = mail_json::dateValue(date);
    o["from"] = mail_json::optionalValue(from);
    o["to"] = mail_json::optionalValue(to);
    o["read"] = isRead;
    return o;
}

QString mailSenderName(const MailboxMessage& message) {
    // An empty display name counts like a missing person: a sender with only an email falls
    // through to the recipient, and the email is not used as a substitute.
    if (message.from && !message.from->displayName.isEmpty())
        return message.from->displayName;
    if (message.to && !message.to->displayName.isEmpty())
        return message.to->displayName;
    return {};
}

QString mailTileDate(const QDateTime& date, const QDateTime& now) {
    // Both times are converted before their days are compared, so "today" is the user's own day.
    // At UTC+3 a message of 22:30 UTC belongs to the next day and shows there as "1:30", without a
    // leading zero.
    const QDateTime local = date.toLocalTime();
    const QDateTime today = now.toLocalTime();
    if (local.date() == today.date())
        return local.toString(QStringLiteral("H:mm"));
    if (local.date().year() == today.date().year())
        return ExtDateTime::ruAbbrMonthDay(local);
    return ExtDateTime::ruDayMonthYearDotDelimeter(local);
}

} // namespace zanth
