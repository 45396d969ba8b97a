/*
 * Types figures into the form that describes an idea's effect and checks its totals, its validity
 * and the JSON it would send. Economy has two parts, time and resource; each is switched on,
 * filled and counted separately, and the complete ones are added up. Amounts are 64-bit whole
 * numbers, and a figure that does not fit makes its part or the sum count as 0. The fixture
 * initialises the form before each test and disposes of it afterwards, running both to their end.
 */
#include "common/run_sync.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_ideas/stores/idea_create_or_edit_effect_state.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace zanth::ideas {
namespace {

using testing_support::runSync;

class EffectStore : public ::testing::Test {
protected:
    void SetUp() override { runSync(effect.initialize()); }
    void TearDown() override { runSync(effect.dispose()); }
    void type(ZanthTextFieldStateLocal& field, const QString& text) { field.setControllerText(text); }
    void economy() { effect.setEffectOption(effect.optionOf(IdeaEffectType::economy)); }
    // Switches the part on before typing; switching it off is what empties the fields. It may be
    // called again while the part is on, and the new figures then replace the old.
    void time(const QString& operations, const QString& minutes) {
        effect.setTimeEconomyEffect(true);
        type(effect.operationsPerDayState(), operations);
        type(effect.timePerOperationState(), minutes);
    }
    void resource(const QString& name, const QString& units, const QString& price) {
        effect.setResourceEconomyEffect(true);
        type(effect.resourceNameState(), name);
        type(effect.consumptionPerDayState(), units);
        type(effect.consumptionPriceState(), price);
    }
    // "null" means that there is no effect to send, while "{}" is an effect without figures, which
    // is what the quality kind gives.
    std::string sent() const {
        const auto economic = effect.economicEffect();
        return economic ? boost::json::serialize(economic->toJson()) : std::string("null");
    }

    IdeaCreateOrEditEffectState effect;
};

// The word follows the last digit, except that endings 11 to 14 take the many form: 21 gives
// "рубль", but 12 and 111 give "рублей". Amounts below zero are shown as 0.
TEST(IdeaMoney, TheCurrencyWordFollowsTheRussianPluralAndNegativeReadsAsZero) {
    const std::vector<std::pair<std::int64_t, const char*>> cases{
        {-5, "0 рублей"},   {0, "0 рублей"},     {1, "1 рубль"},       {3, "3 рубля"},
        {12, "12 рублей"},  {13, "13 рублей"},   {21, "21 рубль"},     {22, "22 рубля"},
        {111, "111 рублей"}, {16055, "16 055 рублей"}, {1234567, "1 234 567 рублей"}};
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(ideaMoneyText(amount).toStdString(), text) << amount;
    IdeaEconomicEffect stored;
    stored.consumptionPerDay = 1;
    stored.consumptionPrice = 1;
    stored.resourceName = QStringLiteral("Бумага");
    stored.calculatedResourceEconomy = 1;
    stored.totalEconomy = 1;
    // The stored effect's text uses one form of the word for the same amount of 1.
    EXPECT_EQ(stored.prettifyTotalEconomy().value_or(QString()).toStdString(), "1 рублей");
}

// Each part is the product of its two figures and a fixed rate: 10 * 3 * 80275 = 2408250 for time
// and 2 * 50 * 16055 = 1605500 for the resource, 4013750 together.
TEST_F(EffectStore, BothPartsAddUpAndOnlyTheCompleteOnesAreSent) {
    economy();
    time(QStringLiteral("10"), QStringLiteral("3"));
    EXPECT_EQ(effect.formattedEconomy().toStdString(), "2 408 250 рублей");
    EXPECT_EQ(sent(), R"({"operationPerDay":10,"timePerOperation":3,"calculatedEconomy":2408250,"totalEconomy":2408250})");
    resource(QStringLiteral("Бумага"), QStringLiteral("2"), QStringLiteral("50"));
    EXPECT_EQ(effect.formattedResourceEconomy().toStdString(), "1 605 500 рублей");
    EXPECT_EQ(effect.formattedTotalEconomy().toStdString(), "4 013 750 рублей");
    EXPECT_TRUE(effect.isValidated());

    // A name of blanks leaves the resource part out whole; the time part still goes.
    type(effect.resourceNameState(), QStringLiteral("   "));
    EXPECT_EQ(effect.formattedResourceEconomy().toStdString(), "0 рублей");
    EXPECT_EQ(sent(), R"({"operationPerDay":10,"timePerOperation":3,"calculatedEconomy":2408250,"totalEconomy":2408250})");

    // Off empties the part's fields, so it counts 0 again when switched back on.
    effect.setTimeEconomyEffect(false);
    EXPECT_TRUE(effect.operationsPerDayState().text().isEmpty());
    effect.setTimeEconomyEffect(true);
    EXPECT_EQ(effect.calculatedTimeEconomy(), 0);
    // Economy with no complete part is not valid, even though one of its switches is on.
    EXPECT_FALSE(effect.isValidated());
    EXPECT_EQ(sent(), "null");
}

// Wrapping, unreadable and zero figures are handled alike: the part is incomplete, shows 0 and
// sends nothing. The first pair multiplies to about 1e20, above the 64-bit limit of about 9.2e18.
TEST_F(EffectStore, FiguresBeyondSixtyFourBitsLeaveThePartIncompleteNeverNegative) {
    economy();
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("999999999999"), QStringLiteral("99999999")},          // the product wraps
        {QStringLiteral("123456789012345678901234567890"), QStringLiteral("1")}, // no 64-bit number
        {QStringLiteral("десять"), QStringLiteral("3")},
        {QStringLiteral("0"), QStringLiteral("3")}};
    for (const auto& [operations, minutes] : cases) {
        time(operations, minutes);
        EXPECT_FALSE(effect.isTimeEconomyValidated()) << operations.toStdString();
        EXPECT_EQ(effect.formattedEconomy().toStdString(), "0 рублей") << operations.toStdString();
        EXPECT_EQ(effect.formattedTotalEconomy().toStdString(), "0 рублей");
        EXPECT_EQ(sent(), "null");
    }
    // Each part fits, their sum does not: nothing is sent.
    time(QStringLiteral("74740000"), QStringLiteral("1000000"));
    resource(QStringLiteral("Бумага"), QStringLiteral("373700000"), QStringLiteral("1000000"));
    ASSERT_TRUE(effect.isTimeEconomyValidated());
    ASSERT_TRUE(effect.isResourceEconomyValidated());
    EXPECT_GT(effect.calculatedTimeEconomy(), 0);
    EXPECT_EQ(effect.totalEconomy(), 0);
    EXPECT_FALSE(effect.isValidated());
}

TEST_F(EffectStore, TheKindDecidesValidityAndSwitchingItKeepsTheOtherKindsEntries) {
    // Until a kind is chosen the form is not valid.
    EXPECT_FALSE(effect.isValidated());
    effect.setEffectOption(effect.optionOf(IdeaEffectType::quality));
    type(effect.expectedEffectState(), QStringLiteral("  "));
    EXPECT_FALSE(effect.isValidated());
    type(effect.expectedEffectState(), QStringLiteral(" Быстрее "));
    EXPECT_TRUE(effect.isValidated());
    // Blanks around the text are cut when it is read.
    EXPECT_EQ(effect.expectedEffect().toStdString(), "Быстрее");
    EXPECT_EQ(sent(), "{}");
    economy();
    time(QStringLiteral("1"), QStringLiteral("1"));
    effect.setEffectOption(effect.optionOf(IdeaEffectType::quality));
    economy();
    // The figures 1 and 1 are still there after a detour through quality; only reset() or
    // switching the part off clears them.
    EXPECT_EQ(effect.calculatedTimeEconomy(), 80275);

    effect.reset();
    EXPECT_FALSE(effect.effectOption().has_value());
    EXPECT_FALSE(effect.isTimeEconomyEffect());
    for (ZanthTextFieldStateLocal* field : {&effect.expectedEffectState(), &effect.operationsPerDayState(),
                                            &effect.timePerOperationState()})
        EXPECT_TRUE(field->text().isEmpty());
}

} // namespace
} // namespace zanth::ideas
