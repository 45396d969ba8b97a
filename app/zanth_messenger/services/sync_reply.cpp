#include "sync_reply.h"
#include "zanth_common/utils/json_parse.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value_stack.hpp>

#include <array>
#include <deque>
#include <string>
#include <unordered_map>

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

// The checks of the reply's top level; its token.
QString checkTop(const boost::json::object& object) {
    const boost::json::value* next = object.if_contains("next_batch");
    if (!next || !next->is_string() || next->get_string().empty())
        throw SyncReplyError("the reply has no next_batch");
    requireEventsList(object, "presence");
    requireEventsList(object, "account_data");
    return QString::fromUtf8(next->get_string().data(), static_cast<qsizetype>(next->get_string().size()));
}

constexpr std::array<std::string_view, 3> kKinds{"join", "invite", "leave"};
// Where each kind's section holds its state events, the part a huge section is cut in.
constexpr std::array<std::string_view, 3> kPartKeys{"state", "invite_state", "state"};

const QString kNotAnObject = QStringLiteral("the room section is not an object");

} // namespace

SyncReply SyncReply::read(boost::json::value body) {
    if (!body.is_object())
        throw SyncReplyError("the reply is not an object");
    boost::json::object& object = body.get_object();
    const QString nextBatch = checkTop(object);
    SyncReply reply;
    if (boost::json::value* rooms = object.if_contains("rooms")) {
        if (!rooms->is_object())
            throw SyncReplyError("rooms is not an object");
        for (const std::string_view kind : kKinds) {
            boost::json::value* section = rooms->get_object().if_contains(kind);
            if (!section)
                continue;
            if (!section->is_object())
                throw SyncReplyError("rooms." + std::string(kind) + " is not an object");
            boost::json::object& map = section->get_object();
            for (auto it = map.begin(); it != map.end();) {
                if (it->value().is_object()) {
                    ++it;
                    continue;
                }
                reply.badSections.append(
                    {QString::fromUtf8(it->key().data(), static_cast<qsizetype>(it->key().size())),
                     QString::fromLatin1(kind.data(), qsizetype(kind.size())), kNotAnObject});
                it = map.erase(it);
            }
        }
    }
    reply.nextBatch = nextBatch;
    reply.body = std::move(object);
    return reply;
}

SyncReply SyncReply::parse(std::string_view text) {
    boost::system::error_code error;
    // A member's content nests as deep as they like: deeper than the reader keeps, it reads as null.
    boost::json::value body = json::parseText(text, error);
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

SyncRoomSections& SyncReply::roomSections() {
    if (!m_sections) {
        m_sections = std::make_shared<SyncRoomSections>();
        m_sections->takeFrom(body);
    }
    return *m_sections;
}

qsizetype SyncReply::roomSectionCount() const {
    if (m_sections)
        return m_sections->count();
    qsizetype count = 0;
    for (const std::string_view kind : kKinds) {
        if (const boost::json::object* map = section(kind))
            count += qsizetype(map->size());
    }
    return count;
}

// Walks a reply's text with the incremental parser, twice. The check builds the document of all but
// the room sections, notes each section (a room id seen twice in one map counts as its last, as in
// a document) and where the text breaks; the reading hands the sections out as documents, one at
// a time, the last of each room id only. A whole section whose state events the check found in one
// list, under a key given once, has those events built one at a time and handed out in parts as
// they come, so that neither the section nor the work of applying it is ever one huge piece.
struct SyncRoomSections::Reader {
    enum class Frame : std::uint8_t {
        top,
        rest,
        rooms,
        roomsOther,
        map,
        // A section built as a document, and a container inside one.
        section,
        inSection,
        // A section's state object, its list of events, and a container inside one event, where
        // the section is cut in parts.
        partOf,
        partEvents,
        inEvent,
        // A section the check only walks through, and its state object.
        counted,
        countedPart,
        skip,
    };
    enum class To : std::uint8_t { rest, section, event, none };

    struct Seen {
        int count = 0;
        bool good = false;
        bool whole = false;
        // How often the state key and, inside it, "events" came, and whether the events were a list.
        int partKeys = 0;
        int eventKeys = 0;
        bool eventsListed = false;

        bool cuttable() const { return good && whole && partKeys == 1 && eventKeys == 1 && eventsListed; }
    };

    // The walk's handler: forwards to the reader.
    struct Handler {
        static constexpr std::size_t max_object_size = boost::json::object::max_size();
        static constexpr std::size_t max_array_size = boost::json::array::max_size();
        static constexpr std::size_t max_key_size = boost::json::string::max_size();
        static constexpr std::size_t max_string_size = boost::json::string::max_size();

        Reader* r = nullptr;
        using ec_t = boost::json::error_code;
        using sv = boost::json::string_view;

        bool on_document_begin(ec_t&) { return true; }
        bool on_document_end(ec_t&) { return true; }
        bool on_object_begin(ec_t& ec) { return r->open(true, ec); }
        bool on_object_end(std::size_t n, ec_t&) { return r->close(true, n); }
        bool on_array_begin(ec_t& ec) { return r->open(false, ec); }
        bool on_array_end(std::size_t n, ec_t&) { return r->close(false, n); }
        bool on_key_part(sv s, std::size_t, ec_t&) { return r->keyPart(s, false); }
        bool on_key(sv s, std::size_t, ec_t&) { return r->keyPart(s, true); }
        bool on_string_part(sv s, std::size_t, ec_t& ec) { return r->stringPart(s, false, ec); }
        bool on_string(sv s, std::size_t, ec_t& ec) { return r->stringPart(s, true, ec); }
        bool on_number_part(sv, ec_t&) { return true; }
        bool on_int64(std::int64_t v, sv, ec_t& ec) {
            return r->scalar(ec, [v](boost::json::value_stack& st) { st.push_int64(v); });
        }
        bool on_uint64(std::uint64_t v, sv, ec_t& ec) {
            return r->scalar(ec, [v](boost::json::value_stack& st) { st.push_uint64(v); });
        }
        bool on_double(double v, sv, ec_t& ec) {
            return r->scalar(ec, [v](boost::json::value_stack& st) { st.push_double(v); });
        }
        bool on_bool(bool v, ec_t& ec) {
            return r->scalar(ec, [v](boost::json::value_stack& st) { st.push_bool(v); });
        }
        bool on_null(ec_t& ec) {
            return r->scalar(ec, [](boost::json::value_stack& st) { st.push_null(); });
        }
        bool on_comment_part(sv, ec_t&) { return true; }
        bool on_comment(sv, ec_t&) { return true; }
    };

    // Parts of the text, in order; the reading lets each go once it is read.
    std::deque<QByteArray> text;
    std::size_t offset = 0;
    boost::json::basic_parser<Handler> parser{json::parseOptions()};

    bool reading = false;
    std::vector<Frame> frames;
    std::string key;
    std::string lastKey;
    int map = -1;
    std::string roomId;
    To stringTo = To::none;
    bool inString = false;
    std::string shapeError;
    boost::json::value_stack rest;
    boost::json::value_stack section;
    SyncSectionParts limits;
    // The section being walked (the check), or cut in parts (the reading).
    Seen* current = nullptr;
    bool cutting = false;
    boost::json::value_stack event;
    boost::json::array pending;
    std::size_t pendingBytes = 0;
    std::array<std::unordered_map<std::string, Seen>, 3> seen;
    std::vector<std::pair<int, std::string>> firstSeen;
    std::array<std::unordered_map<std::string, int>, 3> taken;
    int roomsSeen = 0;
    int roomsTaken = 0;
    std::string roomsError;
    std::array<int, 3> mapsSeen{};
    std::array<int, 3> mapsTaken{};
    std::array<std::string, 3> mapErrors;
    std::deque<Section> ready;
    // The sections are handed out joined rooms first, then invitations, then left rooms, as a
    // document's are walked: a section whose map comes before an earlier kind's in the text waits.
    std::array<std::deque<Section>, 3> held;
    std::array<bool, 3> mapDone{};
    bool done = false;

    Reader() {
        parser.handler().r = this;
        rest.reset();
    }

    // A shape the check saw that refuses the reply as a whole.
    std::string refusal() const {
        if (!shapeError.empty())
            return shapeError;
        if (!roomsError.empty())
            return roomsError;
        for (const std::string& error : mapErrors) {
            if (!error.empty())
                return error;
        }
        return {};
    }

    boost::json::value_stack* stackOf(To to) {
        if (to == To::rest)
            return reading ? nullptr : &rest;
        if (to == To::section)
            return &section;
        if (to == To::event)
            return &event;
        return nullptr;
    }
    // Where what is inside the innermost container goes.
    To inside() const {
        if (frames.empty())
            return To::none;
        switch (frames.back()) {
        case Frame::top:
        case Frame::rest:
            return To::rest;
        case Frame::section:
        case Frame::inSection:
        case Frame::partOf:
            return To::section;
        case Frame::inEvent:
            return To::event;
        default:
            return To::none;
        }
    }
    bool fail(boost::json::error_code& ec, std::string error) {
        shapeError = std::move(error);
        ec = boost::json::error::exception;
        return false;
    }

    // A value starts: where it goes, and the frame it opens when it is a container.
    bool start(bool container, bool object, To& to, Frame& frame, boost::json::error_code& ec) {
        if (frames.empty()) {
            if (!object)
                return fail(ec, "the reply is not an object");
            to = To::rest;
            frame = Frame::top;
            return true;
        }
        switch (frames.back()) {
        case Frame::top:
            if (lastKey == "rooms") {
                // As in a document, a key given twice counts as its last.
                to = To::none;
                frame = Frame::skip;
                if (!reading) {
                    ++roomsSeen;
                    roomsError = object ? std::string() : std::string("rooms is not an object");
                    mapErrors = {};
                    mapsSeen = {};
                    for (auto& m : seen)
                        m.clear();
                    firstSeen.clear();
                    // The rest keeps an empty "rooms" in its place.
                    if (object)
                        frame = Frame::rooms;
                    else if (container)
                        frame = Frame::roomsOther;
                    else
                        rest.push_object(0);
                } else if (++roomsTaken == roomsSeen && object) {
                    mapsTaken = {};
                    frame = Frame::rooms;
                }
                return true;
            }
            to = To::rest;
            frame = Frame::rest;
            return true;
        case Frame::rest:
            to = To::rest;
            frame = Frame::rest;
            return true;
        case Frame::rooms:
            for (std::size_t i = 0; i < kKinds.size(); ++i) {
                if (lastKey != kKinds[i])
                    continue;
                to = To::none;
                map = int(i);
                frame = Frame::skip;
                if (!reading) {
                    ++mapsSeen[i];
                    mapErrors[i] = object ? std::string() : "rooms." + lastKey + " is not an object";
                    seen[i].clear();
                    std::erase_if(firstSeen, [i](const auto& entry) { return entry.first == int(i); });
                    if (object)
                        frame = Frame::map;
                } else if (++mapsTaken[i] == mapsSeen[i] && object) {
                    frame = Frame::map;
                }
                return true;
            }
            to = To::none;
            frame = Frame::skip;
            return true;
        case Frame::map: {
            roomId = lastKey;
            to = To::none;
            frame = Frame::skip;
            if (!reading) {
                Seen& s = seen[std::size_t(map)][roomId];
                if (s.count++ == 0)
                    firstSeen.emplace_back(map, roomId);
                s = {s.count, object};
                current = &s;
                if (object)
                    frame = Frame::counted;
                return true;
            }
            const int occurrence = ++taken[std::size_t(map)][roomId];
            const auto found = seen[std::size_t(map)].find(roomId);
            const bool last = found != seen[std::size_t(map)].end() && found->second.count == occurrence;
            if (object && last) {
                section.reset();
                to = To::section;
                frame = Frame::section;
                cutting = found->second.cuttable();
                pending = boost::json::array();
                pendingBytes = 0;
            }
            // The room's last occurrence: nothing asks about it again, and over the thousands of rooms
            // of a first sync these records came to megabytes held until the reply's end.
            if (last) {
                seen[std::size_t(map)].erase(found);
                taken[std::size_t(map)].erase(roomId);
            }
            return true;
        }
        case Frame::section:
            to = To::section;
            frame = cutting && object && lastKey == kPartKeys[std::size_t(map)] ? Frame::partOf : Frame::inSection;
            return true;
        case Frame::partOf:
            to = To::section;
            frame = container && !object && lastKey == "events" ? Frame::partEvents : Frame::inSection;
            return true;
        case Frame::inSection:
            to = To::section;
            frame = Frame::inSection;
            return true;
        case Frame::partEvents:
            event.reset();
            to = To::event;
            frame = Frame::inEvent;
            return true;
        case Frame::inEvent:
            to = To::event;
            frame = Frame::inEvent;
            return true;
        case Frame::counted:
            to = To::none;
            frame = Frame::skip;
            if (lastKey == kPartKeys[std::size_t(map)]) {
                ++current->partKeys;
                if (object)
                    frame = Frame::countedPart;
            }
            return true;
        case Frame::countedPart:
            to = To::none;
            frame = Frame::skip;
            if (lastKey == "events") {
                ++current->eventKeys;
                current->eventsListed = container && !object;
            }
            return true;
        case Frame::roomsOther:
        case Frame::skip:
            to = To::none;
            frame = Frame::skip;
            return true;
        }
        return true;
    }

    bool open(bool object, boost::json::error_code& ec) {
        To to;
        Frame frame;
        if (!start(true, object, to, frame, ec))
            return false;
        frames.push_back(frame);
        return true;
    }

    bool close(bool object, std::size_t n) {
        const Frame frame = frames.back();
        frames.pop_back();
        To to = To::none;
        if (frame == Frame::top || frame == Frame::rest)
            to = To::rest;
        else if (frame == Frame::section || frame == Frame::inSection || frame == Frame::partOf)
            to = To::section;
        else if (frame == Frame::inEvent)
            to = To::event;
        if (frame == Frame::partEvents) {
            // The events went out one by one; the list stays in its place, to take those left.
            section.push_array(0);
        } else if (boost::json::value_stack* st = stackOf(to)) {
            if (object)
                st->push_object(n);
            else
                st->push_array(n);
        }
        if (frame == Frame::inEvent && frames.back() == Frame::partEvents)
            eventDone();
        switch (frame) {
        case Frame::rooms:
        case Frame::roomsOther:
            // The sections are not part of the rest: the reply keeps an empty "rooms".
            if (!reading)
                rest.push_object(0);
            break;
        case Frame::counted:
            seen[std::size_t(map)][roomId].whole = true;
            break;
        case Frame::section: {
            boost::json::value body = section.release();
            if (cutting) {
                // The events after the last part stay with the rest of the section.
                boost::json::value* part = body.get_object().if_contains(kPartKeys[std::size_t(map)]);
                boost::json::value* events = part && part->is_object() ? part->get_object().if_contains("events") : nullptr;
                if (events)
                    *events = std::move(pending);
                pending = boost::json::array();
                pendingBytes = 0;
                cutting = false;
            }
            held[std::size_t(map)].push_back({QString::fromUtf8(roomId.data(), qsizetype(roomId.size())),
                                              kKinds[std::size_t(map)], std::move(body.get_object())});
            release();
            break;
        }
        case Frame::map:
            if (reading) {
                mapDone[std::size_t(map)] = true;
                release();
            }
            break;
        default:
            break;
        }
        return true;
    }

    // One state event of a section being cut is whole: a part goes out once it has enough.
    void eventDone() {
        pending.push_back(event.release());
        event.reset();
        // Numbers, punctuation and the event's frame, besides its texts.
        pendingBytes += 32;
        if (pending.size() < limits.events && pendingBytes < limits.bytes)
            return;
        boost::json::object body;
        body[kPartKeys[std::size_t(map)]] = boost::json::object{{"events", std::move(pending)}};
        pending = boost::json::array();
        pendingBytes = 0;
        held[std::size_t(map)].push_back({QString::fromUtf8(roomId.data(), qsizetype(roomId.size())),
                                          kKinds[std::size_t(map)], std::move(body), true});
        release();
    }

    // The sections whose turn it is go to ready.
    void release() {
        for (std::size_t k = 0; k < held.size(); ++k) {
            for (; !held[k].empty(); held[k].pop_front())
                ready.push_back(std::move(held[k].front()));
            if (!mapDone[k])
                break;
        }
    }

    void finish() {
        done = true;
        mapDone.fill(true);
        release();
    }

    bool keyPart(boost::json::string_view s, bool last) {
        key.append(s.data(), s.size());
        const To to = inside();
        if (to == To::event)
            pendingBytes += s.size();
        if (boost::json::value_stack* st = stackOf(to)) {
            if (last)
                st->push_key(s);
            else
                st->push_chars(s);
        }
        if (last) {
            lastKey.swap(key);
            key.clear();
        }
        return true;
    }

    bool stringPart(boost::json::string_view s, bool last, boost::json::error_code& ec) {
        if (!inString) {
            Frame frame;
            if (!start(false, false, stringTo, frame, ec))
                return false;
            inString = true;
        }
        if (stringTo == To::event)
            pendingBytes += s.size();
        if (boost::json::value_stack* st = stackOf(stringTo)) {
            if (last)
                st->push_string(s);
            else
                st->push_chars(s);
        }
        if (last) {
            inString = false;
            if (stringTo == To::event && frames.back() == Frame::partEvents)
                eventDone();
        }
        return true;
    }

    template <class Push>
    bool scalar(boost::json::error_code& ec, Push push) {
        To to;
        Frame frame;
        if (!start(false, false, to, frame, ec))
            return false;
        if (boost::json::value_stack* st = stackOf(to))
            push(*st);
        if (to == To::event && frames.back() == Frame::partEvents)
            eventDone();
        return true;
    }

    // The check, over the whole text: the rest's document, or the error where the text breaks.
    boost::json::error_code check() {
        boost::json::error_code ec;
        for (const QByteArray& part : text) {
            const std::size_t read = parser.write_some(true, part.constData(), std::size_t(part.size()), ec);
            // The parser stops at the document's end: whatever follows it is no part of it.
            if (!ec && read < std::size_t(part.size()))
                ec = boost::json::error::extra_data;
            if (ec)
                return ec;
        }
        parser.write_some(false, nullptr, 0, ec);
        return ec;
    }

    void startReading() {
        parser.reset();
        reading = true;
        frames.clear();
        key.clear();
        lastKey.clear();
        inString = false;
        map = -1;
        current = nullptr;
        cutting = false;
        for (std::size_t k = 0; k < mapDone.size(); ++k)
            mapDone[k] = roomsSeen == 0 || mapsSeen[k] == 0;
    }

    // Reads on until a section is whole, the text ends, or the deadline passes.
    std::optional<Section> next(QDeadlineTimer deadline) {
        // Small steps, so that a huge section is read over several calls and the text goes as it is read.
        constexpr std::size_t kStep = 64 * 1024;
        while (ready.empty() && !done) {
            boost::json::error_code ec;
            if (text.empty()) {
                parser.write_some(false, nullptr, 0, ec);
                finish();
                break;
            }
            const QByteArray& part = text.front();
            const std::size_t step = std::min(kStep, std::size_t(part.size()) - offset);
            const std::size_t read = parser.write_some(true, part.constData() + offset, step, ec);
            offset += read;
            if (!ec && read < step)
                ec = boost::json::error::extra_data;
            if (ec) {
                finish();
                text.clear();
                break;
            }
            if (offset >= std::size_t(part.size())) {
                text.pop_front();
                offset = 0;
            }
            if (ready.empty() && deadline.hasExpired())
                return std::nullopt;
        }
        if (ready.empty())
            return std::nullopt;
        Section out = std::move(ready.front());
        ready.pop_front();
        return out;
    }
};

SyncRoomSections::SyncRoomSections() = default;
SyncRoomSections::~SyncRoomSections() = default;

void SyncRoomSections::takeFrom(boost::json::object& body) {
    boost::json::value* rooms = body.if_contains("rooms");
    if (!rooms || !rooms->is_object())
        return;
    for (const std::string_view kind : kKinds) {
        boost::json::value* map = rooms->get_object().if_contains(kind);
        if (!map || !map->is_object())
            continue;
        for (auto& [id, value] : map->get_object()) {
            if (value.is_object())
                m_taken.push_back({QString::fromUtf8(id.data(), qsizetype(id.size())), kind,
                                   std::move(value.get_object())});
        }
        map->get_object().clear();
    }
    m_count = qsizetype(m_taken.size());
}

std::optional<SyncRoomSections::Section> SyncRoomSections::next(QDeadlineTimer deadline) {
    if (m_reader)
        return m_reader->next(deadline);
    if (m_nextTaken >= m_taken.size())
        return std::nullopt;
    return std::move(m_taken[m_nextTaken++]);
}

bool SyncRoomSections::atEnd() const {
    if (m_reader)
        return m_reader->done && m_reader->ready.empty();
    return m_nextTaken >= m_taken.size();
}

SyncReply SyncReply::stream(QByteArray text, SyncSectionParts parts) {
    return streamText(std::move(text), parts, false);
}

SyncReply SyncReply::streamText(QByteArray text, SyncSectionParts parts, bool cut) {
    auto sections = std::make_shared<SyncRoomSections>();
    sections->m_reader = std::make_unique<SyncRoomSections::Reader>();
    SyncRoomSections::Reader& reader = *sections->m_reader;
    reader.limits = parts;
    // The text in parts of a megabyte, cut off its end one by one, so that the parts read can go
    // one by one later and the text is never held twice meanwhile. A text shared with someone else
    // stays whole: shortening it would copy it.
    constexpr qsizetype kPart = 1024 * 1024;
    if (text.isDetached()) {
        while (text.size() > kPart) {
            const qsizetype cut = text.size() - kPart;
            reader.text.push_front(text.mid(cut));
            text.truncate(cut);
            text.squeeze();
        }
    }
    if (!text.isEmpty())
        reader.text.push_front(std::move(text));

    const boost::json::error_code broken = reader.check();
    if (broken == boost::json::error::too_deep && !cut) {
        // Read again with the parts too deep for the reader as null, as the document reads them.
        QByteArray whole;
        for (const QByteArray& part : reader.text)
            whole += part;
        sections.reset();
        std::string shallow = json::cutTooDeep(std::string_view(whole.constData(), std::size_t(whole.size())));
        whole = QByteArray();
        return streamText(QByteArray::fromStdString(shallow), parts, true);
    }
    if (const std::string refusal = reader.refusal(); !refusal.empty())
        throw SyncReplyError(refusal);
    SyncReply reply;
    for (const auto& [map, id] : reader.firstSeen) {
        const SyncRoomSections::Reader::Seen& s = reader.seen[std::size_t(map)].at(id);
        if (s.good)
            sections->m_count += s.whole ? 1 : 0;
        else
            reply.badSections.append({QString::fromUtf8(id.data(), qsizetype(id.size())),
                                      QString::fromLatin1(kKinds[std::size_t(map)].data(),
                                                          qsizetype(kKinds[std::size_t(map)].size())),
                                      kNotAnObject});
    }
    if (broken) {
        const std::string why = "the reply is not JSON: " + broken.message();
        // Nothing whole in it to apply: the reply fails as a whole.
        if (sections->m_count == 0)
            throw SyncReplyError(why);
        reply.brokenOff = QString::fromStdString(why);
    } else {
        boost::json::value rest = reader.rest.release();
        reply.nextBatch = checkTop(rest.get_object());
        reply.body = std::move(rest.get_object());
    }
    reader.firstSeen = {};
    reader.startReading();
    reply.m_sections = std::move(sections);
    return reply;
}

} // namespace zanth
