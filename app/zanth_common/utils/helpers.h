#pragma once

#include "dates.h"
#include "zanth_common/models/splitted_duration.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zanth::helpers {

using dates::Duration;

// Numbers, texts and JSON.
std::optional<QString> int2Str(std::optional<qint64> value);
std::optional<qint64> str2Int(const QString& text);
// An object decoded from the text; null (and a log line) for anything else.
std::optional<boost::json::object> str2Json(const QString& text);
void printLong(const boost::json::value& value);
void printLong(const QString& text);
void printJson(const boost::json::value& value);
// Indented by two blanks per level.
QString prettyJson(const boost::json::value& value);
QString capitalizeFirstLetter(const QString& text);
QString nullStr2ReadableString(const QString& text);
QString prettifyNumber(qint64 n);
QString fetchRandomString();
QString initialsFromString(const QString& text, int count = 2, const QString& defaultValue = {});
QString roomIdDecode(const QString& text);

// The first value whose name (the part after the last "::" or ".") equals the key.
template <typename E>
std::optional<E> enumFromString(const QList<std::pair<E, QString>>& values,
                                const std::optional<QString>& key) {
    if (!key)
        return std::nullopt;
    for (const auto& [value, name] : values) {
        const qsizetype cut =
            std::max(name.lastIndexOf(QLatin1Char('.')), name.lastIndexOf(QLatin1Char(':')));
        if (name.mid(cut + 1) == *key)
            return value;
    }
    return std::nullopt;
}

// Keys in the order of their first appearance, items in their own order.
template <typename Item, typename KeyFn> auto groupBy(const QList<Item>& items, KeyFn keyOf) {
    using Key = std::decay_t<decltype(keyOf(items.front()))>;
    std::vector<std::pair<Key, QList<Item>>> groups;
    for (const Item& item : items) {
        const Key key = keyOf(item);
        auto found =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (found == groups.end())
            groups.emplace_back(key, QList<Item>{item});
        else
            found->second.append(item);
    }
    return groups;
}

template <typename Seq, typename Test>
auto firstWhereOrNull(const Seq& items, Test test)
    -> std::optional<std::decay_t<decltype(*std::begin(items))>> {
    for (const auto& item : items) {
        if (test(item))
            return item;
    }
    return std::nullopt;
}

// Colours in text form.
std::optional<QString> color2Hex(std::optional<QRgb> color);
// Throws std::invalid_argument on a text that is not a number.
std::optional<QRgb> hex2Color(const std::optional<QString>& text);
// Throws std::invalid_argument on a text that is not hexadecimal.
QRgb colorFromHex(const QString& text);
QString colorToString(QRgb color);

// Durations as text.
SplittedDuration splitDuration(Duration duration);
QString prettifyDuration(Duration duration, bool showMs = true);
QString formatDuration(Duration duration);

// Files and images.
bool isImageFileType(const QString& type);
bool isDocFileType(const QString& type);
bool isPdfFileType(const QString& type);
// A 4x3 BlurHash of the image scaled to width 120; null when the bytes are no image.
std::optional<QString> blurhashFromBytes(const QByteArray& bytes);
// JPEG bytes of the hash decoded to width x height; null for a null or broken hash.
std::optional<QByteArray> bytesFromBlurhash(const std::optional<QString>& hash, int height = 35,
                                            int width = 20);
QList<double> averageArrayByFitcount(const QList<double>& samples, int count, bool needsToComplete = false);
QList<double> interpolateWaveform(const QList<double>& samples);

QStringList extractMarkdownImageUrls(const QString& markdown, const QString& base);
bool checkContentValid(const QString& text, std::optional<int> maxLength = std::nullopt);

// A piece of highlighted text; the caller picks the style of each role.
struct TextSpan {
    enum class Role { unstyled, highlight, plain };
    QString text;
    Role role = Role::unstyled;
    bool operator==(const TextSpan&) const = default;
};
QList<TextSpan> highlightText(const std::optional<QString>& term, const QString& text);

} // namespace zanth::helpers
