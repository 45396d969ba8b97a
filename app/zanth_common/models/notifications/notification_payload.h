#pragma once

#include "app_entry_type.h"

#include <boost/json.hpp>

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace zanth {

// What a notification belongs to and opens; flat JSON in push data, a JSON text in a local one.
struct NotificationPayload {
    AppEntryType entry = AppEntryType::unknown;
    std::optional<QString> entryId;
    std::optional<QString> eventId;
    std::optional<QString> link;
    QString title;
    QString message;
    QString clickUrl;
    QString imageUrl;
    QString payload;

    virtual ~NotificationPayload() = default;

    // A calendar payload for the calendar sections when "entry_id" carries one; a member of the
    // wrong type throws json::ReadError.
    static std::shared_ptr<const NotificationPayload> fromJson(const boost::json::object& o);
    // Throws json::ReadError when the text is not a JSON object.
    static std::shared_ptr<const NotificationPayload> fromJsonEncodedString(const QString& text);

    virtual boost::json::object toJson() const;
    QString jsonEncodedString() const;
    // The base members with the section set to mindBox.
    NotificationPayload copyWith() const;
};

struct DazezCalendarNotificationPayload final : NotificationPayload {
    QString id;
    QString noticeType;
    QDateTime from;
    std::optional<QString> eventTitle;
    std::optional<QString> organizer;
    std::optional<QString> rescheduledEventId;
    std::optional<QString> notificationId;
    std::optional<QString> seriesEventId;
    std::optional<std::int64_t> durationMin;
    std::optional<std::int64_t> sequence;

    boost::json::object toJson() const override;
    // The message with every "$DT" replaced by the event's date and time; none without a message.
    std::optional<QString> prepairDescription(const QDateTime& now = QDateTime::currentDateTime()) const;
};

struct RemoteMessage {
    struct Part {
        std::optional<QString> title;
        std::optional<QString> body;
    };
    std::optional<QString> messageId;
    std::optional<Part> notification;
    boost::json::object data;
};

struct Notification {
    std::optional<QString> messageId;
    QString title;
    QString body;
    std::shared_ptr<const NotificationPayload> payload;

    // A data-only message of no known section is a marketing message (mindBox).
    static Notification fromFcmRemoteMessage(const RemoteMessage& message);
};

} // namespace zanth
