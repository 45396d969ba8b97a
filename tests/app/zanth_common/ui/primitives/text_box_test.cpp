/*
 * Checks how text is wrapped, cut, measured and placed, partly by asking TextBox and partly by
 * rendering TextView and reading the pixels. The line count, the truncation flag, the shown text
 * and the size are asked for a given width and have to agree with each other. In the shown text a
 * newline separates laid-out lines and U+2026 marks the cut. The fonts are registered before the
 * first test, since measured widths and emoji glyphs depend on them.
 */
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

#include <cmath>

using namespace zanth;

namespace {

class TextBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }

    // The default of 0 sets no line limit: the text "a\nb\nc" below gets its three lines.
    TextBox box(const QString& text, int maxLines = 0) {
        TextBox b;
        b.setText(text);
        b.setStyle(ZanthTheme::light().text(TextRole::bodyLarge));
        b.setMaxLines(maxLines);
        return b;
    }

    // Every cut the box made lies on a grapheme boundary of the original text.
    static void expectWholeClusters(const QString& original, const QString& shown) {
        QString visible = shown;
        visible.remove(QChar(0x2026));
        // The layout puts these breaks in, so they go before the comparison. The original must
        // therefore hold no newline or ellipsis of its own, nor a space that a wrap could swallow,
        // or the prefix check below could fail on a correct cut.
        visible.remove(QLatin1Char('\n'));
        ASSERT_TRUE(original.startsWith(visible)) << visible.left(40).toStdString();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, original);
        // Both QString sizes and the finder's positions count UTF-16 units, so the length of the
        // visible prefix is the position of the cut.
        finder.setPosition(visible.size());
        EXPECT_TRUE(finder.isAtBoundary()) << "cut inside a cluster at " << visible.size();
    }
};

TEST_F(TextBoxTest, LinesStopAtTheLimitWithAnEllipsisOnTheLast) {
    // Long enough to overflow each case below, so the line count has to equal the limit exactly.
    const QString text =
        QStringLiteral("один два три четыре пять шесть семь восемь девять десять").repeated(4);
    struct Case {
        int maxLines;
        double width;
    };
    for (const Case c : {Case{1, 120}, Case{2, 120}, Case{3, 200}, Case{5, 90}}) {
        SCOPED_TRACE(testing::Message() << c.maxLines << " lines at " << c.width);
        const TextBox b = box(text, c.maxLines);
        EXPECT_EQ(b.lineCount(c.width), c.maxLines);
        EXPECT_TRUE(b.isTruncated(c.width));
        const QStringList lines = b.shownText(c.width).split('\n');
        ASSERT_EQ(lines.size(), c.maxLines);
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
        // An ellipsis on an earlier line would mean that lines are elided one by one instead of
        // the text being cut once at its end.
        for (int i = 0; i + 1 < lines.size(); ++i)
            EXPECT_FALSE(lines[i].contains(QChar(0x2026)));
        // The ellipsis has to fit within the width too, not stick out past it.
        EXPECT_LE(b.sizeForWidth(c.width).width(), c.width);
    }
    // Text that fits is shown whole, without an ellipsis.
    const TextBox fits = box(QStringLiteral("коротко"), 2);
    EXPECT_FALSE(fits.isTruncated(300));
    EXPECT_EQ(fits.shownText(300), QStringLiteral("коротко"));
    EXPECT_EQ(fits.lineCount(300), 1);

    // Without soft wrap the one line is cut where it overflows.
    TextBox oneLine = box(QStringLiteral("раздел с очень длинным названием"), 1);
    oneLine.setSoftWrap(false);
    EXPECT_TRUE(oneLine.isTruncated(100));
    EXPECT_TRUE(oneLine.shownText(100).endsWith(QChar(0x2026)));
    EXPECT_LE(oneLine.sizeForWidth(100).width(), 100);
    // The same box gives another answer at another width: truncation belongs to the query, not to
    // the box.
    EXPECT_FALSE(oneLine.isTruncated(600));
}

TEST_F(TextBoxTest, UnbrokenTextAndJoinedEmojiAreCutBetweenClusters) {
    // Four emoji of two UTF-16 units each and three joiners make one cluster of 11 units, so the
    // repeated text may be cut at 11, 22 and so on, but not between two family members.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    // Two clusters of four units each: a pair of regional indicators, and a thumb with its skin
    // tone. Valid cuts fall on multiples of 4.
    const QString flagAndSkin = QString::fromUtf8("\U0001F1F7\U0001F1FA\U0001F44D\U0001F3FD");
    // Each letter is followed by a combining mark, so a cut at an odd position would part a letter
    // from its accent.
    const QString accents = QString::fromUtf8("e\u0301a\u0308");
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"10,000 unbroken letters", QString(10000, QLatin1Char('W'))},
        {"joined emoji", family.repeated(300)},
        {"flags and skin tones", flagAndSkin.repeated(300)},
        {"combining marks", accents.repeated(2000)},
    };
    for (const auto& c : cases) {
        for (int lines : {1, 3}) {
            for (double width : {37.0, 151.0}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << lines << " lines at " << width);
                const TextBox b = box(c.text, lines);
                EXPECT_EQ(b.lineCount(width), lines);
                EXPECT_TRUE(b.isTruncated(width));
                const QString shown = b.shownText(width);
                EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
                EXPECT_EQ(shown.count('\n'), lines - 1);
                QString joined = shown;
                // U+2026 is a single UTF-16 unit, so this removes exactly the ellipsis.
                joined.chop(1);
                expectWholeClusters(c.text, joined);
                // Each full line ends on a boundary too.
                QString upTo;
                const QStringList parts = shown.split('\n');
                for (int i = 0; i + 1 < parts.size(); ++i) {
                    // The parts are accumulated because the helper expects a prefix of the whole
                    // text, not a single line. The last part is left out of the loop: it carries
                    // the ellipsis and was covered by the check above.
                    upTo += parts[i];
                    expectWholeClusters(c.text, upTo);
                }
            }
        }
    }
}

TEST_F(TextBoxTest, LineHeightFactorSetsTheLinePitch) {
    TextBox b = box(QStringLiteral("a\nb\nc"));
    b.setStyle(ZanthTheme::light().text(TextRole::bodyLarge).withSize(14).withLineHeight(2.0));
    EXPECT_EQ(b.lineCount(), 3);
    EXPECT_DOUBLE_EQ(b.sizeForWidth().height(), 84); // 3 x 14 x 2.0
    // The baseline keeps the font's share of the taller line.
    const QFontMetricsF metrics(b.style().font());
    // The line is 14 x 2.0 = 28 px tall, and the baseline divides it as ascent to descent. A font
    // with ascent 15 and descent 5, for example, would have it at 28 x 15 / 20 = 21.
    EXPECT_NEAR(b.firstBaseline(), metrics.ascent() * 28 / (metrics.ascent() + metrics.descent()), 0.01);
}

TEST_F(TextBoxTest, UpperCaseLetterSpacingAndSizeQuery) {
    TextBox plain = box(QStringLiteral("раздел"), 1);
    TextBox upper = plain;
    upper.setUpperCase(true);
    EXPECT_EQ(upper.shownText(), QStringLiteral("РАЗДЕЛ"));
    // A copy that differs from upper in its letter spacing alone. Both are measured below, so
    // restyling the copy must not change the box it came from.
    TextBox spaced = upper;
    spaced.setStyle(upper.style().withLetterSpacing(2.2));
    // Six letters add 6 x 2.2 = 13.2 px. Spacing only between the letters would add 11, which is
    // outside the tolerance, so the last letter is expected to carry its spacing too.
    EXPECT_NEAR(spaced.sizeForWidth().width() - upper.sizeForWidth().width(), 6 * 2.2, 2.0);
    // Wrapped text is as wide as its widest line, never wider than asked.
    TextBox wrapped = box(QStringLiteral("слово слово слово слово слово"));
    const QSizeF one = wrapped.sizeForWidth();
    // Half of the unwrapped width cannot hold the text on one line, so it has to wrap and grow
    // taller.
    const QSizeF narrow = wrapped.sizeForWidth(one.width() / 2);
    EXPECT_LE(narrow.width(), one.width() / 2);
    EXPECT_GT(narrow.height(), one.height());
    // Plain text stays plain.
    EXPECT_EQ(box(QStringLiteral("<b>x</b>")).shownText(), QStringLiteral("<b>x</b>"));
}

TEST_F(TextBoxTest, AlignmentPlacesTheInkWithinTheWidth) {
    auto inkSpan = [](Qt::Alignment alignment) {
        TextView view(QStringLiteral("Ж"), ZanthTheme::light().text(TextRole::bodyLarge));
        view.setAlignment(alignment);
        view.resize(200, view.heightForWidth(200));
        const QImage image = view.grab().toImage();
        int left = image.width(), right = -1;
        // Only pixels darker than grey 100 count, so the pale antialiased edge of the letter does
        // not widen the span.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair(left, right);
    };
    const auto [leftL, leftR] = inkSpan(Qt::AlignLeft);
    const auto [centreL, centreR] = inkSpan(Qt::AlignHCenter);
    const auto [rightL, rightR] = inkSpan(Qt::AlignRight);
    // One letter in 200 px: it ends before 30 when left-aligned, has its middle within 3 px of 100
    // when centred, and starts after 170 when right-aligned.
    EXPECT_LT(leftR, 30);
    EXPECT_NEAR((centreL + centreR) / 2.0, 100, 3);
    EXPECT_GT(rightL, 170);
}

// The view's pixels that differ from its background by more than noise.
QRect inkBounds(const QImage& image, QRgb background) {
    // Starts as a null rectangle, which |= replaces with the first ink pixel; with no ink at all
    // it is returned null, and isEmpty() tells the caller.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The three channel differences are summed. On white, a grey of 235 gives 3 x 20 = 60
            // and is ignored, while 234 gives 63 and counts as ink.
            if (std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                    std::abs(qBlue(p) - qBlue(background)) >
                60)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

TEST_F(TextBoxTest, EmojiRunsAreDrawnInColourAndAJoinedSequenceStaysOneCluster) {
    TextView view(QString::fromUtf8("Ок \U0001F44D"), ZanthTheme::light().text(TextRole::bodyLarge));
    view.resize(200, view.heightForWidth(200));
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image);
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Greys have saturation 0, so neutral ink and the white ground add nothing to the
            // count.
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 100 && c.value() > 80)
                ++coloured;
        }
    EXPECT_GT(coloured, 20) << "the thumb is drawn in one colour";

    // The rainbow flag is one cluster of the layout and one glyph run of the emoji font.
    const QString flag = QString::fromUtf8("\U0001F3F3\uFE0F\u200D\U0001F308");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, flag);
    // The flag, its variation selector, the joiner and the rainbow take 2 + 1 + 1 + 2 = 6 UTF-16
    // units, and the first boundary has to be at the end of them.
    EXPECT_EQ(finder.toNextBoundary(), flag.size());
    TextBox b = box(flag, 1);
    QTextBoundaryFinder shown(QTextBoundaryFinder::Grapheme, b.shownText());
    // This also rules out an ellipsis, which would follow the flag as a second cluster.
    EXPECT_EQ(shown.toNextBoundary(), b.shownText().size()) << "shown as one cluster";
    const TextView flagView(flag, ZanthTheme::light().text(TextRole::bodyLarge));
    const TextView thumb(QString::fromUtf8("\U0001F44D"), ZanthTheme::light().text(TextRole::bodyLarge));
    // Drawn as separate glyphs the sequence would be about two emoji wide; the factor 1.4 tells
    // that from one glyph without relying on a pixel size.
    EXPECT_LT(flagView.sizeHint().width(), thumb.sizeHint().width() * 1.4)
        << "the flag fell apart into its parts";
}

TEST_F(TextBoxTest, AtLineHeightOneTheMarksOfCapitalLettersAreWhole) {
    const TextStyle natural = ZanthTheme::light().text(TextRole::bodyLarge).withSize(14).withLineHeight(0);
    auto inkOf = [](const QString& text, const TextStyle& style) {
        TextView view(text, style);
        view.resize(100, view.heightForWidth(100));
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image);
        return inkBounds(image, qRgb(255, 255, 255));
    };
    // At the font's own line height nothing is cut: the marks must be as tall at a factor of 1.0.
    const QRect whole = inkOf(QStringLiteral("ЙЁ"), natural);
    const QRect tight = inkOf(QStringLiteral("ЙЁ"), natural.withLineHeight(1.0));
    // The same letters without their marks, giving the height at which the bare capitals begin.
    const QRect plain = inkOf(QStringLiteral("ИЕ"), natural.withLineHeight(1.0));
    // If nothing were drawn, both rectangles would be null and their equal heights would prove
    // nothing.
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_EQ(tight.height(), whole.height()) << "the breve or the dots are cut";
    EXPECT_LE(tight.top(), plain.top() - 2) << "the marks stand above the letters";
    // Lines still follow each other at the size times the factor.
    TextBox three = box(QStringLiteral("Й\nЁ\nЙ"));
    three.setStyle(natural.withLineHeight(1.0));
    TextBox one = box(QStringLiteral("Й"));
    one.setStyle(natural.withLineHeight(1.0));
    // Subtracting the one-line height cancels whatever a box adds beyond its line pitch, such as
    // room for the marks. What remains is two pitches of 14 x 1.0, or 28 px.
    EXPECT_DOUBLE_EQ(three.sizeForWidth().height() - one.sizeForWidth().height(), 2 * 14.0);
}

TEST_F(TextBoxTest, AnEmojiOnlyTitleOfTenThousandCharactersLaysOutOnItsLines) {
    // Each of these emoji is a surrogate pair, so 5000 copies make 10,000 UTF-16 units, with no
    // space to wrap at.
    TextBox b = box(QString::fromUtf8("\U0001F600").repeated(5000), 2);
    EXPECT_EQ(b.lineCount(300), 2);
    EXPECT_TRUE(b.shownText(300).endsWith(QChar(0x2026)));
}

} // namespace
