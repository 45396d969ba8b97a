// What a poll event reads as, and the local vote and retraction on its summary: nothing here needs
// the event's room, so the readers are reached by the fuzz targets as they are.
#include "polls.h"

#include "messenger_root.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace zanth::messenger {

namespace {

const QString kOpenedTitle = QStringLiteral("Открытый опрос");
const QString kClosedTitle = QStringLiteral("Закрытый опрос");

// The voters' ids of a summary entry, or none when an item is not a text.
std::optional<QStringList> votersOf(const boost::json::object& entry) {
    return mj::stringList(entry.if_contains("voters"));
}

boost::json::array toArray(const QStringList& list) {
    boost::json::array out;
    for (const QString& item : list)
        out.push_back(mj::str(item));
    return out;
}

} // namespace

// Only the exact text "poll.undisclosed" closes a poll; a missing or unknown kind reads as opened.
PollKind pollKindFromString(const std::optional<QString>& text) {
    return text == QStringLiteral("poll.undisclosed") ? PollKind::closed : PollKind::opened;
}

QString pollKindWireValue(PollKind kind) {
    return kind == PollKind::closed ? QStringLiteral("poll.undisclosed") : QStringLiteral("poll.disclosed");
}

// Only "id" and "text" are required. A missing count becomes 0, and voters are not read here:
// readPollContent() fills them from the vote summary.
MessagePollAnswer MessagePollAnswer::fromJson(const boost::json::object& map) {
    const auto id = mj::string(map, "id");
    const auto text = mj::string(map, "text");
    if (!id || !text)
        throw json::ReadError("poll answer: \"id\" and \"text\" must be texts");
    MessagePollAnswer answer;
    answer.id = *id;
    answer.text = *text;
    answer.count = mj::integer(map, "count").value_or(0);
    answer.my = mj::string(map, "my");
    return answer;
}

// The voters are left out, so an answer written here and read back has none.
boost::json::object MessagePollAnswer::toJson() const {
    boost::json::object out;
    out["id"] = mj::str(id);
    out["text"] = mj::str(text);
    out["count"] = count;
    if (my)
        out["my"] = mj::str(*my);
    return out;
}

// The operands are swapped, which sorts by id in descending order: for ids "a" and "b",
// a.compareTo(b) is positive, so "a" comes after "b".
int MessagePollAnswer::compareTo(const MessagePollAnswer& other) const {
    return other.id.compare(id);
}

// Joins two parts of the event: the answers from the content and the votes from the summary in the
// unsigned relations. With an empty voterOf the counts and our own vote are still filled in, but
// the voters stay empty.
MessagePoll readPollContent(const Event& event, const std::function<User(const QString&)>& voterOf) {
    const auto* start = mj::object(event.content(), "poll.start");
    MessagePoll poll;
    poll.eventId = event.eventId();
    poll.senderId = event.senderId();
    poll.date = event.originServerTs();

    const auto* chunk = mj::path(event.unsignedRelations(), {"m.vote", "chunk"});
    // The summary is used whole or not at all: a single entry that is not an object discards it,
    // and the answers keep their own counts. This check is what allows get_object() on an entry
    // below.
    const bool summed =
        chunk && !chunk->empty() &&
        std::all_of(chunk->begin(), chunk->end(), [](const auto& e) { return e.value().is_object(); });
    // One item that is not an object leaves the poll without answers, whereas an object lacking
    // its id or text makes fromJson() throw out of this function.
    if (const auto* answers = mj::array(start, "answers");
        answers &&
        std::all_of(answers->begin(), answers->end(), [](const auto& a) { return a.is_object(); })) {
        poll.answers.reserve(answers->size());
        for (const auto& item : *answers) {
            // Has to come before the lookup: it throws unless "id" is a text, which the
            // at("id").get_string() below relies on.
            MessagePollAnswer answer = MessagePollAnswer::fromJson(item.get_object());
            // The summary is keyed by the answer's id as the event spells it: each answer of a
            // poll of thousands finds its entry at once, with nothing built to find it by.
            const boost::json::value* entryValue = summed ? chunk->if_contains(item.get_object().at("id").get_string()) : nullptr;
            if (entryValue) {
                const auto& entry = entryValue->get_object();
                // An entry replaces what the answer itself carried, even when it has no count: the
                // result is then 0, not the answer's own number.
                answer.count = mj::integer(entry, "count").value_or(0);
                answer.my = mj::string(entry, "my");
                if (voterOf) {
                    for (const QString& voter : votersOf(entry).value_or(QStringList()))
                        answer.voters.append(voterOf(voter));
                }
            }
            poll.answers.append(std::move(answer));
        }
    }

    if (const auto question = mj::string(mj::object(start, "question"), "text"))
        poll.question = *question;
    else
        poll.question = mj::string(event.content(), "text").value_or(QString());
    poll.kind = pollKindFromString(mj::string(start, "kind"));
    // A poll that names no limit allows one choice.
    poll.maxSelections = mj::integer(start, "max_selections").value_or(1);
    poll.completed = event.unsignedData() && mj::boolean(*event.unsignedData(), "completed").value_or(false);
    return poll;
}

bool MessagePoll::alreadyVoted() const {
    return std::any_of(answers.begin(), answers.end(),
                       [](const MessagePollAnswer& a) { return a.my.has_value(); });
}

// One vote for several answers puts the same id on each of them, so duplicates are skipped:
// answers with my = v1, v1 give [v1].
QStringList MessagePoll::ourIds() const {
    QStringList ids;
    for (const MessagePollAnswer& answer : answers) {
        if (answer.my && !ids.contains(*answer.my))
            ids.append(*answer.my);
    }
    return ids;
}

// Adds up choices, not people: someone who picked two answers counts twice.
std::int64_t MessagePoll::votedCount() const {
    std::int64_t sum = 0;
    for (const MessagePollAnswer& answer : answers)
        sum += answer.count;
    return sum;
}

// Each share is rounded by itself, so the shares need not add up to 100: counts 1, 1, 1 give 33
// each, and 2 out of 3 gives 67. An answer that is not in this poll gets 0, as does every answer
// of a poll without votes.
int MessagePoll::calculateAnswerPercent(const MessagePollAnswer& answer) const {
    if (!answers.contains(answer))
        return 0;
    const std::int64_t total = votedCount();
    if (total <= 0 || answer.count <= 0)
        return 0;
    const double percent = std::round(static_cast<double>(answer.count) * 100.0 / static_cast<double>(total));
    // Counts come from JSON unchecked, and a negative one can push a share past 100: with 3 and -1
    // the total is 2 and the first share 150, cut to 100.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

QString MessagePoll::kindTitle() const {
    const QString& title = kind == PollKind::opened ? kOpenedTitle : kClosedTitle;
    if (completed)
        return title + QStringLiteral(" • Завершён");
    return title + QStringLiteral(". ") +
           (kind == PollKind::opened
                ? QStringLiteral("Голосующие увидят результаты сразу после голосования")
                : QStringLiteral("Голосующие увидят результаты после завершения голосования"));
}

QList<PollKindOption> pollKindOptions() {
    return {{pollKindWireValue(PollKind::opened), kOpenedTitle, PollKind::opened},
            {pollKindWireValue(PollKind::closed), kClosedTitle, PollKind::closed}};
}

// Shows the user's vote on a copy of the event; the event passed in stays as it was. An event of
// another type is returned unchanged.
Event updatePollByVoteAnswers(const QStringList& answerIds, const Event& event) {
    if (event.type() != QLatin1String("m.poll.start"))
        return event;
    // A locally made id, shared by all answers of this vote, so ourIds() reports it once.
    const QString voteId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString me = messengerRoot().currentUserId();
    boost::json::object summary;
    if (const auto* chunk = mj::path(event.unsignedRelations(), {"m.vote", "chunk"}))
        summary = *chunk;
    // Each pass reads what earlier passes wrote, so an id given twice would be counted twice. An
    // entry with count 2 and voters [a, b] becomes count 3 and [a, b, me]; an answer without an
    // entry starts at 1.
    for (const QString& answerId : answerIds) {
        const auto key = mj::str(answerId);
        const auto* entry = mj::object(summary, key);
        const std::int64_t count = mj::integer(entry, "count").value_or(0);
        QStringList voters = entry ? votersOf(*entry).value_or(QStringList()) : QStringList();
        if (!voters.contains(me))
            voters.append(me);
        boost::json::object updated;
        updated["my"] = mj::str(voteId);
        updated["count"] = count + 1;
        updated["voters"] = toArray(voters);
        summary[key] = std::move(updated);
    }
    // Starts from the existing unsigned data so that fields beside the relations, such as
    // "completed", survive.
    boost::json::object unsignedData = event.unsignedData().value_or(boost::json::object());
    boost::json::object chunk;
    chunk["chunk"] = std::move(summary);
    boost::json::object relations;
    relations["m.vote"] = std::move(chunk);
    unsignedData["m.relations"] = std::move(relations);
    return event.copyWith().withUnsigned(std::move(unsignedData));
}

Event updatePollAndRetractVotes(const Event& event) {
    const Event copy = event.copyWith();
    const auto* relations = copy.unsignedRelations();
    const auto* vote = mj::object(relations, "m.vote");
    if (!vote)
        return copy;
    // The edit needs its own copy, because vote points into the event's read-only data.
    boost::json::object unsignedData = *copy.unsignedData();
    auto& voteObject = unsignedData["m.relations"].as_object()["m.vote"].as_object();
    auto* chunk = voteObject.if_contains("chunk");
    if (!chunk || !chunk->is_object())
        return copy;
    const QString me = messengerRoot().currentUserId();
    for (auto& [answerId, value] : chunk->get_object()) {
        if (!value.is_object())
            continue;
        auto& entry = value.get_object();
        // "my" marks the entries our vote is in; the others keep their count and voters.
        if (!entry.contains("my"))
            continue;
        // stable_erase keeps the remaining keys in order, where a plain erase may move the last
        // one into the gap.
        entry.stable_erase("my");
        // Lowered by one but not below zero: 3 becomes 2, 0 stays 0. An entry without a count does
        // not gain one.
        if (const auto count = mj::integer(entry, "count"))
            entry["count"] = std::max<std::int64_t>(*count - 1, 0);
        if (auto* voters = entry.if_contains("voters"); voters && voters->is_array()) {
            auto& list = voters->get_array();
            const auto meText = mj::str(me);
            // erase() returns the item after the removed one, so the iterator advances only when
            // nothing was erased; every occurrence of our id goes.
            for (auto it = list.begin(); it != list.end();) {
                if (it->is_string() && it->get_string() == meText)
                    it = list.erase(it);
                else
                    ++it;
            }
        }
    }
    return copy.withUnsigned(std::move(unsignedData));
}

} // namespace zanth::messenger
