// The record a kept send leaves in the messenger's cache and its reading, apart from the store so that
// they build without the storage and the network.
#include "pending_sends.h"

#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPendingSends, "lumo.messenger.pending")

namespace zanth::messenger {

namespace {

// The record of one file, or none for a file that could not be found again.
std::optional<boost::json::object> fileRecord(const MessengerFile& file) {
    // Name and mime type are written for every kind, since fileOfRecord refuses a record that
    // lacks either.
    boost::json::object out{{"name", json::fromQString(file.name())},
                            {"mime", json::fromQString(file.mimeType())}};
    if (const auto* voice = dynamic_cast<const MessengerVoiceFile*>(&file)) {
        // A recording is nowhere but here: its bytes go into the sealed record.
        out["kind"] = "voice";
        // Base64 lets raw bytes travel in a JSON string at a third more length: 3000 bytes become
        // 4000 characters.
        out["bytes"] = json::fromQString(QString::fromLatin1(voice->bytes().toBase64()));
        out["durationMs"] = voice->durationMs();
        boost::json::array waveform;
        for (const double value : voice->waveform())
            waveform.push_back(value);
        out["waveform"] = std::move(waveform);
        return out;
    }
    // Files other than recordings are recorded by path and facts, not by content, so reading them
    // back depends on the file still being at that path.
    std::optional<KeptFile::Facts> facts;
    // A file that was itself read from a record passes its facts on unchanged, so keeping a send
    // again loses nothing.
    if (const auto* kept = dynamic_cast<const KeptFile*>(&file)) {
        facts = kept->facts();
    } else if (!file.sourcePath().isEmpty()) {
        // Starts as a plain file; the casts below refine it to image or music. The size is that of
        // the bytes held now.
        facts = KeptFile::Facts{KeptFile::Kind::file, file.sourcePath(), file.name(), file.mimeType(),
                                std::int64_t(file.bytes().size()), {}, {}, {}};
        if (const auto* image = dynamic_cast<const MessengerImageFile*>(&file)) {
            facts->kind = KeptFile::Kind::image;
            facts->width = image->width();
            facts->height = image->height();
            facts->blurhash = image->blurhash();
        } else if (dynamic_cast<const MessengerMusicFile*>(&file)) {
            facts->kind = KeptFile::Kind::music;
        }
    }
    // Neither a recording, nor a kept file, nor one with a source path: nothing would allow
    // finding its content later.
    if (!facts)
        return std::nullopt;
    static const char* const kinds[] = {"image", "music", "file"};
    // Indexed by the number of the kind, so the order here must match KeptFile::Kind. The words
    // are also what fileOfRecord compares with; changing one makes records already written
    // unreadable.
    out["kind"] = kinds[int(facts->kind)];
    out["path"] = json::fromQString(facts->path);
    out["size"] = facts->size;
    if (facts->width)
        out["width"] = *facts->width;
    if (facts->height)
        out["height"] = *facts->height;
    if (facts->blurhash)
        out["blurhash"] = json::fromQString(*facts->blurhash);
    return out;
}

// The reverse of fileRecord. Gives null for an unknown kind or a missing required field, which
// makes fromRecord refuse the whole send. A recording is rebuilt with its bytes; the other kinds
// become a KeptFile holding only facts, without touching the disk here.
std::shared_ptr<const MessengerFile> fileOfRecord(const boost::json::object& record) {
    const auto kind = mj::string(record, "kind");
    const auto name = mj::string(record, "name");
    const auto mime = mj::string(record, "mime");
    if (!kind || !name || !mime)
        return nullptr;
    if (*kind == QLatin1String("voice")) {
        const auto bytes = mj::string(record, "bytes");
        if (!bytes)
            return nullptr;
        QList<double> waveform;
        if (const auto* values = mj::array(record, "waveform")) {
            for (const boost::json::value& value : *values) {
                // A value that is not a number is skipped, and a missing waveform leaves the list
                // empty: neither costs the user the recording.
                if (const auto number = mj::number(&value))
                    waveform << *number;
            }
        }
        return std::make_shared<MessengerVoiceFile>(QByteArray::fromBase64(bytes->toLatin1()),
                                                    mj::integer(record, "durationMs").value_or(0), *name,
                                                    std::move(waveform));
    }
    KeptFile::Facts facts;
    if (*kind == QLatin1String("image"))
        facts.kind = KeptFile::Kind::image;
    else if (*kind == QLatin1String("music"))
        facts.kind = KeptFile::Kind::music;
    else if (*kind != QLatin1String("file"))
        return nullptr;
    const auto path = mj::string(record, "path");
    const auto size = mj::integer(record, "size");
    // An empty file is accepted, since only a negative size is refused.
    if (!path || path->isEmpty() || !size || *size < 0)
        return nullptr;
    facts.path = *path;
    facts.name = *name;
    facts.mimeType = *mime;
    facts.size = *size;
    // These three are optional, as in fileRecord: an absent one stays unset and does not spoil the
    // record.
    facts.width = mj::integer(record, "width");
    facts.height = mj::integer(record, "height");
    facts.blurhash = mj::string(record, "blurhash");
    return std::make_shared<KeptFile>(std::move(facts));
}

} // namespace

// Tells whether a send can be recorded in full: it needs a transaction id, a room and a record for
// each attachment. One null or untraceable file is enough for false; a send without attachments
// passes. The check builds the file records and throws them away, so a long recording is encoded
// here once more.
bool PendingSends::keeps(const SendMessageRequest& request) {
    if (request.transactionId.isEmpty() || request.roomId.isEmpty())
        return false;
    return std::all_of(request.attachments.cbegin(), request.attachments.cend(),
                       [](const auto& file) { return file && fileRecord(*file).has_value(); });
}

// Optional parts are written only when present, and fromRecord reads a missing key as not set.
// Room, transaction id and message type must not be empty, or the record will be refused when
// read.
boost::json::object PendingSends::toRecord(const PendingSend& send) {
    const SendMessageRequest& r = send.request;
    boost::json::object record{
        {"room", json::fromQString(r.roomId)},      {"txn", json::fromQString(r.transactionId)},
        {"type", json::fromQString(r.messageType)}, {"startedAt", send.startedAtMs},
        {"onBehalfOfChannel", r.onBehalfOfChannel}, {"threadAllowed", r.threadAllowed}};
    if (r.text)
        record["text"] = json::fromQString(*r.text);
    if (r.replyTo)
        record["replyTo"] = r.replyTo->toJson();
    if (r.editTo)
        record["editTo"] = r.editTo->toJson();
    if (!r.attachments.isEmpty()) {
        boost::json::array files;
        for (const auto& file : r.attachments) {
            // A file without a record is left out silently, so keeps() has to be asked beforehand:
            // with three attachments of which one has no source path, only two would be written.
            if (std::optional<boost::json::object> kept = file ? fileRecord(*file) : std::nullopt)
                files.push_back(std::move(*kept));
        }
        record["files"] = std::move(files);
    }
    return record;
}

// Rebuilds a send or gives none. Room, transaction id, type, edit and files are strict, because a
// mistake there would change what is sent or where; the flags and the start time fall back to
// defaults, and a reply that does not read is only logged and dropped.
std::optional<PendingSend> PendingSends::fromRecord(const boost::json::object& record) {
    const auto room = mj::string(record, "room");
    const auto txn = mj::string(record, "txn");
    const auto type = mj::string(record, "type");
    if (!room || room->isEmpty() || !txn || txn->isEmpty() || !type || type->isEmpty())
        return std::nullopt;
    PendingSend send;
    send.request = SendMessageRequest(mj::string(record, "text"), *room);
    send.request.transactionId = *txn;
    send.request.messageType = *type;
    send.request.onBehalfOfChannel = mj::boolean(record, "onBehalfOfChannel").value_or(false);
    send.request.threadAllowed = mj::boolean(record, "threadAllowed").value_or(true);
    send.startedAtMs = mj::integer(record, "startedAt").value_or(0);
    if (const auto* reply = mj::object(&record, "replyTo")) {
        try {
            // Checked before the event is parsed, and thrown so that a missing id takes the same
            // path as any other reading error.
            if (mj::string(*reply, "event_id").value_or(QString()).isEmpty())
                throw json::ReadError("the replied message has no id");
            send.request.replyTo = Event::fromJson(*reply);
        } catch (const std::exception& e) {
            qCWarning(lcPendingSends).noquote()
                << "the reply of the kept send" << *txn << "does not read:" << e.what();
        }
    }
    // An edit without the message it edits, or a send without one of its files, would send
    // something else than the user did.
    if (const auto* edited = mj::object(&record, "editTo")) {
        try {
            if (mj::string(*edited, "event_id").value_or(QString()).isEmpty())
                throw json::ReadError("the edited message has no id");
            send.request.editTo = Event::fromJson(*edited);
        } catch (const std::exception& e) {
            qCWarning(lcPendingSends).noquote()
                << "the edited message of the kept send" << *txn << "does not read:" << e.what();
            return std::nullopt;
        }
    } else if (record.contains("editTo")) {
        // The key is there but holds no object. Going on would turn the edit into a new message.
        return std::nullopt;
    }
    // No key means a send without attachments, while a key that holds something other than an
    // array refuses the record.
    if (const auto* files = record.if_contains("files")) {
        const auto* list = mj::array(files);
        if (!list)
            return std::nullopt;
        for (const boost::json::value& value : *list) {
            const auto* entry = mj::object(&value);
            std::shared_ptr<const MessengerFile> file = entry ? fileOfRecord(*entry) : nullptr;
            // One unreadable entry refuses the whole send, including files already appended. The
            // order of the array is the order of the attachments.
            if (!file) {
                qCWarning(lcPendingSends).noquote() << "a file of the kept send" << *txn << "does not read";
                return std::nullopt;
            }
            send.request.attachments.append(std::move(file));
        }
    }
    return send;
}

// True once at least one attachment is a KeptFile, that is, known by its facts. Recordings come
// back from a record as voice files and do not count; a null attachment does not match either.
bool PendingSends::hasKeptFiles(const SendMessageRequest& request) {
    return std::any_of(request.attachments.cbegin(), request.attachments.cend(),
                       [](const auto& file) { return dynamic_cast<const KeptFile*>(file.get()) != nullptr; });
}

} // namespace zanth::messenger
