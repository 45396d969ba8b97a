// The service-desk form over the stand, driven by its own controls: validity as the user fills it
// in, the body the service gets, the draft continued and the result dialog.

#include "claims_pages_stand.h"
#include "zanth_claims/forms/pages/request8888_creation_page.h"
#include "zanth_claims/forms/stores/request8888_claim_creation_local_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_common/ui/components/zanth_dropdown.h"

#include <boost/json/parse.hpp>

namespace zanth::claims {
namespace {

using testing_support::runSync;
using namespace testsupport;

// Drives the form as a user would. open() shows a page and waits for its store, choose() picks a
// category through the opened menu, enabled() reads the submit button and lastCreate() parses the
// newest body the service got. The shown form is also held in the inherited page pointer, so a
// test that deletes its form early has to clear that pointer.
class Request8888FormStand : public stand::ClaimsPagesStand {
protected:
    // A wait that runs out is recorded as a failure but the form is still returned, because the
    // fatal ASSERT_ macros cannot be used in a function that returns a value.
    Request8888CreationPage* open(ClaimType type, ClaimPtr claim = {}) {
        auto* form = show(new Request8888CreationPage(context(), type, std::move(claim)));
        EXPECT_TRUE(waitFor([form] { return form->store().isInitialized(); }));
        settle();
        return form;
    }
    // Items are found by object name, so index 0 is "DropdownItem-0". A failed ASSERT_ leaves this
    // helper alone; the calling test goes on after it.
    void choose(Request8888CreationPage* form, int index) {
        ZanthDropdown* dropdown = form->categoryDropdown()->dropdown();
        tap(dropdown);
        settle();
        ASSERT_NE(dropdown->menu(), nullptr);
        QWidget* item = dropdown->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(index));
        ASSERT_NE(item, nullptr);
        tap(item);
        settle();
    }
    bool enabled(Request8888CreationPage* form) { return form->wrapper()->button()->showsEnabled(); }
    // The empty object stands for "nothing was sent". A later at() then throws for the missing
    // key, while back() on an empty list would be undefined behaviour.
    boost::json::object lastCreate() {
        const auto bodies = received("create");
        return bodies.empty() ? boost::json::object() : boost::json::parse(bodies.back()).as_object();
    }
};

TEST_F(Request8888FormStand, SixCharactersAndACategoryEnableTheButtonAndTheAppealIsSentWithItsTitle) {
    auto* form = open(ClaimType::vdi8888);
    EXPECT_TRUE(showing(QStringLiteral("Виртуальное рабочее место (VDI)")));
    // This type has no cause field, which goes together with the "topic" key being absent from the
    // body below.
    EXPECT_FALSE(named("Request8888CreationPage__cause"));
    EXPECT_FALSE(enabled(form));
    choose(form, 0);
    typeInto(named("Request8888CreationPage__description"), QStringLiteral("abcde"));
    EXPECT_FALSE(enabled(form));
    // The space is the sixth character: "abcde" has five and leaves the button off. It counts
    // towards the length and is sent untrimmed, as the "abcde " in the body shows.
    typeInto(named("Request8888CreationPage__description"), QStringLiteral(" "));
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    const boost::json::object body = lastCreate();
    EXPECT_EQ(body.at("claimType").as_string(), "VDI");
    EXPECT_EQ(body.at("description").as_string(), "abcde ");
    EXPECT_EQ(body.at("title").as_string(), "Виртуальное рабочее место (VDI)");
    EXPECT_EQ(body.at("vspNumber").as_string(), "4f1c2a9e-7b3d-4e21-9a55-0c6d8e1f2b30");
    EXPECT_FALSE(body.at("subType8888").as_string().empty());
    EXPECT_FALSE(body.at("hasFiles").as_bool());
    EXPECT_FALSE(body.contains("topic"));
    // A fresh claim has no id key at all; the draft test below expects one.
    EXPECT_FALSE(body.contains("id"));
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("request_8888")});
}

// The category list opens under its own field in a desktop window of either size, not across the
// window: the page stands in its column, with room to its sides as the rail and the messenger take.
TEST_F(Request8888FormStand, TheCategoryListOpensUnderItsFieldAndAsWideAsIt) {
    // With 320 pixels taken on each side, the page has at most 640 pixels in the 1280 window and
    // 1280 in the 1920 one.
    window.layout()->setContentsMargins(320, 0, 320, 0);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        auto* form = open(ClaimType::vdi8888);
        ZanthDropdown* dropdown = form->categoryDropdown()->dropdown();
        EXPECT_EQ(dropdown->settings().hint, QStringLiteral("Категория обращения"));
        tap(dropdown);
        settle();
        ASSERT_NE(dropdown->menu(), nullptr);
        QWidget* layer = dropdown->menu()->parentWidget();
        // The field is mapped through global coordinates into the layer, because the menu's
        // geometry is given relative to that parent and the two rectangles must share one origin.
        const QRect field(layer->mapFromGlobal(dropdown->mapToGlobal(QPoint(0, 0))), dropdown->size());
        // The menu widget is larger than the list it draws, so 4 pixels come off the left and
        // right, 2 off the top and 6 off the bottom before the edges are compared with the field.
        const QRect body = dropdown->menu()->geometry().marginsRemoved(QMargins(4, 2, 4, 6));
        EXPECT_EQ(body.left(), field.left());
        EXPECT_GE(body.width(), field.width());
        // The right bound is 960 for the 1280 window and 1600 for the 1920 one, so a list that
        // spreads into the margin fails here.
        EXPECT_LE(body.right(), size.width() - 320);
        EXPECT_FALSE(body.intersects(field));
        EXPECT_TRUE(QRect(QPoint(0, 0), layer->size()).contains(body));
        dropdown->close();
        settle();
        // The fixture deletes its page at the end: this one goes now, and the next size opens its own.
        delete form;
        // The pointer refers to the form just deleted; left set, it would lead to a second delete.
        page = nullptr;
    }
}

TEST_F(Request8888FormStand, ThePortalAppsAppealShowsItsFixedCauseAndSendsTheTopic) {
    auto* form = open(ClaimType::brightdesk8888);
    auto* cause = qobject_cast<ClaimCreationPageDropdown*>(named("Request8888CreationPage__cause"));
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->dropdown()->settings().value->title, QStringLiteral("Ошибка"));
    // The cause is on view but takes no focus, which is how the test tells a fixed value from one
    // the user may change.
    EXPECT_EQ(cause->dropdown()->focusPolicy(), Qt::NoFocus);
    choose(form, 0);
    typeInto(named("Request8888CreationPage__description"), QStringLiteral("Login fails"));
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    // The user reads "Ошибка" while the service gets the code "ERROR".
    EXPECT_EQ(lastCreate().at("topic").as_string(), "ERROR");
}

TEST_F(Request8888FormStand, WithoutAUnitOrACategoryTheFormIsNeverSent) {
    // Three spaces make a unit that is present but blank. The category and the description are
    // both filled in below, so the unit is what keeps the form invalid.
    unit = QStringLiteral("   ");
    auto* form = open(ClaimType::vdi8888);
    choose(form, 0);
    typeInto(named("Request8888CreationPage__description"), QStringLiteral("Desktop is black"));
    settle();
    EXPECT_FALSE(enabled(form));
    EXPECT_FALSE(form->store().isFormValidated());
    // Submitting through the store goes round the disabled button and shows that the store refuses
    // by itself.
    runSync(form->store().submit());
    EXPECT_TRUE(received("create").empty());
}

TEST_F(Request8888FormStand, APastedDescriptionOverTheLimitTurnsTheCounterRedAndIsNotSent) {
    auto* form = open(ClaimType::vdi8888);
    choose(form, 0);
    auto* description = qobject_cast<ZanthTextField_long*>(named("Request8888CreationPage__description"));
    ASSERT_NE(description, nullptr);
    const QColor calm = description->counterColour();
    // The text is set in one go, as a paste would do, and the field keeps all of it instead of
    // cutting it to the limit. That is why the counter colour, the button and the store are each
    // checked.
    description->textEdit()->setPlainText(QString(5000, QLatin1Char('x')));
    settle();
    EXPECT_NE(description->counterColour(), calm);
    EXPECT_FALSE(enabled(form));
    runSync(form->store().submit());
    EXPECT_TRUE(received("create").empty());
    // Exactly 2000 characters are accepted again, so the form recovers from the overlong text
    // without being reopened.
    description->textEdit()->setPlainText(QString(2000, QLatin1Char('x')));
    EXPECT_TRUE(waitFor([&] { return enabled(form); }));
}

TEST_F(Request8888FormStand, ADraftOfTheTypeIsOfferedFilledInAndSentUnderItsId) {
    auto* form = open(ClaimType::officeEquipment8888); // 105 is ivan's office equipment draft
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Обнаружен черновик заявки, продолжить его заполнение?")); }));
    // The draft's text is already in the store while the question is still on screen, before the
    // user has answered it.
    EXPECT_EQ(form->store().descriptionState().text(), QStringLiteral("Принтер на 3 этаже печатает полосами"));
    settle();
    QWidget* keep = labelled(named("ClaimDraftDialog"), QStringLiteral("@idConfirmBtn")); // "Продолжить"
    ASSERT_NE(keep, nullptr);
    tap(keep);
    settle();
    EXPECT_FALSE(showing(QStringLiteral("Обнаружен черновик заявки, продолжить его заполнение?")));
    // The test picks the category itself but never types a description, so the text that makes the
    // form valid is the draft's.
    choose(form, 0);
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    // The draft's own id goes out with the body, tying the new claim to draft 105.
    EXPECT_EQ(lastCreate().at("id").as_int64(), 105);
}

TEST_F(Request8888FormStand, ATypeTheServerStoppedOfferingLeadsBackToTheTypesOrTheWorkspace) {
    // The list the form looks at after its first frame is no longer the one it opened over.
    struct Case {
        // A JSON array as text, spliced into the request as it stands: the first case sends
        // {"types": ["WORKPLACE", "TELEPHONY"]}.
        const char* offered;
        // The expected route depends on what is still offered. WORKPLACE and TELEPHONY lead to the
        // selection of types, while DEATH and CHILD_BIRTH alone lead to the workspace.
        const char* route;
    };
    for (const Case& c : {Case{R"(["WORKPLACE", "TELEPHONY"])", "request_8888_entry_selections"},
                          Case{R"(["DEATH", "CHILD_BIRTH"])", "self_services_workspace"}}) {
        SCOPED_TRACE(c.route);
        // Without this the wait below would be met at once by the route left from the previous
        // case.
        wentTo.clear();
        stand.control("PUT", QStringLiteral("/_stand/claims/offered/ivan.petrov@go.lumo.test"),
                      R"({"types": ["VDI", "WORKPLACE"]})");
        // Loads the starting list, with VDI in it, into the state the form will open over.
        runSync(state().fetchTypes());
        // The draft search answers late, so the list changes while the form starts.
        stand.control("POST", QStringLiteral("/_stand/script"),
                      R"({"method": "POST", "path": "/lumo-requests/api/v1/request/list", "delayMs": 800,)"
                      R"( "json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 10, "data": []}})");
        // The page is shown without open(), which would wait for the whole initialization. Here it
        // is enough that the claim type is set, so the list can change while the draft search is
        // still held back.
        auto* form = show(new Request8888CreationPage(context(), ClaimType::vdi8888, {}));
        ASSERT_TRUE(waitFor([form] { return form->store().claimType().has_value(); }));
        stand.control("PUT", QStringLiteral("/_stand/claims/offered/ivan.petrov@go.lumo.test"),
                      QByteArray(R"({"types": )") + c.offered + "}");
        // The stand's new list reaches the form's state through this fetch, so it has to follow
        // the PUT.
        runSync(state().fetchTypes());
        ASSERT_TRUE(waitFor([&] { return !wentTo.isEmpty(); }));
        EXPECT_EQ(wentTo, QStringList{QString::fromLatin1(c.route)});
        delete page;
        page = nullptr;
        settle();
    }
}

// Two options are equal when their codes are: VISA and MIR differ though both are titled "Карта",
// and VISA stays itself under another title. A type outside this form's own, such as payingCard,
// maps to no subtype.
TEST(ClaimModelDropdownOption, OptionsAreTheSameChoiceByTheirCodeAlone) {
    const ClaimModelDropdownOption visa{{QStringLiteral("VISA"), QStringLiteral("Карта"), {}, {}}};
    const ClaimModelDropdownOption mir{{QStringLiteral("MIR"), QStringLiteral("Карта"), {}, {}}};
    const ClaimModelDropdownOption renamed{{QStringLiteral("VISA"), QStringLiteral("Visa"), {}, {}}};
    EXPECT_FALSE(visa == mir);
    EXPECT_TRUE(visa == renamed);
    EXPECT_EQ(request8888Subtype(ClaimType::vdi8888), ClaimSubtype::vdi8888);
    EXPECT_EQ(request8888Subtype(ClaimType::payingCard), std::nullopt);
}

} // namespace
} // namespace zanth::claims
