#include "sync_reply.h"

#include <boost/json/parse.hpp>

namespace zanth {

namespace {

void requireEventsList(const boost::json::object& body, std::string_view part) {
    const boost::json::value* value = body.if_contains(part);
    if (!value)
        return;
    if (!value->is_object())
        throw SyncReplyError(std::string(part) + " is not an object");
    const boost::json::value* events = value->get_object().if_contains("events");
    if (events && !events->is_array())
        throw SyncReplyError(std::string(part) + ".events is not a list");
}

} // namespace

SyncReply SyncReply::read(boost::json::value body) {
    if (!body.is_object())
        throw SyncReplyError("the reply is not an object");
    boost::json::object& object = body.get_object();
    const boost::json::value* next = object.if_contains("next_batch");
    if (!next || !next->is_string() || next->get_string().empty())
        throw SyncReplyError("the reply has no next_batch");
    requireEventsList(object, "presence");
    requireEventsList(object, "account_data");
    SyncReply reply;
    if (boost::json::value* rooms = object.if_contains("rooms")) {
        if (!rooms->is_object())
            throw SyncReplyError("rooms is not an object");
        for (const char* kind : {"join", "invite", "leave"}) {
            boost::json::value* section = rooms->get_object().if_contains(kind);
            if (!section)
                continue;
            if (!section->is_object())
                throw SyncReplyError(std::string("rooms.") + kind + " is not an object");
            boost::json::object& map = section->get_object();
            for (auto it = map.begin(); it != map.end();) {
                if (it->value().is_object()) {
                    ++it;
                    continue;
                }
                reply.badSections.append(
                    {QString::fromUtf8(it->key().data(), static_cast<qsizetype>(it->key().size())),
                     QString::fromLatin1(kind), QStringLiteral("the room section is not an object")});
                it = map.erase(it);
            }
        }
    }
    reply.nextBatch =
        QString::fromUtf8(next->get_string().data(), static_cast<qsizetype>(next->get_string().size()));
    reply.body = std::move(object);
    return reply;
}

SyncReply SyncReply::parse(std::string_view text) {
    boost::system::error_code error;
    boost::json::value body = boost::json::parse(text, error);
    if (error)
        throw SyncReplyError("the reply is not JSON: " + error.message());
    return read(std::move(body));
}

const boost::json::object* SyncReply::rooms() const {
    const boost::json::value* rooms = body.if_contains("rooms");
    return rooms ? &rooms->get_object() : nullptr;
}

const boost::json::object* SyncReply::section(std::string_view kind) const {
    const boost::json::object* all = rooms();
    const boost::json::value* section = all ? all->if_contains(kind) : nullptr;
    if (!section || section->get_object().empty())
        return nullptr;
    return &section->get_object();
}

boost::json::object* SyncReply::mutableSection(std::string_view kind) {
    return const_cast<boost::json::object*>(section(kind));
}

const boost::json::array* SyncReply::events(std::string_view part) const {
    const boost::json::value* value = body.if_contains(part);
    const boost::json::value* events = value ? value->get_object().if_contains("events") : nullptr;
    return events ? &events->get_array() : nullptr;
}

} // namespace zanth
