#pragma once

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace zanth {

// A sync reply of the wrong shape: nothing of it may be applied.
class SyncReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One sync reply that has the shape the sync store walks: an object with a text "next_batch";
// "rooms" and its "join", "invite" and "leave" maps objects when present; "presence" and
// "account_data" objects whose "events" are lists when present. A room section that is no object
// is taken out of its map and named in badSections: it spoils only itself.
struct SyncReply {
    struct BadSection {
        QString roomId;
        // "join", "invite" or "leave".
        QString kind;
        QString reason;
    };

    QString nextBatch;
    boost::json::object body;
    QList<BadSection> badSections;

    // Throws SyncReplyError for any other shape.
    static SyncReply read(boost::json::value body);
    // The same from the reply's text.
    static SyncReply parse(std::string_view text);

    const boost::json::object* rooms() const;
    // One of "join", "invite", "leave"; none when absent or empty.
    const boost::json::object* section(std::string_view kind) const;
    boost::json::object* mutableSection(std::string_view kind);
    const boost::json::array* events(std::string_view part) const;
};

// A sync step's outcome; a refusal for too many requests says when the server takes the next one.
struct SyncLoadResult : LoadResult<SyncReply> {
    SyncLoadResult() = default;
    SyncLoadResult(LoadResult<SyncReply> result) : LoadResult<SyncReply>(std::move(result)) {}

    // M_LIMIT_EXCEEDED's retry_after_ms.
    std::optional<std::chrono::milliseconds> retryAfter;
};

} // namespace zanth
