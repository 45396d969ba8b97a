// The message views over fixture events: what each event is drawn as, the text runs and their
// taps, the lines' plurals, the bubble widths, the collage, the menus and the poll's choice.

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_common/ui/components/content/waveform.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/ui/messages/message_album_view.h"
#include "zanth_messenger/ui/messages/message_card_views.h"
#include "zanth_messenger/ui/messages/message_lines.h"
#include "zanth_messenger/ui/messages/message_paint.h"
#include "zanth_messenger/ui/messages/message_poll_view.h"
#include "zanth_messenger/ui/messages/message_quick_actions.h"
#include "zanth_messenger/ui/messages/message_reply_swiper.h"
#include "zanth_messenger/ui/messages/message_text_view.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/ui/messages/message_voice_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;
using messenger_testing::FakeBackend;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;

namespace {

// Builds events from short JSON texts, gives them to the message views or to the plain functions
// under them, and compares texts, sizes, colours and callbacks. A view gets its event through an
// inputs or settings struct, is resized to what heightForWidth answers, and is then clicked at
// rectangles it reports itself. That order matters, as the rectangles follow from the layout.
// Tests that need names or a kind of room first put one into the fixture's root. Callbacks write
// into locals that are declared before the view. Hovering is imitated by sending a move without
// buttons straight to the widget, which leaves the real pointer out of it.
void msgViewsMove(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// "kind:text" of each run, joined by "|".
QString msgViewsRunsOf(const QString& text, const QString& server = QStringLiteral("zanth.test")) {
    // Indexed by the number of the run's kind, so the order must be that of TextRun::Kind. A kind
    // inserted in the middle would shift the names after it.
    static const char* names[] = {"plain", "mention", "link", "mono", "bold", "italic", "strike"};
    QStringList out;
    for (const TextRun& run : prepareTextRuns(text, server)) {
        if (run.kind == TextRun::Kind::plain && run.text == QLatin1String(" "))
            continue; // the spaces between words: left out for reading the table
        out << QString::fromLatin1(names[int(run.kind)]) + QLatin1Char(':') + run.text;
    }
    return out.join(QLatin1Char('|'));
}

TEST(MessageTextRuns, ChainOfPatterns) {
    struct Case {
        const char* text;
        const char* runs;
    };
    // Code is shown in capitals, so `cmd` gives CMD. An ftp target leaves its brackets as plain
    // text, and a bare link keeps the comma that follows it. Markers do not nest: the bold run
    // keeps __b__ as letters, and a link inside asterisks comes out as a link without them. Four
    // asterisks give no run at all, four tildes one empty struck run.
    const Case cases[] = {
        {"a **x** b", "plain:a|bold:x|plain:b"},
        {"`cmd`", "mono:CMD"},
        {"[t](https://a.b)", "link:t"},
        {"[t](ftp://a.b)", "plain:[t](ftp://a.b)"},
        {"see https://a.b, ok", "plain:see|link:https://a.b,|plain:ok"},
        {"httpbin", "plain:httpbin"},
        {"a.b/c", "plain:a.b/c"},
        {"****", ""},
        {"~~~~", "strike:"},
        {"**a __b__**", "bold:a __b__"},
        {"__i__ ~~s~~", "italic:i|strike:s"},
        {"@ivan:zanth.test(Иван) hi", "mention:@Иван|plain:hi"},
        // An earlier "@" (an e-mail address) hides nothing.
        {"mail@x.ru и @ivan:zanth.test(Иван)", "plain:mail@x.ru|plain:и|mention:@Иван"},
        // The server id is matched literally: its dot is no wildcard.
        {"@ivan:zanthXtest(Иван)", "plain:@ivan:zanthXtest(Иван)"},
        // Mentions are the chain's first stage: one between backticks is still a mention.
        {"`@ivan:zanth.test(Иван)`", "mention:@Иван"},
        {"**[t](https://a.b)**", "link:t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(msgViewsRunsOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.runs)) << c.text;

    // Without a server id mentions, links in brackets and code spans are not looked for.
    EXPECT_EQ(msgViewsRunsOf(QStringLiteral("`cmd` [t](https://a.b)"), QString()), QStringLiteral("plain:cmd|plain:[t](https://a.b)"));
    // The blank between the mention and the link is a run of its own, hence three runs with the
    // link at index 2.
    const auto runs = prepareTextRuns(QStringLiteral("@ivan:zanth.test(Иван) [t](https://a.b)"), QStringLiteral("zanth.test"));
    ASSERT_EQ(runs.size(), 3);
    // The target is the user id without the "@" and the server, but with the colon kept.
    EXPECT_EQ(runs[0].target, QStringLiteral("ivan:"));
    EXPECT_EQ(runs[2].target, QStringLiteral("https://a.b"));
}

TEST(MessageTextRuns, LongAndUnbrokenTexts) {
    // 10,000 characters without a break wrap anywhere; an unclosed marker costs no more.
    const QString unbroken(10000, QLatin1Char('x'));
    MessageTextLayout layout(prepareTextRuns(unbroken, QStringLiteral("zanth.test")), {});
    layout.layout(300);
    // The text has no place to break, so more than ten lines prove that it is broken inside the
    // word, and the width below proves that nothing sticks out of the 300 px.
    EXPECT_GT(layout.lineCount(), 10);
    EXPECT_LE(layout.size().width(), 300);
    // Opens bold, code and a link and closes none of them. A pattern that searched the rest again
    // from each position would make this test slow, while the check itself only asks that some
    // runs come back.
    const QString unclosed = QStringLiteral("**") + QString(20000, QLatin1Char('a')) + QStringLiteral(" `x [y](https://");
    EXPECT_FALSE(prepareTextRuns(unclosed, QStringLiteral("zanth.test")).isEmpty());
}

// The text of each line of a laid out text, read from its runs' rectangles.
QStringList msgViewsLinesOf(MessageTextLayout& layout) {
    // One entry for each laid out line, so a line without visible words stays an empty string, as
    // the expected lists write it.
    QStringList lines(layout.lineCount());
    for (int i = 0; i < layout.runs().size(); ++i) {
        const QRectF r = layout.runRect(i);
        const QString text = layout.runs().at(i).text;
        // Runs that were not placed have a null rectangle. Blank runs are left out too, and the
        // words are joined by one space instead.
        if (r.isNull() || text.trimmed().isEmpty())
            continue;
        const int line = int(r.center().y() / layout.lineHeight());
        if (line >= 0 && line < lines.size())
            lines[line] += (lines[line].isEmpty() ? QString() : QStringLiteral(" ")) + text;
    }
    return lines;
}

TEST(MessageTextRuns, LineBreaksStartNewLines) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    // A carriage return with a line feed is one break, and so is each of them alone or U+2029. A
    // break at the very end opens one more empty line. A quote mark at the start of a line has no
    // meaning and is shown. Text between fences keeps its letters, while inline code goes to
    // capitals.
    const Case cases[] = {
        {"первая строка\nвторая", {"первая строка", "вторая"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\u2029b", {"a", "b"}},
        {"**жирный**\n`код`\n> цитата", {"жирный", "КОД", "> цитата"}},
        // The fences are words of markers only, so they show as empty lines.
        {"```\nint x;\nreturn x;\n```", {"", "int x;", "return x;", ""}},
        {"конец\n", {"конец", ""}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        MessageTextLayout layout(prepareTextRuns(text, QStringLiteral("zanth.test")), {});
        layout.layout(400);
        EXPECT_EQ(msgViewsLinesOf(layout), c.lines) << c.text;
        // The height must count the empty lines too: "a", an empty line and "b" are three line
        // heights.
        EXPECT_DOUBLE_EQ(layout.size().height(), c.lines.size() * layout.lineHeight()) << c.text;
    }

    // A tap on the second line finds the word drawn there.
    MessageTextLayout layout(prepareTextRuns(QStringLiteral("раз\nhttps://a.b"), QStringLiteral("zanth.test")), {});
    layout.layout(400);
    // One and a half line heights is the middle of the second line, and x = 4 falls inside its
    // first word.
    const int link = layout.runAt(QPointF(4, layout.lineHeight() * 1.5));
    ASSERT_GE(link, 0);
    EXPECT_EQ(layout.runs().at(link).kind, TextRun::Kind::link);
}

// Protects the cost of long texts: counting lines and measuring must not shape every paragraph,
// and painting may shape only what the exposed rectangle needs.
TEST(MessageTextRuns, ALongCodeBlockShapesOnlyTheLinesDrawn) {
    QString block = QStringLiteral("```\n");
    for (int i = 0; i < 10000; ++i)
        block += QStringLiteral("    value_%1 = compute(%1);\n").arg(i);
    block += QStringLiteral("```");
    MessageTextLayout layout(prepareTextRuns(block, QStringLiteral("zanth.test")), {});
    layout.layout(400);
    // Ten thousand code lines and the two fences, each on one line at 400 px.
    EXPECT_EQ(layout.lineCount(), 10002);
    EXPECT_LE(layout.shapedParagraphs(), 2) << "measuring shaped lines nobody sees";

    // Painting a screenful shapes about that many lines, and they are where they were counted.
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const double top = 5000 * layout.lineHeight();
    painter.translate(0, -top);
    layout.draw(painter, QPointF(0, 0), QRectF(0, top, 400, 300));
    painter.end();
    // Allows the 2 from measuring, one for each line height in 300 px, and 2 more for the lines
    // cut by the upper and lower edge.
    EXPECT_LE(layout.shapedParagraphs(), 2 + 300 / int(layout.lineHeight()) + 2);
    const int run = layout.runAt(QPointF(40, top + layout.lineHeight() / 2));
    ASSERT_GE(run, 0);
    EXPECT_EQ(layout.runs().at(run).text, QStringLiteral("value_4999"));
    EXPECT_GT(layout.size().width(), 100);
    EXPECT_LE(layout.size().width(), 400);

    // Lines of every length, some wrapping, short of what one layout shapes: counted as a full
    // layout of each line counts them.
    QString mixed;
    int expected = 0;
    // The reference layout must use the font, wrap mode and metrics of the tested one, or the two
    // would break lines at different places.
    const QFont font = messageFont(MessengerScale::regular);
    for (int i = 0; i < 200; ++i) {
        // Gives 0 to 22 repeats of five characters, so the lines run from empty to 110 characters
        // and cross the 200 px limit at many lengths.
        const QString line = QString(QStringLiteral("Шщ W ")).repeated(i % 23);
        mixed += line + QLatin1Char('\n');
        QTextLayout plain(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        plain.setTextOption(option);
        plain.beginLayout();
        int lines = 0;
        // createLine answers an invalid line once the text is used up. The width has to be set
        // inside the loop, because it decides where the next line starts.
        for (QTextLine l = plain.createLine(); l.isValid(); l = plain.createLine(), ++lines)
            l.setLineWidth(200);
        plain.endLayout();
        // An empty line still takes up one line on screen, so no paragraph counts for less than
        // one.
        expected += std::max(1, lines);
    }
    MessageTextLayout counted(prepareTextRuns(mixed, QStringLiteral("zanth.test")), {});
    counted.layout(200);
    // Each of the 200 lines ends in a break, and the last break opens one more empty line.
    EXPECT_EQ(counted.lineCount(), expected + 1);
}

TEST(MessageTextRuns, AnEnormousTextIsCutWithAnEllipsisLine) {
    // In paragraphs, or as one paragraph: what is laid out stops short of the whole.
    QString paragraphs;
    while (paragraphs.size() < 100 * 1024)
        paragraphs += QString(QStringLiteral("длинное предложение о проекте ")).repeated(10) + QLatin1Char('\n');
    // The word and its blank are six characters, so this makes about 100 * 1024 characters without
    // a single line break.
    const QString single = QString(QStringLiteral("слово ")).repeated(100 * 1024 / 6);
    for (const QString& text : {paragraphs, single}) {
        MessageTextLayout layout(prepareTextRuns(text, QStringLiteral("zanth.test")), {}, QStringLiteral("    "));
        layout.layout(400);
        EXPECT_TRUE(layout.isCut());
        // A rough count of the lines the whole text would need, taking 8 px for a character: 400
        // px hold 50, so 100 * 1024 characters need about 2048 lines. Staying under half of that
        // shows that the layout stopped early.
        const int full = int(text.size() * 8 / 400);
        EXPECT_LT(layout.lineCount(), full / 2) << "laid out nearly whole";
        EXPECT_GT(layout.lineCount(), 100);
        // The ellipsis is the last line: the time goes over it, and no run answers there.
        const QRectF last = layout.lastLineRect();
        EXPECT_DOUBLE_EQ(last.top(), (layout.lineCount() - 1) * layout.lineHeight());
        EXPECT_LT(last.width(), 30);
        EXPECT_EQ(layout.runAt(QPointF(2, last.center().y())), -1);
        // The last run lies past the cut, so it was given no place.
        EXPECT_TRUE(layout.runRect(int(layout.runs().size()) - 1).isNull());
        const int first = layout.runAt(QPointF(2, layout.lineHeight() / 2));
        ASSERT_GE(first, 0);
        // Seven characters cover the first word of either text: "длинное" whole, or "слово" with
        // the blank and one letter that the split removes.
        EXPECT_EQ(layout.runs().at(first).text, text.left(7).trimmed().split(QLatin1Char(' ')).first());
    }
    // A long text that fits is not cut.
    MessageTextLayout fits(prepareTextRuns(paragraphs.left(12000), QStringLiteral("zanth.test")), {});
    // 12,000 characters stay under the limit, so the flag is not raised by length alone.
    fits.layout(400);
    EXPECT_FALSE(fits.isCut());
}

// A long text is laid out once for a bubble: asked at its own width after a wider one, it answers
// from that layout, and what it answers is what a layout at its own width alone gives, line by
// line, also where slanted and bold glyphs reach past their advance.
TEST(MessageTextRuns, ALongTextAtItsOwnWidthAfterAWiderOneBreaksAsLaidOutThereAlone) {
    QString single;
    for (int i = 0; single.size() < 20000; ++i)
        single += QStringLiteral("Сегодня в **%1** часов __f-офф__ встреча, ~~fff~~ https://portal.example/%1 ").arg(i);
    QString paragraphs;
    for (int i = 0; paragraphs.size() < 9000; ++i)
        paragraphs += QStringLiteral("строка __ff%1__ **Wj**\n").arg(QString(QLatin1Char('w')).repeated(i % 40));
    QString mentions;
    for (int i = 0; i < 300; ++i)
        mentions += QStringLiteral("@user%1:zanth.test(Сотрудник %1) ").arg(i);
    for (const QString& text : {single, paragraphs, mentions}) {
        // Each text is asked at three widths, so the first layout breaks it differently each time
        // before its own width is taken.
        for (const int wide : {480, 333, 200}) {
            SCOPED_TRACE(wide);
            MessageTextLayout asked(prepareTextRuns(text, QStringLiteral("zanth.test")), {}, QStringLiteral("    "));
            asked.layout(wide);
            // Rounded up to whole pixels. Rounding down could make the width smaller than the
            // longest line and force a break that the first layout did not have.
            const int own = int(std::ceil(asked.size().width()));
            ASSERT_LE(own, wide);
            asked.layout(own);
            // A separate layout that has seen no other width, so nothing kept from a wider one can
            // be in its answer.
            MessageTextLayout alone(prepareTextRuns(text, QStringLiteral("zanth.test")), {}, QStringLiteral("    "));
            alone.layout(own);
            EXPECT_EQ(asked.lineCount(), alone.lineCount());
            EXPECT_EQ(asked.size(), alone.size());
            EXPECT_EQ(asked.isCut(), alone.isCut());
            EXPECT_EQ(asked.lastLineRect(), alone.lastLineRect());
            // Equal line counts could still hide different breaks, so the words of each line are
            // compared as well.
            EXPECT_EQ(msgViewsLinesOf(asked), msgViewsLinesOf(alone));
        }
    }
}

TEST(MessageTextRuns, BidiControlsStayInsideTheirRunAndZwjEmojiAreOneGlyph) {
    EXPECT_EQ(isolatedText(QStringLiteral("abc")), QStringLiteral("abc"));
    // U+2068 opens an isolate and U+2069 closes it. A text with a direction control is wrapped in
    // the pair, while plain "abc" above comes back unchanged.
    EXPECT_EQ(isolatedText(QString::fromUtf8("\u202Eabc")), QString::fromUtf8("\u2068\u202Eabc\u2069"));
    // A stray closing mark would end the isolate early.
    EXPECT_EQ(isolatedText(QString::fromUtf8("a\u2069b")), QString::fromUtf8("\u2068ab\u2069"));
    // Here U+2069 closes the U+2067 within the text itself, so it is kept, unlike the stray one
    // above.
    EXPECT_EQ(isolatedText(QString::fromUtf8("\u2067a\u2069b")), QString::fromUtf8("\u2068\u2067a\u2069b\u2069"));

    // An unclosed right-to-left override in one word leaves the next words in their order.
    MessageTextLayout layout(prepareTextRuns(QString::fromUtf8("abc \u202Edef ghi jkl"), QString()), {});
    layout.layout(400);
    // Collects the left edge of the four words abc, def, ghi and jkl in the order of the text.
    // Growing values mean that the order on screen is the same.
    QList<double> lefts;
    for (int i = 0; i < layout.runs().size(); ++i)
        if (!layout.runs().at(i).text.trimmed().isEmpty())
            lefts << layout.runRect(i).left();
    ASSERT_EQ(lefts.size(), 4);
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]) << "the override reordered the words after it";
    EXPECT_LT(lefts[2], lefts[3]);

    // A fresh layout for each text, wide enough that an emoji never wraps, so the size is that of
    // the glyphs.
    const auto widthOf = [](const QString& text) {
        MessageTextLayout l(prepareTextRuns(text, QString()), {});
        l.layout(400);
        return l.size().width();
    };
    const QString flag = QString::fromUtf8("\U0001F3F3\uFE0F\u200D\U0001F308");
    // The sequence must take about the room of one emoji. Drawn as separate parts it would be
    // roughly twice as wide, so 1.4 leaves room for differing glyphs and still catches that.
    EXPECT_LT(widthOf(flag), widthOf(QString::fromUtf8("\U0001F44D")) * 1.4) << "the flag fell apart into its parts";
}

// Holds the fake root with the user and the rooms, the fake backend and the kit. Views take the
// kit by reference, so it lives in the fixture and outlasts any view a test makes.
class MessageViewsTest : public ::testing::Test {
protected:
    FakeRoot root;
    FakeBackend backend;
    KitContext kit;

    // Adds a joined room and makes it the wanted kind by data, not by a field. Public join rules
    // make a channel, and a chat is a room listed under the other person's id in the m.direct
    // account data. Two joined members, "Я" and "Иван Петров", are added so that sender names can
    // be found.
    RoomPtr makeRoom(const QString& id, RoomType type, const QString& name = QStringLiteral("Команда")) {
        auto room = std::make_shared<Room>(Room::Init{id, std::nullopt, 0, Membership::join, name});
        root.add(room);
        room->setJoinRules(type == RoomType::channel ? JoinRules::public_ : JoinRules::invite);
        if (type == RoomType::chat) {
            // The account data is copied, extended and set back as a whole value. The new list
            // names only this room, which is enough for tests with one direct chat.
            auto data = root.accountData.value();
            boost::json::object direct;
            direct["@ivan:zanth.test"] = boost::json::array{zanth::json::fromQString(id)};
            data.insert("m.direct", direct);
            root.accountData = data;
        }
        room->parseStateEvents({memberEvent(id, root.me.value(), "join", "Я"),
                                memberEvent(id, "@ivan:zanth.test", "join", "Иван Петров")});
        return room;
    }

    // Makes an event from JSON text. All events share one timestamp and, unless a test passes
    // another, the id $e1, so tests that must tell events apart give their own. A null
    // unsignedJson leaves the unsigned data as EventInit starts it.
    static Event event(const QString& type, const char* content, const QString& sender = QStringLiteral("@ivan:zanth.test"),
                       const QString& roomId = QStringLiteral("!g:zanth.test"), const char* unsignedJson = nullptr,
                       const QString& id = QStringLiteral("$e1")) {
        EventInit init;
        init.type = type;
        init.content = obj(content);
        init.eventId = id;
        init.senderId = sender;
        init.roomId = roomId;
        init.originServerTsMs = 1'700'000'000'000;
        if (unsignedJson)
            init.unsignedData = obj(unsignedJson);
        return Event(std::move(init));
    }
    // Places the event in !g:zanth.test. A test that reads names or room facts must therefore
    // create a room with exactly this id first.
    static Event message(const char* content, const QString& sender = QStringLiteral("@ivan:zanth.test"),
                         const char* unsignedJson = nullptr) {
        return event(QStringLiteral("m.room.message"), content, sender, QStringLiteral("!g:zanth.test"), unsignedJson);
    }

    // An album as the client sends it: the caption as the body, each photo an "extra" item.
    static Event album(const QList<QSize>& sizes, const QString& caption = {}) {
        boost::json::object content;
        content["msgtype"] = "m.text";
        content["body"] = zanth::json::fromQString(caption);
        boost::json::array extra;
        // Photos are numbered from 0 in the url and the file name. The w and h in info carry the
        // shape from which the collage is chosen.
        for (int i = 0; i < sizes.size(); ++i) {
            boost::json::object photo;
            photo["msgtype"] = "m.image";
            photo["url"] = zanth::json::fromQString(QStringLiteral("mxc://zanth.test/p%1").arg(i));
            photo["filename"] = zanth::json::fromQString(QStringLiteral("p%1.jpg").arg(i));
            photo["info"] = boost::json::object{{"w", sizes[i].width()}, {"h", sizes[i].height()}, {"size", 10}};
            extra.push_back(photo);
        }
        content["extra"] = extra;
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = content;
        init.eventId = QStringLiteral("$album");
        init.senderId = QStringLiteral("@ivan:zanth.test");
        init.roomId = QStringLiteral("!g:zanth.test");
        init.originServerTsMs = 1'700'000'000'000;
        return Event(std::move(init));
    }
};

// Runs fixture events through dispatchMessage and compares the element and, for bubbles, the
// content chosen. The failures matter most here: unreadable input must give the fallback text
// rather than an empty bubble.
TEST_F(MessageViewsTest, DispatchOverFixtureEvents) {
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    struct Case {
        Event event;
        MessageElement element;
        MessageContent content;
        const char* label;
    };
    // The text null is readable JSON and passes as a forward with nothing in it, while "not json"
    // fails. An empty body fails alone but passes when a formatted body is there. Rows that are
    // not bubbles carry a content value only to fill the column.
    const QList<Case> cases = {
        {makeDateDividerEvent(QDateTime::currentDateTime()), MessageElement::dateDivider, MessageContent::text, "date"},
        {makeUnreadDividerEvent(QDateTime::currentDateTime()), MessageElement::unreadDivider, MessageContent::text,
         "unread"},
        {event(QStringLiteral("m.room.name"), R"({"name":"Новое"})"), MessageElement::system, MessageContent::text,
         "name"},
        {event(QStringLiteral("m.room.room_rules"), R"({"rules":"r"})"), MessageElement::system, MessageContent::text,
         "rules"},
        {event(QStringLiteral("x.custom"), R"({"body":"своё"})"), MessageElement::system, MessageContent::text,
         "custom"},
        {message(R"({"msgtype":"m.text","body":"привет"})"), MessageElement::bubble, MessageContent::text, "text"},
        {message(R"({})", QStringLiteral("@ivan:zanth.test"), R"({"redacted_because":{"sender":"@ivan:zanth.test"}})"),
         MessageElement::bubble, MessageContent::deleted, "redacted"},
        {event(QStringLiteral("m.call.hangup"), R"({"reason":"invite_timeout","call_id":"c"})"), MessageElement::bubble,
         MessageContent::call, "missed"},
        {message(R"({"msgtype":"m.forward_message","body":"not json"})"), MessageElement::bubble,
         MessageContent::failure, "forward not json"},
        {message(R"({"msgtype":"m.forward_message","body":"null"})"), MessageElement::bubble, MessageContent::forward,
         "forward null"},
        {message(R"({"msgtype":"m.multiphotos","body":"{\"photos\":[]}"})"), MessageElement::bubble,
         MessageContent::failure, "album of 0"},
        {message(R"({"msgtype":"m.buttons_selection","body":"{oops"})"), MessageElement::bubble,
         MessageContent::failure, "assistant not json"},
        {event(QStringLiteral("m.poll.start"),
               R"({"poll.start":{"question":{"text":"Q"},"answers":[{"id":"a","text":"A"}]}})"),
         MessageElement::bubble, MessageContent::poll, "poll"},
        // A body that is missing, not a text or empty has nothing to show but the fallback.
        {message(R"({"msgtype":"m.text"})"), MessageElement::bubble, MessageContent::failure, "no body"},
        {message(R"({"msgtype":"m.text","body":42})"), MessageElement::bubble, MessageContent::failure, "number body"},
        {message(R"({"msgtype":"m.text","body":{"a":1}})"), MessageElement::bubble, MessageContent::failure,
         "object body"},
        {message(R"({"msgtype":"m.text","body":""})"), MessageElement::bubble, MessageContent::failure, "empty body"},
        {message(R"({"msgtype":"m.text","body":"","formatted_body":"<b>x</b>"})"), MessageElement::bubble,
         MessageContent::text, "formatted only"},
    };
    for (const Case& c : cases) {
        const MessageDispatch d = dispatchMessage(c.event);
        EXPECT_EQ(d.element, c.element) << c.label;
        // Only a bubble has a content, so dividers and system lines are judged by their element
        // alone.
        if (c.element == MessageElement::bubble) {
            EXPECT_EQ(d.content, c.content) << c.label;
        }
    }

    // A custom type shows its body, else its type; the failure text is grey with its own time.
    SystemMessageView custom(kit, event(QStringLiteral("x.custom"), R"({"body":"своё"})"), MessengerScale::regular);
    EXPECT_EQ(custom.text(), QStringLiteral("своё"));
    SystemMessageView bare(kit, event(QStringLiteral("x.custom"), R"({})"), MessengerScale::regular);
    EXPECT_EQ(bare.text(), QStringLiteral("x.custom"));
    MessageViewInputs broken;
    broken.event = message(R"({"msgtype":"m.forward_message","body":"not json"})");
    MessageView failed(kit, broken);
    auto* text = qobject_cast<MessageTextView*>(failed.content());
    // The fallback is drawn by the ordinary text view. If dispatch had chosen another view, the
    // cast would give null and the test would stop here, before using it.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(failed.dispatch().text, QStringLiteral("Не удалось отобразить пересланное сообщение"));
    // Ten characters are enough to show that the layout holds the fallback text.
    EXPECT_EQ(text->textLayout().plainText().trimmed().left(10), QStringLiteral("Не удалось"));

    // Hang-ups: red for a call nobody answered, green for any other reason.
    const auto missed = callLineOf(event(QStringLiteral("m.call.hangup"), R"({"reason":"invite_timeout"})"));
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->text, QStringLiteral("Неотвеченный звонок"));
    // The number is alpha first, then red, green and blue, so the leading FF means opaque.
    EXPECT_EQ(missed->colour, QColor::fromRgba(0xFFF23030));
    const auto ended = callLineOf(event(QStringLiteral("m.call.hangup"), R"({"reason":"user_hangup"})"));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->colour, QColor::fromRgba(0xFF42AB44));
}

// Covers when a bubble is headed by a name. Channel posts made on the channel's behalf have one
// even if they are our own, a direct chat has none, and an own message in a group has none.
TEST_F(MessageViewsTest, SenderLines) {
    const RoomPtr group = makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    const RoomPtr channel = makeRoom(QStringLiteral("!c:zanth.test"), RoomType::channel, QStringLiteral("Новости"));
    const RoomPtr direct = makeRoom(QStringLiteral("!d:zanth.test"), RoomType::chat);
    // Like message(), but with the room id open, since the line depends on the kind of room the
    // event is in.
    const auto in = [&](const QString& roomId, const char* content, const QString& sender) {
        return event(QStringLiteral("m.room.message"), content, sender, roomId);
    };
    const QString me = root.me.value();

    const auto ours = senderLineOf(in("!c:zanth.test", R"({"msgtype":"m.text","body":"x","on_behalf_of_channel":true})", me),
                                   channel, true);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->name, QStringLiteral("От ") + channel->title());
    EXPECT_TRUE(ours->onBehalfOfChannel); // not tappable
    // The other person in a direct chat is the only other one there, so no line is needed.
    EXPECT_FALSE(senderLineOf(in("!d:zanth.test", R"({"msgtype":"m.text","body":"x"})", QStringLiteral("@ivan:zanth.test")),
                              direct, true));
    EXPECT_FALSE(senderLineOf(in("!g:zanth.test", R"({"msgtype":"m.text","body":"x"})", me), group, true));
    // A forward names who really posted it.
    const auto forward = senderLineOf(
        in("!g:zanth.test", R"({"msgtype":"m.forward_message","body":"{\"display_name\":\"Кто угодно\"}"})",
           QStringLiteral("@ivan:zanth.test")),
        group, true);
    ASSERT_TRUE(forward);
    // The name comes from the member event of the sender, "Иван Петров". The display_name inside
    // the forward names someone else and must not be taken.
    EXPECT_EQ(forward->name.left(4), QStringLiteral("Иван"));
    // "От: " with nothing after it when the forward names neither room nor sender.
    const auto card = forwardCard(ForwardMessage::fromEvent(message(R"({"msgtype":"m.forward_message","body":"{}"})")));
    EXPECT_EQ(card.from, QString());
}

// The bubble's cap is 480 px. Half of it gives the portrait photo 240, and a sender name of 400
// with 24 px of inset lifts a bound of 312 to 424.
TEST_F(MessageViewsTest, WidthsAtTheCappedWindow) {
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    struct Case {
        const char* content;
        const char* type;
        double min, max;
    };
    // A minimum equal to the maximum, as for the poll, means a fixed width. A forward takes its
    // bounds from the kind of what it carries, here a contact.
    const Case cases[] = {
        {R"({"msgtype":"m.news_message","body":"{}"})", "m.room.message", 144, 312},
        {R"({"msgtype":"m.activity_message","body":"{}"})", "m.room.message", 144, 416},
        {R"({"poll.start":{"question":{"text":"Q"},"answers":[]}})", "m.poll.start", 408, 408},
        {R"({"msgtype":"m.forward_message","body":"{\"forward_message_type\":\"m.contact\",\"text\":\"{}\"}"})",
         "m.room.message", 120, 312},
    };
    for (const Case& c : cases) {
        // 1000 px is well past the cap, so the bounds come from the kind of content and not from
        // the window.
        const MessageViewWidths w =
            fetchMessageWidths(event(QString::fromLatin1(c.type), c.content), 1000, false);
        EXPECT_DOUBLE_EQ(w.minWidth, c.min) << c.content;
        EXPECT_DOUBLE_EQ(w.maxWidth, c.max) << c.content;
    }
    // One portrait photo takes half the capped width.
    EXPECT_DOUBLE_EQ(fetchMessageWidths(album({{300, 600}}), 1000, false).maxWidth, 240);
    // A long sender name widens a bounded bubble up to the name plus the inset.
    EXPECT_DOUBLE_EQ(fetchMessageWidths(message(R"({"msgtype":"m.news_message","body":"{}"})"), 1000, false, 400).maxWidth,
                     424);

    // A text bubble is as wide as its text, at most 480.
    MessageViewInputs shortText;
    shortText.event = message(R"({"msgtype":"m.text","body":"да"})");
    MessageView small(kit, shortText);
    // The height is asked for the same width the view then gets. The bubble's rectangle is read
    // only after this resize.
    small.resize(1000, small.heightForWidth(1000));
    EXPECT_LT(small.bubbleRect().width(), 200);
    MessageViewInputs longText;
    longText.event = message(R"({"msgtype":"m.text","body":"очень длинный текст сообщения, который не помещается в одну строку пузыря никак"})");
    MessageView wide(kit, longText);
    wide.resize(1000, wide.heightForWidth(1000));
    EXPECT_LE(wide.bubbleRect().width(), 480);
    // The lower bound shows that the long text uses the room it has before it wraps.
    EXPECT_GT(wide.bubbleRect().width(), 400);
    // A wider window gives the bubble no more than its cap.
    MessageView wider(kit, longText);
    wider.resize(2000, wider.heightForWidth(2000));
    EXPECT_EQ(wider.bubbleRect().width(), wide.bubbleRect().width());
}

TEST(MessageLines, PluralsAndDurations) {
    // The form follows the last digits: 1 and 21 take the singular, 2 and 3 the second form, 5 and
    // 0 the third. The number is left out only for exactly one message, so 21 keeps it.
    const std::pair<std::int64_t, const char*> deleted[] = {
        {1, "Сообщение удалено"},   {2, "2 сообщения удалено"},  {3, "3 сообщения удалено"},
        {5, "5 сообщений удалено"}, {21, "21 сообщение удалено"}, {0, "0 сообщений удалено"}};
    for (const auto& [n, text] : deleted)
        EXPECT_EQ(deletedMessageText(n), QString::fromUtf8(text)) << n;

    // From a minute on only whole minutes are shown, rounded down and never turned into hours:
    // 3900 / 60 = 65, and 150 seconds give 2. Below a minute the seconds are shown. Zero and a
    // missing value give no text, which the table marks with a null pointer.
    const std::pair<std::optional<std::int64_t>, const char*> durations[] = {
        {3900, "65 минут"}, {150, "2 минуты"}, {45, "45 секунд"}, {0, nullptr}, {std::nullopt, nullptr}};
    for (const auto& [seconds, text] : durations) {
        const auto shown = prettifyCallDuration(seconds);
        if (text)
            EXPECT_EQ(shown, QString::fromUtf8(text));
        else
            EXPECT_FALSE(shown);
    }

    // 11 ends in 1 but takes the third form, while 21 takes the singular. Zero has a text of its
    // own.
    const std::pair<std::int64_t, const char*> votes[] = {
        {1, "1 голос"}, {3, "3 голоса"}, {5, "5 голосов"}, {21, "21 голос"}, {11, "11 голосов"}, {0, "Нет голосов"}};
    for (const auto& [n, text] : votes)
        EXPECT_EQ(pollVotesText(n), QString::fromUtf8(text)) << n;

    EXPECT_EQ(matrixStrings::oneMoreEvent(1), QStringLiteral("Еще одно событие"));
    EXPECT_EQ(matrixStrings::oneMoreEvent(3), QStringLiteral("Еще 3 события"));
    EXPECT_EQ(matrixStrings::oneMoreEvent(5), QStringLiteral("Еще 5 событий"));

    MessagePollAnswer six;
    six.count = 6;
    six.voters = QList<User>(6);
    // Six voters are shown as four avatars, with the other two as a number.
    EXPECT_EQ(voterAvatars(six), (VoterAvatars{4, 2}));
}

// The server marks a run of state events: the first carries the number of those folded behind it,
// the others carry a flag that hides them. Deleted messages have a counter in the same unsigned
// data.
TEST_F(MessageViewsTest, SystemAndDeletedLinesReadTheServersMarks) {
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    QStringList unfolded;
    // The mark of 3 gives the text for three more events. The callback receives the id of this
    // event, by which the list can tell which group to unfold.
    SystemMessageView head(kit,
                           event(QStringLiteral("m.room.name"), R"({"name":"Новое"})", QStringLiteral("@ivan:zanth.test"),
                                 QStringLiteral("!g:zanth.test"), R"({"im.zanth_plaza.collapsed_state_event_count":3})",
                                 QStringLiteral("$head")),
                           MessengerScale::regular, [&](const QString& id) { unfolded << id; });
    EXPECT_EQ(head.moreText(), QStringLiteral("Еще 3 события"));
    head.resize(360, head.heightForWidth(360));
    QTest::mouseClick(&head, Qt::LeftButton, {}, QPoint(180, head.height() / 2));
    EXPECT_EQ(unfolded, QStringList{QStringLiteral("$head")});

    SystemMessageView hidden(kit,
                             event(QStringLiteral("m.room.topic"), R"({"topic":"t"})", QStringLiteral("@ivan:zanth.test"),
                                   QStringLiteral("!g:zanth.test"), R"({"im.zanth_plaza.collapsed_state_event":true})"),
                             MessengerScale::regular);
    // A folded event keeps its view but takes no height, so the list needs no special row for it.
    EXPECT_EQ(hidden.heightForWidth(360), 0);

    // The counter is accepted as text, "3", and as a number, 5. Text that is no number falls back
    // to the line for a single message, the same as a bare redaction.
    const std::pair<const char*, const char*> counters[] = {{R"({"redacted_because":{}})", "Сообщение удалено"},
                                                            {R"({"im.zanth_plaza.removed_counter":"3"})", "3 сообщения удалено"},
                                                            {R"({"im.zanth_plaza.removed_counter":5})", "5 сообщений удалено"},
                                                            {R"({"im.zanth_plaza.removed_counter":"abc"})", "Сообщение удалено"}};
    for (const auto& [json, text] : counters) {
        MessageDeletedView view(kit, message(R"({})", QStringLiteral("@ivan:zanth.test"), json));
        EXPECT_EQ(view.text(), QString::fromUtf8(text)) << json;
    }
}

// A list asks a text's size at a few widths by turns: each answer is the one a view measuring that
// width alone gives, also for the last line's room for the time, and past the widths kept.
TEST_F(MessageViewsTest, ATextMeasuredAtWidthsByTurnsAnswersAsAtEachWidthAlone) {
    // Mixes bold, a link and a mention, and is repeated six times so that the widths below break
    // it at many different places.
    MessageTextView::Settings s;
    s.text = QStringLiteral("Встреча в **10:00**, подробности на https://portal.example/a и у @ivan:zanth.test(Иван). ")
                 .repeated(6);
    s.serverId = QStringLiteral("zanth.test");
    s.time = QStringLiteral("14:05");
    s.spacer = QStringLiteral("      ");
    MessageTextView asked(kit, s);
    // Ten different widths, of which 480, 478, 456 and 200 come back after others. Answers must
    // therefore be right both when a kept layout is used and when it has to be made again.
    const int widths[] = {480, 478, 456, 480, 200, 478, 456, 120, 310, 90, 640, 333, 456, 480, 77, 200};
    for (const int width : widths) {
        SCOPED_TRACE(width);
        MessageTextView alone(kit, s);
        EXPECT_EQ(asked.heightForWidth(width), alone.heightForWidth(width));
        // A second new view, so that the height asked above cannot have prepared the answer for
        // the natural width.
        MessageTextView aloneNatural(kit, s);
        EXPECT_EQ(asked.naturalWidth(width), aloneNatural.naturalWidth(width));
    }
    MessageTextView fresh(kit, s);
    // The size hint must not depend on which width was asked last, here 200.
    EXPECT_EQ(asked.sizeHint(), fresh.sizeHint());
}

// Each kind of run has its own action: a link opens the sheet, code is copied, a mention opens the
// user. The text holds one of each.
TEST_F(MessageViewsTest, TapsOnRuns) {
    QStringList sheet, launched, copied, users;
    TextRunActions actions;
    actions.openLinkSheet = [&](const QString& a) { sheet << a; };
    actions.launch = [&](const QString& a) { launched << a; };
    actions.copy = [&](const QString& t) { copied << t; };
    actions.openUser = [&](const QString& u) { users << u; };
    MessageTextView::Settings s;
    s.text = QStringLiteral("см. [отчёт](https://example.test/r) и `cmd` от @ivan:zanth.test(Иван)");
    s.serverId = QStringLiteral("zanth.test");
    s.actions = actions;
    MessageTextView view(kit, s);
    view.resize(400, view.heightForWidth(400));

    // Finds a point over each kind of run and taps there, as a user does.
    const auto tapOn = [&](TextRun::Kind kind) {
        // Walks the view in steps finer than a line and a word, so a point over the run is found
        // without knowing the layout.
        for (int y = 2; y < view.height(); y += 4) {
            for (int x = 0; x < view.width(); x += 3) {
                const int run = view.textLayout().runAt(QPointF(x, y));
                if (run >= 0 && view.textLayout().runs().at(run).kind == kind) {
                    // The move comes before the click because the cursor shape is set by hovering.
                    msgViewsMove(&view, QPoint(x, y));
                    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
                    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y));
                    // Stops at the first hit, so each action runs once and the lists below have
                    // exactly one entry.
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(tapOn(TextRun::Kind::link));
    ASSERT_TRUE(tapOn(TextRun::Kind::mono));
    ASSERT_TRUE(tapOn(TextRun::Kind::mention));
    EXPECT_EQ(sheet, QStringList{QStringLiteral("https://example.test/r")});
    // What is copied is the text as shown, in capitals, not as typed.
    EXPECT_EQ(copied, QStringList{QStringLiteral("CMD")});
    EXPECT_EQ(users, QStringList{QStringLiteral("ivan:")});
    // A web link only opens the sheet. Starting it directly is kept for other schemes, as the last
    // lines of the test show.
    EXPECT_TRUE(launched.isEmpty());
    // Plain words are no target, and show no hand.
    msgViewsMove(&view, QPoint(2, 10));
    EXPECT_NE(view.cursor().shape(), Qt::PointingHandCursor);

    // The drawn link is found by its text, where a click on it opens it.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The text is painted, so a link has no widget of its own. An invisible-to-layout child with
    // this name marks its place and carries the link's words as accessible name.
    const QList<QWidget*> marks = view.findChildren<QWidget*>(QStringLiteral("@idTextLink"));
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->accessibleName(), "отчёт");
    const int under = view.textLayout().runAt(marks.first()->geometry().center());
    ASSERT_GE(under, 0);
    EXPECT_EQ(view.textLayout().runs().at(under).target, "https://example.test/r");
    // At 90 px the text breaks again and the link moves to another place. The mark has to be moved
    // with it, so the same run must still be found under its centre.
    view.resize(90, view.heightForWidth(90));
    EXPECT_EQ(view.textLayout().runAt(marks.first()->geometry().center()), under) << "the mark follows the text";

    // mailto and tel go straight to launch, and the sheet keeps its single entry from the tap
    // above.
    openLinkRun(actions, QStringLiteral("mailto:a@b.c"));
    openLinkRun(actions, QStringLiteral("tel:+7900"));
    EXPECT_EQ(launched, (QStringList{QStringLiteral("mailto:a@b.c"), QStringLiteral("tel:+7900")}));
    EXPECT_EQ(sheet.size(), 1);
}

// Goes from photo sizes to a code, from the code to a height and to tile rectangles, and last to a
// click on a real album view.
TEST_F(MessageViewsTest, Collage) {
    struct Case {
        QList<QSize> sizes;
        const char* code;
        int height;
    };
    // A photo at least as wide as it is high counts as H, so the square does too. Only a higher
    // one is V.
    const QSize h(400, 300), v(300, 400), square(300, 300);
    // The code has one letter per photo and stops at four, so seven wide photos give HHHH. A
    // single portrait, two wide photos and three portraits get the taller 320, the other codes
    // listed here 220.
    const Case cases[] = {{{h}, "H", 220},        {{v}, "V", 320},      {{square}, "H", 220}, {{h, v}, "HV", 220},
                          {{h, h}, "HH", 320},    {{h, h, v}, "HHV", 220}, {{v, v, v}, "VVV", 320},
                          {{h, h, h, h, h, h, h}, "HHHH", 220}};
    for (const Case& c : cases) {
        AlbumMessage a;
        for (const QSize& s : c.sizes) {
            PhotoMessage p;
            p.width = s.width();
            p.height = s.height();
            a.photos << p;
        }
        EXPECT_EQ(a.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(collageHeight(a.code()), c.height) << c.code;
    }

    const QSizeF size(301, 220);
    // One pixel of the 301 is the gap. The other 300 are shared three to two, 180 and 120, so the
    // second tile starts at 180 + 1 = 181.
    const auto hv = collageTiles(QStringLiteral("HV"), 2, size);
    ASSERT_EQ(hv.size(), 2);
    EXPECT_DOUBLE_EQ(hv[0].rect.width(), 180);
    EXPECT_DOUBLE_EQ(hv[1].rect.width(), 120);
    EXPECT_DOUBLE_EQ(hv[1].rect.left(), 181);
    // Two wide photos are stacked. Of 321 px one is the gap, each gets 160, and the second starts
    // at 161.
    const auto hh = collageTiles(QStringLiteral("HH"), 2, QSizeF(300, 321));
    EXPECT_DOUBLE_EQ(hh[1].rect.top(), 161);
    // The two wide photos share the left column of 195 and the portrait stands in the right one of
    // 105. With the gap that is again 301.
    const auto hhv = collageTiles(QStringLiteral("HHV"), 3, size);
    EXPECT_DOUBLE_EQ(hhv[0].rect.width(), 195);
    EXPECT_DOUBLE_EQ(hhv[1].rect.width(), 195);
    EXPECT_DOUBLE_EQ(hhv[2].rect.width(), 105);
    // A grid of two by two: (301 - 1) / 2 = 150 and (221 - 1) / 2 = 110, so the fourth tile starts
    // at 151, 111. Seven photos on four tiles leave three for the last one's count.
    const auto grid = collageTiles(QStringLiteral("HHHH"), 7, QSizeF(301, 221));
    ASSERT_EQ(grid.size(), 4);
    EXPECT_EQ(grid[3].moreCount, 3);
    EXPECT_EQ(grid[3].rect, QRectF(151, 111, 150, 110));
    const auto many = collageTiles(QStringLiteral("HHHH"), 200, size);
    EXPECT_EQ(many[3].moreCount, 196);

    // A tap on the "+3" tile opens all seven photos at the fourth.
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    QList<PhotoMessage> opened;
    int at = -1;
    MessageViewInputs in;
    in.event = album({h, h, h, h, h, h, h});
    // Receives the whole list of photos and the index in it, so a viewer can go on to the photos
    // that have no tile.
    in.onOpenPhotos = [&](const QList<PhotoMessage>& photos, int index, const QString&) {
        opened = photos;
        at = index;
    };
    MessageView view(kit, in);
    view.resize(480, view.heightForWidth(480));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.dispatch().content, MessageContent::album);
    auto* collage = qobject_cast<MessageAlbumView*>(view.content());
    ASSERT_NE(collage, nullptr);
    EXPECT_EQ(collage->height(), 220);
    ASSERT_EQ(collage->tiles().size(), 4);
    // Tile rectangles are in the album view's own coordinates, so the click is sent to that view
    // and not to the bubble.
    const QRectF more = collage->tiles().at(3).rect;
    QTest::mouseClick(collage, Qt::LeftButton, {}, more.center().toPoint());
    EXPECT_EQ(opened.size(), 7);
    // The last tile stands for its own photo, index 3, and not for the first hidden one.
    EXPECT_EQ(at, 3);
}

// The menu is a function of a set of facts. Each case sets the facts by hand and compares the
// whole ordered list of titles, so a row that moves or appears unasked fails as well.
TEST(MessageMenus, OrderedTitles) {
    // A message of one's own with every common right. Most of the facts below are a copy of it
    // with a few fields changed, so a difference in the menu comes from those fields.
    MessageMenuFacts own;
    own.mine = true;
    own.canSend = true;
    own.textOnly = true;
    own.hasCopyText = true;
    own.editable = true;
    own.adminOrModerator = true;
    own.forwardable = true;
    own.canDelete = true;

    // Starts from the defaults and not from own. A failed message can be repeated only while its
    // request is still there, otherwise it can only be cancelled.
    MessageMenuFacts failedWithRequest;
    failedWithRequest.failed = true;
    failedWithRequest.hasPendingRequest = true;
    MessageMenuFacts failedAlone;
    failedAlone.failed = true;
    // Sending, a bot room and a call event each empty the menu alone, although every right of own
    // is still set.
    MessageMenuFacts sending = own;
    sending.sending = true;
    MessageMenuFacts bot = own;
    bot.chatBotRoom = true;
    MessageMenuFacts call = own;
    call.callEvent = true;
    // Ten readers of ten members are written as all, three as a count out of ten.
    MessageMenuFacts allRead = own;
    allRead.isLastMessage = true;
    allRead.canShowReadUsers = true;
    allRead.readersCount = 10;
    allRead.membersCount = 10;
    MessageMenuFacts someRead = allRead;
    someRead.readersCount = 3;
    // Without the right to send there is no group behind "Ещё...", and the forward stands in the
    // menu itself.
    MessageMenuFacts readOnly;
    readOnly.forwardable = true;
    readOnly.hasCopyText = true;
    MessageMenuFacts logs = readOnly;
    logs.viewLogs = true;
    logs.mine = true;
    // The calendar form adds the meeting to the create group. The cleared rights take away
    // editing, pinning and deleting, and in the favourites room the row that adds to favourites is
    // gone, so only the forward is left behind "Ещё...".
    MessageMenuFacts withCalendar = own;
    withCalendar.calendarFormDeclared = true;
    withCalendar.editable = false;
    withCalendar.adminOrModerator = false;
    withCalendar.canDelete = false;
    withCalendar.favouritesRoom = true;
    MessageMenuFacts poll;
    poll.poll = true;
    poll.mine = true;
    poll.pollCanRetract = true;
    poll.pollCanStop = true;
    poll.adminOrModerator = true;
    poll.canSend = true;
    MessageMenuFacts contact;
    contact.specialKind = true;
    contact.mine = true;
    contact.forwardable = true;
    // For a comment the switch for the thread is the only row, even with all of own's rights set.
    MessageMenuFacts comment = own;
    comment.comment = true;
    comment.canAllowThread = true;
    comment.threadAllowed = true;

    // A row inside a group is written with the group's title before a slash, so nesting is
    // compared along with the order.
    const std::pair<MessageMenuFacts, QStringList> cases[] = {
        {own,
         {"Создать", "Создать/Задача", "Скопировать текст", "Ответить", "Редактировать", "Закрепить сообщение", "Выбрать",
          "Ещё...", "Ещё.../Добавить в избранное", "Ещё.../Переслать", "Ещё.../Удалить"}},
        {failedWithRequest, {"Повторить", "Отменить"}},
        {failedAlone, {"Отменить"}},
        {sending, {}},
        {bot, {}},
        {call, {}},
        {allRead, {"Прочли: Все"}},
        {someRead, {"Прочли: 3 из 10"}},
        {readOnly, {"Открыть профиль", "Добавить в избранное", "Скопировать текст", "Выбрать", "Переслать"}},
        {logs, {"Перезапросить сообщение", "Исходный код", "Добавить в избранное", "Скопировать текст", "Выбрать", "Переслать"}},
        {withCalendar,
         {"Создать", "Создать/Встреча", "Создать/Задача", "Скопировать текст", "Ответить", "Выбрать", "Ещё...",
          "Ещё.../Переслать"}},
        {poll, {"Отменить голос", "Завершить опрос", "Закрепить сообщение", "Удалить"}},
        {contact, {"Добавить в избранное", "Выбрать", "Переслать"}},
        {comment, {"Выключить комментарии"}},
    };
    for (const auto& [facts, expected] : cases) {
        const QStringList titles = menuTitles(buildMessageQuickActions(facts, {}));
        // For the two cases about readers only that row matters, so its presence is enough. The
        // single-row lists that do not start with this word are compared whole.
        if (expected.size() == 1 && expected.front().startsWith(QStringLiteral("Прочли")))
            EXPECT_TRUE(titles.contains(expected.front())) << titles.join(", ").toStdString();
        else
            EXPECT_EQ(titles, expected);
    }

    // Groups keep the menu open, "Ещё..." muted; "Отменить" and "Удалить" are red.
    const auto menu = buildMessageQuickActions(own, {});
    EXPECT_FALSE(menu.front().closeOnTap);
    EXPECT_FALSE(menu.front().isSecondary);
    EXPECT_TRUE(menu.back().isSecondary);
    EXPECT_TRUE(menu.back().subActions.back().isDestructive);
    // The only row of a failed message without a request is the cancel row.
    EXPECT_TRUE(buildMessageQuickActions(failedAlone, {}).front().isDestructive);

    // Rows run the handlers they were given.
    int replies = 0;
    MessageMenuHandlers handlers;
    handlers.reply = [&] { ++replies; };
    for (const auto& row : buildMessageQuickActions(own, handlers)) {
        // Only the reply handler was filled in above, so only its row is run.
        if (row.title == QStringLiteral("Ответить"))
            row.onTap();
    }
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(messageReactionKeys().size(), 14);
    EXPECT_EQ(messageReactionKeys().front(), QStringLiteral("👍"));
}

// A poll with the answers a to d and no votes. The limit decides how it behaves: with 1 a tap
// votes at once, with more the picks are collected until they are submitted.
MessagePoll msgViewsPoll(std::int64_t maxSelections) {
    MessagePoll poll;
    poll.eventId = QStringLiteral("$poll");
    poll.question = QStringLiteral("Куда?");
    poll.maxSelections = maxSelections;
    for (const char* id : {"a", "b", "c", "d"})
        poll.answers << MessagePollAnswer{QString::fromLatin1(id), QStringLiteral("Ответ ") + QString::fromLatin1(id)};
    return poll;
}

// Tests the choice without a view. The last argument of toggle and submit says whether a vote is
// on its way, and record keeps each list of ids that would be sent.
TEST(MessagePollChoice, SingleAndMultipleChoice) {
    QList<QStringList> votes;
    const auto record = [&](const QStringList& ids) { votes << ids; };

    const MessagePoll single = msgViewsPoll(1);
    PollSelection one(record);
    one.toggle(single, QStringLiteral("b"), false);
    EXPECT_EQ(votes, (QList<QStringList>{{"b"}}));
    // A later tap sends the first choice again and changes nothing.
    one.toggle(single, QStringLiteral("c"), false);
    // The second tap does send, but sends "b" again, and the choice stays as it was.
    EXPECT_EQ(votes.last(), QStringList{QStringLiteral("b")});
    EXPECT_EQ(one.selected(), QStringList{QStringLiteral("b")});

    votes.clear();
    const MessagePoll three = msgViewsPoll(3);
    PollSelection many(record);
    // With nothing picked there is nothing to send, so the button starts inactive.
    EXPECT_FALSE(many.isSubmitActive(three, false));
    // Four taps with a limit of three: "d" is ignored, and no earlier pick is pushed out to make
    // room for it.
    for (const char* id : {"a", "b", "c", "d"})
        many.toggle(three, QString::fromLatin1(id), false);
    EXPECT_EQ(many.selected(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(votes.isEmpty());
    // A tap on a picked answer takes it back. The others keep their order, which is also the order
    // sent.
    many.toggle(three, QStringLiteral("b"), false);
    EXPECT_EQ(many.selected(), (QStringList{"a", "c"}));
    // While a vote is being sent taps and the button do nothing.
    many.toggle(three, QStringLiteral("d"), true);
    many.submit(three, true);
    EXPECT_TRUE(votes.isEmpty());
    many.submit(three, false);
    EXPECT_EQ(votes, (QList<QStringList>{{"a", "c"}}));

    // A vote withdrawn makes the poll open again: the choice starts over.
    MessagePoll voted = three;
    // An answer with an id in my is one the user has voted for, and this is what makes the poll
    // count as voted.
    voted.answers[0].my = QStringLiteral("$vote");
    many.pollChanged(three, voted);
    // Going from open to voted keeps the picks. Only the way back clears them, so a vote that has
    // just been sent does not lose its choice.
    EXPECT_FALSE(many.selected().isEmpty());
    many.pollChanged(voted, three);
    EXPECT_TRUE(many.selected().isEmpty());
}

// Checks the same two ways of voting through clicks on the drawn rectangles.
TEST_F(MessageViewsTest, PollViewVotesOnTheTappedAnswer) {
    QList<QStringList> votes;
    MessagePollView::Settings s;
    s.poll = msgViewsPoll(1);
    s.onVote = [&](const QStringList& ids) { votes << ids; };
    MessagePollView view(kit, s);
    view.resize(408, view.heightForWidth(408));
    EXPECT_FALSE(view.showSubmit());
    // Answers count from 0, so the rectangle at 2 belongs to "c".
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.answerRect(2).center().toPoint());
    EXPECT_EQ(votes, (QList<QStringList>{{"c"}}));

    // Copied from the first settings, so both views write into the same list of votes. That is why
    // one vote is expected before anything is sent from this view.
    MessagePollView::Settings multi = s;
    multi.poll = msgViewsPoll(3);
    MessagePollView several(kit, multi);
    several.resize(408, several.heightForWidth(408));
    EXPECT_TRUE(several.showSubmit());
    QTest::mouseClick(&several, Qt::LeftButton, {}, several.submitRect().center().toPoint());
    EXPECT_EQ(votes.size(), 1); // nothing picked: the button is inactive
    // Two picks send nothing yet. Only the click on the button sends both in one list.
    QTest::mouseClick(&several, Qt::LeftButton, {}, several.answerRect(0).center().toPoint());
    QTest::mouseClick(&several, Qt::LeftButton, {}, several.answerRect(3).center().toPoint());
    QTest::mouseClick(&several, Qt::LeftButton, {}, several.submitRect().center().toPoint());
    EXPECT_EQ(votes.last(), (QStringList{"a", "d"}));
}

// The answers are painted, so child widgets mark them for lookups by name. They may exist only
// while the answers can be chosen and must not take the clicks away from the view.
TEST_F(MessageViewsTest, PollAnswersAreNamedWhereTheyAreDrawnWhileTheyCanBeVotedOn) {
    QList<QStringList> votes;
    MessagePollView::Settings s;
    s.poll = msgViewsPoll(1);
    s.onVote = [&](const QStringList& ids) { votes << ids; };
    MessagePollView view(kit, s);
    view.resize(408, view.heightForWidth(408));
    const auto shownMarks = [&] {
        QList<QWidget*> out;
        for (QWidget* mark : view.findChildren<QWidget*>(QStringLiteral("@idPollAnswer"))) {
            // The view is never shown here, so isVisible would be false for every child. isHidden
            // is true only for marks that are hidden themselves.
            if (!mark->isHidden())
                out << mark;
        }
        return out;
    };
    QStringList names;
    for (QWidget* mark : shownMarks()) {
        names << mark->accessibleName();
        EXPECT_EQ(mark->property("text").toString(), mark->accessibleName());
        // The mark lies over the answer it names. Without this attribute it would receive the
        // click instead of the poll.
        EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    EXPECT_EQ(names, (QStringList{"Ответ a", "Ответ b", "Ответ c", "Ответ d"}));
    // A click where the mark of an answer sits votes for that answer.
    QTest::mouseClick(&view, Qt::LeftButton, {}, shownMarks().at(1)->geometry().center());
    EXPECT_EQ(votes, (QList<QStringList>{{"b"}}));

    // Voted: the results show, with nothing left to click, measured again at the same width.
    const int asList = view.heightForWidth(408);
    MessagePoll voted = s.poll;
    // The user's own vote turns the poll from a list to choose from into its results.
    voted.answers[1].my = QStringLiteral("$vote");
    voted.answers[1].count = 1;
    view.setPoll(voted, false);
    EXPECT_TRUE(shownMarks().isEmpty());
    // The width is the same as before, so an equal height would mean that the height kept from the
    // list was given out again.
    EXPECT_NE(view.heightForWidth(408), asList);
    // A view that starts with the voted poll. Equal heights show that setPoll leaves nothing of
    // the earlier state behind.
    MessagePollView fresh(kit, [&] {
        MessagePollView::Settings results = s;
        results.poll = voted;
        return results;
    }());
    EXPECT_EQ(view.heightForWidth(408), fresh.heightForWidth(408));
}

// A poll may carry any number of answers, but layout and child widgets must not grow with it.
// Twenty answers are drawn, and the rest are stood for by an ellipsis line.
TEST_F(MessageViewsTest, APollOfThousandsOfAnswersDrawsTheFirstOnesAndAnEllipsis) {
    MessagePollView::Settings s;
    s.poll = msgViewsPoll(1);
    s.poll.answers.clear();
    for (int i = 0; i < 10000; ++i)
        s.poll.answers << MessagePollAnswer{QStringLiteral("a%1").arg(i), QStringLiteral("Ответ %1").arg(i)};
    // The same poll cut to its first 20 answers, which gives the height to compare with.
    MessagePollView few(kit, [&] {
        MessagePollView::Settings small = s;
        small.poll.answers = s.poll.answers.mid(0, 20);
        return small;
    }());
    MessagePollView many(kit, s);
    many.resize(408, many.heightForWidth(408));
    const int line = int(std::ceil(contentLineHeight(MessengerScale::regular)));
    EXPECT_GT(many.heightForWidth(408), few.heightForWidth(408));
    // The long poll may be higher only by one rounded-up text line for the ellipsis and 8 px of
    // spacing.
    EXPECT_LE(many.heightForWidth(408), few.heightForWidth(408) + line + 8);
    EXPECT_LE(many.findChildren<QWidget*>(QStringLiteral("@idPollAnswer")).size(), 20);
    // An answer that is not drawn has a null rectangle. Index 19 is the last one with a place, so
    // 20 is the first without.
    EXPECT_TRUE(many.answerRect(20).isNull());
    EXPECT_FALSE(many.answerRect(19).isNull());
}

// Heights are kept outside the single view, so a list can ask for one without building the widget.
// The number of misses shows whether an answer was kept or computed.
TEST_F(MessageViewsTest, HeightsAreCachedAndTheBubbleAnswersDoubleClicks) {
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    // The cache and its counter are static and shared with the other tests of the program, so the
    // counts below hold only after clearing it.
    MessageView::clearHeightCache();
    int likes = 0;
    MessageViewInputs in;
    in.event = message(R"({"msgtype":"m.text","body":"Привет, как дела?"})");
    in.onDoubleTap = [&] { ++likes; };
    MessageView view(kit, in);
    const int h = view.heightForWidth(480);
    EXPECT_EQ(MessageView::heightCacheMisses(), 1);
    // The same inputs and width find the entry the view has just made, so the number of misses
    // stays at 1.
    EXPECT_EQ(MessageView::cachedHeight(kit, in, 480), h);
    EXPECT_EQ(MessageView::heightCacheMisses(), 1);
    // Another content is another entry.
    MessageViewInputs other = in;
    other.event = message(R"({"msgtype":"m.text","body":"Другой текст"})");
    (void)MessageView::cachedHeight(kit, other, 480);
    // The new body was not found, which makes the second miss.
    EXPECT_EQ(MessageView::heightCacheMisses(), 2);

    // Without menu rows no wrapper is built around the bubble. The view further down gets rows and
    // has one.
    EXPECT_EQ(view.quickActionsWrap(), nullptr);
    view.resize(480, h);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, view.bubbleRect().center());
    EXPECT_EQ(likes, 1);

    MessageViewInputs withMenu = in;
    // The right to send alone is enough for a menu that is not empty.
    withMenu.quickActions = buildMessageQuickActions(MessageMenuFacts{.canSend = true}, {});
    MessageView menu(kit, withMenu);
    EXPECT_NE(menu.quickActionsWrap(), nullptr);
}

// A forward carries its content as text inside its own body: plain words for a text, the JSON of a
// whole event for other kinds. The view has to unpack it and draw the inner content with the same
// views as an ordinary message.
TEST_F(MessageViewsTest, AForwardDrawsItsContentByKindUnderItsOrigin) {
    const RoomPtr group = makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    // The argument extra is a piece of raw JSON that is put between braces and parsed, for example
    // a room_id and an upn. It must be a list of members without braces, or empty.
    const auto forwardOf = [](const QString& kind, const QString& text, const char* extra = "") {
        boost::json::object body = obj((std::string("{") + extra + "}").c_str());
        body["display_name"] = "Соколова Анна";
        body["forward_message_type"] = zanth::json::fromQString(kind);
        body["text"] = zanth::json::fromQString(text);
        boost::json::object content;
        content["msgtype"] = "m.forward_message";
        // The body is JSON written as a string, so a forward within a forward has its quotes
        // escaped once more at each level.
        content["body"] = boost::json::serialize(body);
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = content;
        init.eventId = QStringLiteral("$fwd");
        init.senderId = QStringLiteral("@ivan:zanth.test");
        init.roomId = QStringLiteral("!g:zanth.test");
        init.originServerTsMs = 1'700'000'000'000;
        return Event(std::move(init));
    };
    const auto json = [](const Event& e) { return QString::fromStdString(boost::json::serialize(e.toJson())); };
    const Event photo = message(R"({"msgtype":"m.image","body":"p.jpg","url":"mxc://zanth.test/p","info":{"w":800,"h":600}})");
    const Event voice = message(R"({"msgtype":"m.audio","body":"v.ogg","url":"mxc://zanth.test/v",
        "info":{"duration":5000},"org.matrix.msc1767.audio":{"duration":5000,"waveform":[10,500,1000]}})");
    const Event inner = forwardOf(QStringLiteral("m.text"), QStringLiteral("глубже"));

    const auto viewOf = [&](const Event& e) {
        MessageViewInputs in;
        in.event = e;
        in.room = group;
        return std::make_unique<MessageView>(kit, in);
    };
    // Gives null when the message was not drawn as a forward, which each caller tests first.
    const auto forwardIn = [](MessageView& view) { return qobject_cast<MessageForwardView*>(view.content()); };

    const auto text = viewOf(forwardOf(QStringLiteral("m.text"), QStringLiteral("Встречаемся в 10:00 у входа")));
    ASSERT_NE(forwardIn(*text), nullptr);
    EXPECT_EQ(forwardIn(*text)->origin(), QStringLiteral("Соколова Анна"));
    auto* runs = qobject_cast<MessageTextView*>(forwardIn(*text)->content());
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->text(), QStringLiteral("Встречаемся в 10:00 у входа"));
    // The text for the whole bubble names the kind, the origin and the content in that order.
    EXPECT_EQ(text->shownText(), QStringLiteral("Пересланное сообщение, От: Соколова Анна, Встречаемся в 10:00 у входа"));

    const auto photoView = viewOf(forwardOf(QStringLiteral("m.image"), json(photo)));
    ASSERT_NE(forwardIn(*photoView), nullptr);
    auto* album = qobject_cast<MessageAlbumView*>(forwardIn(*photoView)->content());
    ASSERT_NE(album, nullptr);
    // The album gets its size only through the bubble's layout, so its height is read after the
    // resize and the show.
    photoView->resize(480, photoView->heightForWidth(480));
    photoView->show();
    EXPECT_EQ(album->tiles().size(), 1);
    EXPECT_GT(album->height(), 100) << "the photo is not drawn";

    const auto voiceView = viewOf(forwardOf(QStringLiteral("m.audio"), json(voice)));
    ASSERT_NE(forwardIn(*voiceView), nullptr);
    auto* media = qobject_cast<MessageMediaView*>(forwardIn(*voiceView)->content());
    ASSERT_NE(media, nullptr);
    // The samples sit in the forwarded event's own audio block and must survive the way through
    // the forward.
    EXPECT_FALSE(media->settings().waveform.isEmpty());

    // A forward of a forward is drawn inside it; a chain deeper than a few is the fallback text.
    const auto nested = viewOf(forwardOf(QStringLiteral("m.forward_message"), json(inner)));
    ASSERT_NE(forwardIn(*nested), nullptr);
    EXPECT_NE(qobject_cast<MessageForwardView*>(forwardIn(*nested)->content()), nullptr);
    // The inner event is already one forward and the loop wraps it four more times, which makes
    // five levels. The message as a whole then becomes the fallback, while the two levels above
    // are drawn.
    Event deep = inner;
    for (int i = 0; i < 4; ++i)
        deep = forwardOf(QStringLiteral("m.forward_message"), json(deep));
    EXPECT_EQ(viewOf(deep)->dispatch().content, MessageContent::failure);
    // A content that does not read fails the whole message.
    EXPECT_EQ(viewOf(forwardOf(QStringLiteral("m.image"), QStringLiteral("not json")))->dispatch().content,
              MessageContent::failure);

    // A tap on the origin opens its room when the forward names one, else its sender's profile.
    QList<QPair<std::optional<QString>, std::optional<QString>>> opened;
    // A room_id of one blank counts as none. The second click therefore reports no room and leaves
    // the name anna to open the profile with.
    for (const char* extra : {R"("room_id":"!src:zanth.test","upn":"anna")", R"("room_id":" ","upn":"anna")"}) {
        MessageViewInputs in;
        in.event = forwardOf(QStringLiteral("m.text"), QStringLiteral("x"), extra);
        in.room = group;
        in.onForwardOrigin = [&](const std::optional<QString>& room, const std::optional<QString>& upn) {
            opened.append({room, upn});
        };
        MessageView view(kit, in);
        view.resize(480, view.heightForWidth(480));
        MessageForwardView* forward = forwardIn(view);
        ASSERT_NE(forward, nullptr);
        // Without an origin line the rectangle would be empty and the click would land somewhere
        // else.
        ASSERT_FALSE(forward->originRect().isEmpty());
        QTest::mouseClick(forward, Qt::LeftButton, {}, forward->originRect().center().toPoint());
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first, std::optional<QString>(QStringLiteral("!src:zanth.test")));
    EXPECT_EQ(opened[1].first, std::nullopt);
    EXPECT_EQ(opened[1].second, std::optional<QString>(QStringLiteral("anna")));
}

// Covers a voice message from its JSON to its bars and its time, before, during and after playing.
TEST_F(MessageViewsTest, AVoiceMessageDrawsTheKitsWaveformAndCountsDownWhilePlaying) {
    struct Case {
        const char* waveform;
        const char* duration;
        bool barsDiffer;
        // The time text expected while nothing plays. It is empty when the message gives no
        // duration.
        const char* before;
    };
    // Durations are in milliseconds: 65000 is 65 seconds, shown as 1:05. The samples come as one
    // text of numbers with blanks between them.
    const Case cases[] = {
        {"10 500 1000 250 0 800", "\"duration\":65000", true, "1:05"},
        // Samples past 1 are scaled to the loudest, not cut to full height.
        {"3 7 12 40 2", "\"duration\":5000", true, "0:05"},
        {"0.1 0.9 0.5", "", true, ""},
        // No samples: the default curve; no duration: no time at all rather than "0:00".
        {"", "", true, ""},
    };
    for (const Case& c : cases) {
        // The comma is written only when both fields are there, and an empty field leaves its key
        // out, so all four rows give valid JSON.
        const std::string json = std::string(R"({"msgtype":"m.audio","body":"v.ogg","url":"mxc://zanth.test/v","info":{)") +
                                 c.duration + (c.duration[0] && c.waveform[0] ? "," : "") +
                                 (c.waveform[0] ? std::string("\"waveform\":\"") + c.waveform + "\"" : std::string()) + "}}";
        MessageViewInputs in;
        in.event = message(json.c_str());
        MessageView view(kit, in);
        auto* media = qobject_cast<MessageMediaView*>(view.content());
        ASSERT_NE(media, nullptr) << json;
        ASSERT_NE(media->waveform(), nullptr) << json;
        view.resize(480, view.heightForWidth(480));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The time row (the time, and the meta at its right) stands under the waveform's foot and
        // inside the row.
        ASSERT_TRUE(media->hasTimeRow()) << json;
        // QRect's bottom is the last row of pixels inside it, so + 1 is the first row below the
        // waveform, and 4 more is the least gap.
        EXPECT_GE(media->timeRect().top(), media->waveform()->geometry().bottom() + 1 + 4) << json;
        EXPECT_LE(media->timeRect().bottom(), media->height()) << json;
        // Set to a fixed size so that the number of bars does not depend on the bubble.
        media->waveform()->resize(200, int(Waveform::kHeight));
        QSet<int> heights;
        for (const QRectF& bar : media->waveform()->bars())
            heights << int(std::round(bar.height()));
        // Heights are rounded to pixels and gathered in a set, so more than one entry means that
        // the curve is not flat.
        EXPECT_EQ(heights.size() > 1, c.barsDiffer) << json;
        EXPECT_EQ(media->timeText(), QString::fromLatin1(c.before)) << json;

        // Playing: the played part solid, the time left in place of the duration.
        media->setPlaying(true, 0.5, QStringLiteral("0:03"));
        // At half of the time the first bar is played and the last is not.
        EXPECT_TRUE(media->waveform()->isSolid(0));
        EXPECT_FALSE(media->waveform()->isSolid(int(media->waveform()->bars().size()) - 1));
        EXPECT_EQ(media->timeText(), QStringLiteral("0:03"));
        // Stopping goes through the message view this time, and must bring back the text from
        // before playing.
        view.setMediaPlaying(false, 0, std::nullopt);
        EXPECT_EQ(media->timeText(), QString::fromLatin1(c.before));
    }
    // A hundred thousand samples are drawn as the bars that fit.
    QString many;
    for (int i = 0; i < 100000; ++i)
        many += QString::number(i % 97) + QLatin1Char(' ');
    MessageMediaView::Settings s;
    for (const QString& v : many.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        s.waveform << v.toDouble();
    MessageMediaView huge(kit, s);
    huge.waveform()->resize(200, int(Waveform::kHeight));
    // The number of bars follows from the width of 200 px and not from the 100,000 samples.
    EXPECT_EQ(huge.waveform()->bars().size(), 33);
}

// Follows one bubble through folded, unfolded and folded again. Its height must follow each step,
// and the callback must report each change so that the state can be kept outside the view.
TEST_F(MessageViewsTest, AVoiceTranscriptUnfoldsUnderThePlayerFromItsToggle) {
    // The piece info is raw JSON that continues the object after the duration, so it brings its
    // own leading comma.
    const auto voice = [](const char* info) {
        return message((std::string(R"({"msgtype":"m.audio","body":"v.ogg","url":"mxc://zanth.test/v","info":{"duration":9000)") +
                        info + "}}")
                           .c_str());
    };
    // Blanks only, or no transcript at all: the bare player row, no toggle.
    for (const char* none : {"", R"(,"speech_to_text":"  \n ")"}) {
        MessageViewInputs in;
        in.event = voice(none);
        MessageView view(kit, in);
        // The player itself is the content here, not a transcript view with an empty text.
        EXPECT_NE(qobject_cast<MessageMediaView*>(view.content()), nullptr) << none;
        EXPECT_EQ(qobject_cast<MessageVoiceView*>(view.content()), nullptr) << none;
    }

    QList<bool> reported;
    MessageViewInputs in;
    in.event = voice(R"(,"speech_to_text":" Начинайте без меня, буду через десять минут. ")");
    in.availableWidth = 480;
    // The event is passed along with the flag, so one handler can serve many messages.
    in.onShowText = [&](const Event& e, bool shown) {
        EXPECT_EQ(e.eventId(), in.event.eventId());
        reported << shown;
    };
    MessageView view(kit, in);
    auto* tile = qobject_cast<MessageVoiceView*>(view.content());
    ASSERT_NE(tile, nullptr);
    view.resize(480, view.heightForWidth(480));
    view.show();
    // Kept to compare with the height after the second click, which must come back to exactly
    // this.
    const int folded = view.heightForWidth(480);
    EXPECT_FALSE(tile->transcript()->isVisible());
    EXPECT_FALSE(view.shownText().contains(QStringLiteral("Начинайте")));
    // The toggle takes its room from the waveform's side of the row.
    EXPECT_EQ(tile->player()->width(), tile->width() - MessageVoiceView::kToggleReserve);
    EXPECT_NE(tile->player()->waveform(), nullptr);

    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->toggleRect().center().toPoint());
    EXPECT_EQ(reported, QList<bool>{true});
    EXPECT_TRUE(tile->isTranscriptShown());
    // The blanks around the transcript in the JSON are gone.
    EXPECT_EQ(tile->transcript()->text(), QStringLiteral("Начинайте без меня, буду через десять минут."));
    const int unfolded = view.heightForWidth(480);
    EXPECT_GT(unfolded, folded) << "the bubble does not grow with its transcript";
    // Unfolding changes the answer of heightForWidth, and the owner has to resize the view to it.
    // Only then does the transcript have its room.
    view.resize(480, unfolded);
    EXPECT_TRUE(tile->transcript()->isVisible());
    EXPECT_GT(tile->transcript()->height(), 0);
    EXPECT_TRUE(view.shownText().contains(QStringLiteral("Начинайте без меня"))) << view.shownText().toStdString();

    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->toggleRect().center().toPoint());
    EXPECT_EQ(reported, (QList<bool>{true, false}));
    EXPECT_EQ(view.heightForWidth(480), folded);

    // A view built for a message whose transcript the user left unfolded starts unfolded.
    in.transcriptShown = true;
    MessageView again(kit, in);
    auto* shown = qobject_cast<MessageVoiceView*>(again.content());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isTranscriptShown());
    // The new view has the same height from the start, so a list that builds it again does not
    // jump.
    EXPECT_EQ(again.heightForWidth(480), unfolded);
}

// Checks the texts a meeting is turned into and the width of its card, which has limits narrower
// than those of the bubble.
TEST_F(MessageViewsTest, AMeetingCardShowsItsTimeDateAndPlaceWithinItsOwnWidth) {
    const auto meeting = [](const char* body) {
        boost::json::object content;
        content["msgtype"] = "m.meeting_event";
        content["body"] = body;
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = content;
        init.eventId = QStringLiteral("$meeting");
        init.senderId = QStringLiteral("@ivan:zanth.test");
        init.roomId = QStringLiteral("!g:zanth.test");
        init.originServerTsMs = 1'700'000'000'000;
        return Event(std::move(init));
    };
    using Fields = QList<QPair<QString, QString>>;
    struct Case {
        const char* body;
        const char* title;
        Fields fields;
    };
    // The date names the day of the start with its weekday: 21 December 2026 is a Monday. A
    // missing place and one of blanks only are treated alike.
    const Case cases[] = {
        {R"({"eventTopic":"Планёрка","dateTimeEventStart":"2026-12-21T10:00:00","dateTimeEventEnd":"2026-12-21T11:30:00",)"
         R"("eventLocation":"Переговорная 3"})",
         "Планёрка",
         {{"время", "10:00 - 11:30"}, {"дата", "21 декабря, пн"}, {"место", "Переговорная 3"}}},
        // An end on a later day carries its date.
        {R"({"eventTopic":"Выезд","dateTimeEventStart":"2026-12-21T18:00:00","dateTimeEventEnd":"2026-12-22T09:15:00"})",
         "Выезд",
         {{"время", "18:00 - 22.12.26 09:15"}, {"дата", "21 декабря, пн"}, {"место", "Не указано"}}},
        // An empty place has its stand-in.
        {R"({"eventTopic":"Созвон","eventLocation":"  ","dateTimeEventStart":"2026-12-21T10:00:00",)"
         R"("dateTimeEventEnd":"2026-12-21T10:15:00"})",
         "Созвон",
         {{"время", "10:00 - 10:15"}, {"дата", "21 декабря, пн"}, {"место", "Не указано"}}},
    };
    for (const Case& c : cases) {
        MessageViewInputs in;
        in.event = meeting(c.body);
        in.availableWidth = 480;
        MessageView view(kit, in);
        auto* card = qobject_cast<MessageCardView*>(view.content());
        ASSERT_NE(card, nullptr) << c.body;
        EXPECT_EQ(card->card().title, QString::fromUtf8(c.title));
        EXPECT_EQ(card->card().fields, c.fields) << c.body;
        EXPECT_EQ(card->card().button, QStringLiteral("Открыть"));
        // Between 180 and 205 wide whatever room the bubble would give it, never past the bubble.
        EXPECT_EQ(card->cardWidth(400), 205);
        // Below 205 the card takes all the room it is given, and with 120 it goes under its usual
        // least width rather than leave the bubble.
        EXPECT_EQ(card->cardWidth(190), 190);
        EXPECT_EQ(card->cardWidth(120), 120);
        view.resize(480, view.heightForWidth(480));
        // The bubble may add 24 px around the card but must not stretch to the 480 it could have.
        EXPECT_LE(view.bubbleRect().width(), 205 + 24) << c.body;
        EXPECT_GE(view.bubbleRect().width(), 180) << c.body;
    }
}

TEST_F(MessageViewsTest, AStoryCardIsTheStorysTileFillingItsBoxAndItsTapOpensTheStory) {
    boost::json::object content;
    content["msgtype"] = "m.story_message";
    // In this raw string \\n is an escaped backslash and an n, so the parsed title holds those two
    // characters and not a line break. The text expected on the tile has a real one, so the card
    // has to turn the pair into it.
    content["body"] =
        R"({"id":303,"title":"Как прошёл\\nтимбилдинг","additionalAttributes":{"meshPreviewImage":{"url":"https://cms.test/s.png"}}})";
    EventInit init;
    init.type = QStringLiteral("m.room.message");
    init.content = content;
    init.eventId = QStringLiteral("$story");
    init.senderId = QStringLiteral("@ivan:zanth.test");
    init.roomId = QStringLiteral("!g:zanth.test");
    init.originServerTsMs = 1'700'000'000'000;
    QList<CardAction> opened;
    MessageViewInputs in;
    in.event = Event(std::move(init));
    in.onCardAction = [&](const CardAction& a) { opened << a; };
    MessageView view(kit, in);
    auto* card = qobject_cast<MessageCardView*>(view.content());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->card().label, QStringLiteral("истории"));
    // A story is drawn by its own tile, so the plain picture of the other cards must not be built
    // as well.
    EXPECT_EQ(card->picture(), nullptr) << "a plain picture in place of the story's tile";
    auto* tile = qobject_cast<StorySmall*>(card->tile());
    ASSERT_NE(tile, nullptr);
    view.resize(480, view.heightForWidth(480));
    view.show();
    ASSERT_GT(card->width(), 200);
    // The tile takes whole pixels, so the card's rectangle is rounded outward before it is
    // compared.
    EXPECT_EQ(tile->geometry(), card->pictureRect().toAlignedRect());
    EXPECT_EQ(tile->size(), QSize(card->width(), 200));
    // The button fills the tile but for a border of 2 px on each side.
    EXPECT_EQ(tile->button()->geometry(), tile->rect().adjusted(2, 2, -2, -2)) << "the tile's picture does not fill it";
    EXPECT_EQ(tile->button()->image()->settings().source, std::optional<QString>(QStringLiteral("https://cms.test/s.png")));
    ASSERT_NE(tile->button()->bottomText(), nullptr);
    EXPECT_EQ(tile->button()->bottomText()->text(), QStringLiteral("Как прошёл\nтимбилдинг"));
    EXPECT_DOUBLE_EQ(tile->button()->bottomText()->style().sizePx, 14) << "not the message content style";
    // The click is sent to the card at the place the tile covers, so the card itself answers it
    // and knows which story to open.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->pictureRect().center().toPoint());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, CardAction::Kind::story);
    EXPECT_EQ(opened[0].id, 303);
}

// Runs the kinds of shared items through one table. Each card must show the parts its data allows
// and open its item with the right kind and id.
TEST_F(MessageViewsTest, ContentCardsShowTheirPictureBadgeAndPreviewAndTheirButtonsOpenTheItem) {
    // A shared item: its JSON is the message's body.
    const auto shared = [](const char* kind, const char* body) {
        boost::json::object content;
        content["msgtype"] = kind;
        content["body"] = body;
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = content;
        init.eventId = QStringLiteral("$card");
        init.senderId = QStringLiteral("@ivan:zanth.test");
        init.roomId = QStringLiteral("!g:zanth.test");
        init.originServerTsMs = 1'700'000'000'000;
        return Event(std::move(init));
    };
    // The field picture says whether a picture view is built at all, preview whether there is a
    // text area, and action with id what a click must report.
    struct Case {
        const char* kind;
        const char* body;
        CardAction::Kind action;
        std::int64_t id;
        bool picture;
        const char* badge;
        bool preview;
    };
    const Case cases[] = {
        {"m.news_message", R"({"id":7,"title":"Офис","additionalAttributes":{"content":"# Итоги\nтекст"}})",
         CardAction::Kind::news, 7, false, "", true},
        // A news item without attributes still measures its preview area.
        {"m.news_message", R"({"id":8,"title":"Пусто"})", CardAction::Kind::news, 8, false, "", true},
        {"m.activity_message",
         R"({"id":202,"title":"Забег","additionalAttributes":{"meshImageHeader":{"url":"https://cms.test/a.jpg"}}})",
         CardAction::Kind::activity, 202, true, "", false},
        // Without a picture the activity starts with its title.
        {"m.activity_message", R"({"id":203,"title":"Без картинки"})", CardAction::Kind::activity, 203, false, "", false},
        {"m.promotions_and_discounts_message",
         R"({"id":5,"title":"Кофе","additionalAttributes":{"amountOfDiscount":"-20%","meshImageHeader":{"url":"https://cms.test/a.jpg"}}})",
         CardAction::Kind::discount, 5, true, "-20%", false},
        // A discount without picture keeps its texts over the placeholder.
        {"m.promotions_and_discounts_message", R"({"id":6,"title":"Чай"})", CardAction::Kind::discount, 6, true, "",
         false},
    };
    for (const Case& c : cases) {
        QList<CardAction> opened;
        MessageViewInputs in;
        in.event = shared(c.kind, c.body);
        in.onCardAction = [&](const CardAction& a) { opened << a; };
        MessageView view(kit, in);
        auto* card = qobject_cast<MessageCardView*>(view.content());
        ASSERT_NE(card, nullptr) << c.body;
        EXPECT_EQ(card->picture() != nullptr, c.picture) << c.body;
        // The address is compared for activities only, because a discount can have a picture view
        // that shows just a placeholder.
        if (c.picture && c.action == CardAction::Kind::activity) {
            EXPECT_EQ(card->picture()->settings().source, std::optional<QString>(QStringLiteral("https://cms.test/a.jpg")));
        }
        EXPECT_EQ(card->card().badge, QString::fromUtf8(c.badge)) << c.body;
        EXPECT_EQ(card->markdown() != nullptr, c.preview) << c.body;
        // The card is sized directly here, without the bubble, so its rectangles belong to a width
        // of 300.
        card->resize(300, card->heightForWidth(300));
        if (c.picture) {
            EXPECT_GT(card->pictureRect().height(), 100) << c.body;
        }
        // The button, or the picture of a card without one, opens the item's page.
        const QRectF target = card->card().button.isEmpty() ? card->pictureRect() : card->buttonRect();
        // An empty rectangle would send the click to a wrong point and hide the real reason of a
        // failure.
        ASSERT_FALSE(target.isEmpty()) << c.body;
        QTest::mouseClick(card, Qt::LeftButton, {}, target.center().toPoint());
        ASSERT_EQ(opened.size(), 1) << c.body;
        EXPECT_EQ(opened[0].kind, c.action);
        EXPECT_EQ(opened[0].id, c.id);
    }

    // The contact card: the name and the button to the profile, never the phone.
    QList<CardAction> opened;
    MessageViewInputs in;
    in.event = shared("m.contact", R"({"login":"anna","name":"Анна","surname":"Соколова","phone":"79001234567"})");
    in.onCardAction = [&](const CardAction& a) { opened << a; };
    MessageView contact(kit, in);
    auto* card = qobject_cast<MessageCardView*>(contact.content());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->card().lines.isEmpty()) << "the phone is shown";
    EXPECT_EQ(card->card().title, QStringLiteral("Соколова Анна"));
    auto* avatar = qobject_cast<Avatar*>(card->leading());
    ASSERT_NE(avatar, nullptr) << "the contact has no avatar";
    // The size is fixed here because a leading avatar must stay small beside the name.
    EXPECT_DOUBLE_EQ(avatar->settings().size, 28);
    card->resize(300, card->heightForWidth(300));
    QTest::mouseClick(card, Qt::LeftButton, {}, card->buttonRect().center().toPoint());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, CardAction::Kind::contact);
    // A contact is opened by its login, while the other cards above are opened by a number.
    EXPECT_EQ(opened[0].login, QStringLiteral("anna"));
}

// A music message keeps its parts in the extra list: an image becomes the cover, an audio the
// player, and the body the caption. Each part may be missing.
TEST_F(MessageViewsTest, AMusicMessageShowsItsCoverCaptionAndDurationInsideTheBubble) {
    QList<int> openedAt;
    MessageViewInputs in;
    in.event = message(R"({"msgtype":"m.music","body":"С концерта","extra":[
        {"msgtype":"m.image","url":"mxc://zanth.test/c","info":{"w":600,"h":600}},
        {"msgtype":"m.audio","filename":"t.mp3","url":"mxc://zanth.test/t","info":{"duration":185000}}]})");
    in.onOpenPhotos = [&](const QList<PhotoMessage>& photos, int index, const QString&) {
        // The assertion leaves only this callback and not the test. A wrong number of photos
        // therefore also shows below, as an index that was never recorded.
        ASSERT_EQ(photos.size(), 1);
        openedAt << index;
    };
    MessageView view(kit, in);
    auto* music = qobject_cast<MessageMusicView*>(view.content());
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->cover(), nullptr);
    EXPECT_FALSE(music->cover()->settings().source.value_or(QString()).contains(QLatin1String("thumbnail")))
        << "the cover is the full picture";
    ASSERT_NE(music->caption(), nullptr);
    EXPECT_EQ(music->caption()->text(), QStringLiteral("С концерта"));
    // 185000 ms are 185 seconds, three minutes and five.
    EXPECT_EQ(music->player()->timeText(), QStringLiteral("3:05")) << "the duration before playing";
    EXPECT_TRUE(music->player()->settings().time.isEmpty()) << "the caption carries the time";
    view.resize(480, view.heightForWidth(480));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(music->player()->geometry().left(), 12) << "the play button on the bubble's edge";
    // The player stands 8 px below the cover.
    EXPECT_EQ(music->player()->geometry().top(), MessageMusicView::kCoverHeight + 8);
    // The point is in the middle of the cover, above the caption and the player.
    QTest::mouseClick(music, Qt::LeftButton, {}, QPoint(music->width() / 2, 100));
    EXPECT_EQ(openedAt, QList<int>{0});

    // No cover, no caption, no duration: the row alone, with no "0:00".
    MessageViewInputs bare;
    bare.event = message(R"({"msgtype":"m.music","body":"","extra":[{"msgtype":"m.audio","filename":"t.mp3","url":"mxc://zanth.test/t"}]})");
    MessageView plain(kit, bare);
    auto* row = qobject_cast<MessageMusicView*>(plain.content());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cover(), nullptr);
    EXPECT_EQ(row->caption(), nullptr);
    EXPECT_EQ(row->player()->timeText(), QString());
    // 36 is also the diameter of the play button at the regular scale, so the row has no height of
    // its own.
    EXPECT_EQ(row->player()->sizeHint().height(), 36) << "no time line: the row is as high as its button";
    EXPECT_TRUE(music->player()->hasTimeRow());
    EXPECT_LE(music->player()->timeRect().bottom(), music->player()->height()) << "the duration's line inside the row";

    // The play button follows the text scale; a press on it plays, one past it opens the title.
    const QList<std::pair<MessengerScale, double>> diameters = {
        {MessengerScale::regular, 36}, {MessengerScale::medium, 40}, {MessengerScale::large, 44}};
    for (const auto& [scale, diameter] : diameters) {
        QStringList pressed;
        MessageMediaView::Settings s;
        s.title = QStringLiteral("t.mp3");
        s.scale = scale;
        s.onPlay = [&] { pressed << QStringLiteral("play"); };
        s.onTitle = [&] { pressed << QStringLiteral("title"); };
        MessageMediaView player(kit, s);
        player.resize(300, 48);
        EXPECT_DOUBLE_EQ(player.buttonDiameter(), diameter);
        // Two presses on either side of the button's edge. With a diameter of 36 they are at x =
        // 34, which plays, and x = 56, which opens the title.
        QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(int(diameter) - 2, 24));
        QTest::mouseClick(&player, Qt::LeftButton, {}, QPoint(int(diameter) + 20, 24));
        EXPECT_EQ(pressed, (QStringList{QStringLiteral("play"), QStringLiteral("title")})) << diameter;
    }
}

// The spoken text is put together from what is visible: the sender, the content, the time and, for
// an own message, whether it was read.
TEST_F(MessageViewsTest, AScreenReaderHearsWhatTheMessageShows) {
    const RoomPtr group = makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    // Taken from the same function the view uses, so the expected texts hold in any time zone.
    const QString time = dateMeta(message(R"({"msgtype":"m.text","body":"x"})"));
    struct Case {
        Event event;
        QString heard;
    };
    // A card is read as its label, its title and its button. The own message starts with its text,
    // as no sender is drawn over it, although showSender is set for all.
    const QList<Case> cases = {
        {message(R"({"msgtype":"m.text","body":"первая\nвторая"})"),
         QStringLiteral("Иван Петров, первая\nвторая, ") + time},
        {message(R"({"msgtype":"m.news_message","body":"{\"id\":7,\"title\":\"Открыт офис\"}"})"),
         QStringLiteral("Иван Петров, новости, Открыт офис, Подробнее, ") + time},
        {message(R"({"msgtype":"m.text"})"),
         QStringLiteral("Иван Петров, Не удалось отобразить отправленное сообщение, ") + time},
        {message(R"({"msgtype":"m.text","body":"моё"})", root.me.value()), QStringLiteral("моё, ") + time +
                                                                               QStringLiteral(", прочитано")},
    };
    for (const Case& c : cases) {
        MessageViewInputs in;
        in.event = c.event;
        in.room = group;
        in.showSender = true;
        const MessageView view(kit, in);
        EXPECT_EQ(view.accessibleText(), c.heard);
        EXPECT_EQ(view.accessibleName(), c.heard);
        // The news item has a JSON body, so reading the body instead of the card would show here
        // as a brace.
        EXPECT_FALSE(view.accessibleText().contains(QLatin1Char('{'))) << "raw JSON read out";
    }
}

TEST_F(MessageViewsTest, TheMetaLineReadsTheTimeThenThePinThenThePencil) {
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    MessageViewInputs in;
    in.event = message(R"({"msgtype":"m.text","body":"Итоги"})", QStringLiteral("@anna:zanth.test"));
    // The plain time is read from the view first, so the marks can be compared without knowing the
    // hour.
    const QString time = MessageView(kit, in).metaText();
    in.isPinned = true;
    EXPECT_EQ(MessageView(kit, in).metaText(), time + QStringLiteral(" 📌"));
    in.isEdited = true;
    EXPECT_EQ(MessageView(kit, in).metaText(), time + QStringLiteral(" 📌 ✎"));
    in.isPinned = false;
    // Without the pin the pencil follows the time with a single blank, so no gap stays where the
    // pin was.
    EXPECT_EQ(MessageView(kit, in).metaText(), time + QStringLiteral(" ✎"));
}

// A colour from the theme is corrected by onBubble when it would not read. The correction may act
// in the dark theme only and must leave a colour that already reads as it is.
TEST(MessageColours, TextsReadOnBothBubblesInTheDarkThemeAndKeepTheDesignsColoursInTheLight) {
    const ZanthTheme& darkTheme = ZanthTheme::dark();
    // Each row holds a function that takes whether the theme is dark, so one row covers both
    // themes.
    const struct {
        const char* name;
        QColor (*colour)(bool dark);
    } texts[] = {
        {"message text", messageTextColour}, {"green text", accentText}, {"mention", mentionColour},
        {"time line", metaColour},           {"secondary text", secondaryColour},
        {"failure text", failureGrey},
    };
    for (const auto& text : texts) {
        for (const bool mine : {false, true}) {
            const char* side = mine ? "own" : "others'";
            const QColor bubble = bubbleColour(mine, true, qcolor(darkTheme.colors().background));
            const QColor shown = onBubble(text.colour(true), mine, true);
            // 4.5 to 1 is the contrast the WCAG asks for text of normal size.
            EXPECT_GE(contrastRatio(shown.rgba(), bubble.rgba()), 4.5) << text.name << " on the " << side << " bubble";
            // In the light theme the colour must come back exactly, on either bubble.
            EXPECT_EQ(onBubble(text.colour(false), mine, false), text.colour(false)) << text.name << ", light";
        }
        // Only where it does not read is a colour changed.
        EXPECT_EQ(onBubble(text.colour(true), false, true), text.colour(true)) << text.name;
    }
}

// A paint device that keeps each text a widget draws with the pen's colour it is drawn in: what
// reads on a bubble is the ink, which anti-aliased pixels only hint at.
class TextInkRecorder : public QPaintDevice {
public:
    // One piece of text as the painter handed it over. A line drawn in several pieces gives
    // several entries.
    struct Ink {
        QString text;
        QColor colour;
    };
    // The engine is given this device before the device is fully built, which works because it
    // only keeps the pointer until painting starts.
    explicit TextInkRecorder(QSize size) : m_engine(this), m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Ink>& inks() const { return m_inks; }

protected:
    // Painting asks the device for its size and resolution through this function. The answers
    // describe a screen of 96 dots per inch without scaling, so the text is laid out the same on
    // any machine.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // 254 / 960 is 25.4 / 96, the millimetres of one pixel, kept in whole numbers: 960 px give
        // 254 mm.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects the ratio here multiplied by its own fixed factor, so it has to agree with
        // the ratio of 1 above.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: break;
        }
        return 0;
    }

private:
    // Keeps the pen and the opacity as they change and writes down a text whenever one is drawn.
    // It claims all features so that QPainter passes the calls on instead of imitating some of
    // them with pixmaps.
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextInkRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Only the parts marked as dirty are valid in the state, so each is copied when its flag
        // is set and kept otherwise.
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen)
                m_pen = state.pen().color();
            if (state.state() & DirtyOpacity)
                m_opacity = state.opacity();
        }
        // Shapes and pictures are swallowed, since only text is of interest. Without an override
        // the base class would handle them itself.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            if (item.text().trimmed().isEmpty())
                return;
            QColor colour = m_pen;
            // The painter's opacity is not part of the pen, so it is worked into the alpha. A
            // solid pen under an opacity of 0.5 is recorded as half transparent.
            colour.setAlphaF(float(colour.alphaF() * m_opacity));
            m_device->m_inks.append({item.text(), colour});
        }
        Type type() const override { return User; }

    private:
        TextInkRecorder* m_device;
        QColor m_pen;
        double m_opacity = 1;
    };
    friend class Engine;
    // Mutable because paintEngine is const but has to return a pointer through which the engine
    // can be changed.
    mutable Engine m_engine;
    QSize m_size;
    QList<Ink> m_inks;
};

// Renders the view with its children but without the window background. The texts come in the
// order in which they are drawn.
QList<TextInkRecorder::Ink> msgViewsInksOf(QWidget& view) {
    TextInkRecorder recorder(view.size());
    view.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.inks();
}

// Draws each kind of content as an own message in the dark theme and checks the contrast of every
// text in it. In the light theme the own bubble's colours must equal those of the same content
// from another sender.
TEST_F(MessageViewsTest, OwnVoiceMusicFileAndForwardTextsReadOnTheOwnBubbleInTheDarkTheme) {
    const RoomPtr group = makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    const QString me = root.me.value();
    const QString other = QStringLiteral("@ivan:zanth.test");
    const std::string voice =
        R"({"msgtype":"m.audio","body":"v.ogg","url":"mxc://zanth.test/v","info":{"duration":9000,)"
        R"("speech_to_text":"Буду через десять минут"},"org.matrix.msc1767.audio":{"duration":9000,"waveform":[10,500,1000]}})";
    // The body is serialized twice: once to make the JSON text, and once more to make that text a
    // quoted JSON string that can be put between the other parts.
    const auto forwardOf = [](const char* kind, const std::string& text) {
        boost::json::object body;
        body["display_name"] = "Соколова Анна";
        body["forward_message_type"] = kind;
        body["text"] = text;
        return R"({"msgtype":"m.forward_message","body":)" + boost::json::serialize(boost::json::string(
                                                                  boost::json::serialize(body))) + "}";
    };
    const struct {
        const char* name;
        std::string content;
        QStringList drawn; // among the texts checked, so that a fallback text cannot pass for the view
        bool reply = false;
    } cases[] = {
        {"forwarded text", forwardOf("m.text", "Встречаемся в 10:00 у входа"),
         {"Пересланное сообщение", "От: ", "Соколова Анна", "Встречаемся"}},
        {"forwarded voice",
         forwardOf("m.audio", R"({"content":{"msgtype":"m.audio","filename":"v.ogg","url":"mxc://zanth.test/v",)"
                              R"("fileInfo":{"duration":9000,"speech_to_text":"Буду через десять минут"}}})"),
         {"Пересланное сообщение", "Соколова Анна", "0:09", "Aa"}},
        {"voice", R"({"msgtype":"m.audio","body":"v.ogg","url":"mxc://zanth.test/v","info":{"duration":9000}})", {"0:09"}},
        {"voice with its transcript", voice, {"0:09", "Aa", "десять"}},
        {"music", R"({"msgtype":"m.music","body":"","extra":[{"msgtype":"m.audio","filename":"t.mp3",)"
                  R"("url":"mxc://zanth.test/t","info":{"duration":185000}}]})",
         {"t.mp3", "3:05"}},
        {"music with a caption", R"({"msgtype":"m.music","body":"С концерта @ivan:zanth.test(Иван) https://a.test",)"
                                 R"("extra":[{"msgtype":"m.audio","filename":"t.mp3","url":"mxc://zanth.test/t",)"
                                 R"("info":{"duration":185000}}]})",
         {"3:05", "концерта", "Иван", "https://a.test"}},
        {"file", R"({"msgtype":"m.file","body":"kp.pdf","url":"mxc://zanth.test/f","info":{"size":2048}})", {"kp.pdf"}},
        {"reply", R"({"msgtype":"m.text","body":"Принято","m.relates_to":{"m.in_reply_to":{"event_id":"$r"}}})", {"Иван Петров", "Отчёт готов", "Принято"}, true},
    };
    // The same inputs serve both themes and both senders. The transcript is unfolded so that its
    // text is drawn and checked as well.
    const auto viewOf = [&](const std::string& content, const QString& sender, bool reply) {
        MessageViewInputs in;
        in.event = message(content.c_str(), sender);
        in.room = group;
        in.showSender = false;
        in.transcriptShown = true;
        in.availableWidth = 480;
        if (reply)
            in.repliedEvent = message(R"({"msgtype":"m.text","body":"Отчёт готов"})", other);
        auto view = std::make_unique<MessageView>(kit, in);
        view->resize(480, view->heightForWidth(480));
        // Showing delivers the resize that lays the bubble's parts out.
        view->show();
        return view;
    };
    // A set, so neither the order nor the number of pieces matters, only which colours occur. The
    // alpha is part of the comparison.
    const auto coloursOf = [](const QList<TextInkRecorder::Ink>& inks) {
        QSet<QRgb> colours;
        for (const auto& ink : inks)
            colours.insert(ink.colour.rgba());
        return colours;
    };
    for (const auto& c : cases) {
        // Set before the view is built, so that the view takes its colours from this theme from
        // the start.
        kit.setBrightness(Brightness::dark);
        const auto dark = viewOf(c.content, me, c.reply);
        const QRgb bubble = bubbleColour(true, true, qcolor(kit.theme().colors().background)).rgba();
        const auto inks = msgViewsInksOf(*dark);
        // The pieces are joined with a bar between them, so a text counts as drawn only if it lies
        // within one piece and not across two.
        QString texts;
        for (const auto& ink : inks)
            texts += ink.text + QLatin1Char('|');
        for (const QString& part : c.drawn)
            EXPECT_TRUE(texts.contains(part)) << c.name << ": no \"" << part.toStdString() << "\" in " << texts.toStdString();
        for (const auto& ink : inks)
            EXPECT_GE(contrastRatio(ink.colour.rgba(), bubble), 4.5)
                << c.name << ": \"" << ink.text.toStdString() << "\" in " << ink.colour.name(QColor::HexArgb).toStdString();

        // The light theme's own bubble keeps the design's colours: those of the same content from another.
        kit.setBrightness(Brightness::light);
        const auto mine = viewOf(c.content, me, c.reply);
        const auto theirs = viewOf(c.content, other, c.reply);
        // Only the content is compared and not the whole bubble, since the parts around it may
        // differ between an own message and another's.
        EXPECT_EQ(coloursOf(msgViewsInksOf(*mine->content())), coloursOf(msgViewsInksOf(*theirs->content()))) << c.name;
    }
}

// Looks at real pixels, where the test above looks at the pens, and so also covers how the link
// finally appears.
TEST_F(MessageViewsTest, AnOwnMessagesLinkReadsOnItsBubbleInTheDarkTheme) {
    kit.setBrightness(Brightness::dark);
    MessageTextView::Settings s;
    s.text = QStringLiteral("https://example.test/report");
    s.mine = true;
    MessageTextView view(kit, s);
    view.resize(view.sizeHint());
    const QColor bubble = bubbleColour(true, true, qcolor(kit.theme().colors().background));
    // Filled with the bubble's colour and rendered without a background, so the smooth edges of
    // the letters blend with the colour they will have behind them.
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(bubble);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The link's ink is its most contrasting pixel: anti-aliased edges only lie between it and the bubble.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastRatio(image.pixel(x, y), bubble.rgba()));
    // The search starts from 1, the contrast of a colour with itself, so an empty drawing would
    // stay at 1 and fail here.
    EXPECT_GE(best, 4.5);
    EXPECT_LT(best, 7.0) << "the link no longer reads as a green one";
}

// The failure mark is a character within the time's text that is not drawn as a glyph but as an
// icon. The test checks the text, the room kept for the icon and its pixels.
TEST_F(MessageViewsTest, AFailedSendIsMarkedByTheErrorIconInTheLinesColourAfterTheTime) {
    makeRoom(QStringLiteral("!g:zanth.test"), RoomType::group);
    MessageViewInputs in;
    in.event = message(R"({"msgtype":"m.text","body":"Не ушло"})", root.me.value())
                   .copyWith(std::nullopt, std::nullopt, EventStatus::FAILED);
    const QString meta = MessageView(kit, in).metaText();
    ASSERT_TRUE(meta.endsWith(QStringLiteral(" ") + failedSendMark())) << meta.toStdString();
    EXPECT_FALSE(meta.contains(QLatin1Char('!')));
    // Removes the mark alone and leaves the blank before it, so the difference in width is exactly
    // the 14 px of the icon.
    const QString time = meta.chopped(1);
    EXPECT_DOUBLE_EQ(metaAdvance(meta), metaAdvance(time) + 14);

    // Drawn at the right end of the line: the text, then a 14 px circle in the pen's colour.
    QImage image(160, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QColor pen(200, 0, 0);
    {
        // The painter lives in a block of its own, so it has finished before the pixels are read.
        QPainter p(&image);
        p.setFont(metaFont());
        p.setPen(pen);
        drawMeta(p, QRectF(0, 0, 160, 24), Qt::AlignRight | Qt::AlignBottom, meta);
    }
    // Starts as a null rectangle, which joined with another gives that other. It grows to the
    // bounds of all coloured pixels in the icon's columns.
    QRect icon;
    bool textInked = false;
    bool onlyPenColours = true;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::white))
                continue;
            // The pen has only red, so blended with white its green and blue stay equal and below
            // the red: half covered, 200, 0, 0 becomes about 227, 127, 127. Any other tint fails
            // the test.
            onlyPenColours = onlyPenColours && c.red() >= c.green() && c.green() == c.blue();
            // The icon takes the last 14 columns of the 160. Whatever is coloured to the left of
            // them belongs to the time.
            if (x >= 160 - 14)
                icon |= QRect(x, y, 1, 1);
            else
                textInked = true;
        }
    }
    EXPECT_TRUE(textInked) << "the time is still drawn";
    EXPECT_GE(icon.width(), 11);
    EXPECT_GE(icon.height(), 11) << "a circle, not a thin exclamation glyph";
    // The foot of the icon must lie in the lowest 8 px of the 24, because the line is aligned to
    // the bottom.
    EXPECT_GT(icon.bottom(), 24 - 8) << "on the time's line";
    EXPECT_TRUE(onlyPenColours);
}

} // namespace

// First checks which devices may swipe, then plays real touch events on a shown window. A mouse
// must be refused, because dragging with it belongs to the content, for example to select text.
TEST(MessageReplySwipe, OnlyAFingerOrAStylusSwipesAndOnlyFarEnough) {
    const struct {
        QInputDevice::DeviceType type;
        QPointingDevice::PointerType pointer;
        bool swipes;
    } devices[] = {
        {QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic, false},
        {QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger, false},
        {QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger, true},
        {QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen, true},
        {QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser, true},
        {QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Cursor, false},
    };
    for (const auto& d : devices) {
        // The system id is made from the type and the pointer, so each row has a device with a
        // different one.
        const QPointingDevice device(QStringLiteral("test"), 1000 + int(d.type) * 10 + int(d.pointer), d.type,
                                     d.pointer, QInputDevice::Capability::Position, 1, 1);
        EXPECT_EQ(MessageReplySwiper::swipesWith(&device), d.swipes) << int(d.type) << " " << int(d.pointer);
    }
    // An event may come without a device, and then nothing swipes.
    EXPECT_FALSE(MessageReplySwiper::swipesWith(nullptr));

    KitContext kit;
    int replies = 0;
    QWidget window;
    window.resize(400, 100);
    // The window owns the swiper as its parent and is declared after the kit and the counter, so
    // it is destroyed before them.
    auto* swiper = new MessageReplySwiper(kit, QStringLiteral("$e"), [&] { ++replies; }, &window);
    swiper->setGeometry(0, 0, 400, 100);
    auto* content = new QWidget;
    // A child that fills the content stands for the real message parts. Events reach it first, so
    // the swiper has to notice a swipe that starts on a descendant.
    auto* inner = new QWidget(content);
    inner->setGeometry(0, 0, 400, 100);
    swiper->setContent(content);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The slide stops at 15% of the width (60); past 40% of that (24) the reply runs.
    static QPointingDevice* touch = QTest::createTouchDevice();
    const auto swipe = [&](int to) {
        // Each such statement sends one touch event: the temporary sequence is committed when it
        // is destroyed at the semicolon.
        QTest::touchEvent(&window, touch).press(0, QPoint(300, 50));
        for (int x = 300; x >= to; x -= 10)
            QTest::touchEvent(&window, touch).move(0, QPoint(x, 50));
        // Read before the release, because letting go starts the slide back to zero.
        const double slid = swiper->slide();
        QTest::touchEvent(&window, touch).release(0, QPoint(to, 50));
        return slid;
    };
    // The finger goes 150 px to the left, but the slide stays at its limit of 60, 15% of the 400
    // px.
    EXPECT_DOUBLE_EQ(swipe(150), 60.0);
    EXPECT_EQ(replies, 1);
    // It slides back in 100 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return swiper->slide() == 0.0; }));
    // 10 px are followed exactly but stay under the 24 needed, so letting go sends no reply.
    EXPECT_DOUBLE_EQ(swipe(290), 10.0);
    EXPECT_EQ(replies, 1) << "a short swipe";
    // The next gesture must begin from rest, or what is left of this slide would be taken for its
    // effect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return swiper->slide() == 0.0; }));
    // A swipe to the right does nothing.
    QTest::touchEvent(&window, touch).press(0, QPoint(100, 50));
    QTest::touchEvent(&window, touch).move(0, QPoint(200, 50));
    QTest::touchEvent(&window, touch).release(0, QPoint(200, 50));
    EXPECT_EQ(swiper->slide(), 0.0);

    // A mouse drag of the same length stays the content's.
    QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(300, 50));
    for (int x = 300; x >= 150; x -= 10) {
        // The move is built by hand with the left button held, as in a real drag, and sent to the
        // inner widget that got the press.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 50), inner->mapToGlobal(QPointF(x, 50)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(inner, &move);
    }
    EXPECT_EQ(swiper->slide(), 0.0);
    QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(150, 50));
    // Still the one reply from the first long swipe: neither the short one, the one to the right
    // nor the mouse added to it.
    EXPECT_EQ(replies, 1);
}
