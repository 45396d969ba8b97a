/*
 * Reads poll events into MessagePoll values and writes the JSON of new polls and of single votes.
 * Event::asPoll throws on content it cannot read; readPoll turns that into an empty optional, and
 * sharedPoll puts a small per-thread cache on top of it. The two toJson methods and dateText
 * depend only on their own object.
 */
#include "polls.h"

#include "messenger_log.h"
#include "room.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <functional>

namespace zanth::messenger {

MessagePoll Event::asPoll() const {
    std::function<User(const QString&)> voterOf;
    // Without a room the function stays empty. The lambda owns a shared_ptr, so the room lives
    // through the reading; looking up an unknown voter may also queue a member fetch in that room.
    if (const std::shared_ptr<Room> votersRoom = room())
        voterOf = [votersRoom](const QString& id) { return votersRoom->getParticipantById(id); };
    return readPollContent(*this, voterOf);
}

std::optional<MessagePoll> readPoll(const Event& event) {
    try {
        return event.asPoll();
    } catch (const std::exception& e) {
        qCDebug(lcMessengerModels).noquote() << "the poll" << event.eventId() << "does not read:" << e.what();
        return std::nullopt;
    }
}

std::shared_ptr<const MessagePoll> sharedPoll(const Event& event) {
    struct Kept {
        Event event;
        std::shared_ptr<const MessagePoll> poll;
    };
    // A handful: the polls on screen and the one arriving. The events kept hold their data, so a
    // kept value is never mistaken for a new one at the same address.
    constexpr qsizetype kKept = 8;
    thread_local QList<Kept> kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // The same shared value, not only an equal one: its content is the very same object.
        if (&kept[i].event.content() == &event.content()) {
            // A hit moves to the front, so the entry dropped at the end is the one unused for
            // longest.
            if (i > 0)
                kept.move(i, 0);
            return kept.front().poll;
        }
    }
    std::optional<MessagePoll> read = readPoll(event);
    // A failed reading is kept as null too, so a malformed poll is read and logged once, not at
    // each request, while its entry stays.
    auto poll = read ? std::make_shared<const MessagePoll>(std::move(*read)) : nullptr;
    kept.prepend(Kept{event, poll});
    if (kept.size() > kKept)
        kept.removeLast();
    return poll;
}

boost::json::object ComposedPoll::toJson() const {
    QString fallback = question;
    boost::json::array answerList;
    // The question "Q" with the answers "a" and "b" gives Q\n1. a\n2. b as one line of text.
    for (qsizetype i = 0; i < answers.size(); ++i) {
        // The two characters backslash and "n", not a line break.
        fallback += QStringLiteral("\\n") + QString::number(i + 1) + QStringLiteral(". ") + answers[i];
        boost::json::object answer;
        answer["id"] = mj::str(helpers::fetchRandomString());
        answer["text"] = mj::str(answers[i]);
        answerList.push_back(std::move(answer));
    }
    boost::json::object questionObject;
    questionObject["body"] = mj::str(question);
    questionObject["msgtype"] = "m.text";
    questionObject["text"] = mj::str(question);
    boost::json::object start;
    start["answers"] = std::move(answerList);
    start["kind"] = mj::str(pollKindWireValue(kind));
    // With four answers a multiple choice poll writes 4, a single choice poll 1.
    start["max_selections"] = multipleChoice ? static_cast<std::int64_t>(answers.size()) : std::int64_t(1);
    start["question"] = std::move(questionObject);
    boost::json::object out;
    out["text"] = mj::str(fallback);
    out["poll.start"] = std::move(start);
    return out;
}

boost::json::object PollVoter::toJson() const {
    boost::json::object out;
    out["id"] = mj::str(id);
    out["name"] = mj::str(name);
    out["role"] = mj::str(role);
    if (avatarUrl)
        out["avatarUrl"] = mj::str(avatarUrl->toString());
    out["dateTime"] = mj::str(dateTime.toUTC().toString(Qt::ISODateWithMs));
    out["answer"] = answer.toJson();
    return out;
}

QString PollVoter::dateText() const {
    const QDateTime local = dateTime.toLocalTime();
    // Today must be tested before the year, since today also lies in the current year.
    if (ExtDateTime::isToday(local))
        return ExtDateTime::hoursAndMinutesFormat(local);
    if (ExtDateTime::isCurrentYear(local))
        return ExtDateTime::ruMonthShortDayTime(local);
    return ExtDateTime::ruDayMonthNameYearTime(local);
}

} // namespace zanth::messenger
