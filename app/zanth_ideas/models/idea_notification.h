#pragma once

#include "zanth_ideas/models/idea_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zanth::ideas {

// A notice about an idea; the client makes them itself, nothing is read from the service.
struct IdeaNotification {
    QString number;
    QDateTime dateTime;
    std::optional<QString> comment;
    QString description;
    IdeaStatus ideaStatus = IdeaStatus::registered;
    bool isMine = false;
    bool isViewed = false;

    bool canRedactIdea() const { return isMine; }
    bool isCommentExist() const { return comment && !comment->isEmpty(); }
    QString title() const;

    bool operator==(const IdeaNotification&) const = default;
};

// The four notices the notifications page shows, the same list on every call.
const QList<IdeaNotification>& mockIdeaNotifications();

} // namespace zanth::ideas
