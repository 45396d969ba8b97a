#pragma once

#include "event.h"
#include "user.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::messenger {

// Opened: voters see the results once they voted; closed: only once the poll is completed.
enum class PollKind { opened, closed };
// "poll.disclosed" and "poll.undisclosed"; anything else is opened.
PollKind pollKindFromString(const std::optional<QString>& text);
QString pollKindWireValue(PollKind kind);

struct MessagePollAnswer {
    QString id;
    QString text;
    std::int64_t count = 0;
    std::optional<QString> my = std::nullopt;
    QList<User> voters = {};

    // A text "id" and a text "text" are required; throws json::ReadError.
    static MessagePollAnswer fromJson(const boost::json::object& map);
    boost::json::object toJson() const;
    // The other answer's id against this one's: a sort puts ids in descending order.
    int compareTo(const MessagePollAnswer& other) const;
    bool operator==(const MessagePollAnswer& other) const {
        return id == other.id && text == other.text && count == other.count && my == other.my;
    }
};

// A poll event read as a poll, rebuilt on every access.
struct MessagePoll {
    QString eventId;
    QString senderId;
    QString question;
    QDateTime date;
    QList<MessagePollAnswer> answers;
    PollKind kind = PollKind::opened;
    std::int64_t maxSelections = 1;
    bool completed = false;

    bool alreadyVoted() const;
    bool canVote() const { return !alreadyVoted() && !completed; }
    bool canRetract() const { return !completed && alreadyVoted(); }
    // The distinct ids of our vote events, in order of first appearance.
    QStringList ourIds() const;
    // Votes, not voters.
    std::int64_t votedCount() const;
    // 0..100, halves away from zero; 0 for an answer that is not the poll's.
    int calculateAnswerPercent(const MessagePollAnswer& answer) const;
    QString kindTitle() const;

    bool operator==(const MessagePoll&) const = default;
};

// The poll an event's content, summary and unsigned hold, as asPoll reads it (and throws); voterOf
// gives the member of a voter's id, and without it the voters stay empty.
MessagePoll readPollContent(const Event& event, const std::function<User(const QString&)>& voterOf);

// The poll of an event whose content may not read: none where asPoll throws (an answer without
// its text id or text), so that one hostile poll costs its own view and nothing else.
std::optional<MessagePoll> readPoll(const Event& event);

// The same reading, shared while the same event value is asked for again: a timeline row asks
// for its event's poll to tell its kind, to build its menu and to draw it, and one reading of a
// poll of thousands of answers takes milliseconds. Null where readPoll gives none. The last few
// events' polls are kept per thread, with their voters as the room knew them at the first reading.
std::shared_ptr<const MessagePoll> sharedPoll(const Event& event);

// What the poll form submits.
struct ComposedPoll {
    QString question;
    PollKind kind = PollKind::opened;
    QStringList answers;
    bool multipleChoice = false;

    // The content of the new "m.poll.start" event.
    boost::json::object toJson() const;
};

// One entry of the form's kind selector.
struct PollKindOption {
    QString value;
    QString title;
    PollKind kind = PollKind::opened;
    bool operator==(const PollKindOption&) const = default;
};
QList<PollKindOption> pollKindOptions();

// One vote as the result page lists it.
struct PollVoter {
    QString id;
    QString name;
    QString role;
    std::optional<QUrl> avatarUrl;
    QDateTime dateTime;
    MessagePollAnswer answer;

    boost::json::object toJson() const;
    // "HH:mm" today, "d MMM HH:mm" this year, else "d MMMM, yyyy HH:mm".
    QString dateText() const;
};

// The poll with our vote for the answers added, as a copy; another event type comes back as it is.
Event updatePollByVoteAnswers(const QStringList& answerIds, const Event& event);
// The poll with our votes taken back, as a copy.
Event updatePollAndRetractVotes(const Event& event);

} // namespace zanth::messenger
