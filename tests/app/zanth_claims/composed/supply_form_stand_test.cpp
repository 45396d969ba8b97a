// The supply and recruitment form over the stand, driven by its own controls: which subtype
// needs what, the body the service gets, the local refusals, and the paying card's chain of
// lists with late and failed replies.

#include "claims_pages_stand.h"
#include "zanth_claims/forms/pages/supply_claim_creation_page.h"
#include "zanth_claims/forms/stores/supply_claim_creation_local_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_count_select.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <QLineEdit>

#include <boost/json/parse.hpp>

namespace zanth::claims {
namespace {

using testing_support::runSync;
using namespace testsupport;

// One path serves the card lists and the currency lists; the query tells them apart. A script set
// on it therefore answers whichever of these requests comes next.
constexpr const char* kTypeLists = "/lumo-requests/api/v1/request/types";
constexpr const char* kUnitGuid = "4f1c2a9e-7b3d-4e21-9a55-0c6d8e1f2b30";

// Adds to the stand what this form needs: lookup of fields by object name, scripted replies for
// the chained lists and a record of the queries sent for them. Fields come and go as the user
// chooses, so the helpers look a widget up at each call instead of keeping a pointer to it.
class SupplyFormStand : public stand::ClaimsPagesStand {
protected:
    void TearDown() override {
        // The trip test puts a fixed time into the shared clock. Clearing it here also covers a
        // test that left early on a failed ASSERT_, so the fixed time does not reach the tests
        // that follow.
        clock::setNow({});
        stand::ClaimsPagesStand::TearDown();
    }
    SupplyClaimCreationPage* open(ClaimType type) {
        auto* form = show(new SupplyClaimCreationPage(context(), type));
        EXPECT_TRUE(waitFor([form] { return form->store().isInitialized(); }));
        settle();
        return form;
    }
    // Gives null when the row is not on the form or is not a dropdown row, since qobject_cast
    // passes null through. choose() turns that into a failure that names the field.
    ZanthDropdown* dropdownOf(const char* name) {
        auto* row = qobject_cast<ClaimCreationPageDropdown*>(named(name));
        return row ? row->dropdown() : nullptr;
    }
    // The item of the dropdown's menu, tapped as the user does.
    void choose(const char* name, int index) {
        ZanthDropdown* dropdown = dropdownOf(name);
        ASSERT_NE(dropdown, nullptr) << name;
        tap(dropdown);
        settle();
        ASSERT_NE(dropdown->menu(), nullptr) << name;
        QWidget* item = dropdown->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(index));
        ASSERT_NE(item, nullptr) << name << " " << index;
        tap(item);
        settle();
    }
    // The keys go to the inner QLineEdit one character at a time, so the form sees each change as
    // it would with a real user.
    void typeLine(const char* name, const QString& text) {
        auto* field = qobject_cast<ZanthTextField*>(named(name));
        ASSERT_NE(field, nullptr) << name;
        ASSERT_NE(field->lineEdit(), nullptr) << name;
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
        settle(2);
    }
    bool enabled(SupplyClaimCreationPage* form) { return form->wrapper()->button()->showsEnabled(); }
    // Gives the queries alone, in the order the stand lists the requests. The late-cards test
    // reads the last one to see what was asked most recently, and compares sizes to show that
    // nothing new was asked.
    std::vector<std::string> typesAsked() {
        std::vector<std::string> queries;
        for (const auto& r : stand.requests(QString::fromLatin1(kTypeLists)))
            queries.push_back(r.query.toStdString());
        return queries;
    }
    // The next request of the type lists answers with this, after the delay.
    void scriptTypes(const QString& reply, int delayMs = 0) {
        // The reply is a run of JSON members, such as "status" and "json", and not a whole object.
        // It is substituted last, so a percent sign followed by a digit inside it is not taken for
        // a place marker.
        stand.control("POST", QStringLiteral("/_stand/script"),
                      QStringLiteral(R"({"method": "GET", "path": "%1", "delayMs": %2, %3})")
                          .arg(QString::fromLatin1(kTypeLists))
                          .arg(delayMs)
                          .arg(reply)
                          .toUtf8());
    }
    // Wraps ready JSON models in the service's envelope. Several models may be passed joined by
    // commas; total stays at 1 all the same, so the test with a thousand cards rests on the data
    // array alone.
    static QString modelsReply(const QString& models) {
        return QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": 1, "limit": 1, "data": [%1]})")
            .arg(models);
    }
    boost::json::object lastCreate() {
        const auto bodies = received("create");
        return bodies.empty() ? boost::json::object() : boost::json::parse(bodies.back()).as_object();
    }
    // The failure dialog shows the refusal as the user reads it: its opening sentence once.
    bool failedWith(const QString& shown) { return showing(shown); }
    // Taps and settles without waiting for the service's answer; the caller waits for the dialog
    // it expects.
    void press(SupplyClaimCreationPage* form) {
        tap(form->wrapper()->button());
        settle();
    }
};

// Each subtype: what the user fills in on the form, then what the service gets besides the
// claim type, the unit and the comment every body carries.
struct SupplyCase {
    const char* name;
    ClaimType type;
    // The claim type as the service names it, which need not resemble the enum: trip is sent as
    // "AUTO" and tko as "BULKY".
    const char* code;
    // Empty when the subtype needs nothing beyond the comment, as for POS and bulky waste. The
    // loop tests it before the call, because calling an empty std::function throws.
    std::function<void(SupplyClaimCreationPage*)> fill;
    std::function<void(const boost::json::object&)> check;
};

TEST_F(SupplyFormStand, EachSubtypeTurnsValidOnceItsFieldsAreFilledAndSendsThem) {
    // A day ahead keeps the trip clear of the refusal of past times. The time has no seconds or
    // milliseconds, so it compares equal after its round trip through text.
    const QDateTime tomorrow(clock::now().date().addDays(1), QTime(10, 30));
    const std::vector<SupplyCase> cases{
        {"business card", ClaimType::businessCard, "BUSINESS_CARD",
         [this](SupplyClaimCreationPage*) { typeLine("SupplyClaimCreationPage__address", "Lenina 1"); },
         [](const boost::json::object& body) { EXPECT_EQ(body.at("address").as_string(), "Lenina 1"); }},
        {"trip", ClaimType::trip, "AUTO",
         [this, tomorrow](SupplyClaimCreationPage* form) {
             typeLine("SupplyClaimCreationPage__tripFrom", "Office");
             typeLine("SupplyClaimCreationPage__tripTo", "Airport");
             EXPECT_FALSE(enabled(form));
             // The date goes in through the store, without opening the picker.
             form->store().setTripDateTime(tomorrow);
             settle();
             auto* counter = named("SupplyClaimCreationPage__amount")->findChild<ZanthCountSelect*>();
             ASSERT_NE(counter, nullptr);
             // The counter starts at its lowest value, 1, so the single tap below gives the 2
             // expected in the body.
             EXPECT_FALSE(counter->canDecrement());
             tap(counter->incrementButton());
             settle();
         },
         [tomorrow](const boost::json::object& body) {
             EXPECT_EQ(body.at("from").as_string(), "Office");
             EXPECT_EQ(body.at("to").as_string(), "Airport");
             EXPECT_EQ(body.at("amount").as_int64(), 2);
             // QDateTime compares moments, so the local time chosen equals the UTC time sent. The
             // "Z" is checked separately, because a time written with an offset would compare
             // equal too.
             EXPECT_EQ(QDateTime::fromString(QString::fromStdString(std::string(body.at("eventTime").as_string())), Qt::ISODateWithMs),
                       tomorrow);
             EXPECT_TRUE(std::string(body.at("eventTime").as_string()).ends_with("Z"));
         }},
        {"paying card", ClaimType::payingCard, "PAYING_CARD",
         [this](SupplyClaimCreationPage* form) {
             choose("SupplyClaimCreationPage__payingSystem", 1); // MasterCard
             // The cards are asked for once the system is chosen. The wait is on the store, and
             // the settle() after it lets the page show the new list before its dropdown is
             // opened.
             ASSERT_TRUE(waitFor([form] { return form->store().payingCardTypeOptions().size() == 1; }));
             settle();
             choose("SupplyClaimCreationPage__payingCard", 0);
             ASSERT_TRUE(waitFor([form] { return form->store().payingCardCurrencyTypeOptions().size() == 2; }));
             settle();
             choose("SupplyClaimCreationPage__currency", 1); // Евро
         },
         [](const boost::json::object& body) {
             EXPECT_EQ(body.at("payingSystemType").as_string(), "MASTER_CARD");
             EXPECT_EQ(body.at("payingCardType").as_string(), "MASTERCARD_INSTANT_ISSUE");
             EXPECT_EQ(body.at("currencyType").as_string(), "EURO");
             // Nobody touched the counter in this case, so its starting value is sent.
             EXPECT_EQ(body.at("amount").as_int64(), 1);
         }},
        {"promo posters in holders", ClaimType::promo, "PROMO",
         [this](SupplyClaimCreationPage* form) {
             choose("SupplyClaimCreationPage__promoCategory", 0);
             // The comment is typed here so that the size is what the button still waits for. The
             // shared step in the loop then finds a comment and leaves it as it is.
             typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("For the hall"));
             EXPECT_FALSE(enabled(form)) << "the posters need their size";
             typeLine("SupplyClaimCreationPage__promoSize", "A3");
         },
         [](const boost::json::object& body) {
             EXPECT_EQ(body.at("promoCategoryType").as_string(), "POSTERS_IN_HOLDERS");
             EXPECT_EQ(body.at("size").as_string(), "A3");
         }},
        {"promo stickers", ClaimType::promo, "PROMO",
         [this](SupplyClaimCreationPage*) {
             choose("SupplyClaimCreationPage__promoCategory", 3);
             EXPECT_EQ(named("SupplyClaimCreationPage__promoSize"), nullptr);
         },
         [](const boost::json::object& body) {
             EXPECT_EQ(body.at("promoCategoryType").as_string(), "STICKERS");
             // Stickers have no size field, yet the key is still sent, with an empty string.
             EXPECT_EQ(body.at("size").as_string(), "");
         }},
        {"POS", ClaimType::postcash, "POS", {}, {}},
        {"bulky waste", ClaimType::tko, "BULKY", {}, {}},
    };
    for (const SupplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one stand and its received bodies pile up, so each case measures its own
        // growth.
        const std::size_t before = received("create").size();
        SupplyClaimCreationPage* form = open(c.type);
        EXPECT_FALSE(enabled(form));
        if (c.fill)
            c.fill(form);
        // This runs after fill because some subtypes show the comment only once an earlier choice
        // is made: the paying card has none until a payment system is picked. A comment the case
        // has typed itself is kept.
        if (named("SupplyClaimCreationPage__comment") && form->store().commentState().text().isEmpty())
            typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("Two boxes"));
        ASSERT_TRUE(waitFor([&] { return enabled(form); }));
        press(form);
        ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
        EXPECT_TRUE(showing(QStringLiteral("Отслеживать статус заявки можно в разделе заявки на снабжение")));
        // Exactly one body per press. This is fatal on purpose: without a new body, lastCreate()
        // would return the previous case's and the checks below would read the wrong claim.
        ASSERT_EQ(received("create").size(), before + 1);
        const boost::json::object body = lastCreate();
        EXPECT_EQ(body.at("claimType").as_string(), c.code);
        EXPECT_EQ(body.at("vspNumber").as_string(), kUnitGuid);
        EXPECT_FALSE(body.at("description").as_string().empty());
        EXPECT_FALSE(body.contains("id"));
        if (c.check)
            c.check(body);
        // Cleared so that the wait below sees this case's return and not the one before it.
        poppedTo.clear();
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
        EXPECT_EQ(poppedTo, QStringList{QStringLiteral("claim_supply_page")});
        // The page goes before the next case opens its own, so lookups by name cannot find a field
        // of the old form. Clearing the pointer keeps the fixture from deleting it again.
        delete page;
        page = nullptr;
        settle();
    }
}

TEST_F(SupplyFormStand, TheCommentFieldIsNamedByTheSubtype) {
    const std::vector<std::pair<ClaimType, QString>> labels{
        {ClaimType::postcash, QStringLiteral("Введите вид подкрепления и количество")},
        {ClaimType::furniture, QStringLiteral("Введите вид мебели и количество")},
        {ClaimType::cleaning, QStringLiteral("Введите вид работ и количество")},
        {ClaimType::chancery, QStringLiteral("Введите наименование канц. товаров и количество")},
    };
    for (const auto& [type, label] : labels) {
        SCOPED_TRACE(label.toStdString());
        open(type);
        EXPECT_EQ(named("SupplyClaimCreationPage__vspNumber")->accessibleName(), QStringLiteral("Наименование ВСП"));
        // The label is read through the accessible name, so a screen reader gets the same wording
        // this test checks.
        EXPECT_EQ(named("SupplyClaimCreationPage__comment")->accessibleName(), label);
        delete page;
        page = nullptr;
        settle();
    }
    SupplyClaimCreationPage* promo = open(ClaimType::promo);
    // For promo the label is read after a category is picked.
    choose("SupplyClaimCreationPage__promoCategory", 1);
    EXPECT_EQ(named("SupplyClaimCreationPage__comment")->accessibleName(), QStringLiteral("Описание"));
    EXPECT_EQ(promo->store().amountLabel(), QStringLiteral("Количество"));
    // The amount is worded by subtype as well: a trip counts people, while promo has the plain
    // "Количество".
    EXPECT_EQ(supplyAmountLabel(ClaimType::trip), QStringLiteral("Количество человек"));
}

TEST_F(SupplyFormStand, RecruitmentNeedsAVacancyAndForOtherBothTextsAndStaysAfterTheDialog) {
    SupplyClaimCreationPage* form = open(ClaimType::recruitment);
    EXPECT_FALSE(enabled(form));
    choose("SupplyClaimCreationPage__vacancy", 0); // with its lists from the server
    // The duties and requirements of a listed vacancy come with it from the server, so the choice
    // alone makes the form valid.
    EXPECT_TRUE(showing(QStringLiteral("Консультирование клиентов")));
    EXPECT_TRUE(showing(QStringLiteral("Требования к кандидату:")));
    ASSERT_TRUE(waitFor([&] { return enabled(form); })) << "the comment is optional here";

    choose("SupplyClaimCreationPage__vacancy", 3); // "OTHER"
    // The previous vacancy's lists must leave the screen, and they no longer count towards
    // validity: the user now has to write both texts.
    EXPECT_FALSE(showing(QStringLiteral("Консультирование клиентов")));
    EXPECT_FALSE(enabled(form));
    typeInto(named("SupplyClaimCreationPage__vacancyFunctionality"), QStringLiteral("Count cash"));
    // One text of the two is not enough.
    EXPECT_FALSE(enabled(form));
    typeInto(named("SupplyClaimCreationPage__vacancyRequirements"), QStringLiteral("Care"));
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    press(form);
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    const boost::json::object body = lastCreate();
    EXPECT_EQ(body.at("claimType").as_string(), "RECRUITMENT");
    EXPECT_EQ(body.at("vacancy").as_string(), "OTHER");
    // A free text is sent in the list form, as an array of one string: "Count cash" becomes
    // ["Count cash"].
    EXPECT_EQ(boost::json::serialize(body.at("candidateFunctionality")), R"(["Count cash"])");
    EXPECT_EQ(boost::json::serialize(body.at("candidateRequirements")), R"(["Care"])");
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    settle();
    // Recruitment does not go back to a list as the other subtypes tested here do; closing the
    // dialog leaves the same form, which the next steps go on using.
    EXPECT_TRUE(poppedTo.isEmpty());
    EXPECT_TRUE(named("SupplyClaimCreationPage__vacancy"));

    // A vacancy the server gave no lists for cannot be asked for.
    const std::size_t sent = received("create").size();
    choose("SupplyClaimCreationPage__vacancy", 2);
    // The button does turn on for this vacancy. The refusal comes with the press, before anything
    // reaches the service, as the unchanged count at the end shows.
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    press(form);
    ASSERT_TRUE(waitFor([&] { return failedWith(QStringLiteral("Не удалось создать заявку. Заполните обязательные поля")); }));
    EXPECT_EQ(received("create").size(), sent);
}

TEST_F(SupplyFormStand, ATripUnderAMinuteAgoIsSentAndOneAMinuteAgoIsRefused) {
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0, 0));
    // Time stands still for the whole test, so the seconds spent on typing do not push the
    // 59-second case over the limit.
    clock::setNow([now] { return now; });
    // The limit is a full 60 seconds and not the turn of the clock's minute. With now at 12:00:00,
    // a trip at 11:59:01 is sent although its minute has passed, while 11:59:00 and 11:00:00 are
    // refused.
    for (const auto& [ago, sent] : std::vector<std::pair<int, bool>>{{59, true}, {60, false}, {3600, false}}) {
        SCOPED_TRACE(ago);
        const std::size_t before = received("create").size();
        SupplyClaimCreationPage* form = open(ClaimType::trip);
        auto* picker = qobject_cast<ZanthDatePicker*>(named("SupplyClaimCreationPage__tripDateTime"));
        ASSERT_NE(picker, nullptr);
        typeLine("SupplyClaimCreationPage__tripFrom", "Office");
        typeLine("SupplyClaimCreationPage__tripTo", "Airport");
        typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("Two bags"));
        form->store().setTripDateTime(now.addSecs(-ago));
        settle();
        // The picker shows no seconds: 59 and 60 seconds ago both read "10.03.2026 11:59", though
        // one is sent and the other is not.
        EXPECT_EQ(picker->shownText(), now.addSecs(-ago).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        // The button is on in the refused cases too, so the time is checked when the form is
        // submitted.
        ASSERT_TRUE(waitFor([&] { return enabled(form); }));
        press(form);
        if (sent) {
            ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
            EXPECT_EQ(received("create").size(), before + 1);
        } else {
            ASSERT_TRUE(waitFor([&] {
                return failedWith(QStringLiteral("Не удалось создать заявку. Дата или время поездки указано не верно"));
            }));
            EXPECT_EQ(received("create").size(), before);
        }
        delete page;
        page = nullptr;
        settle();
    }
}

TEST_F(SupplyFormStand, TheCounterKeepsTheKeyboardOnItsButtonAsTheAmountGrows) {
    SupplyClaimCreationPage* form = open(ClaimType::trip);
    // Keyboard focus is given within the active window, so without activation hasFocus() could
    // stay false however the counter behaves.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Finds the button anew at each call, because the counter may be rebuilt when the amount
    // changes and a kept pointer could then dangle. The widget wanted is the inner one that Tab
    // can reach; the button itself stands in when there is none.
    const auto increment = [this]() -> QWidget* {
        auto* counter = named("SupplyClaimCreationPage__amount")->findChild<ZanthCountSelect*>();
        for (QWidget* w : counter->incrementButton()->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus)
                return w;
        return counter->incrementButton();
    };
    increment()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(increment()->hasFocus());
    for (int i = 0; i < 2; ++i) {
        // The key goes to whatever holds the focus at that moment. If the first press lost it, the
        // second would not reach the button and the amount would stop at 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
    }
    // One to begin with and two presses make three.
    EXPECT_EQ(form->store().amount(), 3);
    EXPECT_TRUE(increment()->hasFocus()) << "the rebuilt counter lost the keyboard";
}

TEST_F(SupplyFormStand, WithoutAUnitOrWithABlankGuidTheButtonNeverTurnsOn) {
    // The first pass has no unit at all; the second has a guid of three spaces.
    for (const std::optional<QString>& guid : {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
        unit = guid;
        // The blank guid comes with a proper name, so the test also shows that a name does not
        // make up for the guid.
        unitName = guid ? std::optional<QString>(QStringLiteral("Касса")) : std::nullopt;
        SupplyClaimCreationPage* pos = open(ClaimType::postcash);
        // The comment is all that this subtype asks of the user, so what keeps the button off is
        // the unit.
        typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("Paper rolls"));
        settle();
        EXPECT_FALSE(enabled(pos));
        // Goes past the button to show that the store holds the claim back as well.
        runSync(pos->store().submit());
        delete page;
        page = nullptr;
        settle();
    }
    EXPECT_TRUE(received("create").empty());
    // No unit at all: the paying card offers nothing past the payment system.
    unit = std::nullopt;
    // The loop left a unit name behind, and the empty field expected below needs it gone too.
    unitName = std::nullopt;
    open(ClaimType::payingCard);
    EXPECT_EQ(qobject_cast<ZanthTextField*>(named("SupplyClaimCreationPage__vspNumber"))->shownText(), QString());
    choose("SupplyClaimCreationPage__payingSystem", 0);
    settle();
    // With a unit, choosing a system brings the card and comment fields into view; here the chain
    // stops at the system.
    EXPECT_EQ(named("SupplyClaimCreationPage__payingCard"), nullptr);
    EXPECT_EQ(named("SupplyClaimCreationPage__comment"), nullptr);
}

TEST_F(SupplyFormStand, APaymentSystemChangedBeforeItsCardsCameOffersOnlyTheNewSystemsCards) {
    SupplyClaimCreationPage* form = open(ClaimType::payingCard);
    EXPECT_TRUE(named("SupplyClaimCreationPage__vspNumber"));
    EXPECT_TRUE(named("SupplyClaimCreationPage__payingSystem"));
    // The chain starts with the unit and the payment system alone; the later fields are not on the
    // form yet, not just disabled.
    EXPECT_EQ(named("SupplyClaimCreationPage__payingCard"), nullptr);
    EXPECT_EQ(named("SupplyClaimCreationPage__currency"), nullptr);
    EXPECT_EQ(named("SupplyClaimCreationPage__comment"), nullptr);

    // Visa's cards come late, after Mir's.
    scriptTypes(modelsReply(R"({"code": "VISA_INSTANT_ISSUE_DEBIT", "description": "Visa моментальная дебетовая"})"), 1500);
    // The delayed script answers the next request, which is this one. The Mir request that follows
    // gets the stand's ordinary list and so overtakes it.
    choose("SupplyClaimCreationPage__payingSystem", 0); // Visa
    choose("SupplyClaimCreationPage__payingSystem", 2); // Мир
    ASSERT_TRUE(waitFor([&] { return typesAsked().back() == "type=PAYING_CARD_TYPE&parentType=MIR"; }));
    ASSERT_TRUE(waitFor([&] { return !form->store().isPayingCardsLoading(); }));
    // Long enough for Visa's late reply to have come and gone.
    QDeadlineTimer late(2000);
    // The 2000 ms start after Mir's cards have loaded, and Visa's delay of 1500 ms began earlier,
    // so it has run out by the end. settle() keeps events moving meanwhile; a plain sleep would
    // leave a late reply unprocessed and hide a mistake.
    while (!late.hasExpired())
        settle(1);
    QStringList cards;
    for (const auto& option : form->store().payingCardTypeOptions())
        cards << option.model.code;
    // Had the late reply been accepted, VISA_INSTANT_ISSUE_DEBIT would show up here under the Mir
    // system.
    EXPECT_EQ(cards, (QStringList{QStringLiteral("MIR_INSTANT_CARD"), QStringLiteral("MIR_INSTANT_ISSUE_DEBIT")}));
    EXPECT_EQ(dropdownOf("SupplyClaimCreationPage__currency")->focusPolicy(), Qt::NoFocus) << "no card chosen yet";
    EXPECT_TRUE(named("SupplyClaimCreationPage__comment"));

    // The same system again asks for nothing.
    const std::size_t asked = typesAsked().size();
    choose("SupplyClaimCreationPage__payingSystem", 2);
    settle();
    // Compared with the count taken just before, so a repeated choice that loads the list again
    // fails here.
    EXPECT_EQ(typesAsked().size(), asked);

    choose("SupplyClaimCreationPage__payingCard", 1);
    ASSERT_TRUE(waitFor([&] { return form->store().payingCardCurrencyTypeOptions().size() == 1; }));
    settle();
    // The currency dropdown was on the form all along and becomes usable once a card is chosen and
    // its currencies have arrived.
    EXPECT_NE(dropdownOf("SupplyClaimCreationPage__currency")->focusPolicy(), Qt::NoFocus);
    choose("SupplyClaimCreationPage__currency", 0);
    typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("For pensioners"));
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    press(form);
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    const boost::json::object body = lastCreate();
    EXPECT_EQ(body.at("payingSystemType").as_string(), "MIR");
    EXPECT_EQ(body.at("payingCardType").as_string(), "MIR_INSTANT_ISSUE_DEBIT");
    EXPECT_EQ(body.at("currencyType").as_string(), "RUB");
}

// The service offers a code the app has no value for; the claim made with it is created, and
// its reply, which carries the code back, still reads as a success.
TEST_F(SupplyFormStand, AClaimWithACodeTheAppDoesNotKnowIsCreated) {
    struct Case {
        const char* name;
        ClaimType type;
        std::function<void(SupplyClaimCreationPage*)> fill;
        // The body key that must carry the unknown code unchanged.
        const char* key;
        const char* code;
    };
    const std::vector<Case> cases{
        {"card", ClaimType::payingCard,
         [this](SupplyClaimCreationPage* form) {
             // The script is set before the choice, since choosing is what sends the request it
             // answers.
             scriptTypes(modelsReply(R"({"code": "VISA_GOLD_2030", "description": "Visa Gold"})"));
             choose("SupplyClaimCreationPage__payingSystem", 0);
             ASSERT_TRUE(waitFor([form] { return form->store().payingCardTypeOptions().size() == 1; }));
             settle();
             // The currencies come from the same path as the cards, so this script is set only
             // after the cards have arrived; set together, the two would rely on the order in
             // which scripts are used.
             scriptTypes(modelsReply(R"({"code": "RUB", "description": "Рубль"})"));
             choose("SupplyClaimCreationPage__payingCard", 0);
             ASSERT_TRUE(waitFor([form] { return form->store().payingCardCurrencyTypeOptions().size() == 1; }));
             settle();
             choose("SupplyClaimCreationPage__currency", 0);
         },
         "payingCardType", "VISA_GOLD_2030"},
        {"currency", ClaimType::payingCard,
         [this](SupplyClaimCreationPage* form) {
             // Here the card is one of the stand's own and the currency alone is made up, so the
             // two unknown codes are tried separately.
             choose("SupplyClaimCreationPage__payingSystem", 1); // MasterCard
             ASSERT_TRUE(waitFor([form] { return form->store().payingCardTypeOptions().size() == 1; }));
             settle();
             scriptTypes(modelsReply(R"({"code": "DOUBLOON", "description": "Дублон"})"));
             choose("SupplyClaimCreationPage__payingCard", 0);
             ASSERT_TRUE(waitFor([form] { return form->store().payingCardCurrencyTypeOptions().size() == 1; }));
             settle();
             choose("SupplyClaimCreationPage__currency", 0);
         },
         "currencyType", "DOUBLOON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyClaimCreationPage* form = open(c.type);
        c.fill(form);
        typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("Two boxes"));
        ASSERT_TRUE(waitFor([&] { return enabled(form); }));
        press(form);
        ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
        // The claim is created before its reply is read, so a reply the app could not read would
        // show as a failure for a claim that exists.
        EXPECT_FALSE(named("ClaimCreateFailedDialog"));
        EXPECT_EQ(std::string(lastCreate().at(c.key).as_string()), c.code);
        // Closes the result dialog before the page is deleted and the next case opens its form.
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        delete page;
        page = nullptr;
        settle();
    }
}

TEST_F(SupplyFormStand, AFailedOrBrokenCardListLeavesItEmptyWithTheMessageAndTheFormInvalid) {
    QStringList shown;
    // Collects the errors meant for the user and passes over those without the show flag. The list
    // is declared before the subscription and so outlives it, which matters because the handler
    // holds a reference to it.
    const Subscription heard = EventBus::instance().subscribe<AppException>(&window, [&shown](const AppException& e) {
        if (e.show)
            shown << e.toString();
    });
    struct Case {
        const char* name;
        QString reply;
    };
    // The second case is a successful response whose one model lacks its description. It must end
    // as the server failure does, with an empty list and a message, and not with a nameless card.
    for (const Case& c : {Case{"server failure", QStringLiteral(R"("status": 500, "json": {"success": false, "errors": [{"code": "REQ-E0500", "message": "boom"}]})")},
                          Case{"a model without its description", modelsReply(R"({"code": "VISA_NAMELESS"})")}}) {
        SCOPED_TRACE(c.name);
        // Otherwise the first case's message would satisfy the second case's wait.
        shown.clear();
        SupplyClaimCreationPage* form = open(ClaimType::payingCard);
        scriptTypes(c.reply);
        choose("SupplyClaimCreationPage__payingSystem", 0);
        // Both conditions are needed: the end of loading does not show that the user was told, and
        // the message does not show that loading has ended.
        ASSERT_TRUE(waitFor([&] { return !form->store().isPayingCardsLoading() && !shown.isEmpty(); }));
        EXPECT_TRUE(form->store().payingCardTypeOptions().isEmpty());
        EXPECT_FALSE(form->store().loadSubtypesError().isEmpty());
        // The comment is filled in, so the button stays off for the want of a card and its
        // currency.
        typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("Cards"));
        EXPECT_FALSE(enabled(form));
        delete page;
        page = nullptr;
        settle();
    }
}

TEST_F(SupplyFormStand, AThousandCardsOfferTheOnePickedAndAnOverlongCommentIsNotSent) {
    QStringList models;
    for (int i = 0; i < 1000; ++i)
        models << QStringLiteral(R"({"code": "CARD_%1", "description": "Карта %1"})").arg(i);
    SupplyClaimCreationPage* form = open(ClaimType::payingCard);
    scriptTypes(modelsReply(models.join(QLatin1Char(','))));
    choose("SupplyClaimCreationPage__payingSystem", 0);
    ASSERT_TRUE(waitFor([&] { return form->store().payingCardTypeOptions().size() == 1000; }));
    settle();
    // The last of the items numbered 0 to 999, so the menu must have an item for the far end of
    // the list and match it to the right card.
    choose("SupplyClaimCreationPage__payingCard", 999);
    // Fatal, because the next line dereferences the option.
    ASSERT_TRUE(form->store().payingCardTypeOption());
    EXPECT_EQ(form->store().payingCardTypeOption()->model.code, QStringLiteral("CARD_999"));

    // The comma operator runs these from left to right: the card form is deleted, the pointer
    // cleared, events settled, and the POS form opened last, whose pointer becomes the value.
    SupplyClaimCreationPage* pos = (delete page, page = nullptr, settle(), open(ClaimType::postcash));
    auto* comment = qobject_cast<ZanthTextField_long*>(named("SupplyClaimCreationPage__comment"));
    ASSERT_NE(comment, nullptr);
    // The colour of the untouched counter, kept as the reference for the overlong text.
    const QColor calm = comment->counterColour();
    comment->textEdit()->setPlainText(QString(5000, QLatin1Char('x'))); // pasted
    settle();
    EXPECT_NE(comment->counterColour(), calm);
    EXPECT_FALSE(enabled(pos));
    // The store has to refuse the 5000 characters by itself, as this call does not look at the
    // button.
    runSync(pos->store().submit());
    EXPECT_TRUE(received("create").empty());
    // Cut to 2000 characters, the same comment is accepted and the button comes back.
    comment->textEdit()->setPlainText(QString(2000, QLatin1Char('x')));
    settle();
    EXPECT_TRUE(waitFor([&] { return enabled(pos); }));
}

// The sending lost its connection: the no-connection page's retry finishes it as the press would,
// with the dialog and the way back to the list, and the claim goes out once.
TEST_F(SupplyFormStand, ARetryAfterALostConnectionShowsTheDialogAndLeavesTheForm) {
    // Empty until the lost connection is announced, so its conversion to bool tells the wait below
    // that the sending has failed.
    ConnectionRetry retry;
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    SupplyClaimCreationPage* form = open(ClaimType::businessCard);
    typeLine("SupplyClaimCreationPage__address", "Lenina 1");
    typeInto(named("SupplyClaimCreationPage__comment"), QStringLiteral("Fifty cards"));
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    StandScript drop;
    drop.method = QStringLiteral("POST");
    drop.path = QStringLiteral("/lumo-requests/api/v1/request");
    drop.fault = StandFault::Drop;
    drop.times = 0;
    // The id is kept so that this script can be removed later. The drop is set just before the
    // press, after the form has been opened and filled in.
    const std::int64_t dropping = stand.script(drop);
    press(form);
    ASSERT_TRUE(waitFor([&] { return bool(retry); }));
    // The drop has to go before the retry, or the second sending could be cut off as well.
    stand.removeScript(dropping);
    settle();
    EXPECT_FALSE(showing(QStringLiteral("Заявка создана")));
    // Taken after the loss, so an attempt the stand may have recorded while dropping it is not
    // counted against the retry.
    const std::size_t before = received("create").size();

    // Calls what the no-connection page would call. The form is not touched, so the address in the
    // body must come from what was typed before the loss.
    retry();
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    EXPECT_EQ(received("create").size(), before + 1);
    EXPECT_EQ(lastCreate().at("address").as_string(), "Lenina 1");
    poppedTo.clear();
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("claim_supply_page")});
    // Checked once more after the dialog has closed: going back to the list must not send the
    // claim a second time.
    EXPECT_EQ(received("create").size(), before + 1);
}

} // namespace
} // namespace zanth::claims
