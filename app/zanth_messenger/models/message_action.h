#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace zanth::messenger {

// The user picked a reaction on a message.
struct ReactionSelectAction {
    QString key;
    bool operator==(const ReactionSelectAction&) const = default;
};

// The user chose answers of a poll.
struct PollAnwersSelectAction {
    QStringList answerIds;
    bool operator==(const PollAnwersSelectAction&) const = default;
};

// What a message view raises for the room screen.
using MessageAction = std::variant<ReactionSelectAction, PollAnwersSelectAction>;

} // namespace zanth::messenger
