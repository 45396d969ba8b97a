#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace zanth {

// What a redirect or a page builder is told about a location.
struct RouterState {
    // Path and query as navigated to (percent-encoded).
    QString location;
    QString path;
    // Decoded values.
    QMap<QString, QString> pathParameters;
    QMap<QString, QString> queryParameters;
    QVariant extra;
    // The route this state is given to, and its part of the location.
    QString name;
    QString matchedLocation;
    QString fullPath;
    QString pageKey;

    QUrl uri() const;
    QString pathParameter(const QString& key) const { return pathParameters.value(key); }
    QString queryParameter(const QString& key) const { return queryParameters.value(key); }
    bool hasQueryParameter(const QString& key) const { return queryParameters.contains(key); }
};

// Splits a location into its encoded path and query (without "?"); the fragment is dropped.
void splitLocation(const QString& location, QString* path, QString* query);
// Decoded query parameters; the first of repeated keys counts.
QMap<QString, QString> parseQuery(const QString& query);
// "?a=b&c=%2F" from decoded values, keys in map order; "" for none.
QString encodeQuery(const QMap<QString, QString>& query);
// A URI component: "/" is "%2F", "?" is "%3F".
QString encodeComponent(const QString& value);

} // namespace zanth
