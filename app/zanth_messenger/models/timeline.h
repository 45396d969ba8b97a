#pragma once

#include "event.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QDateTime>
#include <QList>
#include <QRgb>
#include <QString>

#include <memory>
#include <optional>

// Ordering, grouping and wording of rooms and events.
namespace zanth::messenger {

class Room;

// Local events between the days of a timeline and above the first unread event.
Event makeDateDividerEvent(const QDateTime& dayStart);
Event makeUnreadDividerEvent(const QDateTime& time);

// Room order: a pinned room first, then the later last event (whole milliseconds).
// Negative when a goes first, 0 for equal, positive when b goes first.
int roomsSorter(const Room& a, const Room& b);
int roomsSorterByLastEventDate(const Room& a, const Room& b);
QList<std::shared_ptr<Room>>& sortRooms(QList<std::shared_ptr<Room>>& rooms);
// Newest send time first.
QList<Event>& sortEvents(QList<Event>& events);

struct MessageDateGroup {
    // Milliseconds since the epoch of the local midnight that starts the day.
    std::int64_t date = 0;
    QList<Event> events;
    bool operator==(const MessageDateGroup&) const = default;
};

QList<MessageDateGroup> groupMessages(const QList<Event>& events);
// Newest first, each day's events followed by its divider.
QList<Event> sortAndSplitEventsByDate(const QList<Event>& events);
// Whether one event is drawn in a timeline; filterEvents keeps exactly these.
bool isShownInTimeline(const Event& event, bool hideCreateRoomEvent = false);
// The events a timeline shows, in the given order.
QList<Event> filterEvents(const QList<Event>& events, bool hideCreateRoomEvent = false);

// The date label of a message in lists (local time, ru_RU).
QString humanizeMessageDate(const QDateTime& time);

// Previews, sentences and failure texts of events.
QString messageTypeText(const Event& event);
QString actionMessageText(const Event& event);
QString failMessageForUser(const Event& event);
// The send time as hours and minutes.
QString dateMeta(const Event& event);

// The small icon before a preview: a glyph of the icon font or a standard icon.
struct MessageTypeIcon {
    enum class Kind { glyph, equaliser, file, location };
    Kind kind = Kind::glyph;
    char32_t codePoint = 0;
    bool operator==(const MessageTypeIcon&) const = default;
};
std::optional<MessageTypeIcon> typeIcon(const Event& event);

enum class MessageStatusIcon { errorOutline, timer, check, doubleCheck };
MessageStatusIcon statusIcon(const Event& event);

// Blanks that leave room for the meta row on a bubble's last line.
QString createSpacer(const Event& event, bool isEdited, bool isPinned);

// What the message bubbles' two text styles set over the theme's large body style.
struct MessageTextStyle {
    double size = 0;
    double height = 0;
    int fontWeight = 400;
    std::optional<QRgb> color;
    std::optional<QString> decoration;
    std::optional<double> letterSpacing;
    bool operator==(const MessageTextStyle&) const = default;
};
MessageTextStyle messageContentStyle(MessengerScale scale, std::optional<QRgb> color = std::nullopt,
                                     std::optional<QString> decoration = std::nullopt,
                                     std::optional<int> fontWeight = std::nullopt,
                                     std::optional<double> height = std::nullopt,
                                     std::optional<double> size = std::nullopt);
MessageTextStyle messageSecondaryStyle(MessengerScale scale, bool lightTheme,
                                       std::optional<QRgb> color = std::nullopt,
                                       std::optional<int> fontWeight = std::nullopt,
                                       std::optional<double> height = std::nullopt,
                                       std::optional<double> letterSpacing = std::nullopt);

// Plural texts: exactly 0, 1 and 2 take their own forms, other counts their Russian category.
namespace matrixStrings {
QString oneMoreEvent(std::int64_t n);
QString usersTyping(std::int64_t n);
QString secondsPlural(std::int64_t n);
QString minutesPlural(std::int64_t n);
} // namespace matrixStrings

} // namespace zanth::messenger
