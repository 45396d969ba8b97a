// The default start of a dearer programme on a frozen clock, the surcharge and its text, and the
// programmes offered.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_dms_and_insurance/models/surcharge.h"
#include "zanth_dms_and_insurance/stores/dms_calculate_state.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <gtest/gtest.h>

namespace zanth::dms {
namespace {

// Checks the calculation side of insurance without a server: the default start date, the surcharge
// and its text, the card texts and the filter of offered programmes. The policy is put straight
// into the state, and the calculator reads it from there and adds its results to that state's
// history. Dates depend on the frozen clock, so it is set before the start date is computed.
// Disposing the state drops the policy and the history but not the flag that hides the calculator.
class DmsStores : public testing_support::FrozenTimeTest {
protected:
    // The lookup gives no repository, so the state holds only what a test puts in.
    DmsState policy{[]() -> DmsRepository* { return nullptr; }};

    void holdPolicyOf(double cost) {
        Dms dms;
        dms.dmsProgram = DmsProgram{2, QStringLiteral("Стандарт"), cost};
        policy.bindableDms().setValue(dms);
    }
};

TEST_F(DmsStores, TheDefaultStartFollowsTheDayAndOnceHiddenStaysHidden) {
    struct Case {
        QDateTime today;
        QDate start;
        bool hidden;
    };
    // The start is the first of next month if at least eleven days remain, otherwise the first of
    // the month after. From 21 October there are 11 days to 1 November, which stands; from 22
    // March there are 10 days to 1 April, so it becomes 1 May. A start in December or in the next
    // year hides the calculator.
    const Case cases[] = {
        {local(2025, 3, 5, 9), {2025, 4, 1}, false},     {local(2025, 3, 22, 9), {2025, 5, 1}, false},
        {local(2025, 10, 21, 9), {2025, 11, 1}, false},  {local(2025, 10, 25, 9), {2025, 12, 1}, true},
        {local(2025, 11, 25, 9), {2026, 1, 1}, true},    {local(2025, 12, 10, 9), {2026, 1, 1}, true},
        {local(2025, 12, 31, 23, 59), {2026, 2, 1}, true}, {local(2024, 2, 19, 9), {2024, 3, 1}, false},
        {local(2024, 2, 20, 9), {2024, 4, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        freezeAt(c.today);
        // A new state for each case, because the hidden flag would carry over from one to the
        // next.
        DmsState fresh([]() -> DmsRepository* { return nullptr; });
        fresh.setDateStartCalcDms();
        EXPECT_EQ(fresh.dateStartCalcDms(), QDateTime(c.start, QTime(0, 0)));
        EXPECT_EQ(fresh.hideCalculateDms(), c.hidden);
    }
    freezeAt(local(2025, 10, 25, 9));
    policy.setDateStartCalcDms();
    ASSERT_TRUE(policy.hideCalculateDms());
    // Back to an early date: the start is computed anew as 1 April, but the flag stays set, even
    // after dispose().
    freezeAt(local(2025, 3, 5, 9));
    policy.setDateStartCalcDms();
    EXPECT_EQ(policy.dateStartCalcDms(), local(2025, 4, 1));
    EXPECT_TRUE(policy.hideCalculateDms()) << "hidden for as long as the program runs";
    policy.dispose();
    EXPECT_TRUE(policy.hideCalculateDms());
}

TEST(DmsSurcharge, TheTextRoundsTheExactValueWithTiesAwayFromZero) {
    struct Case {
        double amount;
        const char* text;
    };
    // Rounding works on the double as stored. 0.125 is an exact tie and goes up to 0.13, but 2.675
    // is stored slightly below its decimal form and gives 2.67, while 0.005 is stored slightly
    // above and gives 0.01. Whole results lose their decimals, so 99.999 becomes 100, and -0.001
    // becomes 0 without a minus.
    for (const Case& c : {Case{15068.493150684932, "15068.49"}, Case{27500.0, "27500"}, Case{0, "0"},
                          Case{0.125, "0.13"}, Case{-0.125, "-0.13"}, Case{2.675, "2.67"}, Case{0.005, "0.01"},
                          Case{9.995, "9.99"}, Case{99.999, "100"}, Case{-0.001, "0"}, Case{1234567.5, "1234567.50"}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(surchargeText(c.amount), QString::fromUtf8(c.text));
    }
}

TEST_F(DmsStores, ThePriceOfADearerProgrammeFromTheChosenMonth) {
    freezeAt(local(2025, 3, 5, 9));
    holdPolicyOf(40000);
    policy.setDateStartCalcDms();
    DmsCalculateState calculator(policy);
    calculator.initialize();
    EXPECT_EQ(calculator.dateController().text(), QStringLiteral("01.04.2025"));
    // The date is already filled in, but no programme has been chosen yet.
    EXPECT_FALSE(calculator.isValid());

    struct Case {
        QDateTime picked;
        double cost;
        const char* text;
    };
    // The surcharge is the cost difference times the days left in the year, over the days in that
    // year. From 1 April 2025 that is 20000 * 275 / 365 = 15068.49; from 1 February 2024 it is
    // 20000 * 335 / 366 = 18306.01. 15 March is priced as 1 April, because a start falls on the
    // first of a month.
    for (const Case& c : {Case{local(2025, 4, 1), 60000, "15068.49"}, Case{local(2025, 3, 15), 60000, "15068.49"},
                          Case{local(2024, 2, 1), 60000, "18306.01"}, Case{local(2025, 4, 1), 76500, "27500"},
                          Case{local(2025, 4, 1), 40000, "0"}, Case{local(2025, 1, 1), 60000, "20000"}}) {
        SCOPED_TRACE(c.picked.toString(Qt::ISODate).toStdString());
        calculator.setDmsProgram({4, QStringLiteral("Бизнес"), c.cost});
        calculator.setDateNewDms(c.picked);
        calculator.calculatePrice();
        EXPECT_EQ(calculator.surchargeAmount(), QString::fromUtf8(c.text));
        EXPECT_TRUE(calculator.error().isEmpty());
    }
    // The field shows the month only once it is chosen.
    EXPECT_EQ(calculator.dateController().text(), QStringLiteral("01.04.2025"));
    // The last case left 1 January as the picked date; saving is what copies it into the field.
    calculator.saveDateNewDms();
    EXPECT_EQ(calculator.dateController().text(), QStringLiteral("01.01.2025"));

    // Every successful press is a change, the same text again too; each adds one entry.
    int changes = 0;
    const QPropertyNotifier counting = calculator.bindableSurchargeAmount().addNotifier([&] { ++changes; });
    calculator.calculatePrice();
    calculator.addCalculateHistory();
    calculator.calculatePrice();
    calculator.addCalculateHistory();
    // Two presses give at least four notifications although the text ends as the same 20000, so a
    // press must change the value on the way and not just set it again.
    EXPECT_GE(changes, 4);
    ASSERT_EQ(policy.calculateHistory().size(), 2);
    EXPECT_EQ(policy.calculateHistory()[1], (CalculateHistory{{4, QStringLiteral("Бизнес"), 60000}, QStringLiteral("20000")}));

    policy.dispose();
    EXPECT_TRUE(policy.calculateHistory().isEmpty()) << "the history leaves with the user";
    EXPECT_FALSE(policy.dms()) << "the policy leaves with the user";
    // The programme and date are still chosen, but without a policy there is no cost to subtract,
    // so the amount is cleared and an error set.
    calculator.calculatePrice();
    EXPECT_FALSE(calculator.surchargeAmount());
    EXPECT_EQ(calculator.error(), DmsCalculateState::noPolicyText());
}

TEST_F(DmsStores, TheCardsTextsFollowThePolicy) {
    EXPECT_EQ(policy.bindablePolicyNumber().value(), QString());
    Dms dms;
    dms.policyNumber = QStringLiteral("ДМС-1");
    policy.bindableDms().setValue(dms);
    EXPECT_EQ(policy.bindablePolicyNumber().value(), QStringLiteral("ДМС-1"));
    // The two texts are independent: a policy can have a number while its programme is absent.
    EXPECT_EQ(policy.bindableProgramName().value(), QString()) << "no programme, no name";
    dms.dmsProgram = DmsProgram{2, QStringLiteral("Стандарт"), 40000};
    policy.bindableDms().setValue(dms);
    EXPECT_EQ(policy.bindableProgramName().value(), QStringLiteral("Стандарт"));
    policy.dispose();
    EXPECT_EQ(policy.bindablePolicyNumber().value(), QString());
    EXPECT_EQ(policy.bindableProgramName().value(), QString());
}

TEST_F(DmsStores, OnlyDearerProgrammesAreOffered) {
    const QList<DmsProgram> all = {{1, QStringLiteral("Стандарт РФ"), 35000}, {2, QStringLiteral("Стандарт"), 40000},
                                   {3, QStringLiteral("Бизнес РФ"), 48500}, {0, QStringLiteral("Пустая"), 0}};
    Dms standard;
    standard.dmsProgram = all[1];
    // The comparison is strict: the caller's own 40000 is left out along with the cheaper 35000.
    EXPECT_EQ(DmsProgramsState::dearerThan(all, standard), (QList<DmsProgram>{all[2]}));
    // Without a policy the threshold is 0, so the entry that costs 0 is still not offered.
    EXPECT_EQ(DmsProgramsState::dearerThan(all, std::nullopt), (QList<DmsProgram>{all[0], all[1], all[2]}));
    Dms premium;
    premium.dmsProgram = DmsProgram{5, QStringLiteral("Премиум"), 76500};
    EXPECT_TRUE(DmsProgramsState::dearerThan(all, premium).isEmpty());
}

} // namespace
} // namespace zanth::dms
