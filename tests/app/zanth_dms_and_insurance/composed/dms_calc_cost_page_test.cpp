// The surcharge calculator over the stand on a frozen clock, driven through its own controls: the
// programme dropdown by keys, the month wheels, the button, the result and failure dialogs and
// the history.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/clock.h"
#include "zanth_dms_and_insurance/pages/dms_calc_cost_page.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"
#include "zanth_dms_and_insurance/stores/dms_calculate_state.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace zanth::dms {
namespace {

using testing_support::runSync;

class DmsCalcCostPageTest : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        clock::setNow([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 0)); });
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05"})");
        repository = std::make_unique<DmsRepository>(api(), userErrors());
        policy = std::make_unique<DmsState>([this] { return repository.get(); });
        window.resize(1000, 760);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        host = new ZanthOverlayHost(kit(), &window);
        modals = std::make_unique<ZanthModals>(kit(), *host);
        window.show();
    }
    void TearDown() override {
        page.reset();
        modals.reset();
        policy.reset();
        repository.reset();
        clock::setNow({});
        SignedInStand::TearDown();
    }
    static KitContext& kit() { return ServiceRegistry::instance().get<KitContext>(); }
    static bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // The policy as the medical page leaves it: loaded, the default start set.
    void loadPolicy() {
        runSync(policy->loadDms());
        policy->setDateStartCalcDms();
    }
    DmsCalcCostPage* open() {
        DmsCalcCostPage::Settings s;
        s.policy = policy.get();
        s.repository = [this] { return repository.get(); };
        ZanthModals* shown = modals.get();
        s.modals = [shown] { return shown; };
        s.leave = [this] { ++left; };
        page = std::make_unique<DmsCalcCostPage>(kit(), s, &window);
        page->setGeometry(window.rect());
        page->show();
        settleUntil([this] { return !page->programsState()->isLoading() && !page->loadingVeil()->isVisible(); });
        // The reactions start after the first frame.
        QCoreApplication::processEvents();
        return page.get();
    }
    QList<ZanthAlertDialog*> dialogs() const {
        QList<ZanthAlertDialog*> shown;
        for (ZanthAlertDialog* d : window.findChildren<ZanthAlertDialog*>())
            if (d->isVisible())
                shown << d;
        return shown;
    }
    QStringList dialogTitles() const {
        QStringList titles;
        for (ZanthAlertDialog* d : dialogs())
            titles << d->settings().title;
        return titles;
    }
    static ZanthActionButton* buttonOf(QWidget* root, const QString& caption) {
        for (ZanthActionButton* b : root->findChildren<ZanthActionButton*>())
            if (b->settings().text == caption && b->isVisibleTo(root->window()))
                return b;
        return nullptr;
    }
    void closeDialogs() {
        while (!dialogs().isEmpty()) {
            const qsizetype before = dialogs().size();
            testsupport::tap(buttonOf(dialogs().last(), QStringLiteral("Хорошо")));
            ASSERT_TRUE(settleUntil([&] { return dialogs().size() < before; }));
        }
    }
    QStringList offered() const {
        QStringList titles;
        for (const ZanthDropdownOption& o : page->programDropdown()->settings().items)
            titles << o.title;
        return titles;
    }
    // Opens the dropdown by keys and picks the entry `steps` down: the first is 1.
    void pickByKeys(int steps) {
        page->programDropdown()->setFocus();
        QTest::keyClick(page->programDropdown(), Qt::Key_Space);
        ASSERT_TRUE(settleUntil([&] { return page->programDropdown()->menu() != nullptr; }));
        QWidget* menu = page->programDropdown()->menu();
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : menu, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : menu, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void press() {
        testsupport::tap(page->calculateButton());
        QCoreApplication::processEvents();
    }
    QWidget* monthSheet() const { return testsupport::labelled(&window, QStringLiteral("DmsCalcCostMonthSheet")); }
    void openMonthSheet() {
        QLineEdit* field = page->dateField()->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        ASSERT_TRUE(settleUntil([&] { return monthSheet() != nullptr; }));
    }
    ZanthWheelColumn* monthWheel() const {
        auto* wheel = monthSheet()->findChild<ExtWheelDatePicker*>(QStringLiteral("dmsDatePickerKey"));
        return wheel ? wheel->columns().value(1) : nullptr;
    }
    void turnMonthDown(int steps) {
        ZanthWheelColumn* column = monthWheel();
        ASSERT_TRUE(column);
        column->setFocus();
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(column, Qt::Key_Down);
            ASSERT_TRUE(settleUntil([&] { return !column->isScrolling(); }));
        }
        settleUntil([] { return false; }, ZanthWheelColumn::kMoveMs);
    }

    std::unique_ptr<DmsRepository> repository;
    std::unique_ptr<DmsState> policy;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    std::unique_ptr<DmsCalcCostPage> page;
    int left = 0;
};

TEST_F(DmsCalcCostPageTest, ADearerProgrammeGivesItsSurchargeOnEveryPressAndTheHistoryKeepsEach) {
    loadPolicy();
    open();
    EXPECT_EQ(offered(), (QStringList{"Бизнес РФ", "Бизнес", "Премиум"}));
    EXPECT_FALSE(page->calculateButton()->showsEnabled()) << "no programme chosen yet";
    EXPECT_EQ(page->dateField()->shownText(), QStringLiteral("01.04.2025"));
    ASSERT_TRUE(page->endDateBox());
    EXPECT_EQ(page->endDateBox()->accessibleName(), QStringLiteral("Дата окончания текущей программы – 31.12.2025"));
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(page->historyTile(), nullptr);

    pickByKeys(2);
    ASSERT_TRUE(page->calculateState()->selectDmsProgram());
    EXPECT_EQ(page->calculateState()->selectDmsProgram()->name, QStringLiteral("Бизнес"));
    EXPECT_EQ(page->programDropdown()->chosenIndex(), 1);
    ASSERT_TRUE(page->calculateButton()->showsEnabled());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        press();
        ASSERT_TRUE(settleUntil([&] { return dialogs().size() == 1; }));
        EXPECT_EQ(dialogTitles(), QStringList{QString::fromUtf8("Сумма доплаты — 15\u00a0068,49 ₽")});
        closeDialogs();
        ASSERT_EQ(policy->calculateHistory().size(), round);
    }
    ASSERT_TRUE(page->historyTile());
    testsupport::tap(page->historyTile());
    ASSERT_TRUE(settleUntil([&] { return page->historyTile()->isExpanded() && !page->historyTile()->isAnimating(); }));
    const QStringList shown = page->texts();
    EXPECT_EQ(shown.count(QStringLiteral("Программа: Бизнес")), 2) << shown.join('|').toStdString();
    EXPECT_EQ(shown.count(QString::fromUtf8("Сумма доплаты - 15\u00a0068,49 ₽")), 2);

    // The history is the policy store's: a new calculator shows it again.
    page.reset();
    open();
    ASSERT_TRUE(page->historyTile());
    EXPECT_EQ(policy->calculateHistory().size(), 2);
}

TEST_F(DmsCalcCostPageTest, TheMonthReachesTheCalculationOnlyWhenChosen) {
    loadPolicy();
    open();
    pickByKeys(2);

    // Turned and cancelled: neither the field nor the period moves.
    openMonthSheet();
    turnMonthDown(1);
    testsupport::tap(monthSheet()->findChild<DateTimePickerActionButtons*>()->cancelButton());
    ASSERT_TRUE(settleUntil([&] { return monthSheet() == nullptr; }));
    EXPECT_EQ(page->dateField()->shownText(), QStringLiteral("01.04.2025"));
    EXPECT_EQ(page->calculateState()->startOfActionNewDms(), QDateTime(QDate(2025, 4, 1), QTime(0, 0)));

    // The wheels open at the default start again; two months on and chosen: 1 June.
    openMonthSheet();
    ASSERT_TRUE(monthWheel());
    const int opened = monthWheel()->selectedItem();
    turnMonthDown(2);
    EXPECT_EQ(monthWheel()->selectedItem(), opened + 2);
    testsupport::tap(monthSheet()->findChild<DateTimePickerActionButtons*>()->confirmButton());
    ASSERT_TRUE(settleUntil([&] { return monthSheet() == nullptr; }));
    EXPECT_EQ(page->dateField()->shownText(), QStringLiteral("01.06.2025"));
    press();
    ASSERT_TRUE(settleUntil([&] { return dialogs().size() == 1; }));
    // 214 days of 365 from 1 June: 20000 / 365 * 214.
    EXPECT_EQ(page->calculateState()->surchargeAmount(), QStringLiteral("11726.03"));
    closeDialogs();

    // Nothing before the default start and nothing after November can be chosen.
    openMonthSheet();
    turnMonthDown(12);
    testsupport::tap(monthSheet()->findChild<DateTimePickerActionButtons*>()->confirmButton());
    ASSERT_TRUE(settleUntil([&] { return monthSheet() == nullptr; }));
    EXPECT_EQ(page->dateField()->shownText(), QStringLiteral("01.11.2025"));
}

TEST_F(DmsCalcCostPageTest, EveryFailedCalculationShowsItsDialog) {
    // No policy loaded: every press fails, and each shows its dialog.
    policy->setDateStartCalcDms();
    open();
    EXPECT_EQ(page->endDateBox(), nullptr);
    EXPECT_EQ(offered(), (QStringList{"Стандарт РФ", "Стандарт", "Бизнес РФ", "Бизнес", "Премиум"}))
        << "without a policy every programme costs more";
    pickByKeys(1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press();
        ASSERT_TRUE(settleUntil([&] { return dialogs().size() == 1; }));
        EXPECT_EQ(dialogTitles(), QStringList{QStringLiteral("Расчет не произведен")});
        EXPECT_EQ(dialogs().first()->settings().description, DmsCalculateState::noPolicyText());
        closeDialogs();
    }
    EXPECT_TRUE(policy->calculateHistory().isEmpty());
}

TEST_F(DmsCalcCostPageTest, ProgrammesThatFailToLoadOfferARetryThatLeavesOneDialog) {
    loadPolicy();
    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), "[]");
    open();
    ASSERT_TRUE(settleUntil([&] { return dialogs().size() == 1; }));
    EXPECT_EQ(dialogTitles(), QStringList{QStringLiteral("Произошла ошибка")});
    EXPECT_EQ(dialogs().first()->settings().description, DmsProgramsState::emptyListText());
    EXPECT_TRUE(offered().isEmpty());

    // Failing again: one dialog, still the error.
    stand.clearRequests();
    testsupport::tap(buttonOf(dialogs().first(), QStringLiteral("Повторить попытку")));
    ASSERT_TRUE(settleUntil([&] { return !stand.requests(QStringLiteral("/lumo-dms/api/v1/dms/program/list")).empty() &&
                                         !page->programsState()->isLoading(); }));
    settleUntil([] { return false; }, 200);
    EXPECT_EQ(dialogTitles(), QStringList{QStringLiteral("Произошла ошибка")});

    // Succeeding: no dialog, the dearer programmes offered.
    stand.control("PUT", QStringLiteral("/_stand/dms/programs"),
                  R"([{"id": 1, "name": "Стандарт", "cost": 40000}, {"id": 5, "name": "Премиум", "cost": 76500}])");
    testsupport::tap(buttonOf(dialogs().first(), QStringLiteral("Повторить попытку")));
    ASSERT_TRUE(settleUntil([&] { return dialogs().isEmpty(); }));
    EXPECT_EQ(offered(), QStringList{"Премиум"});
    EXPECT_EQ(left, 0);

    // The cross leaves the calculator.
    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), "[]");
    page.reset();
    open();
    ASSERT_TRUE(settleUntil([&] { return dialogs().size() == 1; }));
    testsupport::tap(dialogs().first()->closeButton());
    ASSERT_TRUE(settleUntil([&] { return dialogs().isEmpty(); }));
    EXPECT_EQ(left, 1);
}

TEST_F(DmsCalcCostPageTest, NothingDearerLeavesTheDropdownEmptyAndTheButtonDisabledWithoutAnError) {
    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"),
                  R"({"policyNumber": "001", "program": {"id": 5, "name": "Премиум", "cost": 76500}})");
    loadPolicy();
    open();
    EXPECT_TRUE(offered().isEmpty());
    EXPECT_FALSE(page->calculateButton()->showsEnabled());
    settleUntil([] { return false; }, 100);
    EXPECT_TRUE(dialogs().isEmpty());
}

} // namespace
} // namespace zanth::dms
