// The notices: what each shows from its settings, where a wrong choice would be easy to make.

#include "common/qt_printers.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/property_with_icon.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/kit/zanth_info_block.h"
#include "zanth_common/ui/kit/zanth_info_card.h"
#include "zanth_common/ui/kit/zanth_info_tip.h"
#include "zanth_common/ui/kit/zanth_terms.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zanth;

TEST(ZanthNotices, AnEmptyInfoBlockTakesNoRoomAndItemsAreBlueBullets) {
    KitContext kit;
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    // The layout's spacing and margins are set to zero so that the column's height is that of the
    // block alone; default margins would make it more than 0.
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* empty = new ZanthInfoBlock(kit, {});
    layout->addWidget(empty);
    EXPECT_EQ(empty->sizeHint(), QSize(0, 0));
    EXPECT_EQ(column.sizeHint().height(), 0);

    ZanthInfoBlock block(kit, {{QStringLiteral("Первый")}, {QStringLiteral("Второй")}});
    // An assertion that stops the test, because the rows are indexed below.
    ASSERT_EQ(block.rows().size(), 2);
    EXPECT_EQ(block.rows()[1]->textView()->text(), QStringLiteral("Второй"));
    // The light theme's tone of the block's blue as text (the accent reads 3.39:1 on its wash).
    EXPECT_EQ(block.rows()[0]->textView()->style().colour, QColor::fromRgba(0xFF2F6DB5));
    EXPECT_EQ(block.rows()[0]->textView()->style().sizePx, 12);
    EXPECT_EQ(block.rows()[0]->textView()->box().maxLines(), 3);
}

TEST(ZanthNotices, TheBannersBackgroundFollowsTheThemeWhenNoneIsGiven) {
    // With no background given, the light theme uses the text colour itself at alpha 31, about 12
    // %, while the dark theme uses a fixed grey whatever the text colour is. A given background
    // wins over both.
    const struct {
        Brightness brightness;
        std::optional<QColor> given;
        QColor expected;
    } cases[] = {
        {Brightness::light, std::nullopt, QColor(0x42, 0xAB, 0x44, 31)},
        {Brightness::dark, std::nullopt, QColor::fromRgba(0x26C9CACC)},
        {Brightness::dark, QColor(Qt::red), QColor(Qt::red)},
    };
    for (const auto& c : cases) {
        KitContext kit(c.brightness);
        ZanthInfoBanner::Settings settings;
        settings.message = QStringLiteral("Сообщение");
        settings.actionLabel = QStringLiteral("Открыть");
        settings.textColour = QColor(0x42, 0xAB, 0x44);
        settings.background = c.given;
        ZanthInfoBanner banner(kit, settings);
        EXPECT_EQ(banner.decoration().fill, c.expected);
        // Alpha 0x33 is 51 of 255. The border is the same in all three cases, so it depends on
        // neither the theme nor the given fill.
        EXPECT_EQ(banner.decoration().border->colour, QColor::fromRgba(0x33FF881B)) << "orange at 20 %";
        EXPECT_FALSE(banner.isInteractive()) << "no tap action: no reaction";
    }
}

// The action's accent on the banner's own wash of it reads about 2:1 in the light theme (the
// orange of the invitations, the green of an update); it takes a tone that reads on the fill as the
// page shows it, and an accent that reads there already is kept.
TEST(ZanthNotices, TheBannersActionReadsOnItsFill) {
    // The first two accents must change, the last two must come through untouched. The third is
    // dark enough for its given pale fill, the fourth light enough for the dark theme's own.
    const struct {
        Brightness brightness;
        QColor accent;
        std::optional<QColor> given;
        bool kept;
    } cases[] = {
        {Brightness::light, QColor(0xFF, 0x88, 0x1B), std::nullopt, false},
        {Brightness::light, QColor(0x42, 0xAB, 0x44), std::nullopt, false},
        {Brightness::light, QColor(0xA4, 0x54, 0x00), QColor(0xFD, 0xF1, 0xE5), true},
        {Brightness::dark, QColor(0xFF, 0xB2, 0x6B), std::nullopt, true},
    };
    for (const auto& c : cases) {
        KitContext kit(c.brightness);
        ZanthInfoBanner::Settings settings;
        settings.message = QStringLiteral("Сообщение");
        settings.actionLabel = QStringLiteral("Открыть");
        settings.textColour = c.accent;
        settings.background = c.given;
        ZanthInfoBanner banner(kit, settings);
        // The fill may be translucent, so its contrast cannot be judged alone; the page's
        // background goes into the ratio below as what lies beneath it.
        const Argb fill = banner.decoration().fill->rgba();
        const Argb shown = banner.actionView()->style().colour.rgba();
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(contrastRatio(shown, fill, kit.theme().colors().background), 4.5) << c.accent.name().toStdString();
        // Compared both ways: an accent that reads badly has to be replaced, and one that reads
        // well must not be adjusted needlessly.
        EXPECT_EQ(shown == c.accent.rgba(), c.kept) << c.accent.name().toStdString();
        // Only the lightness and saturation may move. The orange accent has a hue of about 29
        // degrees, so a tone from roughly 21 to 36 passes; a plain grey, whose hue Qt reports as
        // -1, fails.
        const QColor hue = QColor::fromRgba(shown).toHsv();
        EXPECT_NEAR(hue.hsvHue(), c.accent.toHsv().hsvHue(), 8) << "a tone of the accent's hue";
    }
}

TEST(ZanthNotices, PartsComeInTheirOrder) {
    KitContext kit;
    ZanthAlert::Settings alert;
    alert.text = QStringLiteral("Внимание");
    alert.icon = 59754;
    alert.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_error.png");
    alert.accent = QColor(0xFF, 0x88, 0x1B);
    ZanthAlert shown(kit, alert);
    // Icon, picture and text make three; the count must hold before the parts are indexed.
    ASSERT_EQ(shown.parts().size(), 3);
    // The cast gives null for another type, so this checks the order and not just the presence of
    // the parts.
    EXPECT_TRUE(qobject_cast<GlyphIcon*>(shown.parts()[0])) << "the icon first";
    EXPECT_TRUE(qobject_cast<UIImageView*>(shown.parts()[1]));
    EXPECT_EQ(shown.textView()->style().colour, alert.accent);

    // The numbers come from the position, starting at one, and are no part of the given texts.
    ZanthTerms terms(kit, {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")});
    QStringList numbers;
    for (const auto& row : terms.rows())
        numbers << row.first->text();
    EXPECT_EQ(numbers, (QStringList{"1.", "2.", "3."}));

    ZanthInfoTip::Settings tip;
    tip.title = QString();
    tip.text = QStringLiteral("Текст");
    // The tip is a temporary that lives to the end of the full expression, so its title view is
    // tested while the tip still exists.
    EXPECT_FALSE(ZanthInfoTip(kit, tip).titleView()) << "an empty title is not shown";
}

TEST(ZanthNotices, ALoadingInfoCardIsOnlyItsSkeleton) {
    KitContext kit;
    // Declared before the cards because the tap handler refers to it; both cards share this one
    // counter.
    int taps = 0;
    ZanthInfoCard::Settings settings;
    settings.child = new QWidget;
    settings.height = 90;
    settings.loading = true;
    settings.onTap = [&taps] { ++taps; };
    ZanthInfoCard card(kit, settings);
    ASSERT_TRUE(card.skeleton());
    EXPECT_FALSE(card.surface());
    EXPECT_EQ(card.height(), 90);
    // The tap goes to the card itself, as a loading card has no surface to aim at.
    testsupport::tap(&card);
    EXPECT_EQ(taps, 0);

    // The second card gets a child of its own; the former one was handed to the first card, which
    // is still alive.
    settings.child = new QWidget;
    settings.loading = false;
    ZanthInfoCard ready(kit, settings);
    ASSERT_TRUE(ready.surface());
    EXPECT_EQ(ready.surface()->decoration().border->width, 2);
    ready.resize(200, 90);
    // The same handler as before now runs: the count goes from 0 to 1, which shows that the
    // loading state alone had held the tap back.
    testsupport::tap(ready.surface());
    EXPECT_EQ(taps, 1);
}
