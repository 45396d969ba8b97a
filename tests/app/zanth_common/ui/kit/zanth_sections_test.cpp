/*
 * Builds section frames, empty states and the retry view straight from their settings and checks
 * what comes out: texts, colours, sizes and which inner widgets exist. A part that was not asked
 * for is expected as a null accessor, so several tests set a bare widget beside a filled one.
 * Presses are sent to the inner widget that takes them and counted through captured locals. Only
 * the keyboard test steps animation time by hand, because it reads sizes both midway and at the
 * end.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_empty_section.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_keyboard_visibility.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

class SectionsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, while gtest builds a new fixture, and with it a new kit, for
    // each test.
    static void SetUpTestSuite() { registerAppFonts(); }
    KitContext kit;
};

TEST_F(SectionsTest, ShowAllLinkReadsAllUpToThreeItemsElseTheLabelAndTheCount) {
    struct Case {
        std::optional<int> count;
        QString text;
    };
    // The count joins the text only above three: 3 still reads "Все", 4 reads "Каналы 4", and a
    // missing count reads like a small one.
    for (const Case& c : {Case{std::nullopt, QStringLiteral("Все")}, Case{3, QStringLiteral("Все")},
                          Case{4, QStringLiteral("Каналы 4")}, Case{120, QStringLiteral("Каналы 120")}}) {
        SCOPED_TRACE(c.text.toStdString());
        // Declared ahead of the wrapper because the callback keeps a reference to it; it starts
        // from zero in each case, so one click must give exactly 1.
        int taps = 0;
        ZanthSectionWrapper::Settings s;
        s.title = QStringLiteral("Раздел");
        s.linkLabel = QStringLiteral("Каналы");
        s.itemCount = c.count;
        s.onShowAll = [&] { ++taps; };
        ZanthSectionWrapper section(kit, s);
        section.show();
        ASSERT_NE(section.link(), nullptr);
        EXPECT_EQ(section.link()->label()->text(), c.text);
        // This QColor constructor ignores the alpha byte and makes an opaque colour, so the
        // leading FF does not affect the comparison.
        EXPECT_EQ(section.link()->label()->style().colour, QColor(0xFF42AB44));
        QTest::mouseClick(section.link(), Qt::LeftButton);
        EXPECT_EQ(taps, 1);
    }
    // No callback, no link, whatever the count; the info frame shares the rule.
    ZanthSectionWrapper::Settings none;
    none.itemCount = 12;
    // The temporary wrapper lives until the end of the full expression, so its link is still valid
    // to read here; storing the pointer for a later line would leave it dangling.
    EXPECT_EQ(ZanthSectionWrapper(kit, none).link(), nullptr);
    InfoSectionWrapper::Settings info;
    info.itemCount = 4;
    info.onShowAll = [] {};
    // No linkLabel is set, so the default word stands before the count; 4 is the first count above
    // the limit of three.
    EXPECT_EQ(InfoSectionWrapper(kit, info).link()->label()->text(), QStringLiteral("Все 4"));
}

TEST_F(SectionsTest, SectionLeavesOutAnEmptyValue) {
    ZanthSection filled(kit, {QStringLiteral("Тип"), QStringLiteral("Справка"), nullptr, 0});
    ASSERT_NE(filled.valueView(), nullptr);
    EXPECT_EQ(filled.labelView()->style().colour, QColor(0xFF7D7E7F));
    ZanthSection empty(kit, {QStringLiteral("Тип"), QString(), nullptr, 0});
    EXPECT_EQ(empty.valueView(), nullptr);
    // The empty value must take no room: a blank row left in place would make both hints equal.
    EXPECT_LT(empty.sizeHint().height(), filled.sizeHint().height());
}

TEST_F(SectionsTest, EmptySectionCardAddsThroughItsButton) {
    int adds = 0;
    ZanthEmptySection::Settings s;
    s.title = QStringLiteral("Встреч нет");
    ZanthEmptySection plain(kit, s);
    EXPECT_EQ(plain.addButton(), nullptr);
    // The title was given in mixed case; shownText is the capitalised form that is drawn.
    EXPECT_EQ(plain.titleView()->shownText(), QStringLiteral("ВСТРЕЧ НЕТ"));
    s.description = QStringLiteral("5 мая");
    s.onAdd = [&] { ++adds; };
    // The first card had neither the callback nor this flag; here both are set before the button
    // is expected.
    s.withAddButton = true;
    ZanthEmptySection card(kit, s);
    card.resize(360, card.heightForWidth(360));
    card.show();
    QCoreApplication::processEvents();
    ASSERT_NE(card.addButton(), nullptr);
    // The card was sized with its own heightForWidth, so this checks that answer: 76 at a width of
    // 360.
    EXPECT_EQ(card.height(), 8 + 68);
    // The button takes a third of the row.
    EXPECT_NEAR(card.addButton()->width(), (360 - 48 - 24 - 8) / 3.0, 2);
    // QTest delivers the click to the very widget it is given, so the press goes to the button's
    // inner surface, found by object name. The width checked above is a third of 280, about 93.3,
    // give or take 2.
    QTest::mouseClick(card.addButton()->findChild<QWidget*>(QStringLiteral("ZanthActionButtonSurface")),
                      Qt::LeftButton);
    EXPECT_EQ(adds, 1);
}

TEST_F(SectionsTest, EmptyResultShowsOnlyWhatItIsGiven) {
    ZanthEmptyResult bare(kit, {});
    EXPECT_EQ(bare.titleView(), nullptr);
    EXPECT_EQ(bare.descriptionView(), nullptr);
    // Default settings give the large picture; the small one has to be asked for through
    // largePicture.
    EXPECT_EQ(bare.picture()->size(), QSize(182, 203));
    ZanthEmptyResult::Settings s;
    s.title = QStringLiteral("Ничего не найдено");
    s.description = QStringLiteral("Описание");
    s.largePicture = false;
    ZanthEmptyResult full(kit, s);
    EXPECT_EQ(full.picture()->size(), QSize(60, 100));
    ASSERT_NE(full.findChild<TextView*>(QStringLiteral("@idNotFoundText")), nullptr);
    EXPECT_EQ(full.titleView()->text(), QStringLiteral("Ничего не найдено"));
    EXPECT_EQ(full.descriptionView()->style().colour, QColor(0xFF7D7E7F));
    // A bottom gap of 0 adds nothing.
    s.bottomGap = 24;
    ZanthEmptyResult gapped(kit, s);
    // Both widgets share all other settings, so the difference in height is the gap alone.
    EXPECT_EQ(gapped.sizeHint().height(), full.sizeHint().height() + 24);
}

TEST_F(SectionsTest, KeyboardShrinksOnlyTheLargePicture) {
    // Animation time moves only through advanceBy, which makes the halfway sizes below repeatable.
    testsupport::ManualAnimationDriver clock;
    auto* insets = new ZanthKeyboardInsets(kit);
    ZanthEmptyResult large(kit, {});
    ZanthEmptyResult::Settings small;
    small.largePicture = false;
    ZanthEmptyResult smallOne(kit, small);
    insets->setBottomInset(300);
    // 100 of the 250 ms have passed, so the width must lie strictly between its two ends: a jump
    // straight to the final size fails here.
    clock.advanceBy(100ms);
    EXPECT_LT(large.pictureSize().width(), 182);
    EXPECT_GT(large.pictureSize().width(), 113.75);
    clock.advanceBy(150ms);
    // Both sides shrink by the same factor of 0.625: 182 becomes 113.75 and 203 becomes 126.875,
    // so the picture keeps its proportions.
    EXPECT_DOUBLE_EQ(large.pictureSize().width(), 113.75);
    EXPECT_DOUBLE_EQ(large.pictureSize().height(), 126.875);
    EXPECT_EQ(smallOne.pictureSize(), QSizeF(60, 100));
    insets->setBottomInset(0);
    // Closing the keyboard takes the same 250 ms back to full size.
    clock.advanceBy(250ms);
    EXPECT_EQ(large.picture()->size(), QSize(182, 203));
}

TEST_F(SectionsTest, RetryViewShowsTheButtonOnlyWithACallback) {
    ZanthRetryView empty(kit, {});
    EXPECT_EQ(empty.errorView(), nullptr);
    EXPECT_EQ(empty.retryButton(), nullptr);
    ZanthRetryView::Settings s;
    s.errorText = QStringLiteral("Не удалось загрузить");
    ZanthRetryView textOnly(kit, s);
    ASSERT_NE(textOnly.errorView(), nullptr);
    // Compared through rgba() because this colour is translucent: its alpha is E9, which a QColor
    // built from the plain number would lose.
    EXPECT_EQ(textOnly.errorView()->style().colour.rgba(), 0xE9FF3131u);
    EXPECT_EQ(textOnly.retryButton(), nullptr);

    int retries = 0;
    s.onRetry = [&] { ++retries; };
    ZanthRetryView button(kit, s);
    // The cast gives null for any other button class, so the assert below also checks the default
    // button type.
    auto* action = qobject_cast<ZanthActionButton*>(button.retryButton());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->settings().text, QStringLiteral("Повторить"));
    EXPECT_EQ(action->settings().type, ZanthActionButtonType::outlined);
    EXPECT_EQ(action->settings().height, 36);
    s.buttonType = ZanthRetryViewButtonType::icon;
    ZanthRetryView icon(kit, s);
    icon.show();
    auto* iconButton = qobject_cast<ZanthIconButton*>(icon.retryButton());
    ASSERT_NE(iconButton, nullptr);
    EXPECT_EQ(iconButton->settings().icon, ZanthRetryView::retryGlyph);
    QTest::mouseClick(iconButton->surface(), Qt::LeftButton);
    // The outlined button holds the same callback but was not pressed, so the single count comes
    // from the icon.
    EXPECT_EQ(retries, 1);
}

} // namespace
