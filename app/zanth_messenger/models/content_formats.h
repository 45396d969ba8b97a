#pragma once

#include "event.h"
#include "messenger_file.h"
#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QList>
#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>

namespace zanth {
class BaseCmsActivity;
class CmsDiscount;
class CmsNews;
class CmsStory;
class ZanthUser;
} // namespace zanth

// The contents the client writes to the homeserver.
namespace zanth::messenger {


// {"msgtype", "body", every member of others, "extra" when not empty}.
boost::json::object messageToContent(const std::optional<QString>& body,
                                     const QString& type = QStringLiteral("m.text"),
                                     const std::optional<boost::json::object>& others = std::nullopt,
                                     const std::optional<boost::json::array>& extra = std::nullopt);
// One uploaded file: "msgtype", "body" and "filename" (the name), "url" when there is one,
// "fileInfo" (null when none).
boost::json::object messageFileContent(const QString& msgtype, const QString& name,
                                       const std::optional<QString>& url,
                                       const std::optional<boost::json::object>& info);
boost::json::object messengerFileToContent(const MessengerFile& file, const std::optional<QString>& url);
boost::json::object messageImageContent(const QString& name, const MessengerImageFileInfo& imageInfo,
                                        const std::optional<QString>& url);
// Music: the cover's image entry (when given) and the track.
boost::json::object messageAudioContent(const std::optional<boost::json::object>& cover, const QString& name,
                                        const std::optional<QString>& text,
                                        const std::optional<QString>& url);

// The shared items as messages: {"msgtype": the kind, "body": the item's JSON text}.
boost::json::object toMessage(const CmsDiscount& item);
boost::json::object toMessage(const CmsNews& item);
boost::json::object toMessage(const CmsStory& item);
boost::json::object toMessage(const BaseCmsActivity& item);
boost::json::object toMessage(const DazezCalendarEvent& item);
boost::json::object toMessage(const ZanthUser& user);

// {"m.relates_to": {"rel_type", "event_id", then every member of extra}}.
boost::json::object generateRelatedToMap(const QString& eventId, const QString& relType,
                                         const std::optional<boost::json::object>& extra = std::nullopt);

// A comment in the thread of rootEventId, and the notice that a post's thread status changed.
boost::json::object commentContent(const QString& text, const QString& rootEventId);
boost::json::object threadStatusChangedContent(const QString& eventId);

// The content to send: an edit starts from the edited message, a reply carries the quoted
// fallback. Another user's quoted HTML is cut to the Matrix HTML subset first.
boost::json::object parseMessageContent(boost::json::object content, const std::optional<Event>& editTo,
                                        const std::optional<Event>& replyTo, bool onBehalfOfChannel);

// Cuts HTML to the subset Matrix clients accept in messages: no images, scripts or
// styles; links only to http, https and the permalink prefix.
QString sanitizeMatrixHtml(const QString& html);

// The permalink prefix of reply fallbacks.
inline const QString kPermalinkPrefix = QStringLiteral("https://matrix.to/#/");

} // namespace zanth::messenger
