#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zanth::messenger {

class User;

// One member offered after "@": its user id, its display name when it has one, its avatar.
struct MentionSuggestion {
    QString mxid;
    std::optional<QString> displayName;
    QString avatarUrl;
    QString shownName() const { return displayName.value_or(mxid); }
    bool operator==(const MentionSuggestion&) const = default;
};

// At most this many suggestions: the walk stops once more than ten are found.
inline constexpr int kMaxMentionSuggestions = 11;

// The members to offer for the text before the cursor: after "@" at the start or after a blank,
// those whose name or id part holds the letters typed after it; none for a selection, for an
// "@" inside a word, for the signed-in user and for members already mentioned in the text.
QList<MentionSuggestion> mentionSuggestions(const QList<User>& members, const QString& currentUserId,
                                            const QString& text, int cursor, bool hasSelection = false);

struct MentionInsertion {
    QString text;
    int cursor = 0;
};
// The typed "@fragment" before the cursor replaced by "<user id>(<name>) "; everything after the
// cursor stays. None when nothing would be left.
std::optional<MentionInsertion> insertMention(const QString& text, int cursor,
                                              const MentionSuggestion& suggestion);

} // namespace zanth::messenger
