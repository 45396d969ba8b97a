/*
 * Checks the JSON that the messenger composes for replies, edits, albums, files, polls, forwards
 * and meetings, and the HTML it lets into a quote. Most tests build source events with the
 * fixture's event(), pass them to a composing function and compare the result with a literal
 * through sameJson. The meeting test goes the whole way round: calendar event to message content,
 * back to a calendar event, then to the card shown for it.
 */
#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "messenger_fakes.h"
#include "zanth_messenger/models/content_formats.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/ui/messages/message_card_views.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::obj;

namespace {

// Parsed JSON, key order included: both sides written out by the same serializer.
::testing::AssertionResult sameJson(const char* expected, const boost::json::object& actual) {
    // Parsing the literal first drops its line breaks and indentation, so long expectations can be
    // wrapped freely. The comparison is then of text: {"a":1,"b":2} and {"b":2,"a":1} differ here.
    const std::string want = boost::json::serialize(obj(expected));
    const std::string got = boost::json::serialize(actual);
    if (want == got)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\nexpected " << want << "\n  actual " << got;
}

class ContentFormats : public testing_support::FrozenTimeTest {
protected:
    // Builds a message event from raw JSON content. The room is fixed to !r:s, which is why that
    // id appears in the matrix.to links the reply tests expect.
    Event event(const char* id, const char* sender, const char* content) {
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.eventId = QString::fromUtf8(id);
        init.senderId = QString::fromUtf8(sender);
        init.roomId = QStringLiteral("!r:s");
        // In milliseconds; it is 2023-11-14T22:13:20Z, the send_date that ForwardDataByKind
        // expects.
        init.originServerTsMs = 1'700'000'000'000;
        init.content = obj(content);
        return Event(std::move(init));
    }

    FakeRoot root;
};

TEST_F(ContentFormats, AReplyToAReplyQuotesWithoutTheEarlierQuote) {
    // The quote is made from formatted_body: the mx-reply block with the earlier quote goes, and
    // so do the image and the script with its text, which leaves only the answer and its bold
    // word.
    const Event replied = event("$reply", "@anna:s", R"({"msgtype":"m.text","body":"> старое\n\nОтвет жирный",
        "format":"org.matrix.custom.html",
        "formatted_body":"<mx-reply><blockquote>старое</blockquote></mx-reply>Ответ <b>жирный</b><img src=\"mxc://s/i\"><script>alert(1)</script>"})");
    // The new reply is plain text, so on its way into formatted_body "<" becomes "&lt;" and the
    // line break becomes <br>, while body keeps the text as typed.
    const auto content = parseMessageContent(
        obj(R"({"msgtype":"m.text","body":"Мой ответ\nвторая < строка"})"), std::nullopt, replied, false);
    EXPECT_TRUE(
        sameJson(R"({"msgtype":"m.text","body":"Мой ответ\nвторая < строка","format":"org.matrix.custom.html",
        "formatted_body":"<mx-reply><blockquote><a href=\"https://matrix.to/#/!r:s/$reply\">In reply to</a> <a href=\"https://matrix.to/#/@anna:s\">@anna:s</a><br>Ответ <b>жирный</b></blockquote></mx-reply>Мой ответ<br>вторая &lt; строка",
        "m.relates_to":{"m.in_reply_to":{"event_id":"$reply"}}})",
                 content));
}

TEST_F(ContentFormats, AnEditOfAReply) {
    // This event has no formatted_body, so its quote is built from body, escaped and with <br> for
    // the line break.
    const Event question = event("$q", "@boris:s", R"({"msgtype":"m.text","body":"a < b\nвопрос"})");
    const Event edited = event("$e", "@me:zanth.test", R"({"msgtype":"m.text","body":"старый",
        "format":"org.matrix.custom.html","formatted_body":"старый","m.relates_to":{"m.in_reply_to":{"event_id":"$q"}}})");
    const auto content =
        parseMessageContent(obj(R"({"msgtype":"m.text","body":"новый"})"), edited, question, false);
    // The "* " prefix stands only in the outer formatted_body, not in the one inside
    // m.new_content. The outer m.relates_to carries both relations, the reply to $q and the
    // replacement of $e; m.new_content has none.
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.text","body":"новый","format":"org.matrix.custom.html",
        "formatted_body":"* <mx-reply><blockquote><a href=\"https://matrix.to/#/!r:s/$q\">In reply to</a> <a href=\"https://matrix.to/#/@boris:s\">@boris:s</a><br>a &lt; b<br>вопрос</blockquote></mx-reply>старый",
        "m.relates_to":{"m.in_reply_to":{"event_id":"$q"},"event_id":"$e","rel_type":"m.replace"},
        "m.new_content":{"msgtype":"m.text","body":"новый","format":"org.matrix.custom.html",
          "formatted_body":"<mx-reply><blockquote><a href=\"https://matrix.to/#/!r:s/$q\">In reply to</a> <a href=\"https://matrix.to/#/@boris:s\">@boris:s</a><br>a &lt; b<br>вопрос</blockquote></mx-reply>старый"}})",
                         content));
}

TEST_F(ContentFormats, AnEditOfAnAlbumKeepsItsFiles) {
    const Event album =
        event("$album", "@me:zanth.test", R"({"msgtype":"m.multiphotos","body":"подпись","extra":[
        {"msgtype":"m.image","body":"a.jpg","filename":"a.jpg","url":"mxc://s/a","fileInfo":{"mimetype":"image/jpeg","size":10,"w":4,"h":3}},
        {"msgtype":"m.image","body":"b.jpg","filename":"b.jpg","url":"mxc://s/b","fileInfo":{"mimetype":"image/jpeg","size":20}}]})");
    // The new content is a bare m.text, yet the result must stay m.multiphotos with both files:
    // type and extra come from the edited album and only the caption is new. The last argument,
    // true, adds on_behalf_of_channel to the outer content and to m.new_content alike.
    const auto content =
        parseMessageContent(obj(R"({"msgtype":"m.text","body":"новая подпись"})"), album, std::nullopt, true);
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.multiphotos","body":"новая подпись","extra":[
        {"msgtype":"m.image","body":"a.jpg","filename":"a.jpg","url":"mxc://s/a","fileInfo":{"mimetype":"image/jpeg","size":10,"w":4,"h":3}},
        {"msgtype":"m.image","body":"b.jpg","filename":"b.jpg","url":"mxc://s/b","fileInfo":{"mimetype":"image/jpeg","size":20}}],
        "on_behalf_of_channel":true,
        "m.new_content":{"msgtype":"m.multiphotos","body":"новая подпись","extra":[
          {"msgtype":"m.image","body":"a.jpg","filename":"a.jpg","url":"mxc://s/a","fileInfo":{"mimetype":"image/jpeg","size":10,"w":4,"h":3}},
          {"msgtype":"m.image","body":"b.jpg","filename":"b.jpg","url":"mxc://s/b","fileInfo":{"mimetype":"image/jpeg","size":20}}],
          "on_behalf_of_channel":true},
        "m.relates_to":{"event_id":"$album","rel_type":"m.replace"}})",
                         content));
}

TEST_F(ContentFormats, PlainContentPassesUnchanged) {
    EXPECT_TRUE(sameJson(
        R"({"body":"x","msgtype":"m.text"})",
        parseMessageContent(obj(R"({"body":"x","msgtype":"m.text"})"), std::nullopt, std::nullopt, false)));
    // The quote's link needs the room id. Without one the relation and the format are still
    // written, but there is no formatted_body.
    EventInit unknownRoom;
    unknownRoom.eventId = "$q";
    unknownRoom.senderId = "@a:s";
    unknownRoom.content = obj(R"({"body":"q"})");
    EXPECT_TRUE(sameJson(
        R"({"body":"x","format":"org.matrix.custom.html","m.relates_to":{"m.in_reply_to":{"event_id":"$q"}}})",
        parseMessageContent(obj(R"({"body":"x"})"), std::nullopt, Event(unknownRoom), false)))
        << "a replied event without a room id adds no fallback";
}

TEST_F(ContentFormats, QuotedHtmlIsCutToTheMatrixSubset) {
    struct Case {
        const char* html;
        const char* kept;
    };
    // Three kinds of removal are told apart: a script, style or iframe goes with everything inside
    // it, an unknown tag goes but its text stays, and an allowed tag loses only the attributes
    // that are not permitted. Tag names and link schemes match in whatever case, even after a
    // leading space, and the ">" within a quoted title must not end its tag. The h delimiter is
    // needed where the HTML itself contains )", as in alert(1)">, which would otherwise close the
    // literal.
    const Case cases[] = {
        {R"h(<b>a</b><i>b</i>)h", R"h(<b>a</b><i>b</i>)h"},
        {R"h(<img src="mxc://s/x" alt="x">text)h", R"h(text)h"},
        {R"h(<script type="x">steal()</script>ok)h", R"h(ok)h"},
        {R"h(<STYLE>p{}</STYLE><p style="color:red" onclick="x()">p</p>)h", R"h(<p>p</p>)h"},
        {R"h(<a href="javascript:alert(1)">x</a>)h", R"h(<a>x</a>)h"},
        {R"(<a href="https://zanth.test/a?b=1&amp;c=2" onmouseover="x">y</a>)",
         R"(<a href="https://zanth.test/a?b=1&amp;c=2">y</a>)"},
        {R"h(<a href="https://matrix.to/#/@u:s">u</a>)h", R"h(<a href="https://matrix.to/#/@u:s">u</a>)h"},
        {R"h(<a href=" JaVaScRiPt:x">x</a>)h", R"h(<a>x</a>)h"},
        {R"h(<font color="red" face="x">c</font>)h", R"h(<font color="red">c</font>)h"},
        {R"(<code class="language-cpp">int</code><code class="evil">x</code>)",
         R"(<code class="language-cpp">int</code><code>x</code>)"},
        {R"h(<iframe src="x"><b>in</b></iframe><!-- note -->done)h", R"h(done)h"},
        {R"h(<unknown>kept text</unknown>)h", R"h(kept text)h"},
        {R"h(a < b <)h", R"h(a &lt; b &lt;)h"},
        {R"h(<a href="x" title='t>'>q</a>)h", R"h(<a>q</a>)h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizeMatrixHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.kept)) << c.html;
}

TEST_F(ContentFormats, FileAndMessageEntries) {
    // A missing text becomes an empty body, and the empty arguments leave no keys behind.
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.text","body":""})",
                         messageToContent(std::nullopt, "m.text", {}, boost::json::array())));
    // The two missing values differ: fileInfo is written as null, while url is left out
    // altogether.
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.file","body":"a.pdf","filename":"a.pdf","fileInfo":null})",
                         messageFileContent("m.file", "a.pdf", std::nullopt, std::nullopt)));
    // No MIME type is given here, and the result says image/jpeg; the missing height simply has no
    // "h" key.
    const MessengerImageFileInfo info{std::nullopt, 100, 8, std::nullopt, QStringLiteral("LKO2")};
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.image","body":"p.png","filename":"p.png","url":"mxc://s/p",
        "fileInfo":{"mimetype":"image/jpeg","size":100,"w":8,"blurhash":"LKO2"}})",
                         messageImageContent("p.png", info, QStringLiteral("mxc://s/p"))));
    const auto cover =
        messageImageContent("c.jpg", MessengerImageFileInfo{QStringLiteral("image/png"), 1}, std::nullopt);
    // The cover comes first in extra and the track second, and the outer body stays empty.
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.music","body":"","extra":[
        {"msgtype":"m.image","body":"c.jpg","filename":"c.jpg","fileInfo":{"mimetype":"image/png","size":1}},
        {"msgtype":"m.audio","body":"t.mp3","filename":"t.mp3","url":"mxc://s/t","fileInfo":null}]})",
                         messageAudioContent(cover, "t.mp3", std::nullopt, QStringLiteral("mxc://s/t"))));
    // The size of 4 is the number of bytes passed, and the directory is cut from the path, leaving
    // t.mp3 as the name.
    const MessengerMusicFile music(QByteArray("ID3\x03", 4), "dir/t.mp3");
    EXPECT_TRUE(sameJson(R"({"msgtype":"m.audio","body":"t.mp3","filename":"t.mp3","url":"mxc://s/t",
        "fileInfo":{"mimetype":"audio/mpeg","size":4}})",
                         messengerFileToContent(music, QStringLiteral("mxc://s/t"))));
    EXPECT_TRUE(sameJson(
        R"({"msgtype":"m.text","body":"c","m.relates_to":{"rel_type":"m.thread","event_id":"$root"}})",
        commentContent("c", "$root")));
    // The entries of the last argument are added after rel_type and event_id.
    EXPECT_TRUE(sameJson(R"({"m.relates_to":{"rel_type":"m.annotation","event_id":"$m","key":"👍"}})",
                         generateRelatedToMap("$m", "m.annotation", obj(R"({"key":"👍"})"))));
}

TEST_F(ContentFormats, APollTextJoinsAnswersWithBackslashN) {
    // The final true allows several answers, so max_selections is the number of answers, 2. The
    // poll further down passes false and gets 1, although it has two answers as well.
    const ComposedPoll poll{QStringLiteral("Куда едем?"), PollKind::closed, {"Лес", "Море"}, true};
    const auto content = poll.toJson();
    // The separator is a backslash followed by the letter n, two characters, not a line break.
    EXPECT_EQ(zanth::json::toQString(content.at("text").as_string()), "Куда едем?\\n1. Лес\\n2. Море");
    const auto& start = content.at("poll.start").as_object();
    EXPECT_EQ(start.at("max_selections").as_int64(), 2);
    EXPECT_EQ(start.at("kind").as_string(), "poll.undisclosed");
    EXPECT_TRUE(sameJson(R"({"body":"Куда едем?","msgtype":"m.text","text":"Куда едем?"})",
                         start.at("question").as_object()));
    const auto& answers = start.at("answers").as_array();
    ASSERT_EQ(answers.size(), 2u);
    const QString id = zanth::json::toQString(answers[0].at("id").as_string());
    // 22 URL-safe Base64 characters and "==" are the encoding of exactly 16 bytes.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{22}==$").match(id).hasMatch()) << id;
    EXPECT_NE(answers[0].at("id"), answers[1].at("id"));
    EXPECT_EQ(ComposedPoll({"q", PollKind::opened, {"a", "b"}, false})
                  .toJson()
                  .at("poll.start")
                  .at("max_selections"),
              1);
}

TEST_F(ContentFormats, ButtonAnswersAndTransactionIds) {
    VirtualAssistantButton button;
    button.label = "Да";
    // The button was given only a label; button_id is then the string "null", not a JSON null.
    EXPECT_TRUE(sameJson(R"({"buttons_selection_id":"sel","button_id":"null","button_label":"Да"})",
                         obj(button.matrixJsonEncoded("sel").toStdString())));
    const QString first = generateUniqueTransactionId();
    EXPECT_TRUE(QRegularExpression("^zanth-test-\\d{1,5}-\\d+$").match(first).hasMatch()) << first;
    // The generator runs again here: two ids made one right after the other must differ.
    EXPECT_NE(first, generateUniqueTransactionId());
}

TEST_F(ContentFormats, ForwardDataByKind) {
    const Event text = event("$t", "@ivan_corp.test:s", R"({"msgtype":"m.text","body":"пересылаю"})");
    EXPECT_TRUE(sameJson(R"({"display_name":"","send_date":"2023-11-14T22:13:20.000Z","upn":"ivan@corp.test",
        "text":"пересылаю","forward_message_type":"m.text"})",
                         obj(text.dataForForwardMessage().toStdString())));

    const Event album =
        event("$a", "@ivan:s", R"({"msgtype":"m.multiphotos","body":"","extra":[{"msgtype":"m.image"}]})");
    const auto albumData = obj(album.dataForForwardMessage().toStdString());
    EXPECT_EQ(albumData.at("forward_message_type"), "m.multiphotos");
    // For an album, text is not the caption but a whole event serialized into a string, so it has
    // to be parsed a second time.
    const auto inner = obj(std::string(albumData.at("text").as_string()));
    EXPECT_EQ(inner.at("event_id"), "$a");
    EXPECT_TRUE(inner.contains("extra")) << "extra at the top level of the forwarded event";

    const Event file = event("$f", "@ivan:s", R"({"msgtype":"m.file","body":"report.pdf"})");
    EXPECT_THROW(file.dataForForwardMessage(), zanth::json::ReadError) << "a file carries no forward data";
}

TEST_F(ContentFormats, AMeetingMessageReadsBackEqualAndItsCardShowsItsTimeAndDate) {
    zanth::DazezCalendarEvent meeting(local(2025, 3, 5, 10, 0), local(2025, 3, 5, 11, 30));
    meeting.id = QStringLiteral("2C8E4A10F6B3497D8E21C5A9B0D3F7E4");
    meeting.setTitle(QStringLiteral("Ревью архитектуры"));
    meeting.conversationRoom = QStringLiteral("Переговорная 2.03 «Волга»");
    meeting.recurrenceRule = zanth::ICalRecurrenceRule::fromJson(QStringLiteral("FREQ=MONTHLY;BYDAY=2TU"));
    // As the calendar service gives its people.
    const zanth::ZanthUser organiser = zanth::ZanthUser::fromJson(obj(
        R"({"lastName": "Смирнова", "firstName": "Ольга", "middleName": "Павловна", "role": "chair",
            "userPrincipalName": "olga.smirnova@go.lumo.test", "email": "olga.smirnova@go.lumo.test", "status": "accepted"})"));
    meeting.organizator = organiser;
    meeting.setParticipants({organiser});
    // The content is serialized and parsed again by event(), so the meeting is read back from JSON
    // text rather than from the objects it was made of.
    const boost::json::object content = toMessage(meeting);
    EXPECT_EQ(content.at("msgtype"), "m.meeting_event");
    const Event sent = event("$m", "@ivan:s", boost::json::serialize(content).c_str());
    ASSERT_TRUE(sent.isMeeting());
    const zanth::DazezCalendarEvent back = sent.asMeeting();
    EXPECT_EQ(back, meeting);
    // A second round trip, through the calendar event's own JSON, must give the same JSON again.
    EXPECT_EQ(zanth::DazezCalendarEvent::fromJson(back.toJson()).toJson(), back.toJson());
    const CardContent card = meetingCard(back);
    EXPECT_EQ(card.title, "Ревью архитектуры");
    // The fields are checked by position, so the test must stop here if there are fewer than
    // three.
    ASSERT_GE(card.fields.size(), 3);
    EXPECT_EQ(card.fields.at(0), qMakePair(QStringLiteral("время"), QStringLiteral("10:00 - 11:30")));
    // The date is written in Russian with a short weekday and no year: 5 March 2025 was a
    // Wednesday.
    EXPECT_EQ(card.fields.at(1), qMakePair(QStringLiteral("дата"), QStringLiteral("5 марта, ср")));
    EXPECT_EQ(card.fields.at(2).second, "Переговорная 2.03 «Волга»");
}

} // namespace
