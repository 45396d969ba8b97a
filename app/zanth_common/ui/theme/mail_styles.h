#pragma once

#include "app_colors.h"

namespace zanth {

// The mailbox: the freshness marker while the list is fresh and once it is stale, the bars' ground,
// a letter's text, and the tiles behind the folder pictures (inbox, drafts, sent, trash, the
// folders' heading and custom folders, outbox, the rest).
struct MailboxStyle {
    // The freshness line's green and red, lighter on the dark page, where they read under 4.5:1.
    ArgbPair fresh{0xFF42AB44, 0xFF5CC45E};
    ArgbPair stale{0xFFF23030, 0xFFFF8080};
    ArgbPair bar{0xFFFFFFFF, 0xFF2E3234};
    ArgbPair bodyText{0xFF000000, 0xFFFFFFFF};
    Argb inboxTile = 0xFFDDF3DE;
    Argb draftsTile = 0xFFFFF1CC;
    Argb sentTile = 0xFFE3E8FF;
    Argb trashTile = 0xFFFFE0E0;
    Argb customFolderTile = 0xFFCEF2FD;
    Argb outboxTile = 0xFFEDE3FF;
    Argb otherTile = 0xFFEEEEEE;
};
inline constexpr MailboxStyle kMailboxStyle{};

} // namespace zanth
