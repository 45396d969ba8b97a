/*
 * Builds a vCard text by collecting property lines in a list and joining them at the end. Free
 * texts pass through the escaping function one by one before they are put between the format's own
 * separators, so a semicolon typed in a name cannot split a field.
 */
#include "vcard.h"

#include <QStringList>

namespace zanth::profile {

// Works in a single pass over the input, so the backslashes it adds are never escaped again: a,b\c
// becomes a\,b\\c.
QString escapeVCardValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CR LF is one line break.
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
            // Adds two characters, a backslash and the letter n, not a real line break, which
            // would end the property line.
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString contactVCard(const ZanthUser& user, const VCardOrganisation& organisation, const QDateTime& now) {
    // Trimming comes first, so a name of spaces alone counts as missing and adds no stray space to
    // the joined full name.
    const QString first = escapeVCardValue(user.name.trimmed());
    const QString last = escapeVCardValue(user.surname.trimmed());
    QStringList names;
    if (!first.isEmpty())
        names << first;
    if (!last.isEmpty())
        names << last;
    QStringList lines;
    lines << QStringLiteral("BEGIN:VCARD") << QStringLiteral("VERSION:3.0");
    lines << QStringLiteral("FN;CHARSET=UTF-8:") + names.join(QLatin1Char(' '));
    // N has five parts: family, given, additional, prefixes, suffixes. The last three stay empty,
    // as in Doe;Ann;;; and the semicolons written here must remain unescaped.
    lines << QStringLiteral("N;CHARSET=UTF-8:") + last + QLatin1Char(';') + first + QStringLiteral(";;;");
    if (user.email && !user.email->isEmpty())
        lines << QStringLiteral("EMAIL;CHARSET=UTF-8;type=HOME,INTERNET:") + escapeVCardValue(*user.email);
    if (user.phone)
        lines << QStringLiteral("TEL;TYPE=CELL:") + user.phone->format();
    lines << QStringLiteral("TEL;TYPE=WORK,VOICE:") + escapeVCardValue(user.workPhone.value_or(QString()));
    if (user.role && !user.role->isEmpty())
        lines << QStringLiteral("TITLE;CHARSET=UTF-8:") + escapeVCardValue(*user.role);
    lines << QStringLiteral("ORG;CHARSET=UTF-8:") + escapeVCardValue(organisation.name);
    if (organisation.url)
        lines << QStringLiteral("URL;CHARSET=UTF-8:") + escapeVCardValue(*organisation.url);
    lines << QStringLiteral("REV:") + now.toString(Qt::ISODate);
    lines << QStringLiteral("END:VCARD");
    // The join puts breaks only between lines, so the one after END:VCARD is added by hand.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace zanth::profile
