#pragma once

#include "zanth_messenger/models/event.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zanth::messenger {

// The fixed data the messenger tour's pictures show. Built once, at the first use, and kept for
// the life of the process: the user's own messages keep the sender who was signed in then.

// The eight pictures of the chat and of the details page's media, in order.
const QStringList& mockListImages();
// The design channel's link the user posted (event "5").
const Event& mockLinkMessage();
// The chat's history, newest first: index 0 is drawn at the bottom.
const QList<Event>& mockMessages();

// The other member of the chat.
inline const QString kMockOtherUserId = QStringLiteral("@user2:example.invalid");
inline const QString kMockDesignFileLink = QStringLiteral("https://design.example.invalid/file/services-2023");
inline const QString kMockDesignChannelLink = QStringLiteral("https://talk.example.invalid/design-team");
// The design tool's name, as the link dialog names the place it leaves for.
inline const QString kMockDesignToolName = QStringLiteral("DESIGN.EXAMPLE.INVALID");

} // namespace zanth::messenger
