#include "mail_html.h"

namespace zanth::mail {

namespace {

// The next opening or closing tag of that name at or after `from`; -1 for none.
qsizetype nextTag(const QString& html, qsizetype from, QLatin1StringView name, bool* closing) {
    for (qsizetype at = html.indexOf(QLatin1Char('<'), from); at >= 0; at = html.indexOf(QLatin1Char('<'), at + 1)) {
        qsizetype start = at + 1;
        const bool isClosing = start < html.size() && html.at(start) == QLatin1Char('/');
        if (isClosing)
            ++start;
        if (QStringView(html).mid(start, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype after = start + name.size();
        if (after < html.size() && html.at(after).isLetterOrNumber())
            continue;
        *closing = isClosing;
        return at;
    }
    return -1;
}

qsizetype tagEnd(const QString& html, qsizetype at) {
    const qsizetype end = html.indexOf(QLatin1Char('>'), at);
    return end < 0 ? html.size() : end + 1;
}

// Cuts every outermost element of that name and puts `replacement` in its place.
QString replaceElements(const QString& html, QLatin1StringView name, const QString& replacement) {
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    qsizetype at = 0;
    bool closing = false;
    while ((at = nextTag(html, at, name, &closing)) >= 0) {
        if (closing) {
            // A stray closing tag: dropped, for a blank that keeps the text on its two sides apart
            // ("<ta</table>ble>" must not become a table).
            out += QStringView(html).mid(copied, at - copied);
            out += QLatin1Char(' ');
            at = copied = tagEnd(html, at);
            continue;
        }
        out += QStringView(html).mid(copied, at - copied);
        int depth = 1;
        qsizetype scan = tagEnd(html, at);
        while (depth > 0) {
            const qsizetype next = nextTag(html, scan, name, &closing);
            if (next < 0) {
                scan = html.size();
                break;
            }
            depth += closing ? -1 : 1;
            scan = tagEnd(html, next);
        }
        out += replacement;
        at = copied = scan;
    }
    out += QStringView(html).mid(copied);
    return out;
}

// The end of a tag that may hold quoted attributes ("alt='a > b'"): past its first '>' outside quotes.
qsizetype quotedTagEnd(const QString& html, qsizetype at) {
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

// Cuts every tag of an element without content (an "img"), each for a blank.
QString dropVoidTags(const QString& html, QLatin1StringView name) {
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    qsizetype at = 0;
    bool closing = false;
    while ((at = nextTag(html, at, name, &closing)) >= 0) {
        out += QStringView(html).mid(copied, at - copied);
        out += QLatin1Char(' ');
        at = copied = quotedTagEnd(html, at);
    }
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace

QString prepareMailHtml(const QString& html) {
    // A script goes as a blank, never as nothing: "<scr" before it and "ipt>" after it would join
    // into a new script tag (stray closing tags go the same way).
    const QString noScripts = replaceElements(html, QLatin1StringView("script"), QStringLiteral(" "));
    // No picture of a letter is loaded (a remote one would tell the sender the letter was read), and
    // one not loaded takes no room: its width and height would leave a blank band in the text.
    const QString noPictures = dropVoidTags(noScripts, QLatin1StringView("img"));
    return replaceElements(noPictures, QLatin1StringView("table"), QStringLiteral("<p>Не удалось отобразить таблицу</p>"));
}

} // namespace zanth::mail
