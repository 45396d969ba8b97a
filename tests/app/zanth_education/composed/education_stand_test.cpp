// The education over the stand: the searches it sends, the trainings paged and switched by type,
// the education page's failures, and the routes' defaults.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_education/pages/education_pages.h"
#include "zanth_education/repository/cms_education_repository.h"
#include "zanth_education/stores/training_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

#include <memory>

namespace zanth::education {
namespace {

using testing_support::runSync;

const QString kContentSearch = QStringLiteral("/lumo-cms/api/v1/content/search");

class EducationStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<CmsEducationRepository>(api(), userErrors(),
                                                              ServiceRegistry::instance().get<UserActionsRepository>());
        trainings = std::make_unique<TrainingState>([this] { return repository.get(); });
    }
    void TearDown() override {
        trainings.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // The bodies of the content searches since the last clear, as sent.
    QStringList bodies() {
        QStringList out;
        for (const auto& r : stand.requests(kContentSearch))
            out << QString::fromUtf8(r.body);
        return out;
    }
    static bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    QList<std::int64_t> ids() const {
        QList<std::int64_t> out;
        for (const CmsTraining& t : trainings->trainings())
            out << t.id;
        return out;
    }

    std::unique_ptr<CmsEducationRepository> repository;
    std::unique_ptr<TrainingState> trainings;
};

TEST_F(EducationStand, TrainingsPageByTheHeldCountAndListEachIdOnce) {
    EXPECT_TRUE(trainings->trainings().isEmpty());
    EXPECT_EQ(trainings->currentType(), CmsContentType::externalTraining);
    EXPECT_FALSE(trainings->total());
    EXPECT_TRUE(trainings->canLoadMore());

    runSync(trainings->fetchCourses(CmsContentType::internalTraining));
    EXPECT_EQ(trainings->total(), 130);
    EXPECT_EQ(trainings->trainings().size(), 100);
    EXPECT_TRUE(trainings->canLoadMore());
    runSync(trainings->fetchCourses(CmsContentType::internalTraining));
    EXPECT_EQ(trainings->trainings().size(), 130);
    EXPECT_FALSE(trainings->canLoadMore());
    EXPECT_EQ(bodies(), (QStringList{R"({"contentInfo":{"type":"internalTraining"},"pageInfo":{"size":100,"page":0}})",
                                     R"({"contentInfo":{"type":"internalTraining"},"pageInfo":{"size":100,"page":1}})"}));

    // The other type empties the list before its first page comes; the total waits for the reply.
    stand.clearRequests();
    stand.control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 300})");
    spawn(trainings.get(), trainings->fetchCourses(CmsContentType::externalTraining), "the test's load");
    EXPECT_TRUE(trainings->trainings().isEmpty());
    EXPECT_EQ(trainings->total(), 130);
    ASSERT_TRUE(settleUntil([this] { return !trainings->isLoading(); }));
    EXPECT_EQ(trainings->total(), 30);
    EXPECT_EQ(trainings->trainings().size(), 30);
    stand.control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 0})");

    // Thirty held: page 0 again, and nothing listed twice; a refresh during a load neither.
    const QList<std::int64_t> before = ids();
    runSync(trainings->fetchCourses(CmsContentType::externalTraining));
    EXPECT_EQ(ids(), before);
    stand.clearRequests();
    stand.control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 200})");
    spawn(trainings.get(), trainings->fetchCourses(CmsContentType::externalTraining), "the test's load");
    runSync(trainings->refresh(CmsContentType::externalTraining));
    settleUntil([this] { return stand.requests(kContentSearch).size() >= 2 && !trainings->isLoading(); });
    settleUntil([] { return false; }, 400);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 2u) << "the refresh sends its own request";
    EXPECT_EQ(ids(), before);
    stand.control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 0})");

    trainings->dispose();
    EXPECT_TRUE(trainings->trainings().isEmpty());
    EXPECT_EQ(trainings->currentType(), CmsContentType::externalTraining);
    EXPECT_EQ(trainings->total(), 30);
}

TEST_F(EducationStand, ALateReplyOfTheTypeLeftBehindIsDropped) {
    stand.control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 300})");
    spawn(trainings.get(), trainings->fetchCourses(CmsContentType::internalTraining), "the test's load");
    ASSERT_TRUE(trainings->isLoading());
    runSync(trainings->fetchCourses(CmsContentType::externalTraining));
    EXPECT_EQ(trainings->currentType(), CmsContentType::externalTraining);
    ASSERT_TRUE(settleUntil([this] { return !trainings->isLoading(); }));
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u) << "a switch during a load sends nothing";
    EXPECT_TRUE(trainings->trainings().isEmpty()) << "the internal trainings arrived for no list";
    EXPECT_FALSE(trainings->total());
    stand.control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 0})");
    runSync(trainings->fetchCourses(CmsContentType::externalTraining));
    EXPECT_EQ(trainings->trainings().size(), 30);
}

TEST_F(EducationStand, TheEducationItemAndItsFailures) {
    const auto item = runSync(repository->loadContent());
    ASSERT_TRUE(item.isSuccess()) << item.errorMessage().toStdString();
    EXPECT_EQ(item.data->contacts().size(), 3);
    EXPECT_EQ(bodies(), QStringList{R"({"contentInfo":{"type":"education"},"pageInfo":{"size":2,"page":0}})"});

    stand.control("PUT", QStringLiteral("/_stand/content/education"), "[]");
    const auto none = runSync(repository->loadContent());
    EXPECT_FALSE(none.isSuccess());
    EXPECT_EQ(none.errorMessage(), QStringLiteral("Не удалось загрузить обучение"));

    stand.control("PUT", QStringLiteral("/_stand/content/internalTraining"), R"([{"title": "без id"}])");
    runSync(trainings->fetchCourses(CmsContentType::internalTraining));
    EXPECT_TRUE(trainings->error().startsWith(QStringLiteral("Не удалось загрузить внутреннее обучение\n")))
        << trainings->error().toStdString();
    EXPECT_TRUE(trainings->trainings().isEmpty());
}

class EducationPages : public EducationStand {
protected:
    void SetUp() override {
        EducationStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    template <typename Page> std::unique_ptr<Page> build(const char* route, const QVariant& extra = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        RouterState state;
        state.extra = extra;
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        if (page) {
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->resize(800, 1200);
            page->show();
        }
        return page;
    }
    static QString barTitle(QWidget* page) {
        auto* bar = page->findChild<ZanthAppBar*>();
        return bar ? bar->titleView()->text() : QString();
    }
};

TEST_F(EducationPages, RoutesWithoutOrWithAWrongExtraFallBackToTheirDefaults) {
    auto collection = build<TrainingCollectionPage>("training_collection_page");
    ASSERT_TRUE(collection);
    EXPECT_EQ(barTitle(collection.get()), QStringLiteral("Внешнее обучение"));
    auto wrong = build<TrainingCollectionPage>("training_collection_page", QVariant(QStringLiteral("internalTraining")));
    EXPECT_EQ(barTitle(wrong.get()), QStringLiteral("Внешнее обучение"));
    auto internal = build<TrainingCollectionPage>("training_collection_page",
                                                  QVariant::fromValue(CmsContentType::internalTraining));
    EXPECT_EQ(barTitle(internal.get()), QStringLiteral("Внутреннее обучение"));
    auto detail = build<TrainingDetailPage>("training_detail_page", QVariant(42));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->findChild<ZanthEmptyResult*>(QStringLiteral("TrainingDetailPage__empty")));
    auto contacts = build<ForHomiesEducationContactsPage>("contacts", QVariant(QStringLiteral("x")));
    ASSERT_TRUE(contacts);
    EXPECT_TRUE(contacts->findChildren<QWidget*>(QStringLiteral("EducationContactCard")).isEmpty());

    struct Title {
        CmsContentType type;
        const char* text;
    };
    for (const Title& t : {Title{CmsContentType::externalTraining, "Внешнее обучение"},
                           Title{CmsContentType::internalTraining, "Внутреннее обучение"},
                           Title{CmsContentType::needHelp, "Добрые дела"}, Title{CmsContentType::unknown, ""}})
        EXPECT_EQ(TrainingCollectionPage::title(t.type), QString::fromUtf8(t.text));
}

TEST_F(EducationPages, TheEducationPageShowsItsItemAndWithoutOneTheFailure) {
    auto page = build<ForHomiesEducationPage>("for_homies_education_page");
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] { return page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__column")); }));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__webinars")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__contacts")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("UniversityAppLink")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__discuss")));

    // An item without attributes or room: no text, no contacts, no discussion; the rest stays.
    stand.control("PUT", QStringLiteral("/_stand/content/education"),
                  R"([{"id": 6100, "title": "Обучение", "type": "education", "status": "PUBLISH", "messengerChannelId": ""}])");
    auto bare = build<ForHomiesEducationPage>("for_homies_education_page");
    ASSERT_TRUE(settleUntil([&] { return bare->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__column")); }));
    EXPECT_FALSE(bare->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__contacts")));
    EXPECT_FALSE(bare->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__discuss")));
    EXPECT_TRUE(bare->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__webinars")));
    EXPECT_TRUE(bare->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage_tiles")));

    // The marketplace user gets both buttons and no university block.
    settings->setUser(boost::json::object{
        {"userPrincipalName", (Settings::marketPlaceLogin() + QStringLiteral("@go.lumo.test")).toStdString()}});
    ASSERT_TRUE(settings->isMarketPlaceUser());
    auto market = build<ForHomiesEducationPage>("for_homies_education_page");
    ASSERT_TRUE(settleUntil([&] { return market->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage_tiles")); }));
    EXPECT_FALSE(market->findChild<QWidget*>(QStringLiteral("UniversityAppLink")));
    EXPECT_TRUE(market->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__internalTraining")));
    EXPECT_TRUE(market->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__externalTraining")));

    stand.control("PUT", QStringLiteral("/_stand/content/education"), "[]");
    auto failed = build<ForHomiesEducationPage>("for_homies_education_page");
    ASSERT_TRUE(settleUntil([&] { return !failed->state().isLoading() && !failed->state().error().isEmpty(); }));
    settleUntil([] { return false; }, 100);
    EXPECT_EQ(failed->state().error(), QStringLiteral("Не удалось загрузить обучение"));
    ASSERT_TRUE(failed->frame() && failed->frame()->emptyResult());
}

TEST_F(EducationPages, LogoutEmptiesTheTrainingsAndKeepsTheirType) {
    auto& state = ServiceRegistry::instance().get<TrainingState>();
    runSync(state.fetchCourses(CmsContentType::internalTraining));
    ASSERT_EQ(state.trainings().size(), 100);
    LogoutSteps& steps = ServiceRegistry::instance().get<LogoutSteps>();
    steps.disposeInitializedStates();
    steps.disposeStates();
    ASSERT_TRUE(settleUntil([&] { return state.trainings().isEmpty(); }));
    EXPECT_EQ(state.currentType(), CmsContentType::internalTraining);
}

} // namespace
} // namespace zanth::education
