// The claim detail page, the return to work, the comment page and the forms' frame pieces (the
// result dialogs of a sent claim, the choice row) over the stand, driven by their own controls: what
// they show, what the service is sent and where they lead.

#include "claims_pages_stand.h"
#include <QGuiApplication>
#include <QClipboard>
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_claims/pages/claims_page.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"

namespace zanth::claims {
namespace {

using testing_support::runSync;
using namespace testsupport;

class ClaimDetailStand : public stand::ClaimsPagesStand {};

TEST_F(ClaimDetailStand, AServiceDeskClaimShowsItsRowsPhotoAndThreadWithTheReply) {
    auto* detail = new ClaimDetailPage(context(), 101, nullptr, QStringLiteral("all"));
    page = detail;
    window.layout()->addWidget(detail);
    // Before the reply: the loading frame.
    bool loadingTitle = false;
    for (TextView* text : detail->frame()->findChildren<TextView*>())
        loadingTitle = loadingTitle || text->text() == QStringLiteral("Загрузка...");
    EXPECT_TRUE(loadingTitle);
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка №101")); }));
    for (const char* text : {"Описание проблемы:", "Номер обращения в ЗЕТРА:", "Прикреплённые фотографии:",
                             "История общения"})
        EXPECT_TRUE(showing(QString::fromUtf8(text))) << text;
    // Not a brightdesk claim: no reason row; in work: no actions.
    EXPECT_FALSE(showing(QStringLiteral("Причина обращения:")));
    EXPECT_EQ(named("ClaimDetailActions"), nullptr);
    // The thread is closed at first; its header opens it with the reply under the service's answer.
    EXPECT_EQ(named("ClaimCommentReply"), nullptr);
    tap(named("ClaimCommentsHistoryHeader"));
    settle();
    auto* steps = qobject_cast<ZanthSteppersClaimComment*>(named("ZanthSteppersClaimComment"));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->items().size(), 2);
    EXPECT_EQ(steps->items()[0].title, QStringLiteral("Отправлено"));
    EXPECT_TRUE(steps->tapAreas().isEmpty());
    tap(named("ClaimCommentReply"));
    EXPECT_EQ(commentsOpened, QStringList{QStringLiteral("101")});
    // The stored photo opens in the viewer.
    tap(named("ClaimDetailPhoto"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].url->toString().endsWith(QStringLiteral("/getFile/5501")));
    EXPECT_EQ(detail->store().claim()->id, 101);
}

TEST_F(ClaimDetailStand, AClaimHeldFromAnotherPageIsNeverShownUnderThisNumber) {
    runSync(state().loadClaimById(101));
    ASSERT_TRUE(state().currentClaim());
    show(new ClaimDetailPage(context(), 4242, nullptr, QString()));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Не удалось загрузить данные заявки")); }));
    EXPECT_FALSE(showing(QStringLiteral("Заявка №101")));
    EXPECT_EQ(named("ClaimDetailActions"), nullptr);
}

TEST_F(ClaimDetailStand, ConfirmingACompletedClaimClosesItAndItsActionsGo) {
    setStatus(102, "COMPLETED");
    auto* detail = show(new ClaimDetailPage(context(), 102, nullptr, QStringLiteral("all")));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Подтвердить исполнение заявки")); }));
    EXPECT_TRUE(showing(QStringLiteral("Вернуть в работу")));
    // The return asks first and then opens its page with the claim.
    tap(named("ClaimDetailSecondaryAction"));
    settle();
    EXPECT_TRUE(showing(ClaimsDialogs::returnToWorkText(&state(), *detail->store().claim())));
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    settle();
    EXPECT_TRUE(returned.isEmpty());

    tap(named("ClaimDetailMainAction"));
    settle();
    ASSERT_TRUE(showing(ClaimsDialogs::confirmExecutionText(&state(), *detail->store().claim())));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Закрыта")); }));
    EXPECT_EQ(received("status"), std::vector<std::string>{R"({"id":102,"status":"CLOSED"})"});
    EXPECT_EQ(named("ClaimDetailActions"), nullptr);
}

// A deleted material aid draft goes back to a list of material aid claims: every route it may
// stop at builds that list. The material aid information shares the list's path, not its page.
TEST_F(ClaimDetailStand, ADeletedMaterialAidDraftGoesBackOnlyToAListOfClaims) {
    show(new ClaimDetailPage(context(), 126, nullptr, QStringLiteral("all")));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Удалить заявку")); }));
    tap(named("ClaimDetailSecondaryAction"));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-requests/api/v1/request/delete/126")).size(), 1u);
    ASSERT_EQ(poppedTo.size(), 1);
    const QStringList names = poppedTo.first().split(QLatin1Char('|'));
    EXPECT_TRUE(names.contains(QStringLiteral("material_aid"))) << poppedTo.first().toStdString();
    RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const int index = routes.indexOf(name);
        ASSERT_GE(index, 0);
        ASSERT_TRUE(routes.at(index).builder);
        std::unique_ptr<QWidget> built(routes.at(index).builder(RouterState{}));
        auto* list = qobject_cast<ClaimsPage*>(built.get());
        EXPECT_TRUE(list) << "builds " << (built ? built->metaObject()->className() : "nothing");
    }
}

TEST_F(ClaimDetailStand, TheReturnSendsTheReasonAsTypedAndASecondOneIsRefusedInTheDialog) {
    setStatus(102, "COMPLETED");
    runSync(state().loadClaimById(102));
    const ClaimPtr claim = state().currentClaim();
    auto* back = show(new ClaimReturnToWorkPage(context(), claim));
    EXPECT_TRUE(showing(QStringLiteral("Вернуть заявку в работу")));
    QWidget* reason = named("ClaimReturnReason");
    typeInto(reason, QStringLiteral("   "));
    EXPECT_FALSE(back->button()->showsEnabled());
    typeInto(reason, QStringLiteral("no sound "));
    ASSERT_TRUE(back->button()->showsEnabled());
    tap(back->button());
    ASSERT_TRUE(waitFor([&] { return wentBack == 1; }));
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Заявка отправлена в работу")});
    EXPECT_EQ(received("status"), std::vector<std::string>{R"({"id":102,"status":"IN_WORK","reasonReturn":"   no sound "})"});
    EXPECT_EQ(state().currentClaim()->status, ClaimStatus::inWork);

    delete page;
    page = nullptr;
    auto* again = show(new ClaimReturnToWorkPage(context(), claim));
    typeInto(named("ClaimReturnReason"), QStringLiteral("again"));
    tap(again->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Произошла ошибка")); }));
    EXPECT_EQ(wentBack, 1);
}

TEST_F(ClaimDetailStand, AnAnswerWithAPhotoIsWrittenUploadedUnderItsIdAndChecked) {
    runSync(state().loadClaimById(101));
    auto* answer = show(new ClaimCommentCreationPage(context(), 101, CreateClaimCommentsMode::create, std::nullopt));
    EXPECT_TRUE(showing(QStringLiteral("Подготовка ответа")));
    EXPECT_FALSE(answer->wrapper()->button()->showsEnabled());
    typeInto(named("ClaimCommentText"), QStringLiteral("Done"));
    answer->store().attachFilesState().addFiles({picture("screen.png")});
    ASSERT_TRUE(waitFor([&] { return answer->wrapper()->button()->showsEnabled(); }));
    tap(answer->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("request_8888_detail")});
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Ответ отправлен")});
    EXPECT_EQ(received("comment"), std::vector<std::string>{R"({"idClaim":101,"text":"Done","hasFiles":true})"});
    EXPECT_EQ(uploadedUnder(), std::vector<std::string>{"7001"});
    EXPECT_EQ(received("status/comment"), std::vector<std::string>{R"({"status":"CHECK","idComment":"7001"})"});
    // The claims store holds the claim with the new comment.
    ASSERT_TRUE(state().currentClaim());
    EXPECT_EQ(state().currentClaim()->comments.last().id, 7001);

    // Back on the claim, the thread shows the photo under the new comment.
    const auto uploads = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/file-storage/uploads")).toStdString());
    const std::int64_t stored = uploads.as_array().back().at("id").as_int64();
    delete page;
    page = nullptr;
    settle();
    show(new ClaimDetailPage(context(), 101, nullptr, QStringLiteral("all")));
    ASSERT_TRUE(waitFor([&] { return named("ClaimCommentsHistoryHeader") != nullptr; }));
    tap(named("ClaimCommentsHistoryHeader"));
    settle();
    auto* steps = qobject_cast<ZanthSteppersClaimComment*>(named("ZanthSteppersClaimComment"));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->items().size(), 3);
    const std::optional<QStringList> photos = steps->items().last().attachments;
    ASSERT_TRUE(photos);
    ASSERT_EQ(photos->size(), 1);
    EXPECT_TRUE(photos->first().endsWith(QStringLiteral("/getFile/%1").arg(stored))) << photos->first().toStdString();
    // Its 52 px thumbnail loads from the storage.
    UIImageView* thumb = nullptr;
    for (UIImageView* view : steps->findChildren<UIImageView*>())
        if (view->settings().source == photos->first())
            thumb = view;
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->size(), QSize(52, 52));
    ASSERT_TRUE(waitFor([&] { return thumb->state() != UIImageView::State::loading; }));
    EXPECT_EQ(thumb->state(), UIImageView::State::loaded);
}

// A long log pasted at once: the field keeps the first 2000 characters and the answer goes out with them.
TEST_F(ClaimDetailStand, AnAnswerPastedPastItsLimitKeepsAndSendsTheFirst2000Characters) {
    runSync(state().loadClaimById(101));
    auto* answer = show(new ClaimCommentCreationPage(context(), 101, CreateClaimCommentsMode::create, std::nullopt));
    QString log;
    for (int i = 0; log.size() < 5000; ++i)
        log += QStringLiteral("Строка журнала %1; ").arg(i, 4, 10, QLatin1Char('0'));
    log.truncate(5000);
    auto* edit = named("ClaimCommentText")->findChild<GrowingTextEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(log);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    settle(2);
    EXPECT_EQ(edit->toPlainText(), log.left(2000));
    EXPECT_EQ(answer->store().textFieldState().text(), log.left(2000));
    ASSERT_TRUE(waitFor([&] { return answer->wrapper()->button()->showsEnabled(); }));
    tap(answer->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return !received("comment").empty(); }));
    const auto body = boost::json::parse(received("comment").front()).as_object();
    EXPECT_EQ(QString::fromStdString(std::string(body.at("text").as_string())), log.left(2000));
}

TEST_F(ClaimDetailStand, AFailedPhotoKeepsThePageWithItsDialogAndTheNextPressSendsOnlyTheRest) {
    runSync(state().loadClaimById(101));
    auto* answer = show(new ClaimCommentCreationPage(context(), 101, CreateClaimCommentsMode::create, std::nullopt));
    const QString bad = picture("bad.png", true);
    answer->store().attachFilesState().addFiles({picture("good.png"), bad});
    ASSERT_TRUE(waitFor([&] { return answer->wrapper()->button()->showsEnabled(); }));
    tap(answer->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Не удалось добавить некоторые фотографии")); }));
    EXPECT_TRUE(poppedTo.isEmpty());
    EXPECT_TRUE(snacks.isEmpty());
    EXPECT_TRUE(received("status/comment").empty());
    EXPECT_EQ(uploadedUnder(), std::vector<std::string>{"7001"});
    ASSERT_EQ(answer->store().attachFilesState().files().size(), 1);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    settle();

    // The file is mended where it lies and sent again, alone, under the same comment.
    picture("bad.png");
    ASSERT_TRUE(waitFor([&] { return answer->wrapper()->button()->showsEnabled(); }));
    tap(answer->wrapper()->button());
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    const auto writes = received("comment");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1], R"({"idClaim":101,"text":"","id":7001,"hasFiles":true})");
    EXPECT_EQ(uploadedUnder(), (std::vector<std::string>{"7001", "7001"}));
    EXPECT_EQ(received("status/comment"), std::vector<std::string>{R"({"status":"CHECK","idComment":"7001"})"});
}

TEST_F(ClaimDetailStand, AnUnsentCommentOpensWithItsDialogAndCreateEmptiesTheForm) {
    ClaimComment draft;
    draft.id = 900;
    draft.itsMine = true;
    draft.status = ClaimCommentStatus::draft;
    draft.text = QStringLiteral("Черновик ответа");
    auto* answer = show(new ClaimCommentCreationPage(context(), 101, CreateClaimCommentsMode::edit, draft));
    EXPECT_TRUE(showing(QStringLiteral("Редактирование ответа")));
    EXPECT_TRUE(showing(QStringLiteral("Обновить ответ")));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Не удалось отправить комментарий")); }));
    EXPECT_EQ(answer->store().textFieldState().text(), QStringLiteral("Черновик ответа"));
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    settle();
    EXPECT_FALSE(showing(QStringLiteral("Не удалось отправить комментарий")));
    EXPECT_TRUE(answer->store().textFieldState().text().isEmpty());
    EXPECT_FALSE(answer->store().comment());
    EXPECT_TRUE(poppedTo.isEmpty());
}

TEST_F(ClaimDetailStand, ASentClaimShowsItsSuccessThenItsListAndAFailureItsText) {
    ClaimSubmitHandlerMixin handler({{kit, modals.get(), &state()}, &state(), [this](QString name) { poppedTo << name; }});
    auto claim = std::make_shared<Request8888Claim>();
    claim->id = 4242;
    claim->claimType = ClaimType::vdi8888;
    claim->status = ClaimStatus::check;
    auto succeeding = handler.handleClaimCreationSubmit(claim, {});
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Заявка создана")); }));
    EXPECT_TRUE(showing(QStringLiteral("Отслеживать статус заявки можно в разделе 8888")));
    EXPECT_TRUE(state().claims().contains(4242));
    // The list comes only once the dialog has closed.
    EXPECT_TRUE(poppedTo.isEmpty());
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([&] { return !poppedTo.isEmpty(); }));
    EXPECT_EQ(poppedTo, QStringList{QStringLiteral("request_8888")});
    EXPECT_FALSE(showing(QStringLiteral("Заявка создана")));

    // A failure names the service's text and leads nowhere; nothing at all without a claim.
    auto failing = handler.handleClaimCreationSubmit(claim, QStringLiteral("Сервис недоступен"));
    ASSERT_TRUE(waitFor([&] { return showing(QStringLiteral("Произошла ошибка")); }));
    EXPECT_TRUE(showing(QStringLiteral("Не удалось создать заявку. Сервис недоступен")));
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    settle();
    auto silent = handler.handleClaimCreationSubmit({}, {});
    settle();
    EXPECT_FALSE(showing(QStringLiteral("Произошла ошибка")));
    EXPECT_FALSE(showing(QStringLiteral("Заявка создана")));
    EXPECT_EQ(poppedTo.size(), 1);
}

TEST_F(ClaimDetailStand, TheChoiceRowIs48HighAndOpensOnlyWithAHandlerWhileEnabled) {
    const QList<ZanthDropdownOption> options{{QStringLiteral("VISA"), QStringLiteral("Visa")},
                                             {QStringLiteral("MIR"), QStringLiteral("Мир")}};
    QStringList picked;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto row = [&](bool handled, bool disabled) {
        ClaimCreationPageDropdown::Settings s;
        s.options = options;
        s.hint = QStringLiteral("Платежная система");
        s.isExpanded = true;
        s.isDisabled = disabled;
        if (handled)
            s.onChanged = [&picked](const ZanthDropdownOption& option) { picked << option.title; };
        auto* built = new ClaimCreationPageDropdown(*kit, s, box);
        column->addWidget(built);
        return built;
    };
    ClaimCreationPageDropdown* live = row(true, false);
    ClaimCreationPageDropdown* unhandled = row(false, false);
    ClaimCreationPageDropdown* disabled = row(true, true);
    show(box);
    for (ClaimCreationPageDropdown* built : {live, unhandled, disabled})
        EXPECT_EQ(built->height(), ClaimCreationPageDropdown::kHeight);
    EXPECT_EQ(disabled->dropdown()->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(live->dropdown()->focusPolicy(), Qt::NoFocus);

    tap(unhandled->dropdown());
    tap(disabled->dropdown());
    settle();
    EXPECT_FALSE(unhandled->dropdown()->isOpen());
    EXPECT_FALSE(disabled->dropdown()->isOpen());
    tap(live->dropdown());
    settle();
    ASSERT_TRUE(live->dropdown()->isOpen());
    QWidget* mir = live->dropdown()->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-1"));
    ASSERT_NE(mir, nullptr);
    tap(mir);
    settle();
    EXPECT_EQ(picked, QStringList{QStringLiteral("Мир")});
    EXPECT_FALSE(live->dropdown()->isOpen());
}

} // namespace
} // namespace zanth::claims
