// The material-aid form over the stand, driven by its own controls: the draft found and continued,
// the reason with its documents and notice, the birth question and its refusal, and one claim for
// two quick presses.

#include "claims_pages_stand.h"
#include "zanth_claims/forms/pages/mat_aid_creation_page.h"
#include "zanth_claims/forms/stores/mat_aid_creation_local_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_common/ui/components/zanth_dropdown.h"

#include <boost/json/parse.hpp>

namespace zanth::claims {
namespace {

using testing_support::runSync;
using namespace testsupport;

class MatAidFormStand : public stand::ClaimsPagesStand {
protected:
    // The form with ivan's unfinished claim met and answered: kept, or deleted for an empty form.
    MatAidCreationPage* open(bool keepTheDraft) {
        auto* form = show(new MatAidCreationPage(context(), {}));
        EXPECT_TRUE(waitFor([form] { return form->store().isInitialized(); }));
        answer(form->store().claimCreationLocalState().claimDialogType() == ClaimsAlertDialogType::draft ? "ClaimDraftDialog"
                                                                                                           : "ClaimInfectedDialog",
               keepTheDraft ? "@idConfirmBtn" : "@idCancelBtn");
        EXPECT_TRUE(waitFor([form] { return !form->store().isLoading(); }));
        settle();
        return form;
    }
    void choose(MatAidCreationPage* form, int index) {
        ZanthDropdown* dropdown = form->reasonDropdown()->dropdown();
        tap(dropdown);
        settle();
        ASSERT_NE(dropdown->menu(), nullptr);
        QWidget* item = dropdown->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(index));
        ASSERT_NE(item, nullptr);
        tap(item);
        settle();
    }
    bool enabled(MatAidCreationPage* form) { return form->wrapper()->button()->showsEnabled(); }
    // A button of the shown dialog of that name, not of one still fading out.
    void answer(const char* dialog, const char* button) {
        QWidget* shown = nullptr;
        ASSERT_TRUE(waitFor([&] { return (shown = named(dialog)) != nullptr; }));
        // Its entrance played first: a dialog coming in takes no taps.
        settle();
        QWidget* pressed = labelled(shown, QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr);
        tap(pressed);
        settle();
    }
};

TEST_F(MatAidFormStand, AKeptDraftShowsItsReasonAndTwoQuickPressesSendOneClaimWithItsPhoto) {
    auto* form = open(true);
    const ClaimPtr draft = form->store().claimCreationLocalState().currentClaim();
    ASSERT_TRUE(draft);
    ASSERT_TRUE(form->store().option());
    EXPECT_EQ(matAidClaimType(form->store().option()->matAidType), draft->claimType);
    // A continued claim is not asked about the years of service again.
    EXPECT_TRUE(form->store().birthConfirmed());
    EXPECT_TRUE(showing(QStringLiteral("Прикрепите документы ")));
    EXPECT_TRUE(showing(matAidNotice(form->store().option()->matAidType)));
    EXPECT_FALSE(enabled(form));
    form->store().attachState().addFiles({picture("statement.png")});
    ASSERT_TRUE(waitFor([&] { return enabled(form); }));
    tap(form->wrapper()->button());
    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    const auto created = received("create");
    ASSERT_EQ(created.size(), 1u);
    const boost::json::object body = boost::json::parse(created[0]).as_object();
    EXPECT_EQ(body.at("id").as_int64(), draft->id);
    EXPECT_TRUE(body.at("hasFiles").as_bool());
    EXPECT_EQ(body.size(), 3u);
    EXPECT_EQ(uploadedUnder(), std::vector<std::string>{std::to_string(draft->id)});
    EXPECT_TRUE(showing(QStringLiteral("Отслеживать статус заявки можно в разделе материальная помощь")));
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("material_aid")});
}

TEST_F(MatAidFormStand, DeathAsksNothingAndABirthIsAskedOnceOrLeadsBackToTheList) {
    auto* form = open(false);
    EXPECT_FALSE(form->store().option());
    EXPECT_FALSE(named("MatAidCreationPage__attachFiles"));
    choose(form, 1); // death
    settle();
    EXPECT_FALSE(showing(QStringLiteral("Опрос")));
    EXPECT_TRUE(showing(QStringLiteral("Копии документов, подтверждающих родство")));
    EXPECT_TRUE(showing(matAidNotice(MatAidType::death)));

    choose(form, 0); // birth: asked
    answer("ClaimMAidsBirthDialog", "@idConfirmBtn"); // "Да"
    EXPECT_TRUE(form->store().birthConfirmed());
    EXPECT_TRUE(showing(QStringLiteral("Копия свидетельства о рождении или усыновлении ребёнка")));
    choose(form, 1);
    choose(form, 0); // asked no more
    settle();
    EXPECT_FALSE(showing(QStringLiteral("Опрос")));
    EXPECT_TRUE(poppedTo.isEmpty());

    // Refused on another form: the reason goes, the refusal is shown, then the list.
    delete page;
    page = nullptr;
    settle();
    auto* refused = open(false);
    choose(refused, 0);
    answer("ClaimMAidsBirthDialog", "@idCancelBtn"); // "Нет"
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Невозможно оформить заявку")); }));
    EXPECT_FALSE(refused->store().option());
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("material_aid")});
}

} // namespace
} // namespace zanth::claims
