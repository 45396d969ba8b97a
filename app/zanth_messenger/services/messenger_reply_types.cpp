#include "messenger_reply_types.h"

#include "zanth_messenger/utils/matrix_json.h"

#include <boost/json/array.hpp>

#include <stdexcept>

namespace zanth {

namespace mj = messenger::mj;
using messenger::Event;

namespace {

QStringList texts(const boost::json::value* v) {
    QStringList out;
    if (const auto* items = mj::array(v)) {
        for (const auto& item : *items) {
            if (const auto t = mj::string(&item))
                out << *t;
        }
    }
    return out;
}

boost::json::array jsonTexts(const QStringList& items) {
    boost::json::array out;
    for (const QString& item : items)
        out.emplace_back(item.toStdString());
    return out;
}

} // namespace

RelationsEventsResponse RelationsEventsResponse::fromJson(const boost::json::object& json) {
    RelationsEventsResponse page;
    if (const auto* chunk = mj::array(json.if_contains("chunk"))) {
        for (const auto& item : *chunk) {
            if (!item.is_object())
                throw json::ReadError("relations: a chunk item is not an object");
            page.chunk << Event::fromJson(item.get_object());
        }
    }
    page.nextBatch = mj::string(json.if_contains("next_batch"));
    page.prevBatch = mj::string(json.if_contains("prev_batch"));
    return page;
}

boost::json::object RelationsEventsResponse::toJson() const {
    boost::json::array events;
    for (const Event& event : chunk)
        events.push_back(event.toJson());
    boost::json::object out{{"chunk", std::move(events)}};
    if (nextBatch)
        out["next_batch"] = nextBatch->toStdString();
    if (prevBatch)
        out["prev_batch"] = prevBatch->toStdString();
    return out;
}

SearchEventsResponse SearchEventsResponse::fromSearchReply(const boost::json::object& reply) {
    SearchEventsResponse found;
    const auto* categories = mj::object(reply.if_contains("search_categories"));
    const auto* roomEvents = categories ? mj::object(categories->if_contains("room_events")) : nullptr;
    if (!roomEvents)
        return found;
    if (const auto* results = mj::array(roomEvents->if_contains("results"))) {
        for (const auto& item : *results) {
            const auto* hit = mj::object(&item);
            const auto* event = hit ? mj::object(hit->if_contains("result")) : nullptr;
            if (!event)
                continue;
            found.results << SearchEventsResult{mj::number(hit->if_contains("rank")).value_or(0),
                                                Event::fromMatrixEvent(*event)};
        }
    }
    found.count = mj::integer(roomEvents->if_contains("count")).value_or(0);
    found.highlights = texts(roomEvents->if_contains("highlights"));
    return found;
}

QString attachedContentPath(AttachedContentType kind) {
    switch (kind) {
    case AttachedContentType::visual:
        return QStringLiteral("visual");
    case AttachedContentType::audio:
        return QStringLiteral("audio");
    case AttachedContentType::link:
        return QStringLiteral("link");
    case AttachedContentType::voice:
        return QStringLiteral("voice");
    }
    return {};
}

boost::json::object composeArchivedRoomFilter(const QStringList& notRooms) {
    const auto none = [] { return boost::json::object{{"limit", 0}, {"types", boost::json::array()}}; };
    boost::json::object room;
    room["ephemeral"] = none();
    room["include_leave"] = true;
    room["not_rooms"] = jsonTexts(notRooms);
    room["state"] = boost::json::object{
        {"types", boost::json::array{"m.room.name", "m.room.avatar", "m.room.create", "m.room.join_rules"}},
        {"lazy_load_members", true}};
    room["timeline"] = boost::json::object{{"limit", 10}, {"types", boost::json::array{"m.room.message"}}};
    boost::json::object filter;
    filter["presence"] = none();
    filter["room"] = std::move(room);
    return filter;
}

MessengerSearchUsersResponse MessengerSearchUsersResponse::fromJson(const boost::json::object& json) {
    const auto limited = mj::boolean(json.if_contains("limited"));
    if (!limited)
        throw std::invalid_argument("user search: \"limited\" is missing");
    MessengerSearchUsersResponse answer;
    answer.limited = *limited;
    if (const auto* results = mj::array(json.if_contains("results"))) {
        for (const auto& item : *results) {
            if (!item.is_object())
                throw json::ReadError("user search: a result is not an object");
            answer.results << messenger::MatrixProfile::fromJson(item.get_object());
        }
    }
    answer.regionalUnits = texts(json.if_contains("regional_units"));
    answer.usualUnits = texts(json.if_contains("usual_units"));
    answer.titles = texts(json.if_contains("titles"));
    return answer;
}

boost::json::object MessengerSearchUsersResponse::toJson() const {
    boost::json::array profiles;
    for (const auto& profile : results)
        profiles.push_back(profile.toJson());
    return {{"limited", limited},
            {"results", std::move(profiles)},
            {"regional_units", jsonTexts(regionalUnits)},
            {"usual_units", jsonTexts(usualUnits)},
            {"titles", jsonTexts(titles)}};
}

} // namespace zanth
