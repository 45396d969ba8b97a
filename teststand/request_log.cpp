/*
 * Keeps a copy of each recorded request and renders the copies as a JSON array, optionally
 * narrowed by path prefix.
 */
#include "request_log.h"

#include <QByteArray>

namespace teststand {

void RequestLog::record(const Request& request) {
    entries_.push_back({nextId_++, request});
}

// nextId_ is left alone, so an id given out before a clear is not given to a later request.
void RequestLog::clear() {
    entries_.clear();
}

boost::json::array RequestLog::toJson(std::string_view pathPrefix) const {
    boost::json::array out;
    for (const Entry& entry : entries_) {
        const Request& request = entry.request;
        // The decoded path is tried second: "/rooms/%21a" is found by the prefix "/rooms/%21" as
        // well as by "/rooms/!a".
        if (!pathPrefix.empty() && !request.path.starts_with(pathPrefix) &&
            !percentDecode(request.path, false).starts_with(pathPrefix))
            continue;
        boost::json::array headers;
        for (const Header& header : request.headers)
            headers.push_back(
                boost::json::object{{"name", header.name}, {"value", textFromOctets(header.value)}});
        // JSON text must be valid UTF-8, so other bodies go out as Base64. Readers need bodyBase64
        // to tell which form they got.
        const bool asText = isValidUtf8(request.body);
        std::string body = request.body;
        if (!asText)
            body = QByteArray(request.body.data(), static_cast<qsizetype>(request.body.size()))
                       .toBase64()
                       .toStdString();
        out.push_back(boost::json::object{
            {"id", entry.id},
            {"connection", request.connectionId},
            {"method", request.method},
            {"path", request.path},
            {"query", request.rawQuery},
            {"headers", std::move(headers)},
            {"body", std::move(body)},
            {"bodyBase64", !asText},
            {"receivedMs", request.receivedMs},
        });
    }
    return out;
}

} // namespace teststand
