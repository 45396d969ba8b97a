#pragma once

#include "zanth_common/services/network/request_response_log.h"

#include <boost/json/value.hpp>

#include <QString>

#include <optional>

namespace zanth::logs {

// What stands where a value is missing (a pending entry's delay, a failure without a reply).
inline const QString kMissing = QStringLiteral("—");
// Longer texts are cut on screen (the copied report keeps them whole).
inline constexpr qsizetype kShownTextLimit = 64 * 1024;

// The address with its percent-escapes decoded; the raw text when an escape is broken or the
// bytes are not UTF-8.
QString decodedUrl(const QString& url);
// "GET: https://…" with the address decoded.
QString cardTitle(const RequestResponseLog& entry);
// "HH:mm:ss - 120 ms", "—" for a delay not known yet.
QString cardTimeLine(const RequestResponseLog& entry);
bool isSlow(const RequestResponseLog& entry);
// The reply's status, else the failure's reply's; none for a pending entry or a failure without
// a reply.
std::optional<int> statusCode(const RequestResponseLog& entry);
// "Статус: 200"; only for an entry with a reply or a failure.
QString cardStatusLine(const RequestResponseLog& entry);
// Green only for a reply with 200.
bool isSuccessStatus(const RequestResponseLog& entry);
bool canOpen(const RequestResponseLog& entry);

// The user-facing text of a failure; showing it posts no application event and signs no one out.
QString failureDescription(const HttpFailure& failure);
// The phone layout's error row: the status (or "—"), ": " and the description.
QString errorRowText(const HttpFailure& failure);
// The underlying error (the transport's text, "—" when the server answered), ": " and the
// description: the wide layout's error row and the copied report.
QString errorDetailText(const HttpFailure& failure);

// The values the pages write as JSON. A body that is not JSON is its text, or a note of its size
// when it is binary; a multipart body lists its fields (files by name).
boost::json::value requestBody(const HttpRequest& request);
boost::json::value replyBody(const HttpReply& reply);
boost::json::value requestHeaders(const HttpRequest& request);
// Each name with its list of values.
boost::json::value replyHeaders(const HttpReply& reply);
boost::json::value queryParameters(const HttpRequest& request);
bool hasRequestBody(const HttpRequest& request);

// Indented by two blanks; a text value is a quoted JSON string.
QString prettyText(const boost::json::value& value);
// The report the copy row puts on the clipboard: "request", "response" and "error".
QString copiedReport(const RequestResponseLog& entry);

} // namespace zanth::logs
