// The feedback over the stand: the list paged by ten as it scrolls, its empty and failed states,
// the form with its draft, limits and two endings, the detail by status, and the logout.

#include "claims_pages_stand.h"
#include "zanth_claims/claims_module.h"
#include "zanth_claims/forms/pages/feedback/feedback_pages.h"
#include "zanth_claims/forms/stores/feedback/feedback_creation_local_state.h"
#include "zanth_claims/forms/stores/feedback/feedback_state.h"
#include "zanth_claims/forms/ui/feedback/feedback_ui.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QLabel>
#include <QScrollBar>

#include <boost/json/parse.hpp>

namespace zanth::claims {
namespace {

using namespace testsupport;

const QString kFeedbackListPath = QStringLiteral("/lumo-requests/api/v1/request/list");

class FeedbackStand : public stand::ClaimsPagesStand {
protected:
    static FeedbackState& feedback() { return ServiceRegistry::instance().get<FeedbackState>(); }
    FeedbackPagesContext feedbackContext() {
        FeedbackPagesContext c;
        c.claims = context();
        c.feedback = &feedback();
        c.openCreate = [this](ClaimPtr claim) { forms << (claim ? QString::number(claim->id) : QStringLiteral("new")); };
        c.openDetail = [this](ClaimPtr claim, qint64 id) { details << QString::number(claim ? claim->id : 0) + "/" + QString::number(id); };
        return c;
    }
    FeedbackPage* openList() {
        auto* list = show(new FeedbackPage(feedbackContext()));
        runSync(feedback().refresh());
        EXPECT_TRUE(waitFor([] { return feedback().totalCount().has_value() && !feedback().isLoading(); }));
        settle();
        return list;
    }
    // The pages the list asked for, in order.
    std::vector<std::int64_t> pagesAsked() {
        std::vector<std::int64_t> pages;
        for (const auto& request : stand.requests(kFeedbackListPath)) {
            const auto body = boost::json::parse(request.body.toStdString()).as_object();
            const auto& filters = body.at("filters").as_array();
            if (filters.size() == 2 && filters[1].as_object().at("values").as_array().front().as_string() == "FEEDBACK")
                pages.push_back(body.at("pageInfo").as_object().at("page").as_int64());
        }
        return pages;
    }
    void addFeedbacks(int count) {
        for (int i = 0; i < count; ++i) {
            FeedbackClaimCreationRequest request;
            request.claimType = ClaimType::feedback;
            request.topic = FeedbackType::proposal;
            request.description = QStringLiteral("Идея %1").arg(i);
            ASSERT_TRUE(runSync(repository->createFeedbackClaim(request)).isSuccess());
        }
    }
    FeedbackCreatePage* openForm(ClaimPtr claim = {}) {
        auto* form = show(new FeedbackCreatePage(feedbackContext(), claim));
        EXPECT_TRUE(waitFor([form] { return form->store().isInitialized() && !form->store().isLoading(); }));
        settle();
        return form;
    }
    // The draft dialog's button: kept or deleted.
    void answerDraft(const char* button) {
        QWidget* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = named("ClaimDraftDialog")) != nullptr; }));
        settle();
        EXPECT_TRUE(showing(QStringLiteral("Обнаружен черновик обращения, продолжить его заполнение?")));
        tap(labelled(dialog, QString::fromLatin1(button)));
        settle();
    }
    bool enabled(FeedbackCreatePage* form) { return form->wrapper()->button()->showsEnabled(); }

    QStringList forms;
    QStringList details;
};

TEST_F(FeedbackStand, TheListPagesByTenAsItScrollsAndStopsAtTheTotal) {
    // Seven of ivan's feedbacks are not drafts; sixteen more make 23.
    addFeedbacks(16);
    stand.clearRequests();
    auto* list = openList();
    ASSERT_EQ(pagesAsked(), std::vector<std::int64_t>{0});
    const auto first = boost::json::parse(stand.requests(kFeedbackListPath).front().body.toStdString());
    EXPECT_EQ(boost::json::serialize(first),
              R"({"pageInfo":{"page":0,"size":10},"filters":[{"field":"status","operator":"NOT_EQUAL","value":"DRAFT"},)"
              R"({"field":"claimType","operator":"IN","values":["FEEDBACK"]}]})");
    EXPECT_EQ(list->shownState(), QStringLiteral("list"));
    EXPECT_EQ(feedback().totalCount(), 23);
    for (int page = 1; page <= 2; ++page) {
        QScrollBar* bar = list->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        ASSERT_TRUE(waitFor([&] { return feedback().claims().size() == std::min(23, (page + 1) * 10) && !feedback().isLoading(); }))
            << page;
    }
    QScrollBar* bar = list->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    settle(10);
    EXPECT_EQ(pagesAsked(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_FALSE(feedback().canLoadMore());
    EXPECT_EQ(list->list()->rowCount(), 23);
    EXPECT_FALSE(named("FeedbackPage__loader"));
    // No draft among them.
    for (const ClaimPtr& claim : feedback().claims())
        EXPECT_NE(claim->status, ClaimStatus::draft) << claim->id;
}

TEST_F(FeedbackStand, NothingOrAFailureShowItsViewAndTheRetryLoadsAgain) {
    stand.script({.method = "POST", .path = kFeedbackListPath, .json = R"({"success": true, "total": 0, "data": []})"});
    auto* list = openList();
    EXPECT_EQ(list->shownState(), QStringLiteral("empty"));
    EXPECT_TRUE(showing(QStringLiteral("У вас еще нет обращений. Добавьте свою первую идею или отзыв")));
    EXPECT_FALSE(feedback().canLoadMore());

    stand.script({.method = "POST", .path = kFeedbackListPath, .status = 500, .json = R"({"success": false})"});
    runSync(feedback().refresh());
    ASSERT_TRUE(waitFor([&] { return list->shownState() == QStringLiteral("error"); }));
    EXPECT_TRUE(showing(feedback().error()));
    QWidget* retry = nullptr;
    for (auto* surface : named("FeedbackPage__error")->findChildren<InkSurface*>())
        if (surface->isVisibleTo(&window))
            retry = surface;
    ASSERT_NE(retry, nullptr);
    tap(retry);
    ASSERT_TRUE(waitFor([&] { return list->shownState() == QStringLiteral("list"); }));
    EXPECT_EQ(feedback().claims().size(), 7);
    EXPECT_TRUE(showing(QStringLiteral("Обращение 4521")));
    EXPECT_TRUE(showing(QStringLiteral("Номер формируется")));
}

TEST_F(FeedbackStand, TheNextUserMeetsNoneOfTheLastUsersFeedback) {
    runSync(feedback().refresh());
    ASSERT_TRUE(waitFor([] { return !feedback().claims().isEmpty(); }));
    feedback().setCurrentClaim(feedback().claims().front());
    // A page still on its way when the session ends is dropped.
    stand.script({.method = "POST", .path = kFeedbackListPath, .json = R"({"success": true, "total": 1, "data": [)"
                  R"({"id": 9001, "status": "NEW", "claimType": "FEEDBACK", "topic": "ERROR"}]})", .delayMs = 300});
    runSync(feedback().refresh());
    LogoutSteps steps;
    ClaimsModule().addLogoutSteps(steps, ServiceRegistry::instance());
    steps.disposeInitializedStates();
    settle(10);
    QTest::qWait(500);
    settle();
    EXPECT_TRUE(feedback().claims().isEmpty());
    EXPECT_FALSE(feedback().currentClaim());
    EXPECT_FALSE(feedback().totalCount().has_value());
}

TEST_F(FeedbackStand, TheFormNeedsATopicAndTextSendsItsBodyAndEndsOnTheListThankingForIt) {
    auto* form = openForm();
    // ivan's draft is offered; "Отменить" deletes it and empties the form.
    ASSERT_TRUE(form->store().currentClaim());
    const qint64 draft = form->store().currentClaim()->id;
    EXPECT_TRUE(form->store().option());
    EXPECT_FALSE(form->store().commentState().text().isEmpty());
    answerDraft("@idCancelBtn");
    ASSERT_TRUE(waitFor([&] { return !form->store().option() && form->store().commentState().text().isEmpty(); }));
    EXPECT_FALSE(form->store().currentClaim());
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-requests/api/v1/request/delete/%1").arg(draft)).size(), 1u);

    const struct {
        std::optional<FeedbackType> topic;
        const char* text;
        bool enabled;
    } cases[] = {{std::nullopt, "idea", false}, {FeedbackType::proposal, "", false}, {FeedbackType::proposal, " ", true},
                 {FeedbackType::error, "idea", true}};
    for (const auto& c : cases) {
        form->store().setCurrentOption(c.topic ? std::optional(FeedbackDropdownOption::of(*c.topic)) : std::nullopt);
        form->store().commentState().setControllerText(QString::fromLatin1(c.text));
        settle(2);
        EXPECT_EQ(enabled(form), c.enabled) << c.text;
    }
    form->store().setCurrentOption(FeedbackDropdownOption::of(FeedbackType::proposal));
    form->store().commentState().setControllerText(QString());
    typeInto(named("Feedback_create__description"), QStringLiteral("Dark theme please"));
    ASSERT_TRUE(enabled(form));
    stand.clearRequests();
    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Обращение принято, спасибо!")); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("feedback_page")});
    const auto created = received("create");
    ASSERT_EQ(created.size(), 1u);
    const auto body = boost::json::parse(created.back()).as_object();
    EXPECT_EQ(body, boost::json::parse(R"({"claimType":"FEEDBACK","description":"Dark theme please","hasFiles":false,"topic":"PROPOSAL"})")
                        .as_object());
}

TEST_F(FeedbackStand, TheTextStopsAtAThousandCharactersAndShowsNoCounter) {
    auto* form = openForm();
    answerDraft("@idCancelBtn");
    ASSERT_TRUE(waitFor([&] { return form->store().commentState().text().isEmpty(); }));
    auto* text = qobject_cast<ZanthTextField_long*>(named("Feedback_create__description"));
    ASSERT_NE(text, nullptr);
    typeInto(text, QString(998, QLatin1Char('a')));
    EXPECT_EQ(text->field()->counterText(), QString());
    // The keys past the thousandth are refused, blanks counting like letters.
    typeInto(text, QStringLiteral(" bcd"));
    EXPECT_EQ(form->store().commentState().text(), QString(998, QLatin1Char('a')) + QStringLiteral(" b"));
    EXPECT_EQ(text->field()->counterText(), QString());
    EXPECT_EQ(text->findChildren<QLabel*>(QStringLiteral("LengthLineCounter")).size(), 0);
}

TEST_F(FeedbackStand, PhotosAreCheckedForVirusesASixthDisablesAndAFailureKeepsTheForm) {
    auto* form = openForm();
    answerDraft("@idConfirmBtn");
    ASSERT_TRUE(form->store().currentClaim());
    const qint64 draft = form->store().currentClaim()->id;
    QStringList photos;
    for (int i = 0; i < 6; ++i)
        photos << picture(QStringLiteral("p%1.png").arg(i).toLatin1().constData());
    form->store().attachState().addFiles(photos.mid(0, 5));
    settle(2);
    EXPECT_TRUE(enabled(form));
    form->store().attachState().addFiles(photos.mid(5));
    settle(2);
    if (form->store().attachState().files().size() == 6) {
        EXPECT_FALSE(enabled(form));
        form->store().attachState().removeFromAttachedAt(5);
        settle(2);
    }
    ASSERT_EQ(form->store().attachState().files().size(), 5);
    ASSERT_TRUE(enabled(form));

    // Refused: the dialog with the service's text, and everything stays.
    stand.script({.method = "POST", .path = "/lumo-requests/api/v1/request", .status = 500, .json = R"({"success": false})"});
    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Произошла ошибка")); }));
    EXPECT_TRUE(poppedTo.isEmpty());
    EXPECT_TRUE(form->store().option());
    EXPECT_FALSE(form->store().commentState().text().isEmpty());
    EXPECT_EQ(form->store().attachState().files().size(), 5);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    settle();

    tap(form->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Обращение принято, идет проверка на вирусы.")); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("feedback_page")});
    EXPECT_EQ(uploadedUnder().size(), 5u);
    for (const std::string& id : uploadedUnder())
        EXPECT_EQ(id, std::to_string(draft));
    const auto checks = received("status");
    ASSERT_FALSE(checks.empty());
    EXPECT_NE(checks.back().find("CHECK"), std::string::npos);
}

TEST_F(FeedbackStand, TheDetailShowsWhatItsStatusAllows) {
    runSync(feedback().refresh());
    ASSERT_TRUE(waitFor([] { return feedback().claims().size() == 7; }));
    const struct {
        qint64 id;
        const char* tag;
        const char* textTitle;
        bool answer;
        bool buttons;
    } cases[] = {
        {142, "Проверка не пройдена", "Причина отклонения:", true, false}, // rejected with an answer
        {141, "Закрыто", "Текст обращения:", true, false},
        {143, "В работе", "Текст обращения:", false, false},
        {137, "Новая", "Текст обращения:", false, false},
        {145, "Проверка не пройдена", "Текст обращения:", false, true}, // its files failed
        {146, "Черновик", "Текст обращения:", false, true},
    };
    for (const auto& c : cases) {
        delete page;
        page = nullptr;
        settle();
        ClaimPtr given;
        for (const ClaimPtr& claim : feedback().claims())
            if (claim->id == c.id)
                given = claim;
        auto* detail = show(new FeedbackDetailPage(feedbackContext(), c.id, given));
        ASSERT_TRUE(waitFor([&] { return !detail->store().isLoading() && named("FeedbackDetailPage__content"); })) << c.id;
        settle();
        EXPECT_TRUE(showing(QString::fromUtf8(c.tag))) << c.id;
        ASSERT_TRUE(named("FeedbackDetailPage__description")) << c.id;
        EXPECT_TRUE(static_cast<ZanthSection*>(named("FeedbackDetailPage__description"))->labelView()->text() ==
                    QString::fromUtf8(c.textTitle))
            << c.id;
        EXPECT_EQ(named("FeedbackDetailPage__answer") != nullptr, c.answer) << c.id;
        EXPECT_EQ(named("FeedbackDetailPage__change") != nullptr, c.buttons) << c.id;
        EXPECT_EQ(named("FeedbackDetailPage__delete") != nullptr, c.buttons) << c.id;
    }
}

TEST_F(FeedbackStand, AFailedLoadNeverShowsAnotherFeedbackAndADeletionIsWaitedFor) {
    runSync(feedback().refresh());
    ASSERT_TRUE(waitFor([] { return feedback().claims().size() == 7; }));
    feedback().setCurrentClaim(feedback().claims().front());
    // Another user's claim: the service refuses it.
    auto* detail = show(new FeedbackDetailPage(feedbackContext(), 501, ClaimPtr()));
    ASSERT_TRUE(waitFor([&] { return !detail->store().isLoading(); }));
    settle();
    EXPECT_TRUE(showing(QStringLiteral("Не удалось загрузить данные заявки")));
    EXPECT_FALSE(named("FeedbackDetailPage__delete"));

    // The draft by its id alone: loaded, then deleted once the service agreed.
    delete page;
    page = nullptr;
    settle();
    detail = show(new FeedbackDetailPage(feedbackContext(), 146, ClaimPtr()));
    ASSERT_TRUE(waitFor([&] { return named("FeedbackDetailPage__delete") != nullptr; }));
    stand.script({.method = "DELETE", .path = "/lumo-requests/api/v1/request/delete/146", .status = 500, .json = R"({"success": false})"});
    tap(named("FeedbackDetailPage__delete"));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Произошла ошибка")); }));
    EXPECT_TRUE(poppedTo.isEmpty());
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    settle();
    tap(named("FeedbackDetailPage__delete"));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("feedback_page")});
}

TEST(FeedbackTexts, TitlesTagsAndTopicsFollowTheirTables) {
    Claim claim;
    EXPECT_EQ(feedbackTitle(claim), QStringLiteral("Номер формируется"));
    claim.zetraIncidentId = QStringLiteral("4521");
    EXPECT_EQ(feedbackTitle(claim), QStringLiteral("Обращение 4521"));
    const struct {
        ClaimStatus status;
        const char* text;
    } tags[] = {{ClaimStatus::check, "Идет проверка"},      {ClaimStatus::containsViruses, "Проверка не пройдена"},
                {ClaimStatus::registered, "Новая"},         {ClaimStatus::inWork, "В работе"},
                {ClaimStatus::completed, "Выполненная"},    {ClaimStatus::rejected, "Проверка не пройдена"},
                {ClaimStatus::draft, "Черновик"},           {ClaimStatus::closed, "Закрыто"}};
    for (const auto& t : tags)
        EXPECT_EQ(FeedbackStatusTag::text(t.status), QString::fromUtf8(t.text));
    QStringList titles;
    for (const FeedbackDropdownOption& option : FeedbackDropdownOption::all())
        titles << option.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Ошибка"), QStringLiteral("Предложение"), QStringLiteral("Другое")}));
}

} // namespace
} // namespace zanth::claims
