#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QString>

#include <stdexcept>
#include <string_view>

namespace zanth {

// A sync reply of the wrong shape: nothing of it may be applied.
class SyncReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One sync reply that has the shape the sync store walks: an object with a text "next_batch";
// "rooms", its "join", "invite" and "leave" maps and each room section objects when present;
// "presence" and "account_data" objects whose "events" are lists when present.
struct SyncReply {
    QString nextBatch;
    boost::json::object body;

    // Throws SyncReplyError for any other shape.
    static SyncReply read(boost::json::value body);
    // The same from the reply's text.
    static SyncReply parse(std::string_view text);

    const boost::json::object* rooms() const;
    // One of "join", "invite", "leave"; none when absent or empty.
    const boost::json::object* section(std::string_view kind) const;
    const boost::json::array* events(std::string_view part) const;
};

} // namespace zanth
