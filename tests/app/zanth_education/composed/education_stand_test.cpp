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
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_education/pages/education_pages.h"
#include "zanth_education/repository/cms_education_repository.h"
#include "zanth_education/stores/training_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    EXPECT_EQ(trainings->error(), QStringLiteral("Не удалось загрузить внутреннее обучение"))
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
    // Tab from the first stop in `from` round the page once: each stop's name, and those that
    // showed no ring.
    static QStringList tabNames(QWidget* from, QStringList* ringless = nullptr) {
        QWidget* first = from;
        if (!(from->focusPolicy() & Qt::TabFocus))
            for (QWidget* child : from->findChildren<QWidget*>())
                if (child->focusPolicy() & Qt::TabFocus) {
                    first = child;
                    break;
                }
        first->setFocus(Qt::TabFocusReason);
        QWidget* start = QApplication::focusWidget();
        QStringList names;
        for (int i = 0; i < 80 && QApplication::focusWidget(); ++i) {
            QWidget* at = QApplication::focusWidget();
            const QString name = at->accessibleName().isEmpty()
                                     ? QStringLiteral("<%1>").arg(at->metaObject()->className())
                                     : at->accessibleName();
            names << name;
            // A text block rings the link it stands on itself.
            if (ringless && !FocusRing::shows(at) && !at->inherits("zanth::MarkdownTextBlock"))
                *ringless << name;
            QTest::keyClick(at, Qt::Key_Tab);
            if (QApplication::focusWidget() == start)
                break;
        }
        return names;
    }
    static QJsonArray trainingsJson(int count, const std::function<void(int, QJsonObject&)>& shape = {}) {
        QJsonArray out;
        for (int i = 0; i < count; ++i) {
            QJsonObject t{{"id", 20000 + i},
                          {"title", QStringLiteral("Курс %1").arg(i)},
                          {"type", "internalTraining"},
                          {"status", "PUBLISH"},
                          {"createAt", "2024-03-05T10:00:00Z"}};
            if (shape)
                shape(i, t);
            out.append(t);
        }
        return out;
    }
    void putType(const char* type, const QJsonArray& items) {
        stand.control("PUT", QStringLiteral("/_stand/content/") + QLatin1String(type),
                      QJsonDocument(items).toJson(QJsonDocument::Compact));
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

TEST_F(EducationPages, AHugeItemShowsAllItsContactsOnce) {
    QJsonArray contacts;
    for (int i = 0; i < 500; ++i)
        contacts.append(QJsonObject{{"guid", QStringLiteral("c0a80101-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'))},
                                    {"firstName", QStringLiteral("Имя%1").arg(i)},
                                    {"lastName", QStringLiteral("Фамилия%1").arg(i)},
                                    {"contactName", i == 7 ? QString(10 * 1024, QLatin1Char('r')) : QStringLiteral("Роль")},
                                    {"email", QStringLiteral("p%1@go.lumo.test").arg(i)}});
    QString text;
    while (text.size() < 1024 * 1024)
        text += QStringLiteral("## Раздел\n\nАбзац о курсах и вебинарах, [ссылка](https://web.example.invalid/a).\n\n");
    const QJsonObject item{{"id", 6200},
                           {"title", "Обучение"},
                           {"type", "education"},
                           {"status", "PUBLISH"},
                           {"messengerChannelId", "!corpUniversity:lumo.test"},
                           {"additionalAttributes", QJsonObject{{"content", text}, {"contacts", contacts}}}};
    putType("education", QJsonArray{item});
    auto page = build<ForHomiesEducationPage>("for_homies_education_page");
    ASSERT_TRUE(settleUntil([&] { return page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__column")); },
                            30000));
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u);
    const QList<ZanthUser> people = page->state().educationPageContent()->contacts();
    ASSERT_EQ(people.size(), 500);
    auto list = build<ForHomiesEducationContactsPage>("contacts", QVariant::fromValue(people));
    const auto cards = list->findChildren<QWidget*>(QStringLiteral("EducationContactCard"));
    ASSERT_EQ(cards.size(), 500);
    EXPECT_EQ(cards[499]->accessibleName(), people[499].fullName());
}

// A further page that failed turns the list's last row into the error block: scrolling asks for it
// no more, its "Повторить" asks once.
TEST_F(EducationPages, AFailedFurtherPageWaitsForItsRetryButtonAtTheListsEnd) {
    // The second page holds a training without an integer id: the page fails as a whole.
    putType("internalTraining", trainingsJson(5000, [](int i, QJsonObject& t) {
        if (i == 150)
            t["id"] = QStringLiteral("x");
    }));
    auto page = build<TrainingCollectionPage>("training_collection_page",
                                              QVariant::fromValue(CmsContentType::internalTraining));
    auto& state = ServiceRegistry::instance().get<TrainingState>();
    ASSERT_TRUE(settleUntil([&] { return state.trainings().size() == 100 && !state.isLoading(); }));
    EXPECT_EQ(state.total(), 5000);
    EXPECT_EQ(stand.requests(kContentSearch).size(), 1u) << "a page asked for before its row came into view";
    VirtualList* list = page->list();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The loading row is the list's last row, not a card pinned under it.
    QWidget* more = page->findChild<QWidget*>(QStringLiteral("TrainingCollectionPage__more"));
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(list->viewport()->isAncestorOf(more));
    const auto asked = [this] { return stand.requests(kContentSearch).size(); };
    bar->setValue(bar->maximum());
    ASSERT_TRUE(settleUntil([&] { return asked() == 2 && !state.isLoading(); }));
    EXPECT_TRUE(state.error().startsWith(QStringLiteral("Не удалось загрузить внутреннее обучение"))) << state.error().toStdString();
    ASSERT_TRUE(settleUntil([&] { return page->paged()->errorBlock() != nullptr; }));
    ZanthRetryView* block = page->paged()->errorBlock();
    EXPECT_EQ(block->errorView()->text(), state.error());
    EXPECT_TRUE(list->viewport()->isAncestorOf(block)) << "the error is the list's last row";
    EXPECT_EQ(state.trainings().size(), 100);

    bar->setValue(0);
    bar->setValue(bar->maximum());
    settleUntil([] { return false; }, 600);
    EXPECT_EQ(asked(), 2u) << "a failed page asked for again without its button";

    auto* retry = qobject_cast<ZanthActionButton*>(block->retryButton());
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->settings().text, QStringLiteral("Повторить"));
    ASSERT_TRUE(settleUntil([&] { return retry->isVisible(); }));
    QTest::mouseClick(retry->surface(), Qt::LeftButton);
    ASSERT_TRUE(settleUntil([&] { return asked() == 3 && !state.isLoading(); }));
    settleUntil([] { return false; }, 300);
    EXPECT_EQ(asked(), 3u);
    QSet<std::int64_t> held;
    for (const CmsTraining& t : state.trainings())
        held.insert(t.id);
    EXPECT_EQ(held.size(), state.trainings().size());
}

TEST_F(EducationPages, EveryControlIsATabStopNamedByItsText) {
    auto page = build<ForHomiesEducationPage>("for_homies_education_page");
    ASSERT_TRUE(settleUntil([&] { return page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__discuss")); }));
    settleUntil([] { return false; }, 50);
    QApplication::setActiveWindow(page.get());
    QStringList ringless;
    const QStringList onPage = tabNames(page->findChild<QWidget*>(QStringLiteral("ForHomiesEducationPage__webinars")), &ringless);
    for (const char* name : {"Вебинары", "Контакты", "Внешнее обучение", "Внутреннее обучение", "Обсудить в чате"})
        EXPECT_TRUE(onPage.contains(QString::fromUtf8(name))) << name << ": " << onPage.join(" | ").toStdString();
    EXPECT_TRUE(ringless.isEmpty()) << ringless.join(" | ").toStdString();
    for (const QString& name : onPage)
        EXPECT_FALSE(name.startsWith(QLatin1Char('<')) || name.startsWith(QLatin1Char('@'))) << onPage.join(" | ").toStdString();

    const QList<ZanthUser> people = page->state().educationPageContent()->contacts();
    auto contacts = build<ForHomiesEducationContactsPage>("contacts", QVariant::fromValue(people));
    QApplication::setActiveWindow(contacts.get());
    ringless.clear();
    const QStringList onContacts =
        tabNames(contacts->findChild<QWidget*>(QStringLiteral("EducationContactCard")), &ringless);
    for (const ZanthUser& person : people) {
        EXPECT_TRUE(onContacts.contains(person.fullName())) << onContacts.join(" | ").toStdString();
        if (person.email) {
            EXPECT_TRUE(onContacts.contains(*person.email)) << onContacts.join(" | ").toStdString();
        }
    }
    EXPECT_TRUE(ringless.isEmpty()) << ringless.join(" | ").toStdString();

    // A training with a coordinator: its phone lines are stops too, each named.
    auto& state = ServiceRegistry::instance().get<TrainingState>();
    runSync(state.fetchCourses(CmsContentType::internalTraining));
    std::optional<CmsTraining> withContacts;
    for (const CmsTraining& t : state.trainings())
        if (t.hasContacts() && t.mobilePhone()) {
            withContacts = t;
            break;
        }
    ASSERT_TRUE(withContacts) << "the stand lists no training with a coordinator's phone";
    auto detail = build<TrainingDetailPage>("training_detail_page", QVariant::fromValue(*withContacts));
    QApplication::setActiveWindow(detail.get());
    ringless.clear();
    const QStringList onDetail = tabNames(detail->findChild<QWidget*>(QStringLiteral("TrainingDetailPage__contacts")), &ringless);
    EXPECT_GE(onDetail.size(), 3) << onDetail.join(" | ").toStdString();
    for (const QString& name : onDetail)
        EXPECT_FALSE(name.startsWith(QLatin1Char('<')) || name.startsWith(QLatin1Char('@'))) << onDetail.join(" | ").toStdString();
    EXPECT_TRUE(ringless.isEmpty()) << ringless.join(" | ").toStdString();
}

} // namespace
} // namespace zanth::education
