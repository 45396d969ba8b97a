/*
 * Turns text into display forms: plain text out of Markdown, Russian-style numbers, file names and
 * colours derived from a string. Number output goes through ICU formatters that are built on first
 * use and then shared, with a plain Qt fallback when ICU can't supply one. Markdown stripping runs
 * a list of patterns through replaceAll, where a mapper decides what stays of a match. The colour
 * functions reduce a text to a number, choose a hue or palette entry by remainder and convert it
 * with hslToArgb, so equal texts get equal colours.
 */
#include "text_utils.h"

#include "ru_plural.h"
#include "stable_hash.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace zanth::text {

namespace {

// Returns null when ICU reports a failure, and callers must allow for that.
std::unique_ptr<icu::DecimalFormat> ruDecimalFormat(const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto* symbols = new icu::DecimalFormatSymbols(icu::Locale("ru", "RU"), status);
    if (U_FAILURE(status)) {
        // The symbols are still owned here; further down the DecimalFormat constructor adopts
        // them, so they must not be deleted after that.
        delete symbols;
        return nullptr;
    }
    auto format =
        std::make_unique<icu::DecimalFormat>(icu::UnicodeString::fromUTF8(pattern), symbols, status);
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

// Without a format the value falls back to two decimals with a point and no grouping, 1234.5 as
// "1234.50".
QString formatWith(icu::DecimalFormat* format, double value) {
    if (!format)
        return QString::number(value, 'f', 2);
    icu::UnicodeString out;
    format->format(value, out);
    // The ICU buffer need not end in a zero, so the length is passed along.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

// The function-local static is built by the first call and kept; a failed build is kept too, as
// null, and isn't tried again.
icu::DecimalFormat* currencyFormatter() {
    static const std::unique_ptr<icu::DecimalFormat> format = ruDecimalFormat("#,##0.00");
    return format.get();
}

icu::DecimalFormat* digitsFormatter() {
    static const std::unique_ptr<icu::DecimalFormat> format = ruDecimalFormat("#,##0");
    return format.get();
}

// Order plays no part: "ab" and "ba" both give 97 + 98 = 195, and so the same colour.
int sumOfCodeUnits(const QString& text) {
    int sum = 0;
    for (const QChar c : text)
        sum += c.unicode();
    return sum;
}

// Hue in degrees, saturation and lightness from 0 to 1, as hslToArgb takes them.
struct Hsl {
    double h;
    double s;
    double l;
};

// Start and end colours of the gradients. The number of entries must agree with the remainder
// taken in gradientPair.
const std::array<std::pair<Hsl, Hsl>, 6>& gradientPalette() {
    static const std::array<std::pair<Hsl, Hsl>, 6> palette = {{
        {{100, 0.5, 0.7}, {120, 0.4, 0.6}},
        {{185, 1.0, 0.5}, {185, 1.0, 0.4}},
        {{20, 0.8, 0.7}, {350, 0.8, 0.6}},
        {{280, 0.6, 0.7}, {280, 0.7, 0.6}},
        {{241, 0.8, 0.7}, {241, 0.8, 0.6}},
        {{40, 0.9, 0.7}, {30, 0.8, 0.6}},
    }};
    return palette;
}

// Adds each position to its code unit: "ab" gives 97 + 0 + 98 + 1 = 196, and 196 % 6 picks entry
// 4. Empty text gets entry 0. The returned reference stays valid because the palette is static.
const std::pair<Hsl, Hsl>& gradientPair(const QString& text) {
    qint64 sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        sum += text.at(i).unicode() + i;
    return gradientPalette().at(std::size_t(sum % 6));
}

using Mapper = std::function<QString(const QRegularExpressionMatch&)>;

// Matches are sought in the original text, so what a mapper returns is not searched again within
// the same call. The text between matches is copied over unchanged.
QString replaceAll(const QString& text, const QRegularExpression& pattern, const Mapper& mapper) {
    QString out;
    qsizetype position = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(position, match.capturedStart() - position);
        out += mapper(match);
        position = match.capturedEnd();
    }
    out += text.mid(position);
    return out;
}

// Keeps the listed captures, joined in the order given, and drops the rest of the match. With {2,
// 3} the bold pattern turns "**bold**" into "b" + "old".
Mapper groups(std::initializer_list<int> indexes) {
    // The lambda outlives the call but the initializer list's array does not, hence the copy.
    const QList<int> list(indexes);
    return [list](const QRegularExpressionMatch& match) {
        QString joined;
        for (int index : list)
            joined += tryGet(match, index);
        return joined;
    };
}

const Mapper nothing = [](const QRegularExpressionMatch&) { return QString(); };

// Compiled once per pattern and thread: a room list's summaries clean every last message shown,
// and compiling the expressions anew each time was most of the work.
QRegularExpression rx(const char* pattern, bool multiLine = false) {
    // One map per option, since the same pattern text compiles to a different expression in
    // multi-line mode. Being thread-local, the maps need no lock; nothing is evicted, so patterns
    // should be fixed literals.
    thread_local QHash<QByteArray, QRegularExpression> compiled[2];
    QHash<QByteArray, QRegularExpression>& cache = compiled[multiLine ? 1 : 0];
    // Wraps the caller's bytes without copying them, which is enough for the lookup.
    const QByteArray key = QByteArray::fromRawData(pattern, qsizetype(qstrlen(pattern)));
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    const QRegularExpression expression(QString::fromUtf8(pattern), multiLine ? QRegularExpression::MultilineOption
                                                                              : QRegularExpression::NoPatternOption);
    // The key owns its bytes: the text the caller gave may not outlive the call.
    cache.insert(QByteArray(pattern), expression);
    return expression;
}

} // namespace

bool isNullOrEmpty(const std::optional<QString>& text) {
    return !text || text->isEmpty();
}

// Not the exact opposite of isNullOrEmpty: a text of spaces makes both return false.
bool isNotNullAndEmpty(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

bool isEmail(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(\A(?:(?:[^<>()\[\]\\.,;:\s@"]+(?:\.[^<>()\[\]\\.,;:\s@"]+)*)|(?:".+"))@)"
            R"((?:(?:\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(?:(?:[a-zA-Z\-0-9]+\.)+[a-zA-Z]{2,}))\z)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

// The pattern is not anchored, so an address anywhere within a longer text is enough. The host
// needs a dot, which rules out a bare "localhost".
bool isUrl(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(https?://[\w-]+(?:\.[\w-]+)+(?:[\w.,@?^=%&;:/~+#-]*[\w@?^=%&/~+#-])?)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

bool containsUrl(const QString& text) {
    return !text.isEmpty() && isUrl(text);
}

// Turns the two characters backslash and "n" into a real line break.
QString withLineBreaks(const QString& text) {
    QString out = text;
    return out.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// Inner signs go as well: "##a#b" becomes "#ab", and an empty tag becomes "#".
QString normalizeTag(const QString& tag) {
    QString stripped = tag;
    return QLatin1Char('#') + stripped.remove(QLatin1Char('#'));
}

// Reads the number with a decimal point whatever the system locale, so "1234.5" is formatted while
// "1234,5" gives an empty string.
QString toCurrency(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty() || !std::isfinite(value))
        return {};
    return formatWith(currencyFormatter(), value);
}

// Rounds the exact binary value through text: 1.005 is stored slightly below itself and gives 1.0.
double toPrecision(double value) {
    return QString::number(value, 'f', 2).toDouble();
}

QString voteFormatting(qint64 n) {
    if (n < 1)
        return QStringLiteral("Нет голосов");
    return QString::number(n) + QLatin1Char(' ') +
           plural::ruPluralForm(n, QStringLiteral("голос"), QStringLiteral("голоса"),
                                QStringLiteral("голосов"), QStringLiteral("голоса"));
}

// ICU rounds halves to the even neighbour by default, so 2.5 shows as "2" and 3.5 as "4".
QString dividingNumberIntoDigits(double value) {
    return formatWith(digitsFormatter(), value);
}

QString dividingNumberIntoDigits(qint64 value) {
    icu::DecimalFormat* format = digitsFormatter();
    // Falls back to plain digits here rather than through formatWith, which would add two
    // decimals.
    if (!format)
        return QString::number(value);
    icu::UnicodeString out;
    format->format(static_cast<int64_t>(value), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString fileName(const QString& pathOrFileUri) {
    const QUrl url(pathOrFileUri);
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A one-letter scheme is a Windows drive, as in "C:/docs/a.txt", and is left to QFileInfo, as
    // are addresses with fewer than two path segments.
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 && segments.size() >= 2)
        return segments.last().toLower();
    return QFileInfo(pathOrFileUri).fileName().toLower();
}

// A missing file gives 0, the same as an empty one. 1572864 bytes give 1.5.
double sizeInMb(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    return double(info.size()) / 1048576.0;
}

// Judges by the extension alone; the file is not opened and need not exist.
bool isPdf(const QString& name) {
    static const QMimeDatabase database;
    return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name() ==
           QLatin1String("application/pdf");
}

// Without a dot the whole text comes back in lower case: "README" gives "readme", "a.tar.GZ" gives
// "gz".
QString pickedFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? path : path.mid(dot + 1)).toLower();
}

// Expects a hue of zero or more, wrapped at 360, and the other two within 0 to 1 so that channels
// stay within 0 to 255. For 120, 1, 0.5 the chroma is 1, h is 2 and second is 0, which gives
// opaque pure green.
QRgb hslToArgb(double hueDegrees, double saturation, double lightness) {
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double h = std::fmod(hueDegrees, 360.0) / 60.0;
    const double second = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0;
    double g = 0;
    double b = 0;
    if (h < 1) {
        r = chroma, g = second;
    } else if (h < 2) {
        r = second, g = chroma;
    } else if (h < 3) {
        g = chroma, b = second;
    } else if (h < 4) {
        g = second, b = chroma;
    } else if (h < 5) {
        r = second, b = chroma;
    } else {
        r = chroma, b = second;
    }
    // Lifts the three channels equally so that the midpoint of the largest and smallest equals the
    // lightness.
    const double m = lightness - chroma / 2;
    auto channel = [m](double v) { return int(std::lround((v + m) * 255)); };
    return qRgb(channel(r), channel(g), channel(b));
}

// Ten hues, 25.5 degrees apart: "ab" sums to 195, remainder 5, hue 127.5. The light and dark
// variants use the same hue and differ in lightness alone, so the three go together for one text.
QRgb stringColor(const QString& text) {
    return hslToArgb((sumOfCodeUnits(text) % 10) * 25.5, 1, 0.35);
}
QRgb stringLightColor(const QString& text) {
    return hslToArgb((sumOfCodeUnits(text) % 10) * 25.5, 1, 0.8);
}
QRgb stringDarkColor(const QString& text) {
    return hslToArgb((sumOfCodeUnits(text) % 10) * 25.5, 1, 0.2);
}

// Pairs with gradientEndColor; give both the same text, or the ends come from different palette
// entries.
QRgb gradientStartColor(const QString& text) {
    const Hsl& c = gradientPair(text).first;
    return hslToArgb(c.h, c.s, c.l);
}

QRgb gradientEndColor(const QString& text) {
    const Hsl& c = gradientPair(text).second;
    return hslToArgb(c.h, c.s, c.l);
}

// The low 24 bits of the hash become the colour and the alpha is forced to opaque. Different texts
// may share a colour.
QRgb getColorFromString(const QString& text) {
    return 0xFF000000u | (stableTextHash(text) & 0xFFFFFFu);
}

// Black with an alpha cut down to a whole number: 17 for light (17.85) and 76 for dark.
QRgb boxShadowAppBarColor(bool light) {
    const int alpha = int((light ? 0.07 : 0.3) * 255);
    return QRgb(alpha) << 24;
}

QList<BoxShadow> boxShadowAppBar(bool light) {
    return {BoxShadow{boxShadowAppBarColor(light), QPointF(0, 4), 25}};
}

// lastCapturedIndex is the last group that took part in the match, so an optional group missing at
// the end yields an empty string, and so does a failed match.
QString tryGet(const QRegularExpressionMatch& match, int index) {
    if (index < 0 || index > match.lastCapturedIndex())
        return {};
    return match.captured(index);
}

QString removeMarkdown(const QString& input) {
    // "$" outside multi-line mode is written \z: in PCRE it would also match before a final line break.
    struct Step {
        QRegularExpression pattern;
        Mapper mapper;
    };
    // Order matters, as each step works on the result of the one before. Rules such as "- - -" go
    // before list markers, images before links (whose pattern would also match inside them), "~~"
    // before "~", and fences before inline code. An image leaves its description, while a link
    // leaves its address, not its label.
    static const std::vector<Step> steps = {
        {rx(R"(^(-\s*?|\*\s*?|_\s*?){3,}\s*)", true), nothing},
        {rx(R"(^([\s\t]*)([\*\-\+]|\d+\.)\s+)", true), groups({1})},
        {rx(R"(\n={2,})"), [](const QRegularExpressionMatch&) { return QStringLiteral("\n"); }},
        {rx(R"(~{3}.*\n)"), nothing},
        {rx(R"(~~)"), nothing},
        {rx(R"(/\*\[.*\]:.*\n/)"), nothing},
        {rx(R"(<[^>]*>)"), nothing},
        {rx(R"(^[=\-]{2,}\s*\z)"), nothing},
        {rx(R"(\[\^.+?\](\: .*?\z)?)"), nothing},
        {rx(R"(\s{0,2}\[.*?\]: .*?\z)"), nothing},
        {rx(R"(\!\[(.*?)\][\[\(].*?[\]\)])"), groups({1})},
        {rx(R"(\[([^\]]*?)\][\[\(](.*?)[\]\)])"), groups({2})},
        {rx(R"(^\s{0,3}>\s?)", true), nothing},
        {rx(R"(^\s{1,2}\[(.*?)\]: (\S+)( ".*?")?\s*\z)"), nothing},
        {rx(R"(^(\n)?\s{0,}#{1,6}\s+| {0,}(\n)?\s{0,}#{0,} #{0,}(\n)?\s{0,}$)", true), groups({1, 2, 3})},
        {rx(R"(([\*]+)(\S)(.*?\S)??\1)"), groups({2, 3})},
        {rx(R"((^|\W)([_]+)(\S)(.*?\S)??\2(\z|\W))"), groups({1, 3, 4, 5})},
        {rx(R"((`{3,})[a-z]{0,}\s([\S\s]*?)\s?\1)", true), groups({2})},
        {rx(R"(`(.+?)`)"), groups({1})},
        {rx(R"(~(.*?)~)"), groups({1})},
    };
    QString text = input;
    for (const Step& step : steps)
        text = replaceAll(text, step.pattern, step.mapper);
    return text;
}

// Markers are removed only if a pair encloses something on one line, so "2**3" is kept. Once a
// pair is found, all markers of that kind go.
QString cleanString(const QString& input) {
    QString text = input;
    // Captures text by reference, so each test sees the removals already made.
    auto has = [&text](const char* pattern) { return rx(pattern).match(text).hasMatch(); };
    if (has(R"((\*\*.+?\*\*))"))
        text.remove(QLatin1String("**"));
    if (has(R"((__.+?__))"))
        text.remove(QLatin1String("__"));
    if (has(R"((`.+?`))"))
        text.remove(QLatin1Char('`'));
    if (has(R"((~~.*?~~))"))
        text.remove(QLatin1String("~~"));
    if (has(R"((\[.+?\]\(https?:\/\/.*?\)))")) {
        static const QRegularExpression link(QStringLiteral(R"((\[(.+?)\]\(https?:\/\/.*?\)))"));
        // The iteration runs over this copy while text is being changed.
        const QString afterStep4 = text;
        auto it = link.globalMatch(afterStep4);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const QString whole = tryGet(match, 1);
            const QString label = tryGet(match, 2);
            if (whole.trimmed().isEmpty() || label.trimmed().isEmpty())
                continue;
            // Match positions belong to the copy and shift once a link is replaced by its shorter
            // label, so the link is looked up anew.
            const qsizetype at = text.indexOf(whole);
            if (at >= 0)
                text.replace(at, whole.size(), label);
        }
    }
    static const QRegularExpression image(QStringLiteral(R"(!\[(.*)\]\((.+)\))"));
    if (image.match(text).hasMatch()) {
        // "![cat](pic.png)" becomes "cat"; a blank description gives the fixed word instead.
        text = replaceAll(text, image, [](const QRegularExpressionMatch& match) {
            const QString alt = tryGet(match, 1);
            return alt.trimmed().isEmpty() ? QStringLiteral("Изображение") : alt;
        });
    }
    return text;
}

// For a container (0, 100): item (-10, 20) moves by 10, (10, 50) by 0, (90, 120) by -20. An item
// longer than the container, such as (50, 200), has its start aligned and moves by -50.
double calculateShift(std::pair<double, double> container, std::pair<double, double> item) {
    const auto [a0, a1] = container;
    const auto [b0, b1] = item;
    if (b0 < a0)
        return a0 - b0;
    if (b1 <= a1)
        return 0;
    if (b1 - b0 <= a1 - a0)
        return a1 - b1;
    return a0 - b0;
}

} // namespace zanth::text
