/*
 * Works out which members to offer for an "@" typed before the cursor and writes the chosen one
 * into the text. Both functions look only at the text left of the cursor for the "@" fragment and
 * keep no state, so the caller passes text and cursor each time.
 */
#include "mention_input.h"

#include "zanth_messenger/models/user.h"

#include <QRegularExpression>

namespace zanth::messenger {

namespace {

// Captures the letters after the "@": "hi @Iv" gives "Iv", while "a@iv" does not match, as no
// blank or start precedes the "@".
const QRegularExpression& filterPattern() {
    static const QRegularExpression pattern(QStringLiteral("(?:\\s|^)@([-a-zA-Z0-9А-Яа-я]+)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// An "@" with nothing after it yet, which offers members unfiltered.
const QRegularExpression& barePattern() {
    static const QRegularExpression pattern(QStringLiteral("(?:\\s|^)@+?$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Covers both cases above, with the leading blank in a group of its own so that insertMention can
// put it back.
const QRegularExpression& tokenPattern() {
    static const QRegularExpression pattern(QStringLiteral("(\\s|^)(@[-a-zA-Z0-9А-Яа-я]+|@+?)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QList<MentionSuggestion> mentionSuggestions(const QList<User>& members, const QString& currentUserId,
                                            const QString& text, int cursor, bool hasSelection) {
    if (hasSelection || cursor < 0 || cursor > text.size())
        return {};
    const QString before = text.left(cursor);
    std::optional<QString> filter;
    if (const QRegularExpressionMatch match = filterPattern().match(before); match.hasMatch())
        filter = match.captured(1).toLower();
    else if (!barePattern().match(before).hasMatch())
        return {};
    QList<MentionSuggestion> out;
    for (const User& member : members) {
        QString id = member.memberId();
        // A member without an id is still offered, under the shared placeholder id.
        if (id.isEmpty())
            id = kUnknownUserId;
        // The whole text is searched, the part after the cursor included.
        if (id == currentUserId || text.contains(id))
            continue;
        const std::optional<QString> name = member.displayName();
        if (filter) {
            const bool byName = name && name->toLower().contains(*filter);
            // Only the part before the colon counts: "@ivan:srv" is compared as "@ivan", so a
            // server name never matches.
            const bool byId = id.section(QLatin1Char(':'), 0, 0).toLower().contains(*filter);
            if (!byName && !byId)
                continue;
        }
        const std::optional<QUrl> avatar = member.avatarUrl();
        out.append(MentionSuggestion{id, name, avatar ? avatar->toString() : QString()});
        if (out.size() >= kMaxMentionSuggestions)
            break;
    }
    return out;
}

std::optional<MentionInsertion> insertMention(const QString& text, int cursor,
                                              const MentionSuggestion& suggestion) {
    cursor = std::clamp(cursor, 0, int(text.size()));
    const QString before = text.left(cursor);
    const QString after = text.mid(cursor);
    const QString mention = suggestion.mxid + QLatin1Char('(') +
                            suggestion.displayName.value_or(suggestion.mxid) + QStringLiteral(") ");
    const QRegularExpressionMatch match = tokenPattern().match(before);
    if (!match.hasMatch())
        return std::nullopt;
    // With "hi @iv", cursor 6 and "@ivan:srv" named Ivan, the match starts at 2, so the head is
    // "hi", the blank, then "@ivan:srv(Ivan) ", and the cursor lands at 19.
    const QString head = before.left(match.capturedStart(0)) + match.captured(1) + mention;
    if (head.isEmpty())
        return std::nullopt;
    return MentionInsertion{head + after, int(head.size())};
}

} // namespace zanth::messenger
