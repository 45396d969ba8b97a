#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/models/polls.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;

namespace {

Event message(const char* content, const char* type = "m.room.message") {
    EventInit init;
    init.type = QString::fromUtf8(type);
    init.eventId = QStringLiteral("$m");
    init.senderId = QStringLiteral("@a:s");
    init.roomId = QStringLiteral("!r:s");
    init.originServerTsMs = 1'700'000'000'000;
    init.content = obj(content);
    return Event(std::move(init));
}

class MessageViews : public testing_support::FrozenTimeTest {
protected:
    FakeRoot root;
};

TEST_F(MessageViews, PhotoInfoComesFromFileInfoThenInfo) {
    struct Case {
        const char* content;
        std::int64_t width;
        std::int64_t height;
    };
    const Case cases[] = {
        {R"({"msgtype":"m.image","fileInfo":{"w":640,"h":480},"info":{"w":10,"h":10}})", 640, 480},
        {R"({"msgtype":"m.image","info":{"w":10,"h":10}})", 10, 10},
        {R"({"msgtype":"m.image","fileInfo":"flat","info":{"w":"10","h":10.5}})", 0, 0},
        {R"({"msgtype":"m.image"})", 0, 0},
    };
    for (const Case& c : cases) {
        const auto photo = message(c.content).asPhoto();
        ASSERT_TRUE(photo) << c.content;
        EXPECT_EQ(photo->width, c.width) << c.content;
        EXPECT_EQ(photo->height, c.height) << c.content;
    }
    const auto vertical = message(R"({"msgtype":"m.image","info":{"w":1080,"h":1920}})").asPhoto();
    EXPECT_TRUE(vertical->isVertical());
    EXPECT_FALSE(message(R"({"msgtype":"m.text"})").asPhoto());
}

TEST_F(MessageViews, BlurHashPictureAndItsFailures) {
    const auto photo =
        message(R"({"msgtype":"m.image","info":{"xyz.amorgan.blurhash":"LEHV6nWB2yk8pyo0adR*.7kCMdnj"}})")
            .asPhoto();
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->blurhash, QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj"))
        << "the proposal's key as a fallback";
    ASSERT_TRUE(photo->computedBlurBytes);
    EXPECT_TRUE(photo->computedBlurBytes->startsWith("\xFF\xD8")) << "a JPEG";
    EXPECT_THROW(message(R"({"msgtype":"m.image","info":{"blurhash":"!"}})").asPhoto(),
                 zanth::json::ReadError);
}

TEST_F(MessageViews, AlbumLayout) {
    const auto album = message(R"({"msgtype":"m.multiphotos","body":"Отпуск","extra":[
        {"msgtype":"m.image","info":{"w":2,"h":1}},{"msgtype":"m.image"},{"msgtype":"m.file"},
        {"msgtype":"m.image","info":{"w":2,"h":2}},{"msgtype":"m.image","info":{"w":2,"h":1}},
        {"msgtype":"m.image","info":{"w":1,"h":2}}]})")
                           .asAlbum();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->photos.size(), 5) << "the file is left out";
    EXPECT_EQ(album->code(), "HHHH");
    EXPECT_TRUE(album->hasMore());
    EXPECT_EQ(album->photos.front().caption, QStringLiteral("Отпуск"));
    EXPECT_EQ(album->photos.front().id, "$m");
    const auto pair =
        message(R"({"msgtype":"m.multiphotos","extra":[{"msgtype":"m.image"},{"msgtype":"m.image"}]})")
            .asAlbum();
    EXPECT_TRUE(pair->isDoubleHorizontal());
    EXPECT_FALSE(
        message(R"({"msgtype":"m.music","extra":[{"msgtype":"m.image"},{"msgtype":"m.audio"}]})").asAlbum())
        << "an image and a voice file make no album";
}

TEST_F(MessageViews, MusicReadsTheStandardInfoOnly) {
    const auto own =
        message(R"({"msgtype":"m.music","body":" ","extra":[{"msgtype":"m.image","url":"mxc://s/c"},
        {"msgtype":"m.audio","filename":"t.mp3","url":"mxc://s/t","fileInfo":{"size":4096}}]})")
            .asMusic();
    EXPECT_EQ(own->size, 0);
    EXPECT_EQ(own->name, "t.mp3");
    EXPECT_EQ(own->cover->url, "mxc://s/c");
    EXPECT_FALSE(own->hasCaption());
    const auto standard =
        message(R"({"msgtype":"m.music","extra":[{"msgtype":"m.audio","info":{"size":4096}}]})").asMusic();
    EXPECT_EQ(standard->size, 4096);
}

TEST_F(MessageViews, VoiceWaveform) {
    const auto voice =
        message(R"({"msgtype":"m.audio","filename":"v.ogg","fileInfo":{"waveform":"1.5 x 3","duration":2500,
        "speech_to_text":" "}})")
            .asVoice();
    EXPECT_EQ(voice->waveform, (QList<double>{1.5, 0, 3}));
    EXPECT_EQ(voice->duration, 2500);
    EXPECT_FALSE(voice->hasSpeechToText());
    const auto plain = message(R"({"msgtype":"m.audio"})").asVoice();
    ASSERT_EQ(plain->waveform.size(), 101);
    EXPECT_EQ(plain->waveform.front(), 29.0);
    EXPECT_EQ(*std::max_element(plain->waveform.begin(), plain->waveform.end()), 31.0);
}

TEST_F(MessageViews, ForwardedMessages) {
    const auto untyped = message(R"({"msgtype":"m.forward_message","body":"{\"text\":\"hi\"}"})").asForward();
    ASSERT_TRUE(untyped);
    EXPECT_EQ(untyped->forwardMessageType, "m.text");
    EXPECT_EQ(untyped->realText(), QStringLiteral("Пересланное сообщение"));
    EXPECT_FALSE(untyped->asPhoto());
    EXPECT_EQ(untyped->asMeetingEvent().title(), QString()) << "the meeting reader asks no type";

    const auto emptyNews =
        message(
            R"({"msgtype":"m.forward_message","body":"{\"forward_message_type\":\"m.news_message\",\"text\":\"\"}"})")
            .asForward();
    EXPECT_FALSE(emptyNews->json());
    EXPECT_FALSE(emptyNews->innerEvent());
    EXPECT_THROW(emptyNews->asNews(), zanth::json::ReadError)
        << "news needs its id, even from an empty object";

    const auto photo =
        message(
            R"({"msgtype":"m.forward_message","body":"{\"forward_message_type\":\"m.image\",\"room_id\":\"!gone:s\",\"display_name\":\"Анна\",\"text\":\"{\\\"type\\\":\\\"m.room.message\\\",\\\"event_id\\\":\\\"$orig\\\",\\\"origin_server_ts\\\":1,\\\"content\\\":{\\\"msgtype\\\":\\\"m.image\\\",\\\"url\\\":\\\"mxc://s/p\\\"}}\"}"})")
            .asForward();
    const auto inner = photo->asPhoto();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->url, "mxc://s/p");
    EXPECT_EQ(inner->id, "$m") << "copied with the forward's id";
    EXPECT_EQ(photo->from(), QStringLiteral("Анна")) << "an unknown room gives the name";

    EXPECT_THROW(message(R"({"msgtype":"m.forward_message","body":"not json"})").asForward(),
                 zanth::json::ReadError);
    EXPECT_THROW(message(R"({"msgtype":"m.forward_message","body":"[1]"})").asForward(),
                 zanth::json::ReadError);
    EXPECT_TRUE(message(R"({"msgtype":"m.forward_message","body":"null"})").asForward());
}

TEST_F(MessageViews, SharedItemsDecodeTheBody) {
    const Event contact = message(
        R"({"msgtype":"m.contact","body":"{\"id\":\"g1\",\"surname\":\"Петров\",\"name\":\"Иван\"}"})");
    EXPECT_EQ(contact.asContact().fullName(), "Петров Иван");
    EXPECT_THROW(message(R"({"msgtype":"m.news_message","body":"Сообщение удалено"})").asNews(),
                 zanth::json::ReadError);
    const Event news =
        message(R"({"msgtype":"m.news_message","body":"{\"id\":7,\"title\":\"Открытие офиса\"}"})");
    EXPECT_EQ(news.asNews().title, "Открытие офиса");
}

TEST_F(MessageViews, AssistantMessagesAndButtons) {
    const Event buttons = message(
        R"({"msgtype":"m.buttons_selection","body":"{\"text\":\"Выберите\",\"id\":\"s1\",\"buttons\":[[{\"label\":\"Сайт\",\"url\":\"https://zanth.test\",\"style\":\"main\"},{\"label\":\"Файл\",\"url\":\"file:///etc/passwd\",\"style\":\"MAIN\"}],[{\"label\":\"Нет\",\"style\":\"secondary\"}]]}"})");
    const auto read = buttons.asVirtualAssistantMessage();
    ASSERT_EQ(read.buttons.size(), 2);
    EXPECT_EQ(read.buttons[0][0].url, QStringLiteral("https://zanth.test"));
    EXPECT_EQ(read.buttons[0][0].style, VirtualAssistantButtonsStyle::main);
    EXPECT_FALSE(read.buttons[0][1].url) << "only web links";
    EXPECT_FALSE(read.buttons[0][1].isNotEmptyUrl());
    EXPECT_EQ(read.buttons[0][1].style, VirtualAssistantButtonsStyle::standart);
    EXPECT_EQ(read.buttons[1][0].style, VirtualAssistantButtonsStyle::secondary);
    for (const char* bad :
         {R"({"msgtype":"m.buttons_selection","body":"{\"buttons\":[]}"})",
          R"({"msgtype":"m.buttons_selection","body":"{\"text\":\"t\",\"buttons\":[{}]}"})",
          R"({"msgtype":"m.buttons_selection","body":"{\"text\":\"t\",\"buttons\":[[{\"label\":1}]]}"})"})
        EXPECT_THROW(message(bad).asVirtualAssistantMessage(), zanth::json::ReadError) << bad;

    const auto answer =
        message(R"({"msgtype":"m.button_selected","body":"{\"button_id\":7}"})").asVirtualAssistantButton();
    EXPECT_EQ(answer.id, QStringLiteral("7"));
    EXPECT_EQ(answer.label, QString());
}

TEST_F(MessageViews, ThreadInfo) {
    EXPECT_FALSE(message(R"({})").threadInfo());
    EventInit empty;
    empty.unsignedData = obj(R"({"m.relations":{"m.thread":{}}})");
    EXPECT_FALSE(Event(empty).threadInfo());
    const auto info = MessageThreadInfo::fromJson({});
    EXPECT_EQ(info.count, 0);
    EXPECT_FALSE(info.latestEvent);
    EXPECT_THROW(MessageThreadInfo::fromJson(obj(R"({"count":"2"})")), zanth::json::ReadError);
    const auto full = MessageThreadInfo::fromJson(obj(
        R"({"latest_event":{"event_id":"$c","origin_server_ts":5},"count":2,"current_user_participated":true})"));
    EXPECT_EQ(MessageThreadInfo::fromJson(full.toJson()), full);
}

// Polls.

TEST_F(MessageViews, PollsReadTheirSummary) {
    auto room = std::make_shared<Room>(Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::join});
    root.add(room);
    room->parseStateEvents({memberEvent("!r:s", "@a:s", "join", "Анна")});
    EventInit init;
    init.type = "m.poll.start";
    init.roomId = QStringLiteral("!r:s");
    init.content =
        obj(R"({"poll.start":{"question":{"text":"Когда?"},"kind":"poll.undisclosed","max_selections":2,
        "answers":[{"id":"a1","text":"Утром"},{"id":"a2","text":"Вечером"}]}})");
    init.unsignedData = obj(R"({"completed":true,"m.relations":{"m.vote":{"chunk":{
        "a1":{"count":1,"my":"$vote","voters":["@a:s"]},"a2":{"count":2,"voters":["@a:s",5]},"a9":{"count":4}}}}})");
    const MessagePoll poll = Event(init).asPoll();
    EXPECT_EQ(poll.question, "Когда?");
    EXPECT_EQ(poll.kind, PollKind::closed);
    EXPECT_EQ(poll.maxSelections, 2);
    EXPECT_TRUE(poll.completed);
    EXPECT_EQ(poll.votedCount(), 3) << "an answer id the poll lacks changes nothing";
    EXPECT_EQ(poll.calculateAnswerPercent(poll.answers[0]), 33);
    EXPECT_EQ(poll.calculateAnswerPercent(poll.answers[1]), 67);
    EXPECT_EQ(poll.calculateAnswerPercent(MessagePollAnswer{"x", "y", 5}), 0);
    EXPECT_EQ(poll.answers[0].voters.front().displayName(), QStringLiteral("Анна"));
    EXPECT_TRUE(poll.answers[1].voters.isEmpty()) << "a non-text voter spoils that answer's list";
    EXPECT_FALSE(poll.canVote());
    EXPECT_FALSE(poll.canRetract()) << "completed";
    EXPECT_EQ(poll.kindTitle(), "Закрытый опрос • Завершён");

    const MessagePoll empty = message(R"({"text":"Запасной"})", "m.poll.start").asPoll();
    EXPECT_EQ(empty.question, "Запасной");
    EXPECT_TRUE(empty.answers.isEmpty());
    EXPECT_EQ(empty.kind, PollKind::opened);
    EXPECT_EQ(empty.maxSelections, 1);
    EXPECT_EQ(empty.kindTitle(), "Открытый опрос. Голосующие увидят результаты сразу после голосования");
    EXPECT_THROW(message(R"({"poll.start":{"answers":[{"id":1,"text":"x"}]}})", "m.poll.start").asPoll(),
                 zanth::json::ReadError);

    // Two answers of one id both take its summary; the others keep theirs.
    EventInit twice;
    twice.type = "m.poll.start";
    twice.content = obj(R"({"poll.start":{"answers":[{"id":"a1","text":"x"},{"id":"a2","text":"y"},
        {"id":"a1","text":"z"}]}})");
    twice.unsignedData = obj(R"({"m.relations":{"m.vote":{"chunk":{"a1":{"count":2,"my":"$v"},"a2":{"count":1}}}}})");
    const MessagePoll shared = Event(twice).asPoll();
    ASSERT_EQ(shared.answers.size(), 3);
    EXPECT_EQ(shared.answers[0].count, 2);
    EXPECT_EQ(shared.answers[1].count, 1);
    EXPECT_EQ(shared.answers[2].count, 2);
    EXPECT_EQ(shared.answers[2].my, QStringLiteral("$v"));
    EXPECT_FALSE(shared.answers[1].my);
}

TEST_F(MessageViews, LocalVotesAndRetractions) {
    const Event poll = message(
        R"({"poll.start":{"answers":[{"id":"a1","text":"x"},{"id":"a2","text":"y"}]}})", "m.poll.start");
    const Event voted = updatePollByVoteAnswers({"a1", "a2"}, poll);
    const MessagePoll read = voted.asPoll();
    EXPECT_EQ(read.ourIds().size(), 1) << "one local vote id for both answers";
    EXPECT_EQ(read.answers[0].count, 1);
    EXPECT_TRUE(read.canRetract());
    EXPECT_FALSE(poll.asPoll().alreadyVoted()) << "the given event is not changed";

    const MessagePoll retracted = updatePollAndRetractVotes(voted).asPoll();
    EXPECT_FALSE(retracted.alreadyVoted());
    EXPECT_EQ(retracted.answers[0].count, 0);
    EventInit zero;
    zero.type = "m.poll.start";
    zero.unsignedData = obj(R"({"m.relations":{"m.vote":{"chunk":{"a1":{"count":0,"my":"$v"}}}}})");
    const Event lowered = updatePollAndRetractVotes(Event(zero));
    EXPECT_EQ(lowered.unsignedRelations()->at("m.vote").at("chunk").at("a1").at("count"), 0) << "not below 0";
    EXPECT_EQ(updatePollAndRetractVotes(poll), poll);
    EXPECT_EQ(updatePollByVoteAnswers({"a1"}, message("{}")), message("{}"));
}

// A row asks for its poll several times, and gets the one reading while its event is the same
// value; any other value, even of the same event id (a vote arrived), is read again.
TEST_F(MessageViews, ASharedPollIsReadOncePerEventValue) {
    const Event poll = message(
        R"({"poll.start":{"answers":[{"id":"a1","text":"x"},{"id":"a2","text":"y"}]}})", "m.poll.start");
    const Event copy = poll;
    const std::shared_ptr<const MessagePoll> first = sharedPoll(poll);
    ASSERT_TRUE(first);
    EXPECT_EQ(sharedPoll(copy), first) << "a copy of the event shares its reading";
    EXPECT_EQ(*first, poll.asPoll());

    const Event voted = updatePollByVoteAnswers({"a2"}, poll);
    const std::shared_ptr<const MessagePoll> afterVote = sharedPoll(voted);
    ASSERT_TRUE(afterVote);
    EXPECT_TRUE(afterVote->alreadyVoted()) << "the vote shows, not the reading of the poll before it";
    EXPECT_EQ(afterVote->answers[1].count, 1);
    EXPECT_FALSE(sharedPoll(poll)->alreadyVoted());

    // More events than are kept: each still reads as itself.
    for (int i = 0; i < 12; ++i) {
        const Event other = message(QStringLiteral(R"({"poll.start":{"question":{"text":"q%1"},"answers":[]}})")
                                        .arg(i)
                                        .toUtf8()
                                        .constData(),
                                    "m.poll.start");
        EXPECT_EQ(sharedPoll(other)->question, QStringLiteral("q%1").arg(i));
    }
    EXPECT_EQ(*sharedPoll(voted), voted.asPoll());

    const Event broken = message(R"({"poll.start":{"answers":[{"id":1,"text":"x"}]}})", "m.poll.start");
    EXPECT_FALSE(sharedPoll(broken));
    EXPECT_FALSE(sharedPoll(broken)) << "a poll that does not read stays unread, and throws nothing";
}

TEST_F(MessageViews, VoterTimes) {
    PollVoter voter;
    voter.dateTime = local(2024, 5, 15, 9, 5);
    EXPECT_EQ(voter.dateText(), "09:05");
    voter.dateTime = local(2024, 3, 2, 9, 5);
    EXPECT_EQ(voter.dateText(), "2 мар. 09:05");
    voter.dateTime = local(2023, 3, 2, 9, 5);
    EXPECT_EQ(voter.dateText(), "2 марта, 2023 09:05");
}

// Files and media links.

TEST_F(MessageViews, FileKindsByTheirBytes) {
    const MessengerFile pdf(QByteArray("%PDF-1.7\n"), std::nullopt, "scans/report.jpg");
    EXPECT_EQ(pdf.mimeType(), "application/pdf");
    EXPECT_EQ(pdf.msgType(), "m.file");
    EXPECT_EQ(pdf.name(), "report.jpg");
    EXPECT_EQ(MessengerFile(QByteArray("\x89PNG\r\n\x1a\n", 8), std::nullopt, "x").msgType(), "m.image");
    EXPECT_EQ(MessengerFile(QByteArray("plain"), std::nullopt, "notes.txt").mimeType(), "text/plain");
    EXPECT_EQ(MessengerFile(QByteArray("\x01\x02"), std::nullopt, "blob").mimeType(),
              "application/octet-stream");
    EXPECT_EQ(MessengerFile(QByteArray(), QStringLiteral("IMAGE/PNG"), "x").msgType(), "m.image");
    const MessengerImageFile image(QByteArray("\xFF\xD8\xFF\xE0", 4), "p.jpg");
    EXPECT_EQ(boost::json::serialize(image.info()), R"({"mimetype":"image/jpeg","size":4})");
}

TEST_F(MessageViews, VoiceRecordings) {
    zanth::VoiceRecordResult recording;
    recording.bytes = QByteArray("RIFF\0\0\0\0WAVE", 12);
    recording.fileName = "voice.wav";
    recording.duration = std::chrono::milliseconds(2500);
    for (int i = 0; i < 1000; ++i)
        recording.waveform.append(i % 7);
    const MessengerVoiceFile voice = toMatrixAudioFile(recording);
    EXPECT_EQ(voice.durationMs(), 2500);
    EXPECT_EQ(voice.waveform().size(), 125);
    EXPECT_EQ(voice.mimeType(), "audio/x-wav");
    recording.waveform = QList<double>(80, 0.5);
    EXPECT_EQ(toMatrixAudioFile(recording).waveform().size(), 80);
    EXPECT_EQ(waveformText({1.0, 0.25}), "1.0 0.25");
    const MessengerVoiceFile two(QByteArray(), 10, "v.wav", {1.0, 0.25});
    EXPECT_EQ(boost::json::serialize(two.info()),
              R"({"mimetype":"audio/x-wav","size":0,"duration":10,"waveform":"1.0 0.25"})");
}

TEST_F(MessageViews, MediaLinks) {
    const QUrl thumbnail =
        getThumbnail(QUrl("mxc://media.zanth.test/abc123"), 800, 800, ThumbnailMethod::scale);
    EXPECT_EQ(thumbnail.toString(), "https://hs.zanth.test/_matrix/media/r0/thumbnail/media.zanth.test/"
                                    "abc123?width=800&height=800&method=scale&animated=false");
    EXPECT_EQ(getThumbnail(QUrl("mxc://m/x"), 159.6, 160.4).query(),
              "width=160&height=160&method=crop&animated=false");
    EXPECT_EQ(getDownloadLink(QUrl("mxc://media.zanth.test/abc123")).toString(),
              "https://hs.zanth.test/_matrix/media/r0/download/media.zanth.test/abc123");
    EXPECT_EQ(getDownloadLink(QUrl("https://cdn.zanth.test/a.png")), QUrl("https://cdn.zanth.test/a.png"));
    EXPECT_EQ(getThumbnail(QUrl("https://cdn.zanth.test/a.png"), 1, 1), QUrl("https://cdn.zanth.test/a.png"));
    // A server name keeps its port, encoded as a part of its one path segment.
    EXPECT_EQ(getDownloadLink(QUrl("mxc://media.zanth.test:8448/A_b-9")).toString(QUrl::FullyEncoded),
              "https://hs.zanth.test/_matrix/media/r0/download/media.zanth.test%3A8448/A_b-9");
    EXPECT_EQ(getThumbnail(QUrl("mxc://[::1]:8448/abc"), 8, 8).path(QUrl::FullyEncoded),
              "/_matrix/media/r0/thumbnail/%5B%3A%3A1%5D%3A8448/abc");
    EXPECT_EQ(parseMxcLink(QUrl("mxc://10.0.0.1/x"))->serverName, "10.0.0.1");
}

// An mxc link outside the grammar gives no link at all: none of these would stay on the media path
// with the user's token.
TEST_F(MessageViews, MediaLinksOutsideTheMxcGrammarAreRefused) {
    for (const char* hostile : {
             "mxc://media.zanth.test/../../../_matrix/client/v3/account/whoami",
             "mxc://media.zanth.test/..",
             "mxc://media.zanth.test/%2E%2E%2Fclient",
             "mxc://media.zanth.test/a/b",
             "mxc://media.zanth.test/a%2Fb",
             "mxc://media.zanth.test/abc?access_token=1",
             "mxc://media.zanth.test/abc#x",
             "mxc://media.zanth.test/",
             "mxc://media.zanth.test",
             "mxc://../abc",
             "mxc://user:pass@media.zanth.test/abc",
             "mxc://media_zanth.test/abc",
             "mxc://media.zanth.test:0/abc",
             "mxc:///abc",
             "mxc:abc",
             "mxc://media.zanth.test/абв",
         }) {
        EXPECT_FALSE(parseMxcLink(QUrl(QString::fromUtf8(hostile)))) << hostile;
        EXPECT_TRUE(getDownloadLink(QUrl(QString::fromUtf8(hostile))).isEmpty()) << hostile;
        EXPECT_TRUE(getThumbnail(QUrl(QString::fromUtf8(hostile)), 96, 96).isEmpty()) << hostile;
    }
}

} // namespace
