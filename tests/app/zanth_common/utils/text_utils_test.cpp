/*
 * Checks the text helpers of zanth::text, and stableTextHash beside them, by comparing what a call
 * returns with an exact string, number or colour. The larger groups keep their inputs in tables of
 * pairs and stream the input into the failure message, so a failing row names itself. Cyrillic and
 * no-break spaces are written as UTF-8 literals and go through QString::fromUtf8 where a QString
 * is needed. The tests share no state and can run in any order.
 */
#include "common/qt_printers.h"
#include "zanth_common/utils/stable_hash.h"
#include "zanth_common/utils/text_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zanth::text;

// The two predicates are not opposites: two blanks are neither null-or-empty nor
// not-null-and-empty, because only the second one ignores surrounding white space. Negating one
// does not replace the other.
TEST(TextUtilsStringTest, EmptinessAndTextForms) {
    EXPECT_TRUE(isNullOrEmpty(std::nullopt));
    EXPECT_TRUE(isNullOrEmpty(QString()));
    EXPECT_FALSE(isNullOrEmpty(QStringLiteral("  ")));
    EXPECT_FALSE(isNotNullAndEmpty(QStringLiteral("  ")));
    EXPECT_TRUE(isNotNullAndEmpty(QStringLiteral(" a ")));
    // The literal holds both a backslash followed by n and a real line feed; both come out as a
    // line feed.
    EXPECT_EQ(withLineBreaks(QStringLiteral("a\\nb\nc")), "a\nb\nc");
    // Every # is dropped and one is put in front, so "##a#b" becomes "#ab". Empty input therefore
    // gives a lone "#", not an empty tag.
    EXPECT_EQ(normalizeTag(QStringLiteral("##a#b")), "#ab");
    EXPECT_EQ(normalizeTag(QString()), "#");
    const QList<int> empty;
    // The list type is spelled out because nullptr gives the template nothing to deduce it from.
    EXPECT_TRUE(isNullOrEmptyList<QList<int>>(nullptr));
    EXPECT_TRUE(isNullOrEmptyList(&empty));
    EXPECT_FALSE(isNotNullAndEmptyList(&empty));
}

TEST(TextUtilsStringTest, EmailAndWebAddressPatterns) {
    // The whole text has to be an address. A blank passes only inside a quoted local part, a
    // single-letter last label is refused, and so is a trailing line feed, which a pattern ending
    // in a plain $ would let through.
    const std::pair<const char*, bool> emails[] = {
        {"ivan.petrov@mail.example.ru", true},
        {"\"ivan petrov\"@example.ru", true},
        {"a@[10.0.0.1]", true},
        {"a@b", false},
        {"a..b@example.ru", false},
        {"a b@example.ru", false},
        {"a@example.r", false},
        {"a@example.ru\n", false},
        {"@example.ru", false},
    };
    for (const auto& [text, valid] : emails)
        EXPECT_EQ(isEmail(QString::fromUtf8(text)), valid) << text;

    // Unlike isEmail this searches inside the text, so words around the address do no harm. The
    // scheme must be http or https in either case, and a host without a dot, such as localhost,
    // does not count.
    const std::pair<const char*, bool> urls[] = {
        {"see https://example.org/a?b=1 now", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"http://localhost", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto& [text, contained] : urls)
        EXPECT_EQ(containsUrl(QString::fromUtf8(text)), contained) << text;
}

// Thousands are parted by U+00A0, not by an ordinary blank, and toCurrency writes two decimals
// after a comma even for whole numbers. Text that is no number gives an empty string, which keeps
// it apart from a real zero, "0,00".
TEST(TextUtilsNumberTest, RussianNumberForms) {
    EXPECT_EQ(toCurrency(QStringLiteral("1234.5")), QString::fromUtf8("1\u00a0234,50"));
    EXPECT_EQ(toCurrency(QStringLiteral("1000000")), QString::fromUtf8("1\u00a0000\u00a0000,00"));
    EXPECT_EQ(toCurrency(QStringLiteral("0")), "0,00");
    EXPECT_EQ(toCurrency(QStringLiteral("abc")), "");
    EXPECT_EQ(toCurrency(QString()), "");
    EXPECT_EQ(dividingNumberIntoDigits(1234567), QString::fromUtf8("1\u00a0234\u00a0567"));
    EXPECT_DOUBLE_EQ(toPrecision(2.345678), 2.35);

    // The noun follows the last digits: 1 and 21 take the singular, 3 and 22 the second form, 5
    // the third. 11 ends in 1 and still takes the third form, so testing n % 10 alone is not
    // enough. Zero and negative counts share one text.
    const std::pair<qint64, const char*> votes[] = {
        {0, "Нет голосов"}, {-3, "Нет голосов"}, {1, "1 голос"},   {3, "3 голоса"},
        {5, "5 голосов"},   {11, "11 голосов"},  {21, "21 голос"}, {22, "22 голоса"}};
    for (const auto& [n, text] : votes)
        EXPECT_EQ(voteFormatting(n), QString::fromUtf8(text)) << n;
}

TEST(TextUtilsFileTest, NamesAndExtensions) {
    EXPECT_EQ(pickedFileExtension(QStringLiteral("C:\\docs\\Report.PDF")), "pdf");
    // Without a dot the whole name comes back in lower case, so a non-empty result does not prove
    // that the file has an extension.
    EXPECT_EQ(pickedFileExtension(QStringLiteral("README")), "readme");
    EXPECT_TRUE(isPdf(QStringLiteral("a/b/File.pdf")));
    EXPECT_FALSE(isPdf(QStringLiteral("a/b/file.png")));
    // A file URL and a plain path give the same name. It is in lower case, so it suits display or
    // comparison but may not open the file where the file system tells case apart.
    EXPECT_EQ(fileName(QStringLiteral("file:///tmp/dir/Photo.JPG")), "photo.jpg");
    EXPECT_EQ(fileName(QStringLiteral("/tmp/dir/Photo.JPG")), "photo.jpg");
    // A missing file measures 0; the caller sees no error.
    EXPECT_EQ(sizeInMb(QStringLiteral("/no/such/file")), 0);
}

TEST(TextUtilsColorTest, ColoursFromText) {
    // hue 0, saturation 1, lightness 0.35
    EXPECT_EQ(stringColor(QString()), qRgb(179, 0, 0));
    // Empty text keeps hue 0 and full saturation here too; only the lightness moves, to 0.8 for
    // the light colour and 0.2 for the dark one: 0.4 * 255 = 102.
    EXPECT_EQ(stringLightColor(QString()), qRgb(255, 153, 153));
    EXPECT_EQ(stringDarkColor(QString()), qRgb(102, 0, 0));
    // The codes of "a" and "k" are 97 and 107, and both land on the same hue, while the neighbours
    // "a" and "b" differ. Different texts may share a colour.
    EXPECT_EQ(stringColor(QStringLiteral("a")), stringColor(QStringLiteral("k")));
    EXPECT_NE(stringColor(QStringLiteral("a")), stringColor(QStringLiteral("b")));
    // "ab": (97 + 0 + 98 + 1) mod 6 = 4: hsl(241, 0.8, 0.7) and hsl(241, 0.8, 0.6)
    EXPECT_EQ(gradientStartColor(QStringLiteral("ab")), qRgb(119, 117, 240));
    // At lightness 0.6 and saturation 0.8 the channels span 0.28 to 0.92, that is 71 to 235. Red
    // lies a sixtieth of the span above the lowest, since hue 241 is one degree past blue: 74.
    EXPECT_EQ(gradientEndColor(QStringLiteral("ab")), qRgb(74, 71, 235));
    // The conversion is our own: Qt's fromHslF gives 204,178,178 here.
    EXPECT_EQ(hslToArgb(0, 0.2, 0.75), qRgb(204, 179, 179));
    // Hue is in degrees, the other two run from 0 to 1. At 185 degrees green has fallen by 5/60
    // from full: 0.9167 * 255 = 233.75, rounded to 234.
    EXPECT_EQ(hslToArgb(185, 1.0, 0.5), qRgb(0, 234, 255));
}

TEST(TextUtilsColorTest, TextHashIsFixedAcrossRuns) {
    EXPECT_EQ(zanth::stableTextHash(QString()), 2166136261u);
    EXPECT_EQ(zanth::stableTextHash(QStringLiteral("Иван Петров")),
              zanth::stableTextHash(QStringLiteral("Иван Петров")));
    // The order of the letters counts. The index sum behind the gradients could not tell these two
    // apart: both add up to 196.
    EXPECT_NE(zanth::stableTextHash(QStringLiteral("ab")), zanth::stableTextHash(QStringLiteral("ba")));
    const QRgb color = getColorFromString(QStringLiteral("Иван Петров"));
    EXPECT_EQ(qAlpha(color), 255);
    // The low 24 bits of the hash become red, green and blue, and the alpha is set to opaque. The
    // top byte is lost, so two different hashes can still give one colour.
    EXPECT_EQ(color & 0xFFFFFFu, zanth::stableTextHash(QStringLiteral("Иван Петров")) & 0xFFFFFFu);
    // A value fixed once: a change of the hash would recolour every avatar.
    EXPECT_EQ(getColorFromString(QStringLiteral("a")), 0xFF24D044u);
}

TEST(TextUtilsColorTest, SchemeColours) {
    // Both shadows are black and differ in the alpha byte alone: 0x11 is 17 of 255, 0x4C is 76.
    EXPECT_EQ(boxShadowAppBarColor(true), 0x11000000u);
    EXPECT_EQ(boxShadowAppBarColor(false), 0x4C000000u);
    EXPECT_EQ(boxShadowAppBar(true), (QList<BoxShadow>{{0x11000000u, QPointF(0, 4), 25}}));
}

TEST(TextUtilsMarkdownTest, RemoveMarkdown) {
    // A link is replaced by its target but an image by its alternative text. List marks go while
    // the indentation stays, a fence takes its language name with it, and a rule line disappears
    // together with its line break.
    const std::pair<const char*, const char*> cases[] = {
        {"**bold** and [site](/news/1)", "bold and /news/1"},
        {"![logo](/a.png)", "logo"},
        {"# Title", "Title"},
        {"## Title ##", "Title"},
        {"- one\n  * two", "one\n  two"},
        {"> quoted", "quoted"},
        {"_em_ and __strong__", "em and strong"},
        {"a `code` b", "a code b"},
        {"~~gone~~ kept", "gone kept"},
        {"<b>bold</b>", "bold"},
        {"```cpp\nint x;\n```", "int x;"},
        {"Привет, *мир*", "Привет, мир"},
        {"---\ntext", "text"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(removeMarkdown(QString::fromUtf8(input)), QString::fromUtf8(output)) << input;
}

TEST(TextUtilsMarkdownTest, CleanString) {
    // Here a link with an http or https target leaves its title, the reverse of removeMarkdown,
    // and a relative link stays as written. An image whose alternative text is empty or blank gets
    // a fixed word instead. Asterisks with blanks around them are arithmetic and survive.
    const std::pair<const char*, const char*> cases[] = {
        {"see [docs](https://example.org/d)", "see docs"},
        {"see [docs](http://example.org/d) and [docs](https://example.org/d)", "see docs and docs"},
        {"![](/a.png)", "Изображение"},
        {"![  ](/a.png)", "Изображение"},
        {"![схема](/a.png)", "схема"},
        {"[docs](/d)", "[docs](/d)"},
        {"**a** __b__ `c` ~~d~~", "a b c d"},
        {"2 * 3 = 6", "2 * 3 = 6"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(cleanString(QString::fromUtf8(input)), QString::fromUtf8(output)) << input;
}

// The result is the signed distance that moves the second range into the container. {-10, 20}
// needs 0 - (-10) = 10, and {90, 120} needs 100 - 120 = -20.
TEST(TextUtilsGeometryTest, CalculateShift) {
    const std::pair<double, double> container{0, 100};
    EXPECT_EQ(calculateShift(container, {-10, 20}), 10);
    EXPECT_EQ(calculateShift(container, {90, 120}), -20);
    EXPECT_EQ(calculateShift(container, {10, 50}), 0);
    // Ranges longer than the container line up at its start. {20, 150} would need -50 to bring its
    // end inside, but the move stops at -20, where its start reaches 0.
    EXPECT_EQ(calculateShift(container, {-10, 150}), 10);
    EXPECT_EQ(calculateShift(container, {20, 150}), -20);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN start does not count as sticking out and an end
    // inside leaves 0. With the end outside, the start enters the arithmetic and the result is
    // NaN, which needs isnan because NaN equals nothing.
    EXPECT_EQ(calculateShift(container, {nan, 50}), 0);
    EXPECT_TRUE(std::isnan(calculateShift(container, {nan, 150})));
}

TEST(TextUtilsMatchTest, TryGetOutOfRangeIsEmpty) {
    // Group 1 exists but took no part in the match, group 3 does not exist and -1 is no index. All
    // three give empty text, so the caller cannot tell them apart.
    const auto match = QRegularExpression(QStringLiteral("(a)|(b)")).match(QStringLiteral("b"));
    EXPECT_EQ(tryGet(match, 1), "");
    EXPECT_EQ(tryGet(match, 2), "b");
    EXPECT_EQ(tryGet(match, 3), "");
    EXPECT_EQ(tryGet(match, -1), "");
}
