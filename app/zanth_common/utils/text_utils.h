#pragma once

#include <QList>
#include <QPointF>
#include <QRegularExpressionMatch>
#include <QRgb>
#include <QString>

#include <optional>
#include <utility>

namespace zanth::text {

// Texts.
bool isNullOrEmpty(const std::optional<QString>& text);
bool isNotNullAndEmpty(const std::optional<QString>& text);
bool isEmail(const QString& text);
bool isUrl(const QString& text);
bool containsUrl(const QString& text);
QString withLineBreaks(const QString& text);
QString normalizeTag(const QString& tag);

template <typename List> bool isNullOrEmptyList(const List* list) {
    return !list || list->isEmpty();
}
template <typename List> bool isNotNullAndEmptyList(const List* list) {
    return list && !list->isEmpty();
}

// Numbers in the ru_RU CLDR forms (no-break space between groups, decimal comma).
QString toCurrency(const QString& text);
double toPrecision(double value);
QString voteFormatting(qint64 n);
QString dividingNumberIntoDigits(double value);
// The same for a whole number, exact over the whole range of qint64 (a double is not past 2^53).
QString dividingNumberIntoDigits(qint64 value);
inline QString dividingNumberIntoDigits(int value) { return dividingNumberIntoDigits(qint64(value)); }

// Files.
QString fileName(const QString& pathOrFileUri);
double sizeInMb(const QString& path);
bool isPdf(const QString& fileName);
QString pickedFileExtension(const QString& path);

// Colours from a text.
QRgb hslToArgb(double hueDegrees, double saturation, double lightness);
QRgb stringColor(const QString& text);
QRgb stringLightColor(const QString& text);
QRgb stringDarkColor(const QString& text);
QRgb gradientStartColor(const QString& text);
QRgb gradientEndColor(const QString& text);
QRgb getColorFromString(const QString& text);

// Colours of the secondary colour scheme, light or dark.
struct BoxShadow {
    QRgb color = 0;
    QPointF offset;
    double blurRadius = 0;
    bool operator==(const BoxShadow&) const = default;
};
QRgb boxShadowAppBarColor(bool light);
QList<BoxShadow> boxShadowAppBar(bool light);

// Markdown to plain text.
QString tryGet(const QRegularExpressionMatch& match, int index);
QString removeMarkdown(const QString& text);
QString cleanString(const QString& text);

// How far to move the item (start, end) so that it lies within the container.
double calculateShift(std::pair<double, double> container, std::pair<double, double> item);

} // namespace zanth::text
