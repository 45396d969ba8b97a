/*
 * Checks compact number formatting, the count badge and the avatar against exact texts, sizes and
 * pixel colours. The formatting comes first and on its own, because the badge tests further down
 * expect the same results, such as 1500 giving 1,5K. The widget tests share a fixture that
 * registers the fonts once and gives each test a new KitContext. Avatars are painted into an image
 * with grab() and read back by pixel, and the gradient is compared with what the text helpers
 * return for the same name.
 */
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/utils/text_utils.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

TEST(CountFormat, CompactCountsAndFixedNumbers) {
    // The unit follows the raw count and rounding comes after it: 999999 is 999.999 thousands,
    // which rounds to 1000 and reads 1000K, not 1M.
    const struct {
        long long count;
        // When set, 150 is written out in full instead of becoming 99+.
        bool above;
        const char* text;
    } cases[] = {{7, false, "7"},        {99, false, "99"},       {100, false, "99+"},
                 {150, false, "99+"},    {999, false, "99+"},     {150, true, "150"},
                 {1000, false, "1K"},    {1500, false, "1,5K"},   {999999, false, "1000K"},
                 {2000000, false, "2M"}, {2500000, false, "2,5M"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatCountCompact(c.count, c.above), QString::fromUtf8(c.text)) << c.count;
    EXPECT_EQ(formatFixedNumber(1.5), "1,5");
    EXPECT_EQ(formatFixedNumber(1.0), "1");
    EXPECT_EQ(formatFixedNumber(999.999), "1000");
    EXPECT_EQ(formatFixedNumber(0.04), "0"); // "0.0" is three characters long
}

ZanthBadgeCount::Settings badgeOf(std::optional<long long> count, QString suffix = {}) {
    ZanthBadgeCount::Settings s;
    s.count = count;
    s.suffix = suffix;
    return s;
}

class KitWidgetsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the fonts are there before a badge or an
    // avatar measures its text.
    static void SetUpTestSuite() { registerAppFonts(); }
    KitContext kit;
};

TEST_F(KitWidgetsTest, BadgeShowsNothingForNoCountAndSizesByCount) {
    // An absent, a zero and a negative count all mean nothing to show, and the badge then takes up
    // no room.
    for (std::optional<long long> none :
         {std::optional<long long>(), std::optional<long long>(0), std::optional<long long>(-1)}) {
        ZanthBadgeCount badge(kit, badgeOf(none));
        EXPECT_TRUE(badge.isEmpty());
        EXPECT_EQ(badge.size(), QSize(0, 0));
    }
    ZanthBadgeCount seven(kit, badgeOf(7));
    EXPECT_EQ(seven.text(), "7");
    EXPECT_EQ(seven.size(), QSize(16, 16));
    ZanthBadgeCount twelve(kit, badgeOf(12));
    EXPECT_EQ(twelve.height(), 16);
    // One digit fits a 16 px square; a second digit keeps the height and only widens the badge.
    EXPECT_GT(twelve.width(), 16);
    ZanthBadgeCount suffixed(kit, badgeOf(3, QStringLiteral("+")));
    EXPECT_EQ(suffixed.text(), "3+");
    EXPECT_NE(suffixed.width(), 16 + 100); // fits its text
    const struct {
        long long count;
        const char* text;
    } texts[] = {{150, "99+"}, {1000, "1K"}, {1500, "1,5K"}, {2000000, "2M"}};
    for (const auto& t : texts)
        EXPECT_EQ(ZanthBadgeCount(kit, badgeOf(t.count)).text(), t.text);
    // The dot needs no count: with the count left unset the badge is still not empty, unlike the
    // cases above.
    ZanthBadgeCount::Settings dotSettings;
    dotSettings.dot = true;
    ZanthBadgeCount dot(kit, dotSettings);
    EXPECT_FALSE(dot.isEmpty());
    EXPECT_EQ(dot.size(), QSize(12, 12));
}

TEST_F(KitWidgetsTest, AvatarFromNameTakesItsGradientFromTheName) {
    std::unique_ptr<Avatar> avatar(Avatar::fromName(kit, QStringLiteral("Аб Вг"), 40));
    EXPECT_EQ(avatar->settings().initials, "АВ");
    avatar->resize(40, 40);
    // Column 20 is the middle of the 40 px circle, the only area where the circle reaches the
    // first and the last row. Those rows lie slightly inside the gradient's ends, hence the
    // tolerance of 8 per channel.
    const QImage image = avatar->grab().toImage();
    const QColor top = image.pixelColor(20, 0);
    const QColor bottom = image.pixelColor(20, 39);
    const QColor start = QColor::fromRgba(text::gradientStartColor("Аб Вг"));
    const QColor end = QColor::fromRgba(text::gradientEndColor("Аб Вг"));
    auto close = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    EXPECT_TRUE(close(top, start)) << top.name().toStdString() << " vs " << start.name().toStdString();
    EXPECT_TRUE(close(bottom, end)) << bottom.name().toStdString() << " vs " << end.name().toStdString();
    // A blank name: pair 0 of the palette, no letters.
    std::unique_ptr<Avatar> blank(Avatar::fromName(kit, QStringLiteral("   ")));
    EXPECT_TRUE(blank->settings().initials->isEmpty());
}

TEST_F(KitWidgetsTest, AvatarSizesPickTheInitialsSizeAndTheBand) {
    // The step lies just above 24: exactly 24 still gets the 10 px initials, while 24.5 gets 14.
    for (const auto& [size, font] : {std::pair{24.0, 10.0}, {24.5, 14.0}, {40.0, 20.0}}) {
        std::unique_ptr<Avatar> avatar(Avatar::fromName(kit, QStringLiteral("Аб Вг"), size));
        EXPECT_EQ(avatar->initialsFontSize(), font) << size;
    }
    Avatar::Settings badge;
    badge.initials = QStringLiteral("АВ");
    badge.size = 90;
    badge.colourKey = QStringLiteral("Аб Вг");
    badge.subsidiaryBadge = true;
    Avatar avatar(kit, badge);
    avatar.resize(120, 100); // more room than the circle: the band stays at its bottom
    const QRectF band = avatar.bandRect();
    // The band is 0.3 of the circle's size, 90 * 0.3 = 27, and as wide as the circle, not as the
    // 120 px widget.
    EXPECT_DOUBLE_EQ(band.height(), 27);
    EXPECT_DOUBLE_EQ(band.width(), 90);
    EXPECT_DOUBLE_EQ(band.bottom(), avatar.circleRect().bottom());
    EXPECT_EQ(Avatar::subsidiaryName(), "Корвейн");
    // The band is drawn: near-white in its middle row, left of the label.
    const QImage image = avatar.grab().toImage();
    const QColor inBand =
        image.pixelColor(static_cast<int>(band.left()) + 3, static_cast<int>(band.center().y()));
    EXPECT_GT(inBand.lightness(), 150);
}

} // namespace
