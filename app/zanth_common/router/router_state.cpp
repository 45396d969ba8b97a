/*
 * Takes location strings apart and builds query strings. Splitting works on the still encoded
 * text, and decoding comes last, so an encoded "&" or "=" inside a value never acts as a
 * separator.
 */
#include "router_state.h"

#include <QUrlQuery>

namespace zanth {

QUrl RouterState::uri() const {
    QUrl url;
    QString p;
    QString q;
    splitLocation(location, &p, &q);
    url.setPath(p, QUrl::TolerantMode);
    // For "/a?" the query stays unset, and the URL is "/a" without a trailing "?".
    if (!q.isEmpty())
        url.setQuery(q, QUrl::TolerantMode);
    return url;
}

void splitLocation(const QString& location, QString* path, QString* query) {
    QString rest = location;
    // The fragment is cut first, so "/a#b?c" gives path "/a" and no query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    *path = mark >= 0 ? rest.left(mark) : rest;
    *query = mark >= 0 ? rest.mid(mark + 1) : QString();
}

QMap<QString, QString> parseQuery(const QString& query) {
    QMap<QString, QString> result;
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" splits: "a=b=c" gives "b=c", a lone "a" an empty value.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        QString key = eq >= 0 ? pair.left(eq) : pair;
        QString value = eq >= 0 ? pair.mid(eq + 1) : QString();
        // Plus signs turn into spaces before percent-decoding; "a+b%2Bc" thus becomes "a b+c".
        key.replace(QLatin1Char('+'), QLatin1Char(' '));
        value.replace(QLatin1Char('+'), QLatin1Char(' '));
        key = QUrl::fromPercentEncoding(key.toUtf8());
        if (!result.contains(key))
            result.insert(key, QUrl::fromPercentEncoding(value.toUtf8()));
    }
    return result;
}

// As a URI component: the unreserved characters and "!~*'()" stay.
QString encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!~*'()")));
}

QString encodeQuery(const QMap<QString, QString>& query) {
    if (query.isEmpty())
        return {};
    QStringList pairs;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        pairs << encodeComponent(it.key()) + QLatin1Char('=') + encodeComponent(it.value());
    return QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

} // namespace zanth
