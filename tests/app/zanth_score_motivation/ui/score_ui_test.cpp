// The score screens' parts offscreen: the history's rows, the sheet, the thresholds' figures, the
// role sheet and the painters, checked by a few pixels.
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/text_contrast.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/primitives/readable_ground.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/utils/clock.h"
#include "zanth_score_motivation/stores/product_thresholds_state.h"
#include "zanth_score_motivation/ui/score_elements.h"
#include "zanth_score_motivation/ui/score_history_list.h"
#include "zanth_score_motivation/ui/score_painters.h"
#include "zanth_score_motivation/ui/transaction_sheet.h"

#include <boost/json/object.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace zanth::score {
namespace {

// Only the date and the score vary; the rest is fixed, and the tests below expect these very texts
// and the id 101. No inn is set, which shows in the caption of the scoreMsb scheme.
ProductDetail accrual(std::optional<QDateTime> date, qint64 score = 500) {
    ProductDetail d;
    d.product.id = 101;
    d.product.name = QStringLiteral("Кредитные карты");
    d.product.productGroup = {1, QStringLiteral("Кредитные продукты")};
    d.product.productDetailName = QStringLiteral("Кредитная карта с льготным периодом");
    d.documentNumber = QStringLiteral("2218001/0435");
    d.score = score;
    d.itemDate = std::move(date);
    return d;
}

QDateTime noon(int month, int day) {
    return QDateTime(QDate(2026, month, day), QTime(12, 0));
}

class ScoreHistoryRows : public ::testing::Test {
protected:
    // Pins today to 14 May 2026, which decides what an undated accrual is headed with. The clock
    // is shared by the whole process, so TearDown resets it.
    void SetUp() override { clock::setNow([] { return noon(5, 14); }); }
    void TearDown() override { clock::setNow({}); }
};

// The header depends on the full date of the row above, the divider on the day of the month of the
// row below. So 5 April gets a divider before 5 March although the dates differ, and the second 5
// March gets none before 1 March.
TEST_F(ScoreHistoryRows, TheDayOfTheMonthDrawsTheDividerAndTheDateTheHeader) {
    const QList<HistoryRow> rows =
        historyRows({accrual(noon(4, 5)), accrual(noon(3, 5)), accrual(noon(3, 5)), accrual(noon(3, 1))},
                    MotivationType::retail);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].header);
    EXPECT_TRUE(rows[0].divider) << "5 April next to 5 March";
    EXPECT_TRUE(rows[1].header) << "another date, its own header";
    EXPECT_FALSE(rows[2].header) << "the same date as above";
    EXPECT_FALSE(rows[2].divider) << "the 5th next to the 1st";
    EXPECT_EQ(rows[0].headerText, QStringLiteral("5 апреля"));
    // With header and divider the row is 120 high, with neither 52. The virtual list needs such
    // heights to place rows, so they must match what is painted.
    EXPECT_EQ(historyRowHeight(rows[0]), 52 + 36 + 32);
    EXPECT_EQ(historyRowHeight(rows[2]), 36 + 16);
}

// An accrual without a date takes the pinned day, so its header says today instead of being left
// out. An empty history gives no rows at all.
TEST_F(ScoreHistoryRows, AnUndatedAccrualIsToday) {
    const QList<HistoryRow> rows = historyRows({accrual(std::nullopt), accrual(noon(5, 1))}, MotivationType::retail);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].headerText, QStringLiteral("Сегодня"));
    EXPECT_TRUE(rows[1].last);
    EXPECT_TRUE(historyRows({}, MotivationType::retail).isEmpty());
}

// While more can come the list ends in the placeholder, below every accrual; it asks for the next
// page when it comes into view and only then.
TEST_F(ScoreHistoryRows, TheNextPageIsAskedForWhenTheListsEndComesIntoViewAndOnlyThen) {
    KitContext kit;
    // Declared before the list, so the counter that the hook refers to outlives it.
    int asked = 0;
    ScoreHistoryList::Hooks hooks;
    hooks.loadMore = [&asked] { ++asked; };
    ScoreHistoryList history(kit, hooks);
    // The widget counts as shown and gets its layout and events, but no window appears on the
    // screen.
    history.setAttribute(Qt::WA_DontShowOnScreen);
    // Even at 52 a row, the height of one without header or divider, ten rows need 520. The list's
    // end therefore starts below the 300 in view.
    history.resize(400, 300);
    history.show();
    // Handling one event can queue another, so several rounds are run before anything is checked.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    QList<ProductDetail> items;
    for (int i = 0; i < 10; ++i)
        items << accrual(noon(5, 1), i + 1);
    // The flag says that more pages can come; it is what brings up the placeholder at the end.
    history.display(items, true, MotivationType::retail);
    settle();
    VirtualList* list = history.list();
    EXPECT_EQ(list->rowCount(), 10) << "every accrual shows, the last one too";
    EXPECT_TRUE(list->isEndRowShown());
    // QRect::bottom() is the last pixel inside the rectangle, so one more is the first free line:
    // the placeholder follows the tenth row without a gap or an overlap.
    EXPECT_EQ(list->endRowRect().top(), list->rowRect(9).bottom() + 1);
    EXPECT_EQ(asked, 0) << "a page asked for with its placeholder out of view";

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Polls while events run, up to five seconds, and goes on as soon as the request has been
    // made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
    EXPECT_TRUE(history.loadingRow()->isVisible());

    // The next page came: the placeholder moved below it, out of view, and waits however often
    // the list is drawn again.
    for (int i = 10; i < 20; ++i)
        items << accrual(noon(4, 1), i + 1);
    // display takes the whole list, old accruals included, not just the new page. The count is
    // kept here to show that drawing the same twenty twice asks for nothing.
    const int before = asked;
    history.display(items, true, MotivationType::retail);
    history.display(items, true, MotivationType::retail);
    settle();
    EXPECT_EQ(asked, before);
    // The last page: no placeholder, nothing to ask for at the end.
    history.display(items, false, MotivationType::retail);
    // Goes to the very end again, where the request came from before, so that only the missing
    // placeholder can explain the silence.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    EXPECT_FALSE(list->isEndRowShown());
    EXPECT_EQ(asked, before);
}

// For retail the main line is the detail name and the caption holds the product's name and the
// document number. For scoreMsb the main line is the group's name and the caption ends in the
// product's id.
TEST_F(ScoreHistoryRows, TextsFollowTheScheme) {
    ProductDetail d = accrual(noon(5, 1));
    const HistoryTexts retail = historyTexts(d, MotivationType::retail);
    EXPECT_EQ(retail.main, QStringLiteral("Кредитная карта с льготным периодом"));
    EXPECT_EQ(retail.captionHead + QStringLiteral(" • ") + retail.captionTail,
              QStringLiteral("Кредитные карты • 2218001/0435"));
    const HistoryTexts msb = historyTexts(d, MotivationType::scoreMsb);
    EXPECT_EQ(msb.main, QStringLiteral("Кредитные продукты"));
    // The accrual has no inn, so the head ends with the space after its label; with the space
    // before the bullet that makes two.
    EXPECT_EQ(msb.captionHead + QStringLiteral(" • ") + msb.captionTail, QStringLiteral("ИНН  • 101"));
    d.product.productDetailName.reset();
    // With neither a scheme nor a detail name the main line falls back to a text and isn't left
    // empty.
    EXPECT_EQ(historyTexts(d, std::nullopt).main, QStringLiteral("Нет значения"));
}

TEST(ScorePoints, WholeNumbersGroupWithANoBreakSpaceAndOnlyPointsCarryASign) {
    EXPECT_EQ(points(12000), QStringLiteral("12\u00A0000"));
    // The largest qint64 keeps all its digits, which formatting through a double would lose.
    EXPECT_EQ(points(std::numeric_limits<qint64>::max()), QStringLiteral("9\u00A0223\u00A0372\u00A0036\u00A0854\u00A0775\u00A0807"));
    // Zero carries no sign. The space after the plus below is an ordinary one, unlike the one
    // between the groups of digits.
    EXPECT_EQ(pointsWithSign(0), QStringLiteral("0"));
    EXPECT_EQ(pointsWithSign(500), QStringLiteral("+ 500"));
}

// At the same width of 400 the longer title makes the sheet 30 higher, 480 instead of 450. The
// height can be asked for before a sheet exists.
TEST(ScoreTransactionSheet, ItsHeightFollowsTheTitlesLinesAndAnUndatedOneIsUnknown) {
    KitContext kit;
    EXPECT_EQ(ZanthTransactionModalBottomSheet::heightFor(kit, QStringLiteral("Кредитные карты"), 400), 450);
    EXPECT_EQ(ZanthTransactionModalBottomSheet::heightFor(
                  kit, QStringLiteral("Кредитные карты выданные физическим лицам (кроме “Гравис”) в отделениях банка"), 400),
              480);
    ZanthTransactionModalBottomSheet::Settings settings;
    settings.title = QStringLiteral("Вклад");
    settings.score = 12000;
    ZanthTransactionModalBottomSheet sheet(kit, settings);
    auto* date = sheet.findChild<TextView*>(QStringLiteral("ZanthTransactionModalBottomSheet__date"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), QStringLiteral("Неизвестно"));
    EXPECT_EQ(sheet.findChild<TextView*>(QStringLiteral("ZanthTransactionModalBottomSheet__score"))->text(),
              QStringLiteral("+ 12\u00A0000"));
    // Without a position its view isn't created at all, so code looking it up by name must expect
    // null.
    EXPECT_FALSE(sheet.findChild<TextView*>(QStringLiteral("ZanthTransactionModalBottomSheet__position")));
}

// Shown in less than its height (the tour's picture gives it what the page leaves), the sheet is
// cut at its foot: its lines keep their places under the band and the coin.
TEST(ScoreTransactionSheet, InLessRoomItsLinesStayUnderTheBandAndTheCoin) {
    KitContext kit;
    ZanthTransactionModalBottomSheet::Settings settings;
    settings.title = QStringLiteral("Кредитные карты выданные физическим лицам (кроме “Гравис”)");
    settings.caption = QStringLiteral("Кредитные карты");
    settings.captionDetail = QStringLiteral("2218001/0435");
    settings.score = 500;
    QWidget page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(1200, 285);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    // The page owns the sheet and deletes it. The kit is declared before the page and so is still
    // there when the sheet goes.
    auto* sheet = new ZanthTransactionModalBottomSheet(kit, settings, &page);
    // Well below the 450 that even a short title asks for, so the sheet can't get its full height.
    sheet->setMaximumHeight(285);
    column->addWidget(sheet);
    page.show();
    QCoreApplication::processEvents();
    auto* caption = sheet->findChild<TextView*>(QStringLiteral("ZanthTransactionModalBottomSheet__caption"));
    ASSERT_TRUE(caption);
    // The coin hangs to 112.5 + 35 below the sheet's top.
    EXPECT_GE(caption->mapTo(sheet, QPoint(0, 0)).y(), 148) << "the sheet is " << sheet->height() << " high";
}

// The reached flag follows from the two numbers, and a score equal to the threshold counts as
// reached.
ProductInfo product(qint64 id, qint64 score, qint64 threshold, const QString& position = QStringLiteral("Кассир")) {
    return {id, QStringLiteral("Группа %1").arg(id), position, threshold, score, score >= threshold,
            QDateTime(QDate(2026, 5, 13), QTime(21, 0))};
}

// The product of another position is dropped first. The other two have 1500 + 750 = 2250 points
// and lack 250 + 1000 = 1250, which together make both thresholds, 2 × 1750 = 3500.
TEST(ScoreThresholds, TheRingAndTheBarCountThePointsStillToEarn) {
    ProductThresholdsPageState state(QStringLiteral("Кассир"), {});
    state.bindableProductInfo().setValue(
        {product(1, 1500, 1750), product(2, 750, 1750), product(3, 900, 100, QStringLiteral("Другая должность"))});
    const QList<ProductInfo> mine = state.productByPosition();
    ASSERT_EQ(mine.size(), 2);
    const ThresholdTotals totals = thresholdTotals(mine);
    EXPECT_EQ(totals.score, 2250);
    EXPECT_EQ(totals.score + totals.remaining, 3500);
    const auto map = state.dataMap(true);
    // One entry for each of the two products, then "emptySpace" with the 1250 still to earn. The
    // open part must come last to close the ring after the products.
    ASSERT_EQ(map.size(), 3);
    EXPECT_EQ(map.last().first, QStringLiteral("emptySpace"));
    EXPECT_EQ(map.last().second, 1250);
    EXPECT_TRUE(state.dataMap(false).isEmpty());
    // A group above its threshold leaves nothing to earn.
    EXPECT_EQ(thresholdTotals({product(4, 900, 500)}).remaining, 0);
    // The index wraps around, so a list with more products than colours still gets one for each.
    EXPECT_EQ(getColorByIndex(10), getColorByIndex(0));
    EXPECT_TRUE(ProductThresholdsPageState(QString(), {}).productByPosition().isEmpty());
}

// The types are given as scoreMsb, retail and the rows come out reversed. The checked state is
// spoken as a suffix to the row's accessible name, and two rows have a single divider.
TEST(ScoreRoleSheet, ListsTheTypesLastToFirstWithTheCurrentChecked) {
    KitContext kit;
    QList<MotivationType> chosen;
    ScoreMotivationRoleChangeViewBottomSheet sheet(
        kit, [&chosen](MotivationType type) { chosen << type; }, MotivationType::retail,
        {MotivationType::scoreMsb, MotivationType::retail});
    const auto rows = sheet.findChildren<InkSurface*>(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet__row"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Розничный бизнес, выбрано"));
    EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("МСБ и МБ"));
    EXPECT_EQ(sheet.findChildren<QWidget*>(QStringLiteral("ScoreMotivationRoleChangeViewBottomSheet__divider")).size(), 1);
    // Triggers the row directly, without a mouse event; the callback must get the type of that
    // row, not the current one.
    rows[1]->trigger();
    EXPECT_EQ(chosen, QList<MotivationType>{MotivationType::scoreMsb});
}

TEST(ScorePainters, ThePointSignAndTheStarsFillWhereTheyShould) {
    KitContext kit;
    ZanthPointIcon active(kit, 40, true);
    ZanthPointIcon inactive(kit, 40, false);
    // The image is cleared first because a new QImage holds undefined pixels. Rendering with
    // DrawChildren alone leaves out the window background, so what the icon doesn't paint stays
    // transparent.
    const auto draw = [](QWidget& widget) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    const QImage on = draw(active);
    const QImage off = draw(inactive);
    // A corner of the rounded square stays clear; its edge is the fill; the letter's stem is white.
    EXPECT_EQ(on.pixelColor(0, 0).alpha(), 0);
    // The middle of the top edge, two pixels in: past the outline's soft edge and above the
    // letter, so the pixel is the pure fill.
    EXPECT_EQ(on.pixelColor(20, 2).rgb(), QColor(0xFF42AB44).rgb());
    EXPECT_EQ(off.pixelColor(20, 2).rgb(), QColor(0xFFB0B1B2).rgb());
    const QPainterPath letter = pointLetterPath(40);
    const QRectF box = letter.boundingRect();
    EXPECT_TRUE(letter.contains(QPointF(box.left() + 1, box.center().y())));
    // Right of the centre and 70 percent down the letter is open, so a filled bounding box would
    // fail here.
    EXPECT_FALSE(letter.contains(QPointF(box.center().x() + 1, box.top() + box.height() * 0.7)));
    // The star's tips touch the middle of each side and its corners stay empty.
    const QPainterPath star = starPath(QRectF(0, 0, 100, 100));
    EXPECT_TRUE(star.contains(QPointF(50, 50)));
    EXPECT_TRUE(star.contains(QPointF(50, 3)));
    EXPECT_FALSE(star.contains(QPointF(10, 10)));
    EXPECT_EQ(starDecoration(312, 118).size(), 3);
    // The sheet's band keeps its rectangle and is cut at the middle of its bottom.
    const QPainterPath band = stackingCardClip(400, 120);
    // At the height of 110 the band is there near its left side but missing in the middle. At 60
    // the middle is filled again, so the cut doesn't reach that far up.
    EXPECT_TRUE(band.contains(QPointF(20, 110)));
    EXPECT_FALSE(band.contains(QPointF(200, 110)));
    EXPECT_TRUE(band.contains(QPointF(200, 60)));
}

} // namespace
} // namespace zanth::score

namespace zanth::score {
namespace {

// This block reopens the same unnamed namespace, so accrual and noon from above can be used here.
TEST(ScoreBadInput, LargeRepliesAndMarkupReadAndShowAsTheyAre) {
    // 500 years in the offer, in their order.
    boost::json::object years;
    // Inserted from 2500 down to 2001, which is 500 keys. The object keeps that order, so sorting
    // anywhere on the way would put 2001 first.
    for (int y = 2500; y > 2000; --y)
        years[std::to_string(y)] = boost::json::object{{"1", boost::json::array{1, 2, 3}}};
    const PossibleDates dates = PossibleDates::fromJson(years);
    ASSERT_EQ(dates.years.size(), 500);
    EXPECT_EQ(dates.years.first().year, QStringLiteral("2500"));
    EXPECT_EQ(dates.years.last().year, QStringLiteral("2001"));
    // 10,000 accruals of one day: one header, rows of a known height.
    QList<ProductDetail> many;
    for (int i = 0; i < 10000; ++i)
        many << accrual(noon(5, 1), i);
    const QList<HistoryRow> rows = historyRows(many, MotivationType::retail);
    ASSERT_EQ(rows.size(), 10000);
    // A header comes only where the date changes, so ten thousand accruals of one day share the
    // first row's.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const HistoryRow& r) { return r.header; }), 1);
    // A mailbox with markup stays text.
    KitContext kit;
    // Made without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<QWidget> alert(makeInfoAlertMessage(kit, QStringLiteral("<b>x</b>@lumo.test"), nullptr));
    auto* text = alert->findChild<QLabel*>(QStringLiteral("ZanthInfoAlertMessage__text"));
    ASSERT_TRUE(text);
    // The label's text has the markup escaped, while the accessible name keeps the raw characters,
    // as a screen reader would otherwise read out the entities.
    EXPECT_TRUE(text->text().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;@lumo.test")));
    EXPECT_TRUE(text->accessibleName().endsWith(QStringLiteral("<b>x</b>@lumo.test")));
    // No mailbox: the sentence alone, ending with its space.
    std::unique_ptr<QWidget> bare(makeInfoAlertMessage(kit, std::nullopt, nullptr));
    EXPECT_TRUE(bare->findChild<QLabel*>(QStringLiteral("ZanthInfoAlertMessage__text"))->accessibleName().endsWith(
        QStringLiteral("на почту ")));
}

// The home card's title and date over its gradient, in both themes, on a phone's width and a wide
// one: each reads at its ratio where its line starts and where it ends, towards the pale end.
TEST(ScoreHomeCard, ItsTextsReadOnTheGradientInBothThemesAndWidths) {
    // Before any text is laid out, since the width of the lines, and so the places measured below,
    // depends on the fonts.
    registerAppFonts();
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        KitContext kit(brightness);
        for (const int width : {312, 700}) {
            QWidget window;
            window.setAttribute(Qt::WA_DontShowOnScreen);
            // The window is filled with the theme's own background, so whatever shows around or
            // through the card has the colour it is judged against.
            window.setAutoFillBackground(true);
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, qcolor(kit.theme().colors().background));
            window.setPalette(palette);
            // Leaves 24 on either side of the card: 360 wide for 312, 748 for 700.
            window.resize(width + 48, 200);
            ZanthDashboardScoreMotivation::Settings settings;
            settings.title = QStringLiteral("Баллы за Октябрь");
            settings.subtitle = QStringLiteral("Обновлено: 30 октября, 10:15");
            settings.type = DashboardCardType::retail;
            settings.points = 12000;
            auto* card = new ZanthDashboardScoreMotivation(kit, settings, &window);
            card->setGeometry(24, 24, width, ZanthDashboardScoreMotivation::kHeight);
            window.show();
            QCoreApplication::processEvents();
            // The pixels are looked up by widget coordinates below, which relies on one image
            // pixel per unit.
            const QImage drawn = window.grab().toImage();
            const std::string where = "brightness " + std::to_string(int(brightness)) + ", width " + std::to_string(width);
            QStringList low;
            for (const LowContrast& found : lowContrastTexts(window, drawn, kit.theme()))
                low << found.text + ": " + found.detail;
            EXPECT_TRUE(low.isEmpty()) << where << ": " << low.join("; ").toStdString();
            // The gradient's columns under each line's two ends, just under the line.
            for (const char* name : {"ZanthDashboardScoreMotivation__title", "ZanthDashboardScoreMotivation__subtitle"}) {
                auto* text = card->findChild<TextView*>(QString::fromLatin1(name));
                ASSERT_TRUE(text) << name;
                // The width of the text as laid out, not of its view, which may reach further; its
                // end is where the gradient has to be sampled.
                const int lineWidth = int(text->box().sizeForWidth(text->width()).width());
                const QPoint start = text->mapTo(&window, QPoint(1, text->height() - 1));
                const QPoint end = text->mapTo(&window, QPoint(lineWidth - 1, text->height() - 1));
                for (const QPoint at : {start, end}) {
                    // Makes the sampled pixel opaque, so the contrast is worked out from its
                    // colour alone.
                    const QRgb ground = drawn.pixel(at) | 0xFF000000u;
                    // Takes the text's declared colour, not a pixel of a letter, whose smoothed
                    // edges are already mixed with the ground.
                    EXPECT_GE(groundContrast(text->style().colour.rgb(), ground), 4.5)
                        << where << ", " << name << " at x " << at.x() << ": "
                        << QColor(ground).name().toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace zanth::score
