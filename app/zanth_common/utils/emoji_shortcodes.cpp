/*
 * Finds emoji by binary search in a sorted table and substitutes them for the colon-wrapped names
 * in a text.
 */
#include "emoji_shortcodes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zanth::emoji {

namespace {

struct Entry {
    const char* name;
    const char* utf8;
};

// Sorted by name (bytewise), as the generator writes it.
constexpr Entry kTable[] = {
#include "emoji_shortcodes_table.inc"
};

} // namespace

// strcmp() must order names just as the table is sorted, or the search misses entries.
// lower_bound() gives the first name not less than the key, so equality is still checked.
std::optional<QString> forShortcode(QStringView name) {
    const QByteArray key = name.toUtf8();
    const auto* end = std::end(kTable);
    const auto* it =
        std::lower_bound(std::begin(kTable), end, key, [](const Entry& entry, const QByteArray& k) {
            return std::strcmp(entry.name, k.constData()) < 0;
        });
    if (it == end || key != it->name)
        return std::nullopt;
    return QString::fromUtf8(it->utf8);
}

QString replaceShortcodes(const QString& text) {
    static const QRegularExpression shortcode(QStringLiteral(":([a-z0-9_+-]+):"));
    QString out;
    out.reserve(text.size());
    // from marks the start of text not yet copied, at the place where the search resumes. In
    // "12:30:thumbsup:" the unknown ":30:" moves only at, to its closing colon; ":thumbsup:" then
    // matches and "12:30" is copied before the emoji.
    qsizetype from = 0;
    qsizetype at = 0;
    while (true) {
        const QRegularExpressionMatch match = shortcode.match(text, at);
        if (!match.hasMatch())
            break;
        const std::optional<QString> glyph = forShortcode(match.capturedView(1));
        if (!glyph) {
            // The closing colon may open the next shortcode.
            at = match.capturedEnd() - 1;
            continue;
        }
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += *glyph;
        from = at = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace zanth::emoji
