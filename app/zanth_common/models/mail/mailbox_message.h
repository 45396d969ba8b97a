#pragma once

#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth {

// A sender or recipient of a mail message, and the owner of a mailbox.
struct MailboxUser {
    QString displayName;
    QString email;
    // The Notes distinguished name and home server.
    QString distinguishedName;
    QString homeServer;

    // The shown name is no part of who the person is.
    bool operator==(const MailboxUser& other) const {
        return email == other.email && distinguishedName == other.distinguishedName && homeServer == other.homeServer;
    }

    // Throws json::ReadError on a value of the wrong type.
    static MailboxUser fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

// One message of a mailbox folder, as its row shows it. The read flag is the one thing the stores
// change in place.
struct MailboxMessage {
    QString subject;
    // The message's address in the mail service; empty: the row opens nothing.
    QString href;
    std::optional<QDateTime> date;
    std::optional<MailboxUser> from;
    std::optional<MailboxUser> to;
    bool isRead = false;

    bool operator==(const MailboxMessage& other) const {
        return subject == other.subject && href == other.href && isRead == other.isRead;
    }

    static MailboxMessage fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

// The name a row shows: the sender's, else the recipient's, else none.
QString mailSenderName(const MailboxMessage& message);

// The date as a row shows it against `now`: "H:mm" on its day, the day and the short month in
// the same year, "dd.MM.yyyy" before.
QString mailTileDate(const QDateTime& date, const QDateTime& now);

namespace mail_json {

// An optional member of an object read as T: absent or null gives none; another type than an
// object throws.
template <typename T> std::optional<T> optionalObject(const boost::json::object& o, boost::json::string_view key) {
    if (const boost::json::object* member = json::optionalObject(o, key))
        return T::fromJson(*member);
    return std::nullopt;
}
// The written form of such a member: none is null.
template <typename T> boost::json::value optionalValue(const std::optional<T>& member) {
    return member ? boost::json::value(member->toJson()) : boost::json::value(nullptr);
}
// A date by the lenient reading of the services: a text that does not parse gives none.
std::optional<QDateTime> optionalDate(const boost::json::object& o, boost::json::string_view key);
boost::json::value dateValue(const std::optional<QDateTime>& date);

} // namespace mail_json

} // namespace zanth
