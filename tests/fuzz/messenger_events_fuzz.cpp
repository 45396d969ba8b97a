// Messenger events from arbitrary bytes: read as a cache record, as a raw event and as a room
// section of each kind, with every typed view of what reads: the poll and its local vote and
// retraction, the call signalling, the formatted body, what a reply and an edit read of it, and
// the body's text runs; and what the client writes back of it: the content of a reply to it and
// of its edit, its HTML cut to the allowed subset. A reading may fail only with the readers' own
// errors; an event written back reads as the same event.
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/content_formats.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/models/voip/call_event.h"
#include "zanth_messenger/ui/messages/message_text_runs.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zanth;
using namespace zanth::messenger;

namespace {

template <typename Read> void tolerate(Read read) {
    try {
        read();
    } catch (const json::ReadError&) {
    }
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void pollViews(const Event& event) {
    const MessagePoll poll = readPollContent(event, {});
    for (const MessagePollAnswer& answer : poll.answers) {
        const int percent = poll.calculateAnswerPercent(answer);
        if (percent < 0 || percent > 100)
            fail("a percentage outside 0..100");
    }
    (void)poll.kindTitle();
    (void)poll.ourIds();
    (void)poll.canVote();
    QStringList ids;
    for (const MessagePollAnswer& answer : poll.answers)
        ids << answer.id;
    (void)readPollContent(updatePollByVoteAnswers(ids, event), {});
    (void)readPollContent(updatePollAndRetractVotes(event), {});
}

// The cut HTML keeps no element of those the subset leaves out (a "<" of text comes out as
// "&lt;", so any "<" left opens a kept tag), and every link it keeps is a web one.
void checkSanitized(const QString& html) {
    const QString cut = sanitizeMatrixHtml(html);
    const QString lower = cut.toLower();
    for (const char* banned : {"<script", "<img", "<style", "<iframe", "<object", "<svg"}) {
        if (lower.contains(QLatin1String(banned))) {
            std::fprintf(stderr, "the cut HTML keeps %s:\n%s\n", banned, cut.toStdString().c_str());
            std::abort();
        }
    }
    // A kept tag is the sanitizer's own writing: its values are escaped, so one ends at its
    // closing quote; an "href=" of text, after an "&lt;", or inside another value is no link.
    static const QRegularExpression link(QStringLiteral("<a((?: [a-z_:-]+=\"[^\"]*\")*)"));
    static const QRegularExpression attribute(QStringLiteral(" ([a-z_:-]+)=\"([^\"]*)\""));
    for (auto tags = link.globalMatch(cut); tags.hasNext();) {
        const QString attributes = tags.next().captured(1);
        for (auto it = attribute.globalMatch(attributes); it.hasNext();) {
            const QRegularExpressionMatch found = it.next();
            if (found.captured(1) != QLatin1String("href"))
                continue;
            const QString target = found.captured(2).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            const QString scheme = QUrl(target).scheme().toLower();
            if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
                std::fprintf(stderr, "the cut HTML keeps the link %s:\n%s\n", target.toStdString().c_str(),
                             cut.toStdString().c_str());
                std::abort();
            }
        }
    }
}

void writtenBackContents(const Event& event) {
    checkSanitized(event.formattedText());
    checkSanitized(event.body());
    const boost::json::object reply =
        parseMessageContent(messageToContent(QStringLiteral("ответ")), std::nullopt, event, false);
    if (!reply.contains("m.relates_to"))
        fail("a reply without its relation");
    const boost::json::object edit =
        parseMessageContent(messageToContent(QStringLiteral("правка")), event, event, true);
    if (!edit.contains("m.new_content"))
        fail("an edit without its new content");
}

void contentViews(const Event& event) {
    tolerate([&] { writtenBackContents(event); });
    (void)event.formattedText();
    tolerate([&] { pollViews(event); });
    // What a reply and an edit read of it, and it as the edit of itself.
    (void)event.isReplied();
    (void)event.isReplacing();
    (void)event.replacedByEventId();
    tolerate([&] { (void)event.withReplacement(event).body(); });
    const QList<TextRun> runs = prepareTextRuns(event.body(), QStringLiteral("lumo.test"));
    for (const TextRun& run : runs) {
        // An empty styled run draws nothing; an empty one that takes taps would be a dead target.
        if (run.text.isEmpty() && run.tappable())
            fail("an empty tappable run");
    }
    (void)prepareTextRuns(event.newContentText(), QString());
}

void views(const Event& event) {
    contentViews(event);
    (void)event.body();
    (void)event.newContentText();
    (void)event.containsLink();
    (void)event.messageType();
    (void)event.isSystemMessage();
    (void)event.relatesToEventId();
    (void)event.replacingEventId();
    (void)event.threadTo();
    (void)event.replacedDateTime();
    (void)event.isDeleted();
    (void)event.isRedactTimeOut();
    (void)event.callDuration();
    (void)event.reactions();
    (void)event.contentInfo();
    (void)ReactionEvent::fromEvent(event);
    tolerate([&] { (void)event.copyText(); });
    tolerate([&] { (void)event.threadInfo(); });
    tolerate([&] { (void)event.asPhoto(); });
    tolerate([&] { (void)event.asAlbum(); });
    tolerate([&] { (void)event.asMusic(); });
    tolerate([&] { (void)event.asVoice(); });
    tolerate([&] { (void)event.asVirtualAssistantMessage(); });
    tolerate([&] { (void)event.asVirtualAssistantButton(); });
    tolerate([&] { (void)event.asMeeting(); });
    tolerate([&] {
        if (const auto forward = event.asForward()) {
            (void)forward->realText();
            (void)forward->innerEvent();
            (void)forward->asPhoto();
            (void)forward->asAlbum();
            (void)forward->asMusic();
            (void)forward->asVoice();
        }
    });
}

void checkWrittenBack(const Event& event) {
    const Event again = Event::fromJson(event.toJson());
    if (again.eventId() != event.eventId() || again.type() != event.type() ||
        again.content() != event.content() || again.senderId() != event.senderId() ||
        again.originServerTsMs() != event.originServerTsMs()) {
        std::fprintf(stderr, "written back differs:\n%s\n%s\n",
                     boost::json::serialize(event.toJson()).c_str(),
                     boost::json::serialize(again.toJson()).c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        QLoggingCategory::setFilterRules(QStringLiteral("zanth.*=false\nlumo.*=false"));
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto value = json::parse(bytes);
    if (!value || !value->is_object())
        return 0;
    const auto& object = value->as_object();

    tolerate([&] {
        const Event record = Event::fromJson(object);
        views(record);
        checkWrittenBack(record);
    });
    tolerate([&] {
        const Event raw = Event::fromMatrixEvent(object, QStringLiteral("!fuzz:s"));
        views(raw);
    });
    // The call signalling of a timeline: a call event of the wrong shape is left out, never thrown.
    {
        boost::json::array timeline{object};
        if (const auto* events = object.if_contains("events"); events && events->is_array())
            timeline = events->get_array();
        (void)voip::matrixEventsToCallEvents(timeline);
    }
    for (const auto kind : {SyncSectionKind::joined, SyncSectionKind::invited, SyncSectionKind::left}) {
        const MessengerSyncEvents batch = parseEvents(QStringLiteral("!fuzz:s"), object, kind);
        for (const auto* list : {&batch.messages, &batch.stateEvents, &batch.comments, &batch.redactions}) {
            for (const Event& event : *list)
                views(event);
        }
        (void)RoomUpdate::fromSyncRoomUpdate(object, QStringLiteral("!fuzz:s"), kind);
    }
    return 0;
}
