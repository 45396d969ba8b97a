// The helper routines that need nothing of the session, the registry or the screen, kept apart
// so that the JSON readers that use them build on their own (the fuzz targets compile them alone).
#include "helpers.h"

#include "blurhash.h"
#include "json.h"
#include "json_parse.h"
#include "ru_plural.h"

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <boost/json/parse.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcHelpers, "lumo.helpers")

namespace zanth::helpers {

namespace {

// Integer rules of the wire texts: optional sign, decimal, or hexadecimal after 0x.
std::optional<qint64> parseInteger(const QString& raw, int base) {
    // "-0x1F" loses its sign, switches to base 16 and gives -31. The prefix is recognised only
    // when base 10 was asked for; in base 16 the "x" fails the character test below. Nothing left
    // after the sign or prefix gives nullopt.
    QString text = raw.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    if (base == 10 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit. The loop also keeps
        // out a second sign or inner spaces.
        const bool digit = c.isDigit() && c.unicode() < 128;
        const bool hexLetter = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !(base == 16 && hexLetter))
            return std::nullopt;
    }
    bool ok = false;
    // Read as unsigned so that hexadecimal texts may use all 64 bits: 0xFFFFFFFFFFFFFFFF comes out
    // as -1. A longer value fails the conversion and gives nullopt.
    const quint64 value = text.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return negative ? -qint64(value) : qint64(value);
}

// For a positive b the result lies in 0 to b - 1, also for a negative a: floorMod(-250, 1000) is
// 750, where % gives -250.
qint64 floorMod(qint64 a, qint64 b) {
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}

double roundTo2(double value) {
    return QString::number(value, 'f', 2).toDouble();
}

} // namespace

std::optional<QString> int2Str(std::optional<qint64> value) {
    if (!value)
        return std::nullopt;
    return QString::number(*value);
}

// Accepts surrounding spaces, a sign and the 0x form, so "0x10" gives 16. An empty or malformed
// text gives nullopt, just as a null one does.
std::optional<qint64> str2Int(const QString& text) {
    if (text.isNull())
        return std::nullopt;
    return parseInteger(text, 10);
}

// Only a JSON object counts as success. Malformed text and other JSON values are logged and give
// nullopt; empty text gives nullopt without a log entry.
std::optional<boost::json::object> str2Json(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    boost::system::error_code error;
    // Kept in a variable because the view passed to the parser points into its bytes.
    const QByteArray utf8 = text.toUtf8();
    boost::json::value value =
        zanth::json::parseText(std::string_view(utf8.constData(), utf8.size()), error);
    if (error) {
        printLong(QStringLiteral("str2Json error -> ") + QString::fromStdString(error.message()));
        return std::nullopt;
    }
    if (!value.is_object()) {
        printLong(QStringLiteral("str2Json error -> not a JSON object"));
        return std::nullopt;
    }
    // Moves the object out of the local value instead of copying the whole tree.
    return std::move(value.as_object());
}

// Objects are logged indented; arrays and scalars go through json::textForm to the text overload.
void printLong(const boost::json::value& value) {
    if (value.is_object())
        printJson(value);
    else
        printLong(json::textForm(value));
}

void printLong(const QString& text) {
    // Without noquote the debug stream would put the text in quotes and escape it.
    qCDebug(lcHelpers).noquote() << text;
}

namespace {
// Appends at the current end of out, so the caller writes any indent or key first. Children are
// indented by inner and the closing bracket by indent: {"a":[1]} puts "a" at two spaces, 1 at four
// and "]" back at two. Recurses once per nesting level.
void writePretty(const boost::json::value& value, int level, QString& out) {
    const QString indent(level * 2, QLatin1Char(' '));
    const QString inner((level + 1) * 2, QLatin1Char(' '));
    if (value.is_object()) {
        const auto& object = value.as_object();
        if (object.empty()) {
            out += QStringLiteral("{}");
            return;
        }
        out += QStringLiteral("{\n");
        bool first = true;
        for (const auto& entry : object) {
            // The separator goes before an entry rather than after it, so none trails the last
            // one.
            if (!first)
                out += QStringLiteral(",\n");
            first = false;
            // The key is serialized as a JSON value of its own, which adds the quotes and escapes
            // special characters.
            out += inner + json::serialize(boost::json::value(entry.key())) + QStringLiteral(": ");
            writePretty(entry.value(), level + 1, out);
        }
        out += QLatin1Char('\n') + indent + QLatin1Char('}');
    } else if (value.is_array()) {
        const auto& array = value.as_array();
        if (array.empty()) {
            out += QStringLiteral("[]");
            return;
        }
        out += QStringLiteral("[\n");
        bool first = true;
        for (const auto& element : array) {
            if (!first)
                out += QStringLiteral(",\n");
            first = false;
            out += inner;
            writePretty(element, level + 1, out);
        }
        out += QLatin1Char('\n') + indent + QLatin1Char(']');
    } else {
        out += json::serialize(value);
    }
}
} // namespace

QString prettyJson(const boost::json::value& value) {
    QString out;
    writePretty(value, 0, out);
    return out;
}

void printJson(const boost::json::value& value) {
    qCDebug(lcHelpers).noquote() << prettyJson(value);
}

// The rest of the text keeps its case.
QString capitalizeFirstLetter(const QString& text) {
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

// Looks for "null" anywhere and in either case, and then replaces the whole text, not just that
// word.
QString nullStr2ReadableString(const QString& text) {
    if (text.toLower().contains(QLatin1String("null")))
        return QStringLiteral("Нет значения");
    return text;
}

// Groups by three from the right with ordinary spaces, where dividingNumberIntoDigits uses the
// locale's separator. 1234567 is built backwards as "765 432 1" and reversed to "1 234 567".
QString prettifyNumber(qint64 n) {
    const QString digits = QString::number(n);
    QString reversed;
    int copied = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        reversed += digits.at(i);
        ++copied;
        // The i > 0 test avoids a leading space when the digit count divides by three, as in
        // 123456.
        if (copied % 3 == 0 && i > 0)
            reversed += QLatin1Char(' ');
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// Sixteen bytes from the system generator become 24 characters in the URL alphabet, the last two
// being "=" padding.
QString fetchRandomString() {
    QByteArray bytes;
    for (int i = 0; i < 16; ++i)
        bytes.append(char(QRandomGenerator::system()->bounded(255)));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

// "иван петров" with a count of 2 gives "ИП". Fewer words give fewer letters; blank text, or a
// count of zero or less, gives an empty string.
QString initialsFromString(const QString& text, int count, const QString& defaultValue) {
    Q_UNUSED(defaultValue);
    if (text.trimmed().isEmpty())
        return {};
    QStringList pieces;
    for (const QString& piece : text.toUpper().split(QLatin1Char(' '))) {
        // Repeated spaces split into empty pieces; dropping them keeps at(0) below within range.
        if (!piece.trimmed().isEmpty())
            pieces.append(piece);
    }
    QString initials;
    for (qsizetype i = 0; i < std::min<qsizetype>(count, pieces.size()); ++i)
        initials += pieces.at(i).at(0);
    return initials;
}

// Replaces each "--", so "room--server" becomes "room:server".
QString roomIdDecode(const QString& text) {
    QString decoded = text;
    return decoded.replace(QLatin1String("--"), QLatin1String(":"));
}

// Drops the alpha and pads to six digits: 0xFF00000A gives "#00000A".
std::optional<QString> color2Hex(std::optional<QRgb> color) {
    if (!color)
        return std::nullopt;
    return QLatin1Char('#') +
           QString::number(*color & 0xFFFFFFu, 16).rightJustified(6, QLatin1Char('0')).toUpper();
}

// "#1A2B3C" becomes "0xFF1A2B3C" and is read as hexadecimal through the prefix. Without "#" or
// "0x" the digits are decimal. A missing text gives nullopt, but an unreadable one throws
// std::invalid_argument, so callers must be ready for both.
std::optional<QRgb> hex2Color(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QString prepared = *text;
    const qsizetype hash = prepared.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        prepared.replace(hash, 1, QStringLiteral("0xFF"));
    const auto value = parseInteger(prepared, 10);
    if (!value)
        throw std::invalid_argument("not a colour number: " + text->toStdString());
    // Keeping the low 32 bits lets eight digits carry their own alpha: "#801A2B3C" becomes
    // 0xFF801A2B3C, and the mask leaves 0x801A2B3C.
    return QRgb(quint64(*value) & 0xFFFFFFFFu);
}

// Digits are hexadecimal with or without "#", unlike in hex2Color, and a "0x" prefix is refused.
// Unreadable text throws.
QRgb colorFromHex(const QString& text) {
    QString prepared = text;
    // Six digits, or seven characters with "#", carry no alpha, so an opaque one is added. For
    // "#1A2B3C" this gives "ff#1A2B3C", and the sign is then taken out of the middle.
    if (prepared.size() == 6 || prepared.size() == 7)
        prepared.prepend(QStringLiteral("ff"));
    const qsizetype hash = prepared.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        prepared.remove(hash, 1);
    const bool hasPrefix = prepared.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const auto value = hasPrefix ? std::nullopt : parseInteger(prepared, 16);
    if (!value)
        throw std::invalid_argument("not a hexadecimal colour: " + text.toStdString());
    return QRgb(quint64(*value) & 0xFFFFFFFFu);
}

// Lower-case digits with the alpha first, no "#" and no padding.
QString colorToString(QRgb color) {
    return QString::number(color, 16);
}

// 61230 ms splits into 1 minute, 1 second and 23 hundredths. Minutes are not capped at 59, as
// there is no field for hours. The floored remainders keep seconds and hundredths from going
// negative: -250 ms gives -1 minute, 59 seconds and 75 hundredths.
SplittedDuration splitDuration(Duration duration) {
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    SplittedDuration split;
    split.hundredths = int(floorMod(ms, 1000) / 10);
    const qint64 totalSeconds = (ms - floorMod(ms, 1000)) / 1000;
    split.seconds = int(floorMod(totalSeconds, 60));
    split.minutes = (totalSeconds - split.seconds) / 60;
    return split;
}

// 61230 ms gives "1:01", or "1:01,23" with showMs, which adds hundredths rather than milliseconds.
QString prettifyDuration(Duration duration, bool showMs) {
    const SplittedDuration split = splitDuration(duration);
    QString text = QString::number(split.minutes) + QLatin1Char(':') +
                   QString::number(split.seconds).rightJustified(2, QLatin1Char('0'));
    if (showMs)
        text += QLatin1Char(',') + QString::number(split.hundredths).rightJustified(2, QLatin1Char('0'));
    return text;
}

// Counts in microseconds and drops what is left below a minute. 65 minutes give 1 hour and 65 - 60
// = 5 minutes; exactly two hours give the hours alone, and less than a minute gives an empty
// string.
QString formatDuration(Duration duration) {
    const qint64 micros = duration.count();
    const qint64 hours = micros / 3'600'000'000LL;
    QString hoursPart;
    if (hours > 0) {
        hoursPart = QString::number(hours) + QLatin1Char(' ') +
                    plural::ruPluralForm(hours, QStringLiteral("час"), QStringLiteral("часа"),
                                         QStringLiteral("часов"), QStringLiteral("часов"));
    }
    const qint64 minutes = micros / 60'000'000LL - 60 * hours;
    if (minutes < 1)
        return hoursPart;
    QString text = hoursPart;
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return text + QString::number(minutes) + QLatin1Char(' ') +
           plural::ruPluralForm(minutes, QStringLiteral("минута"), QStringLiteral("минуты"),
                                QStringLiteral("минут"), QStringLiteral("минут"));
}

// Compares exactly, so the type must be lower case and without the dot, the form
// pickedFileExtension returns for such a file. The two checks below expect the same.
bool isImageFileType(const QString& type) {
    return type == QLatin1String("jpg") || type == QLatin1String("jpeg") || type == QLatin1String("png");
}

bool isDocFileType(const QString& type) {
    return type == QLatin1String("docx") || type == QLatin1String("doc");
}

bool isPdfFileType(const QString& type) {
    return type == QLatin1String("pdf");
}

std::optional<QString> blurhashFromBytes(const QByteArray& bytes) {
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes) || image.isNull())
        return std::nullopt;
    // The hash holds just a coarse blur, so a 120-pixel-wide copy is enough and spares encoding a
    // large picture in full.
    const QImage scaled = image.scaledToWidth(120, Qt::SmoothTransformation);
    return blurhash::encode(scaled, 4, 3);
}

// Height comes before width here, while blurhash::decode takes width first. The result is a JPEG
// file in memory; a missing hash, a failed decode or a failed save gives nullopt.
std::optional<QByteArray> bytesFromBlurhash(const std::optional<QString>& hash, int height, int width) {
    if (!hash)
        return std::nullopt;
    const QImage image = blurhash::decode(*hash, width, height);
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return std::nullopt;
    return bytes;
}

// Resamples to count values, each the mean of three neighbouring samples: {1, 2, 3, 4} with a
// count of 2 looks at positions 0 and 2 and gives {1.33, 3}. A list already of that length is
// smoothed too. A count of zero or less returns the samples untouched, as does a short list
// without needsToComplete.
QList<double> averageArrayByFitcount(const QList<double>& samples, int count, bool needsToComplete) {
    if (count <= 0)
        return samples;
    QList<double> source = samples;
    if (source.size() < count) {
        if (!needsToComplete)
            return samples;
        double sum = 0;
        for (double v : source)
            sum += v;
        // Short lists are filled up with their mean, {2, 4} to {2, 4, 3, 3}; an empty one is
        // filled with zeros, avoiding a division by zero.
        const double mean = source.isEmpty() ? 0.0 : sum / double(source.size());
        while (source.size() < count)
            source.append(mean);
    }
    const qsizetype length = source.size();
    QList<double> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qsizetype b = qsizetype(std::floor(double(length) / double(count) * double(i)));
        // At either end the missing neighbour is replaced by the edge sample itself.
        const double before = b - 1 < 0 ? source.first() : source.at(b - 1);
        const double middle = source.at(std::min(b, length - 1));
        const double after = b + 1 >= length ? source.last() : source.at(b + 1);
        result.append(roundTo2((before + middle + after) / 3.0));
    }
    return result;
}

QList<double> interpolateWaveform(const QList<double>& samples) {
    return averageArrayByFitcount(samples, 125);
}

// Addresses come back in text order with duplicates kept. One level of brackets inside an address
// is allowed, as in "pic_(1).png". A relative address is simply appended to base, so base has to
// bring its own closing slash if one is needed.
QStringList extractMarkdownImageUrls(const QString& markdown, const QString& base) {
    // One match per picture, however many share a line; absolute addresses keep their own host.
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(((?:[^()\s]|\([^()\s]*\))+)\))"));
    QStringList urls;
    auto it = image.globalMatch(markdown);
    while (it.hasNext()) {
        const QString address = it.next().captured(1);
        const QUrl url(address);
        urls.append(url.isValid() && !url.scheme().isEmpty() ? address : base + address);
    }
    return urls;
}

// Requires at least five Cyrillic letters, not necessarily adjacent, and stops counting there. A
// text of exactly maxLength code units passes; without maxLength there is no upper limit.
bool checkContentValid(const QString& text, std::optional<int> maxLength) {
    // Ё and ё lie outside the А to я range in Unicode and so are listed separately.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    int letters = 0;
    auto it = cyrillic.globalMatch(text);
    while (it.hasNext() && letters < 5) {
        it.next();
        ++letters;
    }
    if (letters < 5)
        return false;
    return !(maxLength && text.size() > *maxLength);
}

// The spans joined together give the text back. Plain and highlighted spans alternate, beginning
// and ending with a plain one that may be empty: "an" in "Anna" gives "", "An", "na". Without a
// term there is a single unstyled span; a term that isn't found gives a single plain one.
QList<TextSpan> highlightText(const std::optional<QString>& term, const QString& text) {
    if (text.isEmpty() || !term || term->isEmpty())
        return {TextSpan{text, TextSpan::Role::unstyled}};
    // Escaped so that the term is taken literally: a "." finds a dot and not any character.
    const QRegularExpression pattern(QRegularExpression::escape(*term),
                                     QRegularExpression::CaseInsensitiveOption);
    QList<TextSpan> spans;
    qsizetype position = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        spans.append({text.mid(position, match.capturedStart() - position), TextSpan::Role::plain});
        // Takes the matched text rather than the term, which keeps the original letter case.
        spans.append({match.captured(), TextSpan::Role::highlight});
        position = match.capturedEnd();
    }
    spans.append({text.mid(position), TextSpan::Role::plain});
    return spans;
}

} // namespace zanth::helpers
