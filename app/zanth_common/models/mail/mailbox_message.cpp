#include "mailbox_message.h"

#include "zanth_common/utils/ext_date_time.h"

namespace zanth {

QString mailSenderName(const MailboxMessage& message) {
    if (message.from && !message.from->displayName.isEmpty())
        return message.from->displayName;
    if (message.to && !message.to->displayName.isEmpty())
        return message.to->displayName;
    return {};
}

QString mailTileDate(const QDateTime& date, const QDateTime& now) {
    const QDateTime local = date.toLocalTime();
    const QDateTime today = now.toLocalTime();
    if (local.date() == today.date())
        return local.toString(QStringLiteral("H:mm"));
    if (local.date().year() == today.date().year())
        return ExtDateTime::ruAbbrMonthDay(local);
    return ExtDateTime::ruDayMonthYearDotDelimeter(local);
}

} // namespace zanth
