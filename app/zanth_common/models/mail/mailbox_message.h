#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth {

// A sender or recipient of a mail message.
struct MailboxUser {
    QString displayName;
    QString email;

    bool operator==(const MailboxUser&) const = default;
};

// One message of a mailbox folder, as its row shows it.
struct MailboxMessage {
    QString subject;
    // The message's address in the mail service; empty: the row opens nothing.
    QString href;
    std::optional<QDateTime> date;
    std::optional<MailboxUser> from;
    std::optional<MailboxUser> to;
    bool read = false;

    bool operator==(const MailboxMessage&) const = default;
};

// The name a row shows: the sender's, else the recipient's, else none.
QString mailSenderName(const MailboxMessage& message);

// The date as a row shows it against `now`: "H:mm" on its day, the day and the short month in
// the same year, "dd.MM.yyyy" before.
QString mailTileDate(const QDateTime& date, const QDateTime& now);

} // namespace zanth
