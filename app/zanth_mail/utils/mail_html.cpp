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

} // namespace

QString prepareMailHtml(const QString& html) {
    // A script goes as a blank, never as nothing: "<scr" before it and "ipt>" after it would join
    // into a new script tag (stray closing tags go the same way).
    const QString noScripts = replaceElements(html, QLatin1StringView("script"), QStringLiteral(" "));
    return replaceElements(noScripts, QLatin1StringView("table"), QStringLiteral("<p>Не удалось отобразить таблицу</p>"));
}

} // namespace zanth::mail
