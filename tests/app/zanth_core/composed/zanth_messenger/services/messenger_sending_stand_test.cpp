// Sends, uploads, forwards, polls and the reaction toggle of the messenger repository, as the
// stand's homeserver sees them.

#include "app/zanth_messenger/services/messenger_stand_fixture.h"

#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/utils/reactions_helpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QImageReader>
#include <QImageWriter>

using namespace zanth;
using messenger::Event;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::StandScript;

namespace {

// Builds a JPEG in memory, either a smooth gradient or noise. The noise starts from the fixed
// value 7, so a given size has the same pixels on each run. JPEG packs a gradient well and noise
// badly, which is how the album test gets one photo above the upload limit and two below it.
QByteArray jpeg(int width, int height, bool noisy = false) {
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The multiplication wraps modulo 2^32, which is well defined for quint32. The shift
            // by 8 drops the low bits, the least random ones in such a generator, and leaves 24
            // bits for red, green and blue.
            seed = seed * 1664525u + 1013904223u;
            row[x] = noisy ? (seed >> 8) : qRgb(x % 256, y % 256, 128);
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    // The buffer writes straight into out, so out has to outlive it. The writer is a temporary
    // that ends with its statement, so the encoded bytes are in out before it is returned.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return out;
}

// Wraps the bytes as an image file whatever message type the request names later. The voice test
// relies on this to attach something that is not a recording.
std::shared_ptr<const messenger::MessengerFile> photo(QByteArray bytes, const QString& name) {
    return std::make_shared<messenger::MessengerImageFile>(std::move(bytes), name);
}

} // namespace

class MessengerSendingStand : public testing_support::MessengerStand {};

TEST_F(MessengerSendingStand, ALargePhotoArrivesShrunkAsJpegWithItsBlurHash) {
    SendMessageRequest request(QString("Отпуск"), roomId);
    request.messageType = "m.multiphotos";
    request.attachments = {photo(jpeg(4000, 3000), "sea.jpg")};
    auto sending = repository().sendMessage(request);
    const auto sent = runSync(std::move(sending));
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();

    const auto uploads = stand.requests("/_matrix/media/v3/upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].header(u"content-type"), "image/jpeg");
    EXPECT_EQ(uploads[0].query, "filename=sea.jpg");
    const QImage uploaded = QImage::fromData(uploads[0].body, "jpeg");
    // 4000×3000 becomes 1600×1200, a factor of 0.4 on both sides, so the 4:3 shape is kept. The
    // size is taken from the uploaded bytes, and the event's fileInfo must then describe this
    // reduced picture and not the source.
    EXPECT_EQ(uploaded.size(), QSize(1600, 1200));

    const auto& entry = sent.data->content().at("extra").as_array().at(0).as_object();
    EXPECT_EQ(entry.at("msgtype").as_string(), "m.image");
    const auto& info = entry.at("fileInfo").as_object();
    EXPECT_EQ(info.at("w").as_int64(), 1600);
    EXPECT_EQ(info.at("h").as_int64(), 1200);
    EXPECT_EQ(info.at("mimetype").as_string(), "image/jpeg");
    // A BlurHash of n components is 4 + 2n characters long, so 28 characters mean 12 components,
    // for example a 4 by 3 grid.
    EXPECT_EQ(info.at("blurhash").as_string().size(), 28u);
    EXPECT_EQ(sent.data->status(), messenger::EventStatus::SENT);
    EXPECT_EQ(sent.data->senderId(), testing_support::kMe);
    EXPECT_EQ(sent.data->roomId(), std::optional<QString>(roomId));
}

TEST_F(MessengerSendingStand, AnAlbumLosesItsFailedUploadAndThenAllowsCommentsAndMovesTheMarkers) {
    // The second photo is the only one above the server's upload limit.
    stand.control("PATCH", "/_stand/homeserver/config", R"({"max_upload_size": 400000})");
    SendMessageRequest request(QString("Альбом"), roomId);
    request.messageType = "m.multiphotos";
    // The limit of 400000 bytes leaves b.jpg about 3 bits for each of its 1080000 pixels, which is
    // too little for noise. The 300×200 gradients need far less.
    request.attachments = {photo(jpeg(300, 200), "a.jpg"), photo(jpeg(1200, 900, true), "b.jpg"),
                           photo(jpeg(300, 200), "c.jpg")};
    auto sending = repository().sendMessage(request);
    const auto sent = runSync(std::move(sending));
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    // All three uploads are attempted, so the refusal of the second does not stop the third. The
    // album then goes out with the two that got through, in their original order, and the refusal
    // leaves no report.
    EXPECT_EQ(stand.requests("/_matrix/media/v3/upload").size(), 3u);
    const auto& extra = sent.data->content().at("extra").as_array();
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0].at("body").as_string(), "a.jpg");
    EXPECT_EQ(extra[1].at("body").as_string(), "c.jpg");
    EXPECT_EQ(reports.size(), 0) << reports.join(" | ").toStdString();

    const QString prefix = roomPrefix(roomId);
    // The result of sendMessage may arrive before its follow-up requests are done, so the test
    // runs the event loop for up to five seconds. Waiting for read_markers is enough because it
    // comes last in the order checked below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stand.requests(prefix + "/read_markers").empty(); }, 5000));
    QStringList after;
    // Picks out the three follow-up kinds in the order the stand recorded them. Other requests to
    // the room, such as the message itself, match no branch and are skipped.
    for (const auto& r : stand.requests(prefix)) {
        if (r.path.contains("/thread_status/"))
            after << "thread_status";
        else if (r.path.contains("/send/m.event.updated/"))
            after << "m.event.updated";
        else if (r.path.endsWith("/read_markers"))
            after << "read_markers";
    }
    // Comments are allowed first, then the message is announced as updated, and the markers move
    // last. A change to this order would also break the wait above, which takes read_markers as
    // the sign that the other two are done.
    EXPECT_EQ(after, (QStringList{"thread_status", "m.event.updated", "read_markers"}));
    const QString eventId = sent.data->eventId();
    // The update event holds a bare m.replace relation to the sent message and no new content.
    EXPECT_TRUE(jsonEquals(R"({"m.relates_to": {"rel_type": "m.replace", "event_id": ")" +
                               eventId.toStdString() + R"("}})",
                           stand.requests(prefix + "/send/m.event.updated/").back().body));

    // Every photo refused: nothing is sent.
    stand.clearRequests();
    // The lowered limit is still in force, so the same noisy photo is refused again, now as the
    // sole attachment. The text does not save the message: it is not sent alone when no attachment
    // gets through.
    SendMessageRequest refused(QString("Никак"), roomId);
    refused.messageType = "m.multiphotos";
    refused.attachments = {photo(jpeg(1200, 900, true), "b.jpg")};
    auto failing = repository().sendMessage(refused);
    const auto failed = runSync(std::move(failing));
    EXPECT_EQ(failed.errorMessage(), "Не удалось отправить сообщение");
    // The failure carries the request's own transaction id, so a caller can tell which pending
    // send it belongs to.
    EXPECT_EQ(failed.relatedId, std::optional<QString>(refused.transactionId));
    EXPECT_TRUE(stand.requests(prefix + "/send/").empty());
}

TEST_F(MessengerSendingStand, VoiceWithoutARecordingAndLeakedWordsAreNotSent) {
    SendMessageRequest voice(std::nullopt, roomId);
    voice.messageType = "m.audio";
    voice.attachments = {photo(jpeg(10, 10), "a.jpg")};
    auto sendingVoice = repository().sendMessage(voice);
    const auto noVoice = runSync(std::move(sendingVoice));
    EXPECT_EQ(noVoice.errorMessage(), "Не удалось отправить сообщение");
    EXPECT_EQ(noVoice.relatedId, std::optional<QString>(voice.transactionId));
    // A photo does not count as a recording, and the request is turned down before the network is
    // used: neither an upload nor a send reaches the server.
    EXPECT_TRUE(stand.requests("/_matrix").empty());

    stand.control("PUT", "/_stand/homeserver/leak-words", R"({"words": ["паспорт"]})");
    // The word list lives on the server, so this refusal is an answer to the send, unlike the
    // voice case above. The error has two lines: the filter's explanation, then the operation's
    // own failure text.
    auto leaking = repository().sendMessage(SendMessageRequest(QString("мой паспорт"), roomId));
    EXPECT_EQ(runSync(std::move(leaking)).errorMessage(),
              "Ваше сообщение не может быть отправлено. Такие данные нельзя передавать через мессенджер. "
              "Воспользуйтесь другими каналами связи.\nНе удалось отправить сообщение");

    // An empty text is accepted for this message type and goes out as an empty "body" field
    // instead of being left out.
    auto starting = repository().sendChatBotMessage("", "m.start_chatbot", roomId);
    const auto started = runSync(std::move(starting));
    ASSERT_TRUE(started.isSuccess()) << started.errorMessage().toStdString();
    EXPECT_TRUE(jsonEquals(R"({"msgtype": "m.start_chatbot", "body": ""})",
                           stand.requests(roomPrefix(roomId) + "/send/m.room.message/").back().body));
}

TEST_F(MessengerSendingStand, AForwardMustReachEveryRoom) {
    const QString original = message("Переслать");
    auto reading = repository().fetchEventById(original, roomId);
    const Event event = *runSync(std::move(reading)).data;
    const QStringList rooms = {roomId, newRoom(R"({"creator": "ivan.petrov@go.lumo.test"})"),
                               newRoom(R"({"creator": "ivan.petrov@go.lumo.test"})")};
    auto forwarding = repository().forwardMessage(event, rooms);
    const auto forwarded = runSync(std::move(forwarding));
    ASSERT_TRUE(forwarded.isSuccess()) << forwarded.errorMessage().toStdString();
    EXPECT_EQ(forwarded.data->size(), 3);
    // One request serves all the rooms. Its path has no room id, and the targets travel in the
    // body's "rooms" list instead.
    const boost::json::value body =
        parsed(stand.requests("/_matrix/client/r0/rooms/send/m.room.message/").back().body);
    EXPECT_EQ(body.at("msgtype").as_string(), "m.forward_message");
    EXPECT_EQ(body.at("rooms").as_array().size(), 3u);

    // The reply is a success that names two events for three rooms. The repository has to compare
    // the number of ids with the number of rooms, since the HTTP status alone would pass this off
    // as a complete forward.
    StandScript two;
    two.method = "PUT";
    two.path = "/_matrix/client/r0/rooms/send/{eventType}/{txnId}";
    two.json = R"({"event_ids": ["$a", "$b"]})";
    stand.script(two);
    auto partly = repository().forwardMessage(event, rooms);
    EXPECT_EQ(runSync(std::move(partly)).errorMessage(), "Не смогли отправить во все комнаты");

    two.times = 1;
    stand.script(two);
    stand.clearRequests();
    // Each event is forwarded by a request of its own, so two events make two requests; the log
    // was cleared just before so that the count covers this call alone. One incomplete forward
    // fails the whole result, with a text that differs from the single forward's.
    auto several = repository().forwardMessages({event, event}, rooms);
    EXPECT_EQ(runSync(std::move(several)).errorMessage(), "Не удалось переслать все сообщений");
    EXPECT_EQ(stand.requests("/_matrix/client/r0/rooms/send/").size(), 2u); // the second still tried
}

TEST_F(MessengerSendingStand, AnEditIsReadBackAndACommentGoesIntoTheThread) {
    auto posting = repository().sendMessage(SendMessageRequest(QString("Первый"), roomId));
    const Event first = *runSync(std::move(posting)).data;
    SendMessageRequest edit(QString("Второй"), roomId);
    // Setting editTo turns the send into an edit. The result is the original event under its old
    // id, with status TIMELINE where a fresh send gives SENT. It has no relatedId, so a caller
    // cannot match it by transaction id.
    edit.editTo = first;
    auto editing = repository().sendMessage(edit);
    const auto edited = runSync(std::move(editing));
    ASSERT_TRUE(edited.isSuccess()) << edited.errorMessage().toStdString();
    EXPECT_EQ(edited.data->eventId(), first.eventId());
    EXPECT_EQ(edited.data->status(), messenger::EventStatus::TIMELINE);
    EXPECT_EQ(edited.relatedId, std::nullopt);

    auto commenting = repository().sendComment("Комментарий", roomId, first.eventId());
    const auto comment = runSync(std::move(commenting));
    ASSERT_TRUE(comment.isSuccess()) << comment.errorMessage().toStdString();
    EXPECT_EQ(comment.data->type(), "m.comment");
    auto reading = repository().fetchComments(true, std::nullopt, roomId, first.eventId());
    const auto comments = runSync(std::move(reading));
    ASSERT_TRUE(comments.isSuccess()) << comments.errorMessage().toStdString();
    // The thread holds the comment alone: neither the root message nor its edit comes back as a
    // comment.
    ASSERT_EQ(comments.data->chunk.size(), 1);
    EXPECT_EQ(comments.data->chunk[0].eventId(), comment.data->eventId());
    const auto relations = stand.requests(roomPrefix(roomId, "v1") + "/relations/");
    EXPECT_EQ(relations.back().query, "dir=b&limit=100");

    auto saving = repository().saveEventToFavorites(first);
    const auto saved = runSync(std::move(saving));
    ASSERT_TRUE(saved.isSuccess()) << saved.errorMessage().toStdString();
    // Saving to favourites is an ordinary message sent into the user's favourites room, whose id
    // comes from the state.
    EXPECT_FALSE(stand.requests(roomPrefix(state->favoriteRoomId()) + "/send/m.room.message/").empty());
}

TEST_F(MessengerSendingStand, TheFourReactionTogglesRedactAndSendAsPlanned) {
    const std::string like = "👍";
    const std::string heart = "❤️";
    struct Row {
        const char* name;
        std::vector<std::string> oursBefore;
        int redactions;
        bool sends;
        std::optional<std::string> oursAfter;
    };
    // K is the like and J the heart. A tap redacts every reaction of ours on the message, then
    // sends K unless K was among them. J alone gives 1 redaction and 1 send, which swaps J for K.
    // J and K together give 2 redactions and no send, which leaves nothing of ours.
    const Row rows[] = {
        {"none, tap K", {}, 0, true, like},
        {"on K, tap K", {like}, 1, false, std::nullopt},
        {"on J, tap K", {heart}, 1, true, like},
        {"on J and K, tap K", {heart, like}, 2, false, std::nullopt},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a message of its own, so reactions left by one row cannot count in the
        // next.
        const QString target = message(QStringLiteral("Реакции %1").arg(++n));
        // Another user's like is present in each row. It must survive the toggle and must not pass
        // for ours: in the first row the like still has to be sent although a like group already
        // exists.
        sendAs("pavel.kuznetsov@rf.lumo.test", roomId, "m.reaction",
               R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + target.toStdString() +
                   R"(", "key": ")" + like + R"("}})");
        for (const std::string& key : row.oursBefore)
            sendAs("ivan.petrov@go.lumo.test", roomId, "m.reaction",
                   R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + target.toStdString() +
                       R"(", "key": ")" + key + R"("}})");
        // Drops the setup traffic, so the redactions and sends counted below come from the toggle
        // alone.
        stand.clearRequests();
        const QString txn = QStringLiteral("txn-toggle-%1").arg(n);
        auto toggling = repository().sendReaction(target, QString::fromStdString(like), roomId, txn);
        const auto toggled = runSync(std::move(toggling));
        ASSERT_TRUE(toggled.isSuccess()) << toggled.errorMessage().toStdString();
        EXPECT_EQ(toggled.relatedId, std::optional<QString>(txn));

        const auto redactions = stand.requests(roomPrefix(roomId) + "/redact/");
        EXPECT_EQ(static_cast<int>(redactions.size()), row.redactions);
        for (const auto& r : redactions)
            EXPECT_TRUE(jsonEquals(R"({"reason": "removing reaction", "additional": {"relatedTo": ")" +
                                       target.toStdString() + R"("}})",
                                   r.body));
        const auto sends = stand.requests(roomPrefix(roomId, "r0") + "/send/m.reaction/");
        ASSERT_EQ(sends.size(), row.sends ? 1u : 0u);
        if (row.sends) {
            // The caller's transaction id is used for the send itself, the same id that comes back
            // as relatedId.
            EXPECT_TRUE(sends[0].path.endsWith("/" + txn));
            EXPECT_TRUE(jsonEquals(R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" +
                                       target.toStdString() + R"(", "key": ")" + like + R"("}})",
                                   sends[0].body));
        }
        std::optional<std::string> ours;
        std::int64_t likes = 0;
        for (const auto& group : toggled.data->storedReactions()) {
            if (group->holdsOurs())
                ours = group->key.toStdString();
            if (group->key.toStdString() == like)
                likes = group->count;
        }
        EXPECT_EQ(ours, row.oursAfter);
        // In the table oursAfter is either the like or nothing, so its presence tells whether our
        // like is counted. In the second row the count falls from 2 to 1.
        EXPECT_EQ(likes, row.oursAfter ? 2 : 1); // pavel's and, when ours, our own

        // The server agrees.
        auto reading = repository().fetchEventById(target, roomId);
        const Event atServer = *runSync(std::move(reading)).data;
        std::optional<std::string> server;
        for (const auto& group : atServer.storedReactions()) {
            if (group->holdsOurs())
                server = group->key.toStdString();
        }
        EXPECT_EQ(server, row.oursAfter);
    }

    // An event the server does not know is no error here: the result is a success without data, so
    // callers must check data before they use it.
    auto unknown = repository().sendReaction("$nope", "👍", roomId, "txn-x");
    const auto nothing = runSync(std::move(unknown));
    EXPECT_TRUE(nothing.isSuccess());
    EXPECT_FALSE(nothing.data.has_value());
    EXPECT_EQ(nothing.relatedId, std::optional<QString>("txn-x"));
}

TEST_F(MessengerSendingStand, APollIsVotedRetractedAndEndedAtTheServer) {
    messenger::ComposedPoll composed;
    composed.question = "Куда?";
    composed.answers = {"Море", "Горы", "Дом"};
    composed.multipleChoice = true;
    auto starting = repository().sendPoll(false, composed, std::nullopt, roomId);
    const auto started = runSync(std::move(starting));
    ASSERT_TRUE(started.isSuccess()) << started.errorMessage().toStdString();
    const Event poll = *started.data;
    EXPECT_EQ(poll.type(), "m.poll.start");
    const auto answers = poll.asPoll().answers;
    ASSERT_EQ(answers.size(), 3);

    // The third answer is passed before the first to show that the vote's order is kept on its way
    // to the server and is not sorted into the poll's own order.
    auto voting = repository().votePoll({answers[2].id, answers[0].id}, poll, roomId);
    const auto voted = runSync(std::move(voting));
    ASSERT_TRUE(voted.isSuccess()) << voted.errorMessage().toStdString();
    const auto votes = stand.requests(roomPrefix(roomId) + "/send/poll.response/");
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_TRUE(jsonEquals(R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" +
                               poll.eventId().toStdString() + R"("}, "poll.response": {"answers": [")" +
                               answers[2].id.toStdString() + R"(", ")" + answers[0].id.toStdString() +
                               R"("]}})",
                           votes[0].body));
    EXPECT_TRUE(voted.data->asPoll().alreadyVoted());
    EXPECT_EQ(voted.data->asPoll().votedCount(), 2);

    auto results = repository().fetchPollResult(poll.eventId(), roomId);
    const auto page = runSync(std::move(results));
    ASSERT_TRUE(page.isSuccess()) << page.errorMessage().toStdString();
    // Both answers travel in one response event, so the page holds 1 entry although votedCount is
    // 2.
    EXPECT_EQ(page.data->chunk.size(), 1);
    EXPECT_EQ(stand.requests(roomPrefix(roomId, "v1") + "/relations/").back().query, "dir=b&limit=30000");

    stand.clearRequests();
    // A vote is taken back by redacting the response event; the poll it belonged to is named in
    // relatedTo.
    auto retracting = repository().retractPollVote(poll.eventId(), roomId);
    const auto retracted = runSync(std::move(retracting));
    ASSERT_TRUE(retracted.isSuccess()) << retracted.errorMessage().toStdString();
    EXPECT_FALSE(retracted.data->asPoll().alreadyVoted());
    const auto redactions = stand.requests(roomPrefix(roomId) + "/redact/");
    ASSERT_EQ(redactions.size(), 1u);
    EXPECT_TRUE(jsonEquals(R"({"reason": "retracting vote", "additional": {"relatedTo": ")" +
                               poll.eventId().toStdString() + R"("}})",
                           redactions[0].body));
    stand.clearRequests();
    // The second retraction finds no vote of ours. It sends no redaction and still succeeds, so
    // the call can be repeated.
    auto again = repository().retractPollVote(poll.eventId(), roomId);
    EXPECT_TRUE(runSync(std::move(again)).isSuccess());
    EXPECT_TRUE(stand.requests(roomPrefix(roomId) + "/redact/").empty());

    auto ending = repository().stopPoll(poll, roomId);
    const auto ended = runSync(std::move(ending));
    ASSERT_TRUE(ended.isSuccess()) << ended.errorMessage().toStdString();
    EXPECT_TRUE(ended.data->asPoll().completed);

    stand.clearRequests();
    auto reading = repository().fetchEventById(message("Не опрос"), roomId);
    const Event text = *runSync(std::move(reading)).data;
    // Clears the log once more, because the last check wants no /send/ request from the two
    // refused calls and must not see traffic from preparing the text message.
    stand.clearRequests();
    auto notAPoll = repository().stopPoll(text, roomId);
    EXPECT_EQ(runSync(std::move(notAPoll)).errorMessage(), "Не удалось остановить голосование");
    auto notRetractable = repository().retractPollVote(text.eventId(), roomId);
    EXPECT_EQ(runSync(std::move(notRetractable)).errorMessage(), "Не удалось отменить голос по голосованию");
    EXPECT_TRUE(stand.requests(roomPrefix(roomId) + "/send/").empty());
}

TEST_F(MessengerSendingStand, AFailedStepOfAToggleOrARetractionKeepsTheEventAsRead) {
    const auto react = [this](const QString& target, const std::string& key) {
        sendAs("ivan.petrov@go.lumo.test", roomId, "m.reaction",
               R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + target.toStdString() +
                   R"(", "key": ")" + key + R"("}})");
    };
    StandScript redactionFails;
    redactionFails.method = "PUT";
    // The placeholders match a redaction of whichever event in whichever room, so one script
    // serves the reactions here and the vote further down.
    redactionFails.path = "/_matrix/client/v3/rooms/{roomId}/redact/{eventId}/{txnId}";
    redactionFails.status = 500;
    redactionFails.json = "{}";

    // One of two redactions fails: nothing is sent.
    const QString twice = message("Две реакции");
    react(twice, "👍");
    react(twice, "🔥");
    stand.script(redactionFails);
    stand.clearRequests();
    // The heart is neither of our two reactions, so a complete toggle would be 2 redactions and 1
    // send. Sending it after a failed redaction would leave an old reaction beside the new one, so
    // the toggle stops first.
    auto toggling = repository().sendReaction(twice, "❤️", roomId, "txn-a");
    const auto stopped = runSync(std::move(toggling));
    EXPECT_EQ(stopped.errorMessage(),
              "Не удалось переключить реакцию. При удаление предыдущей вашей реакции(й) произошла ошибка");
    EXPECT_EQ(stopped.relatedId, std::optional<QString>("txn-a"));
    // A failed result can still carry data, here the event as it was read. Callers must test for
    // success and not for the presence of data.
    ASSERT_TRUE(stopped.data.has_value());
    EXPECT_EQ(stopped.data->eventId(), twice);
    EXPECT_TRUE(stand.requests(roomPrefix(roomId, "r0") + "/send/m.reaction/").empty());

    // The reaction endpoint names no event.
    StandScript noId;
    noId.method = "PUT";
    noId.path = "/_matrix/client/r0/rooms/{roomId}/send/{eventType}/{txnId}";
    noId.json = "{}";
    stand.script(noId);
    const QString plain = message("Без id");
    auto sending = repository().sendReaction(plain, "👍", roomId, "txn-b");
    // The reply is no HTTP failure; it just lacks an event id, and a reaction without an id counts
    // as not sent.
    const auto unnamed = runSync(std::move(sending));
    EXPECT_EQ(unnamed.errorMessage(), "Не удалось отправить реакцию на сообщение");
    ASSERT_TRUE(unnamed.data.has_value());
    EXPECT_EQ(unnamed.data->eventId(), plain);

    // A vote that cannot be taken back leaves the poll as read, with the retraction's text.
    messenger::ComposedPoll composed;
    composed.question = "Да?";
    composed.answers = {"Да", "Нет"};
    auto starting = repository().sendPoll(false, composed, std::nullopt, roomId);
    const Event poll = *runSync(std::move(starting)).data;
    auto voting = repository().votePoll({poll.asPoll().answers[0].id}, poll, roomId);
    ASSERT_TRUE(runSync(std::move(voting)).isSuccess());
    stand.script(redactionFails);
    auto retracting = repository().retractPollVote(poll.eventId(), roomId);
    const auto kept = runSync(std::move(retracting));
    EXPECT_EQ(kept.errorMessage(), "Не удалось отменить голос по голосованию");
    ASSERT_TRUE(kept.data.has_value());
    // The vote was not removed at the server, and the returned poll goes on showing it.
    EXPECT_TRUE(kept.data->asPoll().alreadyVoted());
}

// A message, its reaction toggled on and off, its forward, its redaction and its allowed comments
// all go under transaction ids of one form; the read markers move once to the new message, however
// many paths move them there.
TEST_F(MessengerSendingStand, EveryIdOfOneFormAndTheMarkersOncePerEvent) {
    SendMessageRequest request(QString("Один раз"), roomId);
    request.transactionId = messenger::generateUniqueTransactionId();
    const auto sent = runSync(repository().sendMessage(request));
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    const QString eventId = sent.data->eventId();
    const QString markers = roomPrefix(roomId) + "/read_markers";
    // Besides the markers, this wait covers m.event.updated, which goes out before them, so the
    // count of that event further down does not depend on timing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stand.requests(markers).size() == 1; }, 5000));
    // The timeline's own move of the markers to the same message sends nothing more.
    runSync(repository().setRoomReadMarker(eventId, roomId));
    EXPECT_EQ(stand.requests(markers).size(), 1u);

    ASSERT_TRUE(runSync(repository().sendReaction(eventId, "👍", roomId, messenger::generateUniqueTransactionId()))
                    .isSuccess());
    ASSERT_TRUE(runSync(repository().sendReaction(eventId, "👍", roomId, messenger::generateUniqueTransactionId()))
                    .isSuccess());
    // The forward targets the same room and counts as the second m.room.message, because its path
    // also ends in the event type and a transaction id.
    ASSERT_TRUE(runSync(repository().forwardMessage(*sent.data, {roomId})).isSuccess());
    ASSERT_TRUE(runSync(repository().removeEvent(eventId, roomId)).isSuccess());

    // The application name can hold parentheses, as in "brightdesk (Linux messengerOnly)".
    // Unescaped, they would form a group in the pattern and the literal name would not match.
    const QString app = QRegularExpression::escape(messenger::platformAppName(messenger::messengerRoot().appName()));
    const QRegularExpression form("^" + app + "-\\d{1,5}-\\d+$");
    QStringList kinds;
    for (const auto& r : stand.requests(QStringLiteral("/_matrix/client/"))) {
        // Keeps the requests whose path ends in a transaction id. Reads, thread_status and
        // read_markers have none and would fail the pattern.
        if (r.method != "PUT" || !(r.path.contains("/send/") || r.path.contains("/redact/")))
            continue;
        // The id sits percent-encoded in the path, since spaces and parentheses are not sent as
        // they are, so it is decoded before the match.
        const QString txn = QUrl::fromPercentEncoding(r.path.section(QLatin1Char('/'), -1).toUtf8());
        // The segment before the id is the event type for a send and the redacted event's id for a
        // redaction. That is why the message's own redaction is looked up by its encoded event id,
        // and why the six entries are 2 + 1 + 1 sends and 2 redactions.
        kinds << r.path.section(QLatin1Char('/'), -2, -2);
        EXPECT_TRUE(form.match(txn).hasMatch()) << r.path.toStdString();
    }
    // The message and its forward, the reaction, the comments allowed, and two redactions: the
    // reaction's and the message's.
    EXPECT_EQ(kinds.count("m.room.message"), 2) << kinds.join(",").toStdString();
    EXPECT_EQ(kinds.count("m.reaction"), 1) << kinds.join(",").toStdString();
    EXPECT_EQ(kinds.count("m.event.updated"), 1) << kinds.join(",").toStdString();
    EXPECT_TRUE(kinds.contains(zanth::pathSegment(eventId))) << kinds.join(",").toStdString();
    EXPECT_EQ(kinds.size(), 6) << kinds.join(",").toStdString();
    // The platform word in the name is replaced by that of the running system, so the Windows form
    // passed in comes back unchanged on Windows alone.
    EXPECT_EQ(messenger::platformAppName("brightdesk (Windows messengerOnly)"),
#if defined(Q_OS_WIN)
              "brightdesk (Windows messengerOnly)"
#elif defined(Q_OS_MACOS)
              "brightdesk (macOS messengerOnly)"
#else
              "brightdesk (Linux messengerOnly)"
#endif
    );
}
