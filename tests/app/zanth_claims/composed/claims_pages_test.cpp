// The claims area's routes and pages as the program builds them over the stand.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/router/claims_navigation.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_claims/pages/self_services_workspace_page.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/utils/completer.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/text_view.h"

#include "zanth_claims/ui/claim_card.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace zanth::claims {
namespace {

using testing_support::runSync;

class ClaimsPagesOverStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    static ZanthRouter& router() { return ServiceRegistry::instance().get<ZanthRouter>(); }
    static ClaimsState& state() { return ServiceRegistry::instance().get<ClaimsState>(); }
    static void settleUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    template <typename Page> std::unique_ptr<Page> build(const char* route) {
        RouteTable& routes = router().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(RouterState{})));
        EXPECT_TRUE(page) << route;
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(800, 1400);
        page->show();
        return page;
    }
    void offer(const char* typesJson) {
        stand.control("PUT", QStringLiteral("/_stand/claims/offered/ivan.petrov@go.lumo.test"),
                      QByteArray("{\"types\": ") + typesJson + "}");
    }
};

TEST_F(ClaimsPagesOverStand, CreationAndReturnRoutesWithoutWhatTheyNeedGoBackToTheirList) {
    struct Row {
        const char* location;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"/services/self-services/claims/supply/entry-selections/claim-creation",
         "/services/self-services/claims/supply"},
        {"/services/self-services/claims/recruitment/claim-creation", "/services/self-services/claims/recruitment"},
        {"/services/self-services/work-and-salary/entry-selections/claim-creation?claim_type=AUTO",
         "/services/self-services/work-and-salary"},
        {"/services/self-services/request-8888/entry-selections/claim-creation?claim_type=NOT_A_TYPE",
         "/services/self-services/request-8888"},
        {"/services/self-services/request-8888/details/7/return-to-work", "/services/self-services/request-8888/details/7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location);
        router().go(QString::fromLatin1(row.location));
        settleUntil([&] { return router().location() == QString::fromLatin1(row.expected); });
        EXPECT_EQ(router().location(), QString::fromLatin1(row.expected));
    }
}

// The router matches no detail location without an id; a state that lacks one all the same (a
// route given one by hand) goes one level up, and one with an id stays.
TEST_F(ClaimsPagesOverStand, ADetailStateWithoutAnIdGoesUpToItsList) {
    for (const char* name : {"claim_supply_detail", "claim_material_detail", "claim_recruitment_detail",
                             "work_and_salary_detail", "request_8888_detail", "material_aid_detail"}) {
        SCOPED_TRACE(name);
        const int index = router().routes().indexOf(QString::fromLatin1(name));
        ASSERT_GE(index, 0);
        const auto& redirect = router().routes().at(index).redirect;
        ASSERT_TRUE(redirect);
        RouterState state;
        state.name = QString::fromLatin1(name);
        state.path = QStringLiteral("/services/self-services/request-8888/details");
        EXPECT_EQ(redirect(state), std::optional<QString>(QStringLiteral("/services/self-services/request-8888")));
        state.path += QStringLiteral("/7");
        state.pathParameters.insert(QStringLiteral("id"), QStringLiteral("7"));
        EXPECT_EQ(redirect(state), std::nullopt);
    }
}

TEST_F(ClaimsPagesOverStand, TheWorkspaceShowsATilePerOfferedGroup) {
    {
        auto page = build<SelfServicesWorkspacePage>("self_services_workspace");
        settleUntil([&] { return page->tiles().size() == 4; });
        QStringList titles;
        for (ZanthDashboardCard* tile : page->tiles())
            titles << tile->titleView()->text();
        EXPECT_EQ(titles, (QStringList{"Заявки", "Справки", "Блокировка пропуска", "8888"}));
    }
    // Closing the workspace resets the store, and the next opening asks again.
    EXPECT_FALSE(state().isInitialized());
    offer(R"(["DEATH", "CHILD_BIRTH"])");
    auto page = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized() && page->tiles().size() == 1; });
    ASSERT_EQ(page->tiles().size(), 1);
    EXPECT_EQ(page->tiles().front()->titleView()->text(), "Материальная помощь");
}

TEST_F(ClaimsPagesOverStand, ListsShowTheirTabsAndCardsAndHideDraftsOutsideTheirTab) {
    auto workspace = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized(); });
    {
        auto certificates = build<ClaimsPage>("work_and_salary");
        EXPECT_EQ(certificates->tabBar()->tabCount(), 3);
        EXPECT_EQ(certificates->tabBar()->title(2)->text(), "Исполнена");
    }
    auto desk = build<ClaimsPage>("request_8888");
    ASSERT_EQ(desk->tabBar()->tabCount(), 6);
    settleUntil([&] { return desk->list()->isVisible() && desk->list()->model()->rowCount() > 0; });
    const QModelIndex first = desk->list()->model()->index(0, 0);
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), "Заявка №101, В работе, Рабочее место");

    // The drafts' tab shows the draft the all tab leaves out.
    desk->selectTab(2);
    settleUntil([&] { return state().filterContext(ClaimFilterType::draft)->isFirstLoaded(); });
    settleUntil([&] { return desk->list()->isVisible(); });
    ASSERT_EQ(desk->list()->model()->rowCount(), 1);
    EXPECT_GT(desk->list()->rowRect(0).height(), 0);
    desk->selectTab(0);
    settleUntil([&] { return desk->list()->isVisible(); });
    const auto* all = desk->list()->model();
    for (int row = 0; row < all->rowCount(); ++row) {
        if (all->index(row, 0).data().toString().contains("Черновик")) {
            EXPECT_EQ(desk->list()->rowRect(row).height(), 0) << "a draft's slot on the all tab stays empty";
        }
    }
}

// Until the store knows the offered types the page is its skeleton: three tab titles, the button and
// five cards; the tabs and the lists come with the types.
TEST_F(ClaimsPagesOverStand, UntilTheTypesArriveThePageIsItsSkeleton) {
    ASSERT_FALSE(state().isInitialized());
    auto desk = build<ClaimsPage>("request_8888");
    ASSERT_TRUE(desk->pageSkeleton()->isVisible());
    EXPECT_FALSE(desk->tabBar()->isVisible());
    EXPECT_FALSE(desk->skeleton()->isVisible()) << "the five-card skeleton is the tab's, not the page's";
    const QList<SkeletonShapes::Shape> shapes = desk->pageSkeleton()->shapes();
    ASSERT_EQ(shapes.size(), 9);
    QList<QSizeF> sizes;
    for (const SkeletonShapes::Shape& shape : shapes)
        sizes << shape.rect.size();
    const double wide = desk->pageSkeleton()->width() - 48;
    EXPECT_EQ(sizes, (QList<QSizeF>{{60, 24}, {48, 24}, {96, 24}, {wide, 48}, {wide, 120}, {wide, 120}, {wide, 120},
                                    {wide, 120}, {wide, 120}}));
    settleUntil([&] { return state().isInitialized(); });
    EXPECT_FALSE(desk->pageSkeleton()->isVisible());
    EXPECT_TRUE(desk->tabBar()->isVisible());
    // Opened before the workspace, the list asks for its first page once the types are known.
    settleUntil([&] { return desk->list()->isVisible(); });
    EXPECT_TRUE(desk->list()->isVisible());
}

// The cards are built for the claims in view: a click or Enter on one opens it, the arrows pass over
// a draft's empty slot, and a screen reader names each card by its number, status and title.
TEST_F(ClaimsPagesOverStand, CardsOpenByPointerAndKeyboardAndAreNamedForTheReader) {
    auto workspace = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized(); });
    installKitAccessibility();
    auto desk = build<ClaimsPage>("request_8888");
    desk->resize(800, 700);
    settleUntil([&] { return desk->list()->isVisible() && desk->list()->rowCount() > 3; });
    VirtualList* list = desk->list();
    ASSERT_GT(list->rowCount(), 3);
    EXPECT_LT(int(list->builtRows().size()), list->rowCount()) << "only the cards in view are built";

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    ASSERT_GT(reader->childCount(), 0);
    EXPECT_EQ(reader->child(0)->role(), QAccessible::ListItem);
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), "Заявка №101, В работе, Рабочее место");

    const QString details = QStringLiteral("/services/self-services/request-8888/details/");
    auto* first = qobject_cast<ClaimCard*>(list->widgetForRow(0));
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
    settleUntil([&] { return router().location().startsWith(details); });
    EXPECT_TRUE(router().location().startsWith(details + "101")) << router().location().toStdString();

    // A claim saved back as a draft keeps an empty slot on the all tab, and the arrows pass over it.
    const ClaimPtr second = state().claimsFilter(ClaimFilterType::all)->item(1);
    boost::json::object draft = second->toJson();
    draft["status"] = "DRAFT";
    state().handleClaim(Claim::fromJson(draft));
    settleUntil([&] { return list->rowRect(1).height() == 0; });
    ASSERT_EQ(list->rowRect(1).height(), 0);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    auto* current = qobject_cast<ClaimCard*>(list->widgetForRow(list->currentRow()));
    ASSERT_TRUE(current && current->claim());
    const QString expected = QString::number(current->claim()->id);
    QTest::keyClick(list, Qt::Key_Return);
    settleUntil([&] { return router().location().startsWith(details + expected); });
    EXPECT_TRUE(router().location().startsWith(details + expected)) << router().location().toStdString();
}

TEST_F(ClaimsPagesOverStand, FeedbackCardsNameTheirTopic) {
    auto workspace = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized(); });
    const ClaimPtr proposal = Claim::fromJson(
        boost::json::parse(R"({"id": 42, "status": "NEW", "claimType": "FEEDBACK", "topic": "PROPOSAL"})").as_object());
    EXPECT_EQ(claimCardTitle(state(), *proposal), "Обратная связь (Предложение)");
    const ClaimPtr unknown = Claim::fromJson(
        boost::json::parse(R"({"id": 43, "status": "NEW", "claimType": "TELEPORT"})").as_object());
    offer(R"(["VDI"])");
    runSync(state().fetchTypes());
    EXPECT_EQ(claimCardTitle(state(), *unknown), "");
}

TEST_F(ClaimsPagesOverStand, TheWorkspaceShowsTileSkeletonsWhileTheTypesLoad) {
    auto page = build<SelfServicesWorkspacePage>("self_services_workspace");
    ASSERT_TRUE(state().isLoading());
    EXPECT_EQ(page->skeletons().size(), 4);
    EXPECT_TRUE(page->tiles().isEmpty());
    settleUntil([&] { return state().isInitialized() && !state().isLoading(); });
    EXPECT_TRUE(page->skeletons().isEmpty());
    EXPECT_EQ(page->tiles().size(), 4);
}

// A failed list load opens one error dialog with the store's error and request id; closing it clears the
// store's error, so the next failure (here of a pull-to-refresh) opens it again.
TEST_F(ClaimsPagesOverStand, AFailedLoadShowsTheErrorDialogOncePerError) {
    auto workspace = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized() && !state().isLoading(); });
    const auto failList = [this] {
        testsupport::StandScript script;
        script.method = QStringLiteral("POST");
        script.path = QStringLiteral("/lumo-requests/api/v1/request/list");
        script.status = 500;
        script.json = R"({"success": false, "errors": []})";
        stand.script(script);
    };
    failList();

    struct Shown {
        QString error;
        QString requestId;
    };
    QList<Shown> shown;
    auto closing = std::make_shared<Completer>();
    ClaimsPagesContext context;
    context.kit = &ServiceRegistry::instance().get<KitContext>();
    context.state = &state();
    context.showError = [&shown, &closing](QString error, QString requestId) -> QCoro::Task<void> {
        shown.push_back({error, requestId});
        auto waiting = closing;
        auto closed = waiting->wait();
        co_await std::move(closed);
    };
    ClaimsPage page(context, ClaimsEntryType::request8888);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(800, 1400);
    page.show();
    // Before the first page the tab shows the five-card skeleton and nothing else.
    EXPECT_TRUE(page.skeleton()->isVisible());
    EXPECT_EQ(page.skeleton()->cardCount(), 5);
    EXPECT_FALSE(page.list()->isVisible());

    settleUntil([&] { return !shown.isEmpty(); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].error.startsWith("Не удалось")) << shown[0].error.toStdString();
    EXPECT_EQ(shown[0].requestId, state().requestId());
    EXPECT_TRUE(page.isErrorDialogShowing());
    // The store reports the error until the dialog closes; no second dialog opens meanwhile.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(state().hasNetworkError());

    closing->complete();
    settleUntil([&] { return !page.isErrorDialogShowing(); });
    EXPECT_FALSE(state().hasNetworkError());
    EXPECT_EQ(shown.size(), 1);

    // The failed tab says it failed, with the error's text and "Повторить", not that there is nothing.
    settleUntil([&] { return page.paged()->face() == ZanthPagedList::Face::error; });
    ASSERT_EQ(page.paged()->face(), ZanthPagedList::Face::error);
    EXPECT_FALSE(page.findChild<QWidget*>("zanthEmptyResultKey-0")->isVisible());
    EXPECT_FALSE(page.list()->isVisible());
    ZanthRetryView* block = page.paged()->errorBlock();
    ASSERT_NE(block, nullptr);
    settleUntil([&] { return block->isVisible(); });
    EXPECT_TRUE(block->isVisible());
    EXPECT_EQ(block->errorView()->text(), shown[0].error);
    auto* retry = qobject_cast<ZanthActionButton*>(block->retryButton());
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->settings().text, QStringLiteral("Повторить"));

    // Pulling the error block down asks the store again, as the list would; a second failure opens the
    // dialog again and leaves the block.
    closing = std::make_shared<Completer>();
    failList();
    stand.clearRequests();
    ASSERT_TRUE(page.errorPullToRefresh()->refresh());
    settleUntil([&] { return shown.size() == 2; });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].error, shown[0].error);
    closing->complete();
    settleUntil([&] { return !page.isErrorDialogShowing() && !page.errorPullToRefresh()->isRefreshing(); });
    settleUntil([&] { return page.paged()->face() == ZanthPagedList::Face::error; });
    ASSERT_NE(page.paged()->errorBlock(), nullptr);

    // With the stand answering again, one press on "Повторить" shows the claims.
    stand.clearRequests();
    retry = qobject_cast<ZanthActionButton*>(page.paged()->errorBlock()->retryButton());
    ASSERT_NE(retry, nullptr);
    settleUntil([&] { return retry->isVisible(); });
    QTest::mouseClick(retry->surface(), Qt::LeftButton);
    settleUntil([&] { return page.list()->isVisible(); });
    EXPECT_GT(page.list()->model()->rowCount(), 0);
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-requests/api/v1/request/list")).size(), 1u);
    EXPECT_EQ(page.paged()->errorBlock(), nullptr);
    EXPECT_FALSE(page.skeleton()->isVisible());
    EXPECT_EQ(shown.size(), 2);
}

// A tab whose first page arrived empty shows the empty view, and pulling it down refreshes.
TEST_F(ClaimsPagesOverStand, AnEmptyTabShowsTheEmptyViewAndItsPullRefreshes) {
    auto workspace = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized() && !state().isLoading(); });
    auto desk = build<ClaimsPage>("request_8888");
    settleUntil([&] { return desk->list()->isVisible(); });
    // An answer with no claims empties the tab.
    testsupport::StandScript script;
    script.method = QStringLiteral("POST");
    script.path = QStringLiteral("/lumo-requests/api/v1/request/list");
    script.json = R"({"success": true, "errors": [], "page": 0, "limit": 10, "total": 0, "data": []})";
    stand.script(script);
    ASSERT_TRUE(desk->pullToRefresh()->refresh());
    settleUntil([&] { return desk->paged()->face() == ZanthPagedList::Face::empty; });
    EXPECT_EQ(desk->paged()->face(), ZanthPagedList::Face::empty);
    EXPECT_TRUE(desk->findChild<QWidget*>("zanthEmptyResultKey-0")->isVisible());
    EXPECT_EQ(desk->paged()->errorBlock(), nullptr);
    stand.clearRequests();
    ASSERT_TRUE(desk->emptyPullToRefresh()->refresh());
    settleUntil([&] { return desk->list()->isVisible(); });
    // The pull asked for the first page again (the network layer may send a request twice when the
    // stand closed the connection of the scripted answer: what was asked counts, not how often).
    std::vector<std::int64_t> pages;
    for (const auto& r : stand.requests(QStringLiteral("/lumo-requests/api/v1/request/list")))
        pages.push_back(boost::json::parse(r.body.toStdString()).at("pageInfo").at("page").to_number<std::int64_t>());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), 0);
    EXPECT_GT(desk->list()->rowCount(), 0);
}

TEST_F(ClaimsPagesOverStand, TheLoadingRowIsTheListsLastRowWhileMoreCanCome) {
    auto workspace = build<SelfServicesWorkspacePage>("self_services_workspace");
    settleUntil([&] { return state().isInitialized() && !state().isLoading(); });
    auto desk = build<ClaimsPage>("request_8888");
    settleUntil([&] { return desk->list()->isVisible(); });
    VirtualList* list = desk->list();
    EXPECT_EQ(desk->moreSkeleton()->cardCount(), 1);
    EXPECT_EQ(list->isEndRowShown(), state().canLoadMore(ClaimFilterType::all));
    if (list->isEndRowShown()) {
        // In the list's rows, under the last card: not a card pinned below the list.
        EXPECT_TRUE(list->viewport()->isAncestorOf(desk->moreSkeleton()));
        EXPECT_EQ(list->endRowRect().top(), list->rowRect(list->rowCount() - 1).bottom() + 1);
    }
}

// The answer's pages hang below the claim's detail: "Ответить" and the pencil reach them with the
// claim's id, and the list's create buttons reach the entry selections.
TEST_F(ClaimsPagesOverStand, TheThreadAndTheCreateButtonsReachTheirRoutes) {
    router().go(QStringLiteral("/services/self-services/request-8888/details/101?type=all"));
    settleUntil([&] { return router().location().contains(QStringLiteral("details/101")); });
    goToClaimCommentCreationPage(router(), 101, QStringLiteral("all"));
    const QString create = QStringLiteral("/services/self-services/request-8888/details/101/comment-creation?mode=create&type=all");
    settleUntil([&] { return router().location() == create; });
    EXPECT_EQ(router().location(), create);
    router().go(QStringLiteral("/services/self-services/request-8888?type=all"));
    settleUntil([&] { return router().location() == QStringLiteral("/services/self-services/request-8888?type=all"); });
    goToClaimCreation(router(), ClaimsEntryType::request8888);
    settleUntil([&] { return router().location().endsWith(QStringLiteral("entry-selections")); });
    EXPECT_EQ(router().location(), QStringLiteral("/services/self-services/request-8888/entry-selections"));
}

} // namespace
} // namespace zanth::claims
