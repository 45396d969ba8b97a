// The record a send the server has not confirmed leaves in the cache: what it keeps of an edit and
// of files, what a record that does not read costs, and where a read of the kept sends lands when
// it ends late.

#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/stores/pending_sends.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <QCoroTask>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include "common/qt_printers.h"
#include "common/run_sync.h"

using namespace zanth;
using namespace zanth::messenger;
using testing_support::runSync;

namespace {

// The message as it stood before the edit: its body differs from the new text in sendOf, so the
// two cannot be mistaken for each other.
Event edited() {
    return Event::fromJson(
        boost::json::parse(R"({"type": "m.room.message", "event_id": "$mine", "sender": "@me:s",
        "origin_server_ts": 5, "room_id": "!r:s", "content": {"msgtype": "m.text", "body": "было"}})")
            .as_object());
}

// A send with fixed text, room, transaction id and start time; the callers vary only the files and
// the edited message.
PendingSend sendOf(QList<std::shared_ptr<const MessengerFile>> files,
                   std::optional<Event> editTo = std::nullopt) {
    PendingSend send;
    send.request = SendMessageRequest(QStringLiteral("стало"), QStringLiteral("!r:s"));
    send.request.transactionId = QStringLiteral("txn-1");
    // Has to come before the next line, which moves the list away and would leave nothing to ask
    // about.
    send.request.messageType = files.isEmpty() ? QStringLiteral("m.text") : QStringLiteral("m.multiphotos");
    send.request.attachments = std::move(files);
    send.request.editTo = std::move(editTo);
    send.startedAtMs = 42;
    return send;
}

} // namespace

// Goes from a send to its record, back to a send, and then to a request with the files' bytes. A
// picked file is recorded by its place and facts, a recording by its bytes, because it has no
// place on disk.
TEST(PendingSendRecords, AnEditAndPickedFilesComeBackAsTheyWereAndTheFilesAreReadAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("море.png");
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // The same bytes go to the disk and into the attachment, so the size noted in the record
    // matches the file until the test changes it.
    const QByteArray photoBytes = QByteArrayLiteral("\x89PNG\r\n\x1a\n это фото");
    written.write(photoBytes);
    written.close();
    auto photo = std::make_shared<MessengerImageFile>(photoBytes, QStringLiteral("море.png"), 640, 480);
    // The source path is what makes the photo readable again; the next test shows that an image
    // without one is not kept.
    photo->setSourcePath(path);
    const QByteArray voiceBytes = QByteArrayLiteral("OggS запись");
    auto voice = std::make_shared<MessengerVoiceFile>(voiceBytes, 2500, QStringLiteral("v.ogg"),
                                                      QList<double>{0.5, 1});

    const PendingSend send = sendOf({photo, voice}, edited());
    ASSERT_TRUE(PendingSends::keeps(send.request));
    const boost::json::object record = PendingSends::toRecord(send);
    const std::string text = boost::json::serialize(record);
    // Bytes in a record are written in base64. The recording is found in that form just below, so
    // not finding the photo in it means that its bytes were left out.
    EXPECT_EQ(text.find(photoBytes.toBase64().toStdString()), std::string::npos)
        << "the photo's bytes: " << text;
    EXPECT_NE(text.find(voiceBytes.toBase64().toStdString()), std::string::npos)
        << "the recording is nowhere else";

    const std::optional<PendingSend> back = PendingSends::fromRecord(record);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->request.transactionId, "txn-1");
    EXPECT_EQ(back->startedAtMs, 42);
    ASSERT_TRUE(back->request.editTo);
    EXPECT_EQ(back->request.editTo->eventId(), "$mine");
    EXPECT_EQ(back->request.editTo->body(), "было");
    ASSERT_EQ(back->request.attachments.size(), 2);
    // The photo comes back as a KeptFile, which has no bytes yet but still answers for its type,
    // width and size.
    const auto* kept = dynamic_cast<const KeptFile*>(back->request.attachments[0].get());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->bytes().isEmpty());
    EXPECT_EQ(kept->msgType(), "m.image");
    EXPECT_EQ(kept->info().at("w"), 640);
    // Taken from the record, as bytes() is empty here: the length of the original photo, not 0.
    EXPECT_EQ(kept->info().at("size"), photoBytes.size());
    const auto* spoken = dynamic_cast<const MessengerVoiceFile*>(back->request.attachments[1].get());
    // The recording needs no second read: it is a full voice file again, with its duration and
    // waveform.
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->bytes(), voiceBytes);
    EXPECT_EQ(spoken->durationMs(), 2500);
    EXPECT_EQ(spoken->waveform(), (QList<double>{0.5, 1}));

    // Read again: the photo as it was picked, with what was known of it.
    ASSERT_TRUE(PendingSends::hasKeptFiles(back->request));
    // Gives a new request and leaves back->request with its KeptFile, which is why the same
    // request can be read twice more below.
    const std::optional<SendMessageRequest> read = runSync(PendingSends::readKeptFiles(back->request));
    ASSERT_TRUE(read);
    EXPECT_FALSE(PendingSends::hasKeptFiles(*read));
    const auto* image = dynamic_cast<const MessengerImageFile*>(read->attachments[0].get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bytes(), photoBytes);
    EXPECT_EQ(image->name(), "море.png");
    EXPECT_EQ(image->width(), 640);
    EXPECT_EQ(image->sourcePath(), path);

    // Another file under its name, or none: nothing to send in its place.
    ASSERT_TRUE(written.open(QIODevice::Append));
    // Three Cyrillic letters add six bytes in UTF-8, so the file no longer has the recorded size.
    written.write("ещё");
    written.close();
    // The whole request comes back empty, although the recording in it is intact: a message is not
    // sent with only some of its files.
    EXPECT_FALSE(runSync(PendingSends::readKeptFiles(back->request)));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(runSync(PendingSends::readKeptFiles(back->request)));
}

// First what is refused when a send is to be kept, then what is refused when a record is read.
// Damage to the edited message or the files costs the whole send, damage to the reply only the
// reply.
TEST(PendingSendRecords, AFileThatCannotBeFoundAgainIsNotKeptAndARecordThatDoesNotReadIsLeftOut) {
    // Bytes that came from nowhere the program can read again.
    EXPECT_FALSE(PendingSends::keeps(
        sendOf({std::make_shared<MessengerImageFile>(QByteArrayLiteral("x"), QStringLiteral("a.png"))})
            .request));

    const boost::json::object good = PendingSends::toRecord(sendOf({}, edited()));
    // The unbroken record has to read first; otherwise the refusals below could come from
    // something other than the one changed key.
    ASSERT_TRUE(PendingSends::fromRecord(good));
    // Changes or adds one key in a copy, so the cases do not affect each other.
    const auto with = [&](const char* key, boost::json::value value) {
        boost::json::object record = good;
        record[key] = std::move(value);
        return record;
    };
    // Wraps one file object in the list that "files" has to be, so that the case fails on the file
    // and not on the shape of the list.
    const auto file = [](const char* json) { return boost::json::array{boost::json::parse(json)}; };
    const struct {
        const char* what;
        boost::json::object record;
    } broken[] = {
        {"an edited message that does not read", with("editTo", boost::json::object{{"type", 5}})},
        {"an edited message that is no object", with("editTo", "$mine")},
        {"files that are no list", with("files", "a.png")},
        {"a file of no kind",
         with("files", file(R"({"name": "a.png", "mime": "image/png", "path": "/a", "size": 1})"))},
        {"a file of an unknown kind",
         with("files", file(R"({"kind": "x", "name": "a", "mime": "image/png", "path": "/a", "size": 1})"))},
        {"a picked file with no place",
         with("files", file(R"({"kind": "image", "name": "a.png", "mime": "image/png", "size": 1})"))},
        {"a picked file of a negative size",
         with("files",
              file(R"({"kind": "image", "name": "a.png", "mime": "image/png", "path": "/a", "size": -1})"))},
        {"a recording without its bytes",
         with("files", file(R"({"kind": "voice", "name": "v.ogg", "mime": "audio/ogg"})"))},
    };
    // The record is refused as a whole: fromRecord gives no send, not a send with fewer files or
    // without its edit.
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(PendingSends::fromRecord(c.record));
    }
    // A reply that does not read costs the reply only.
    const std::optional<PendingSend> unreplied =
        PendingSends::fromRecord(with("replyTo", boost::json::object{{"type", 5}}));
    // The edit survives beside the dropped reply, so the send still changes "$mine" and does not
    // become a new message.
    ASSERT_TRUE(unreplied);
    EXPECT_FALSE(unreplied->request.replyTo);
    EXPECT_TRUE(unreplied->request.editTo);
}

// A send an earlier run kept, in a cache of its own.
class KeptSendsRead : public ::testing::Test {
protected:
    // Plays the earlier run: the cache is opened, one send is kept through a PendingSends that
    // ends with this method, and the flush waits until the record is written. Without the flush a
    // test could start its read before there is anything to find.
    void SetUp() override {
        storage = std::make_unique<MessengerStorage>(secure, dir.path(), [] { return true; });
        runSync(storage->restoreFromCache(), std::chrono::seconds(30));
        PendingSends earlier([this] { return storage.get(); });
        earlier.keep(sendOf({}).request, 42);
        runSync(storage->flush(), std::chrono::seconds(30));
    }
    // Declared before the storage, so the folder is removed only after the storage in it is gone.
    QTemporaryDir dir;
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<MessengerStorage> storage;
};

// The clear or the destruction falls between the start of the read and its end. The undisturbed
// case runs first, so it finds the kept send whatever a later clear does to the cache.
TEST_F(KeptSendsRead, ComesBackAndAReadThatEndsAfterAClearOrAfterTheSendsWentBringsNothing) {
    enum class Meanwhile { nothing, clear, gone };
    const struct {
        const char* name;
        Meanwhile meanwhile;
    } cases[] = {
        {"the read ends undisturbed", Meanwhile::nothing},
        // A logout: the sends of the session that ended never reach the next one.
        {"a clear while the cache reads", Meanwhile::clear},
        // The root store goes while the cache still reads: the read ends into nothing.
        {"the sends gone while the cache reads", Meanwhile::gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case over the same storage: it starts with no sends in memory, so
        // what it holds later came from the read.
        auto sends = std::make_unique<PendingSends>([this] { return storage.get(); });
        // A QCoro task starts running when it is called, so the read is already under way when the
        // next lines clear or destroy the sends.
        auto reading = sends->restore();
        if (c.meanwhile == Meanwhile::clear)
            sends->clear();
        // Destroys the object while its own coroutine may be suspended; once resumed, that
        // coroutine must not touch the members.
        if (c.meanwhile == Meanwhile::gone)
            sends.reset();
        // Drives the read to its end in all three cases. With the sends gone there is nothing left
        // to compare, and the case is about the read finishing at all.
        runSync(std::move(reading), std::chrono::seconds(30));
        if (sends) {
            // One send when undisturbed; after a clear none, even though the read had begun before
            // it.
            EXPECT_EQ(sends->ofRoom(QStringLiteral("!r:s")).size(), c.meanwhile == Meanwhile::nothing ? 1 : 0);
        }
    }
}

// The place of a kept file comes from the cache: what stands there now may be no file at all.
TEST(PendingSendRecords, AKeptFileIsReadAgainOnlyFromAPlainFileOfItsSize) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("труба");
    // The name is not ASCII, so it is passed to the system call in the encoding that QFile uses
    // for file names.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
    } places[] = {
        // Tells a size of 0 and never ends.
        {"a device", QStringLiteral("/dev/zero")},
        // Opening it waits for a writer that never comes.
        {"a pipe", pipe},
        {"a folder", dir.path()},
    };
    for (const auto& c : places) {
        SCOPED_TRACE(c.what);
        // The recorded size is 0, the size that the device reports as well, so comparing sizes
        // would not turn it away; the kind of file has to be checked too.
        PendingSend send = sendOf({std::make_shared<KeptFile>(KeptFile::Facts{
            KeptFile::Kind::file, c.path, QStringLiteral("a.bin"), QStringLiteral("application/octet-stream"), 0,
            {}, {}, {}})});
        const std::optional<PendingSend> back = PendingSends::fromRecord(PendingSends::toRecord(send));
        // The record itself reads well: the place is judged when the file is read, not when the
        // record is parsed.
        ASSERT_TRUE(back);
        // An empty result, and within the time given: neither endless data nor a missing writer
        // may hold the read up.
        EXPECT_FALSE(runSync(PendingSends::readKeptFiles(back->request), std::chrono::seconds(30)));
    }
}
