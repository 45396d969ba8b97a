// The payslips page over the stand: the months from October 2023 in the dropdown, the chosen
// month's tile and the payslip address it opens, no months, and a failure whose dialog leaves.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/payslips/pages/payslips_page.h"
#include "zanth_profile/payslips/stores/payslips_state_local.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;
using testsupport::textsShowing;

namespace {

// ICU's ru yMMMM keeps the year and "г." together with a narrow no-break space.
const QString kOctober2023 = QStringLiteral("Октябрь 2023\u202Fг.");
constexpr const char* kPeriods = "/lumo-user-auth/api/v1/rl/periods";

// Shows the page in a real window and records what it asks of the outside: payslips to open,
// errors to show and requests to close. A test calls open(), waits for the load and then reads the
// page or these records.
class PayslipsPageStand : public SignedInStand {
protected:
    // The window goes first and takes the page with it, while the services behind the page still
    // stand. Events still queued are then run before the base is torn down.
    void TearDown() override {
        window.reset();
        drainEvents();
        SignedInStand::TearDown();
    }

    // Builds a new window on each call and replaces the one before, so a test may open the page
    // several times.
    PayslipsPage* open() {
        PayslipsPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.state = new PayslipsStateLocal(usersRepository());
        // The callbacks write into the test object, so the window must not outlive it; TearDown()
        // sees to that.
        c.openPdf = [this](Attachment attachment) { opened << attachment; };
        // Notes the error and finishes at once, as if the dialog had been dismissed right away, so
        // the page can go on to what follows the dialog.
        c.showError = [this](QString error, QString) -> QCoro::Task<void> {
            errors << error;
            co_return;
        };
        c.close = [this] { ++closed; };
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        page = new PayslipsPage(std::move(c));
        column->addWidget(page);
        new OverlayLayer(window.get());
        window->show();
        return page;
    }
    // True once the load is over, whether months came or not; the caller still has to check which
    // view is shown.
    bool loaded() {
        return waitUntil([this] { return page->shows() != PayslipsPage::Shows::loading; });
    }
    // Opens the dropdown and clicks its item, as a person would.
    void choose(int index) {
        QTest::mouseClick(page->dropdown(), Qt::LeftButton);
        ASSERT_TRUE(page->dropdown()->menu());
        // Items are found by object name, numbered from zero in the order of the dropdown's
        // options.
        QWidget* item =
            page->dropdown()->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(index));
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        QTest::mouseClick(item, Qt::LeftButton);
        // The tile alone would not do: on a second choice the earlier month's tile may still be
        // there, so the chosen index must match too.
        ASSERT_TRUE(waitUntil(
            [this, index] { return page->tile() != nullptr && page->dropdown()->chosenIndex() == index; }));
    }
    // Puts the query into a map, so comparisons ignore the order of the parameters. If a key came
    // twice, the later value would stay.
    QMap<QString, QString> queryOf(const Attachment& attachment) const {
        QMap<QString, QString> items;
        for (const auto& [key, value] : QUrlQuery(QUrl(attachment.url)).queryItems())
            items.insert(key, value);
        return items;
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout; the pointer is no longer valid once the window is
    // reset.
    PayslipsPage* page = nullptr;
    QList<Attachment> opened;
    QStringList errors;
    int closed = 0;
};

// Walks the whole path from the loaded months to the address: a finished month opened by a tap,
// then the current one opened from the keyboard.
TEST_F(PayslipsPageStand, TheChosenMonthsTileOpensItsPayslip) {
    open();
    EXPECT_EQ(textsShowing(window.get(), "Расчетный лист").size(), 1);
    ASSERT_TRUE(loaded());
    ASSERT_EQ(page->shows(), PayslipsPage::Shows::periods);
    EXPECT_EQ(textsShowing(window.get(),
                           QStringLiteral("Расчетные листы будут доступны начиная с\u00A0октября 2023 г."))
                  .size(),
              1);
    const QList<ZanthDropdownOption> items = page->dropdown()->settings().items;
    // October 2023 to November 2024 makes 3 months and then 11, so the indexes run from 0 to 13,
    // oldest first.
    ASSERT_EQ(items.size(), 14);
    EXPECT_EQ(items.first().title, kOctober2023);
    EXPECT_EQ(page->dropdown()->settings().hint, "Выберите месяц");
    EXPECT_EQ(textsShowing(window.get(),
                           "Для просмотра вашего расчетного листа выберите любой месяц начиная с "
                           "октября 2023 года.")
                  .size(),
              1);
    EXPECT_FALSE(page->tile());

    choose(0);
    // The tile takes the place of the hint once a month is chosen.
    EXPECT_FALSE(page->hint());
    EXPECT_EQ(textsShowing(page->tile(), kOctober2023).size(), 1);
    testsupport::tap(page->tile());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].title, kOctober2023);
    // The path is checked by its end and the host against the back end's own, so the test does not
    // depend on where the stand is running.
    EXPECT_TRUE(QUrl(opened[0].url).path().endsWith("/lumo-user-auth/api/v1/rl/download"));
    EXPECT_EQ(QUrl(opened[0].url).host(), QUrl(api().backendUrl()).host());
    // The whole map is compared, so a parameter too many fails as surely as a missing one. The
    // dates are the first and last days of the month.
    EXPECT_EQ(queryOf(opened[0]),
              (QMap<QString, QString>{{"periodBeginDate", "2023-10-01"}, {"periodEndDate", "2023-10-31"}}));

    // The month under way has no end: the address asks by its beginning alone. Enter presses the tile.
    choose(13);
    EXPECT_EQ(textsShowing(page->tile(), QStringLiteral("Ноябрь 2024\u202Fг.")).size(), 1);
    auto* button = page->tile()->findChild<InkSurface*>("PayslipTileButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Ноябрь 2024\u202Fг."));
    // The tile's button must be reachable with Tab, or the Enter key tested below would be of no
    // use to a keyboard user.
    EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(queryOf(opened[1]), (QMap<QString, QString>{{"periodBeginDate", "2024-11-01"}}));
    // Two months were chosen and opened, yet the list was asked once: a choice works from the
    // months already loaded.
    EXPECT_EQ(stand.requests(kPeriods).size(), 1u);
}

// An empty list and a reply with no data at all must both end in the empty view and not be taken
// for a failure.
TEST_F(PayslipsPageStand, NoMonthsSayNoPayslips) {
    for (const char* reply : {R"({"success": true, "errors": [], "data": {"rlList": []}})",
                              R"({"success": true, "errors": []})"}) {
        SCOPED_TRACE(reply);
        stand.script({.method = "GET", .path = kPeriods, .json = reply});
        open();
        ASSERT_TRUE(loaded());
        EXPECT_EQ(page->shows(), PayslipsPage::Shows::empty);
        EXPECT_EQ(textsShowing(window.get(), "Нет доступных расчетных листов").size(), 1);
        // Closes this round's page before the next reply is scripted, so the next request comes
        // from the new page.
        window.reset();
    }
}

TEST_F(PayslipsPageStand, AFailureShowsItsDialogAndThenLeaves) {
    stand.script({.method = "GET", .path = kPeriods, .status = 500, .json = R"({"success": false})"});
    open();
    // Waits for the close and not for the load, since closing is the last step after the error has
    // been shown.
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Не удалось загрузить расчетные листы")) << errors[0].toStdString();
    EXPECT_EQ(page->shows(), PayslipsPage::Shows::empty);
}

// The end date differs and the month is the same, so the two must compare equal as options.
TEST(PayslipPeriodDropdownOption, TwoPeriodsOfOneMonthAreOneOption) {
    PayslipPeriod first;
    first.periodBeginDate = QDateTime(QDate(2023, 10, 1), QTime(0, 0));
    PayslipPeriod second = first;
    second.periodEndDate = QDateTime(QDate(2023, 10, 15), QTime(0, 0));
    const auto a = PayslipPeriodDropdownOption::of(first);
    const auto b = PayslipPeriodDropdownOption::of(second);
    EXPECT_EQ(a.title, kOctober2023);
    // The cast has the options compared as plain ZanthDropdownOption values, the type in which the
    // dropdown holds its items.
    EXPECT_TRUE(static_cast<const ZanthDropdownOption&>(a) == b);
}

} // namespace
