#pragma once

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace zanth {

// A sync reply of the wrong shape: nothing of it may be applied.
class SyncReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SyncRoomSections;

// How SyncReply::stream cuts a huge room section: its state events go out in parts of this many
// events or about this much text, whichever comes first.
struct SyncSectionParts {
    std::size_t events = 250;
    std::size_t bytes = 128 * 1024;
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
    // Set for a reply whose text broke off, or went wrong, after some of its room sections: why.
    // Those sections apply; the reply has no token (nextBatch is empty) and nothing else of it counts.
    QString brokenOff;

    // Throws SyncReplyError for any other shape.
    static SyncReply read(boost::json::value body);
    // The same from the reply's text.
    static SyncReply parse(std::string_view text);
    // The same, for a reply too big to be one document: the text is checked through once (its
    // shape, where it breaks), its room sections are left in it and read one at a time when taken
    // (roomSections()), and the text goes as they are read. body holds all the rest, with an empty
    // "rooms". Throws SyncReplyError where parse() does, except for a text that breaks off after
    // whole room sections: that is a reply of those sections, with brokenOff set. A whole section
    // with more state events than a part holds is handed out in parts (Section::more).
    static SyncReply stream(QByteArray text, SyncSectionParts parts = {});

    // The room sections, in the reply's order, for either form; each is handed out once.
    SyncRoomSections& roomSections();
    // How many room sections the reply holds (with the bad ones taken out).
    qsizetype roomSectionCount() const;

    // For a streamed reply these see no room sections.
    const boost::json::object* rooms() const;

    // One of "join", "invite", "leave"; none when absent or empty.
    const boost::json::object* section(std::string_view kind) const;
    boost::json::object* mutableSection(std::string_view kind);
    const boost::json::array* events(std::string_view part) const;

private:
    // cut: the text was cut to the reader's depth already.
    static SyncReply streamText(QByteArray text, SyncSectionParts parts, bool cut);

    std::shared_ptr<SyncRoomSections> m_sections;
};

// A sync reply's room sections handed out one at a time: from its document, or read from its
// text as they are taken, where only the section being read is a document and each part of the
// text goes once it is read.
class SyncRoomSections {
public:
    struct Section {
        QString roomId;
        // "join", "invite" or "leave".
        std::string_view kind;
        boost::json::object body;
        // A part of a huge section, ahead of the rest of it: only its "state" events ("invite_state"
        // for an invitation), in the section's order. The section's last part (more unset) holds
        // everything else, with the state events that came after the parts.
        bool more = false;
    };

    SyncRoomSections();
    ~SyncRoomSections();
    SyncRoomSections(const SyncRoomSections&) = delete;
    SyncRoomSections& operator=(const SyncRoomSections&) = delete;

    // The next section or part of one; none when there is none left, or when reading on would
    // pass the deadline (a huge section is read over several calls; atEnd() tells the two apart).
    // The parts of a section come one after another, its last part after them; a section is
    // handed out in parts only when its text is whole.
    std::optional<Section> next(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool atEnd() const;
    // Sections, not parts.
    qsizetype count() const { return m_count; }

private:
    friend struct SyncReply;
    struct Reader;

    // A document's sections, taken out of it.
    void takeFrom(boost::json::object& body);

    std::vector<Section> m_taken;
    std::size_t m_nextTaken = 0;
    std::unique_ptr<Reader> m_reader;
    qsizetype m_count = 0;
};

// A sync step's outcome; a refusal for too many requests says when the server takes the next one.
struct SyncLoadResult : LoadResult<SyncReply> {
    SyncLoadResult() = default;
    SyncLoadResult(LoadResult<SyncReply> result) : LoadResult<SyncReply>(std::move(result)) {}

    // M_LIMIT_EXCEEDED's retry_after_ms.
    std::optional<std::chrono::milliseconds> retryAfter;
};

} // namespace zanth
