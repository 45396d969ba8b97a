/*
 * Prepares markdown for the renderer and decides where its addresses lead. splitAtPictures
 * separates pictures from text, and prepareText rewrites text line by line, leaving fenced code
 * alone. The address functions either rewrite an address or answer whether it may be loaded or
 * opened; isOnOrigins builds on isNetworkAddress. All of them work on their arguments and keep no
 * state between calls apart from the compiled picture pattern.
 */
#include "markdown_pieces.h"

#include "emoji_shortcodes.h"

#include <QRegularExpression>
#include <QUrl>

namespace zanth::markdown {

namespace {

// Group 1 is the bracketed text, group 2 the address. The address may hold one level of round
// brackets: in ![x](a(1).png) it is a(1).png, not cut at the first closing one.
const QRegularExpression& picturePattern() {
    // Unicode's blanks end an address as ASCII's do (a next line, a no-break space).
    static const QRegularExpression pattern(QStringLiteral(R"(!\[([^\]]*)\]\(((?:[^()\s]|\([^()\s]*\))+)\))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isFence(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1String("```")) || trimmed.startsWith(QLatin1String("~~~"));
}

// The renderer lays a paragraph out again for each run it adds, so one enormous paragraph takes
// quadratic time; past this length a line is cut into paragraphs at a blank.
constexpr qsizetype kLongestParagraph = 4000;

QString splitOverlong(const QString& line) {
    if (line.size() <= kLongestParagraph)
        return line;
    QString out;
    qsizetype from = 0;
    while (line.size() - from > kLongestParagraph) {
        // The search runs backwards from the limit, so a piece is at most 4000 long. Without a
        // usable blank the cut falls at the limit itself: 9000 letters in a row give pieces of
        // 4000, 4000 and 1000.
        qsizetype cut = line.lastIndexOf(QLatin1Char(' '), from + kLongestParagraph);
        if (cut <= from)
            cut = from + kLongestParagraph;
        out += QStringView(line).mid(from, cut - from);
        out += QStringLiteral("\n\n");
        from = cut;
        // The blanks at the cut are dropped; four or more at the start of a paragraph would make
        // it indented code.
        while (from < line.size() && line[from] == QLatin1Char(' '))
            ++from;
    }
    out += QStringView(line).mid(from);
    return out;
}

} // namespace

QList<Piece> splitAtPictures(const QString& markdown) {
    QList<Piece> pieces;
    qsizetype from = 0;
    auto it = picturePattern().globalMatch(markdown);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString before = markdown.mid(from, match.capturedStart() - from);
        // Text of blanks alone is dropped, so pictures on neighbouring lines follow each other
        // with no empty piece between.
        if (!before.trimmed().isEmpty())
            pieces.append({Piece::Kind::text, before});
        pieces.append({Piece::Kind::picture, match.captured(2), match.captured(1).trimmed()});
        from = match.capturedEnd();
    }
    const QString rest = markdown.mid(from);
    if (!rest.trimmed().isEmpty())
        pieces.append({Piece::Kind::text, rest});
    return pieces;
}

QString storageAddress(const QString& address, const QString& storageBase) {
    const QUrl url(address);
    // The path leaves out the query, and empty parts are skipped, so a closing slash does not hide
    // the last segment: /api/getFile/42/?x=1 gives the base plus /getFile/42.
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.contains(QLatin1String("getFile")))
        return address;
    return storageBase + QStringLiteral("/getFile/") + segments.last();
}

QString withBase(const QString& address, const QString& base) {
    const QUrl url(address);
    if (url.isValid() && !url.scheme().isEmpty())
        return address;
    // The two are joined as they are; no slash is added between them.
    return base + address;
}

bool isNetworkAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isOnOrigins(const QString& address, const QStringList& origins) {
    const QUrl url(address, QUrl::StrictMode);
    if (!isNetworkAddress(address))
        return false;
    const QString scheme = url.scheme().toLower();
    // Filling in the default makes an https address with port 443 written out equal to one without
    // a port.
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    for (const QString& origin : origins) {
        const QUrl allowed(origin, QUrl::StrictMode);
        // An unusable origin is passed over, and the others still count.
        if (!isNetworkAddress(origin))
            continue;
        const QString allowedScheme = allowed.scheme().toLower();
        if (allowedScheme == scheme && allowed.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
            allowed.port(allowedScheme == QLatin1String("https") ? 443 : 80) == port)
            return true;
    }
    return false;
}

bool isOpenableLink(const QString& target) {
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // An address of the program's own pages, which the link's actions resolve as its own.
    if (scheme.isEmpty())
        return url.host().isEmpty() && url.path().startsWith(QLatin1Char('/'));
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // These schemes have no host; the mailbox or number stands in the path, so a bare "mailto:" is
    // refused.
    return (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) && !url.path().trimmed().isEmpty();
}

QString prepareText(const QString& markdown) {
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    QString out;
    out.reserve(markdown.size() + markdown.size() / 16);
    bool inFence = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The marker line flips the flag and is copied unchanged. A fence that is never closed
        // keeps the rest of the text as written.
        if (isFence(line)) {
            inFence = !inFence;
            out += line;
        } else if (inFence) {
            out += line;
        } else {
            // Shortcodes go first, so the paragraph limit is measured on the text with its emoji
            // in place.
            out += splitOverlong(emoji::replaceShortcodes(line));
            // A line followed by more text of the same paragraph ends in a hard break.
            const bool nextHasText = i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty();
            // Two blanks at a line's end are markdown's hard break: "a\nb\n\nc" becomes "a
            // \nb\n\nc", where b gets none because a blank line follows.
            if (nextHasText && !line.trimmed().isEmpty() && !line.endsWith(QLatin1String("  ")))
                out += QStringLiteral("  ");
        }
        if (i + 1 < lines.size())
            out += QLatin1Char('\n');
    }
    return out;
}

} // namespace zanth::markdown
