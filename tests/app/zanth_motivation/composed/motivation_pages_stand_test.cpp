// The points programme's pages offscreen over the stand, found by what they show.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/utils/clock.h"
#include "zanth_motivation/pages/motivation_detail_pages.h"
#include "zanth_motivation/pages/motivation_page.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/ui/motivation_elements.h"
#include "zanth_motivation/ui/motivation_image_view.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QDeadlineTimer>

#include <memory>

namespace zanth::motivation {
namespace {

using testing_support::runSync;

const QString kServicePath = QStringLiteral("/lumo-nm/api/v1");

class MotivationPagesStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<MotivationRepository>(api(), userErrors());
        services.repository = [this] { return repository.get(); };
        module = std::make_unique<MotivationState>(services);
        context.kit = &kit;
        context.state = module.get();
        context.services = services;
    }
    void TearDown() override {
        page.reset();
        module.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    static void settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void show(QWidget* made) {
        page.reset(made);
        page->resize(900, 1400);
        page->show();
    }
    // The texts the page shows, in widget order.
    QStringList texts() const {
        QStringList out;
        for (TextView* view : page->findChildren<TextView*>())
            if (view->isVisibleTo(page.get()) && !view->text().isEmpty())
                out << view->text();
        return out;
    }
    bool shows(const QString& text) const { return texts().contains(text); }
    template <typename T> T* named(const QString& name) const {
        for (T* w : page->findChildren<T*>(name))
            if (w->isVisibleTo(page.get()))
                return w;
        return nullptr;
    }
    std::size_t count(const QString& method, const QString& path) {
        std::size_t n = 0;
        for (const auto& r : stand.requests(kServicePath + path))
            if (r.method == method && r.path == kServicePath + path)
                ++n;
        return n;
    }

    KitContext kit;
    std::unique_ptr<MotivationRepository> repository;
    MotivationServices services;
    std::unique_ptr<MotivationState> module;
    MotivationPagesContext context;
    std::unique_ptr<QWidget> page;
};

TEST_F(MotivationPagesStand, TheCampaignsTabShowsPlaceholdersThenTilesAndItsChipsFilter) {
    testsupport::StandScript slow;
    slow.path = kServicePath + QStringLiteral("/campaign/list");
    slow.delayMs = 1500;
    slow.json = R"({"success": true, "data": [{"id": 1, "sName": "Медленная"}], "total": 1})";
    slow.times = 2;
    stand.script(slow);
    module->initialize(0);
    show(new MotivationPage(context, 0));
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationLoading")) != nullptr; }, 1000);
    auto* loading = named<QWidget>(QStringLiteral("MotivationLoading"));
    ASSERT_TRUE(loading);
    EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationEmpty")));
    settleUntil([&] { return named<InkSurface>(QStringLiteral("MotivationListTile")) != nullptr; });
    ASSERT_TRUE(named<InkSurface>(QStringLiteral("MotivationListTile")));
    EXPECT_EQ(named<InkSurface>(QStringLiteral("MotivationListTile"))->accessibleName(), QStringLiteral("Медленная"));

    stand.clearRequests();
    ZanthChoiceChip* competitions = nullptr;
    for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>())
        if (chip->accessibleName() == QStringLiteral("Соревнования"))
            competitions = chip;
    ASSERT_TRUE(competitions);
    // A Tab stop of its own, pressed as a click would.
    const QList<InkSurface*> surfaces = competitions->findChildren<InkSurface*>();
    ASSERT_FALSE(surfaces.isEmpty());
    EXPECT_TRUE(surfaces.first()->focusPolicy() & Qt::TabFocus);
    surfaces.first()->trigger();
    settleUntil([&] { return count(QStringLiteral("POST"), QStringLiteral("/campaign/list")) == 1 && !module->campaignsState()->isLoading(); });
    const auto sent = stand.requests(kServicePath + QStringLiteral("/campaign/list"));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(boost::json::serialize(boost::json::parse(sent.back().body.toStdString()).at("type")), R"(["COMPETITION"])");

    stand.control("PUT", QStringLiteral("/_stand/motivation/campaigns"), R"({"count": 0})");
    module->campaignsState()->selectFilterType(MotivationCampaignsFilterType::all);
    settleUntil([&] { return shows(QStringLiteral("Кампаний не найдено")); });
    EXPECT_TRUE(shows(QStringLiteral("Кампаний не найдено")));
}

TEST_F(MotivationPagesStand, ALimitedProductSaysWhyAndCannotBeSpentOn) {
    module->initialize(1);
    show(makeProductPage(context, 9));
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationUnavailable")) != nullptr; });
    EXPECT_TRUE(shows(QStringLiteral("Этот товар доступен только при участии в кампании «Забег на 10 000 шагов»")));
    auto* spend = named<ZanthActionButton>(QStringLiteral("MotivationSpendButton"));
    ASSERT_TRUE(spend);
    EXPECT_FALSE(spend->isEnabled());

    show(makeProductPage(context, 1));
    settleUntil([&] { return named<ZanthActionButton>(QStringLiteral("MotivationSpendButton")) != nullptr; });
    spend = named<ZanthActionButton>(QStringLiteral("MotivationSpendButton"));
    ASSERT_TRUE(spend);
    EXPECT_TRUE(spend->isEnabled());
    EXPECT_TRUE(shows(QStringLiteral("Стоимость")));
    EXPECT_FALSE(named<QWidget>(QStringLiteral("MotivationUnavailable")));
}

TEST_F(MotivationPagesStand, AnOrdersStepsEndInTheStepsStillToCome) {
    module->initialize(2);
    settleUntil([&] { return !module->profileState()->isLoading() && !module->profileState()->orders().isEmpty(); });
    const struct {
        std::int64_t id;
        QStringList steps;
    } cases[] = {
        {900, {QStringLiteral("Новый"), QStringLiteral("Готов к получению"), QStringLiteral("Получен")}},
        {903, {QStringLiteral("Новый"), QStringLiteral("Готов к получению"), QStringLiteral("Получен")}},
        {902, {QStringLiteral("Новый"), QStringLiteral("Отменен")}},
    };
    for (const auto& c : cases) {
        show(makeOrderPage(context, c.id));
        settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationOrderHistory")) != nullptr; });
        QWidget* history = named<QWidget>(QStringLiteral("MotivationOrderHistory"));
        ASSERT_TRUE(history) << c.id;
        QStringList steps;
        for (int i = 0; auto* step = history->findChild<QWidget*>(QStringLiteral("MotivationOrderStep-%1").arg(i)); ++i)
            steps << step->accessibleName().section(QStringLiteral(", "), 0, 0);
        EXPECT_EQ(steps, c.steps) << c.id;
    }
    // The order at AWAITING_DELIVERY: its one step to come has no date.
    show(makeOrderPage(context, 903));
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationOrderStep-2")) != nullptr; });
    ASSERT_TRUE(named<QWidget>(QStringLiteral("MotivationOrderStep-2")));
    EXPECT_EQ(named<QWidget>(QStringLiteral("MotivationOrderStep-2"))->accessibleName(), QStringLiteral("Получен"));
}

TEST_F(MotivationPagesStand, TheOrdersPageOffersTheStandsStatusesAndTheWalletItsWholePeriod) {
    module->initialize(2);
    show(makeOrdersPage(context));
    settleUntil([&] { return page->findChildren<ZanthChoiceChip*>().size() == 5; });
    QStringList chips;
    for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>())
        chips << chip->accessibleName();
    EXPECT_EQ(chips, (QStringList{QStringLiteral("Все"), QStringLiteral("Новый"), QStringLiteral("Отменен"),
                                  QStringLiteral("Готов к получению"), QStringLiteral("Получен")}));

    show(makeWalletPage(context));
    settleUntil([&] { return !module->walletState()->isLoading() && !module->walletState()->transactions().isEmpty(); });
    EXPECT_TRUE(shows(QStringLiteral("Операции за")));
    EXPECT_TRUE(shows(QStringLiteral("Всё время")));
    auto* period = named<InkSurface>(QStringLiteral("MotivationWalletPeriod"));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->accessibleName(), QStringLiteral("Всё время"));
}

TEST_F(MotivationPagesStand, TheReportsPageTurnsItsPagesAtTheEndAndKeepsItsStatusChosen) {
    module->initialize(2);
    show(makeTaskExecutionsPage(context));
    auto& store = module->profileState()->taskExecutionsState();
    auto* list = page->findChild<VirtualList*>(QStringLiteral("MotivationTaskExecutionsList"));
    ASSERT_TRUE(list);
    // The stand's 24 reports: pages 0, 1 and 2 as the end comes into view, then no more.
    for (int i = 0; i < 6; ++i) {
        settleUntil([&] { return !store.isLoading() && !store.taskExecutions().isEmpty(); });
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        settleUntil([&] { return store.isLoading(); }, 300);
    }
    settleUntil([&] { return !store.isLoading(); });
    EXPECT_EQ(store.taskExecutions().size(), 24);
    // The page's own requests: the profile asks for its two latest beside them.
    std::vector<std::int64_t> pages;
    for (const auto& r : stand.requests(kServicePath + QStringLiteral("/taskExecution/list"))) {
        const boost::json::value info = boost::json::parse(r.body.toStdString()).at("paramPage").at("pageInfo");
        if (info.at("size").as_int64() == kExecutionsPageSize)
            pages.push_back(info.at("page").as_int64());
    }
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(count(QStringLiteral("GET"), QStringLiteral("/taskExecution/statuses")), 1u);

    stand.clearRequests();
    // The chips are made anew with each choice: found again before each tap.
    auto tapRejected = [&] {
        for (ZanthChoiceChip* chip : page->findChildren<ZanthChoiceChip*>())
            if (chip->accessibleName() == QStringLiteral("Отклонено"))
                return chip->findChildren<InkSurface*>().first()->trigger();
        return false;
    };
    ASSERT_TRUE(tapRejected());
    settleUntil([&] { return !store.isLoading() && count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")) == 1; });
    const auto sent = stand.requests(kServicePath + QStringLiteral("/taskExecution/list"));
    ASSERT_EQ(sent.size(), 1u);
    const boost::json::value body = boost::json::parse(sent.front().body.toStdString());
    EXPECT_EQ(boost::json::serialize(body.at("filter").at("taskExecution").at("statuses")), R"(["REJECT"])");
    EXPECT_EQ(body.at("paramPage").at("pageInfo").at("page").as_int64(), 0);
    EXPECT_EQ(store.taskExecutions().size(), 3);
    // The chosen chip again: nothing.
    ASSERT_TRUE(tapRejected());
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")), 1u);

    // Left and opened again: still "Отклонено", and its reports.
    show(makeTaskExecutionsPage(context));
    settleUntil([&] { return !store.isLoading() && store.statuses().size() == 9; });
    EXPECT_EQ(store.selectedStatus(), MotivationTaskExecutionStatus::rejected);
    EXPECT_EQ(store.taskExecutions().size(), 3);
}

TEST_F(MotivationPagesStand, AProductsPicturesTurnOnTheStripAndOpenTheGalleryAtTheOneShown) {
    QStringList galleryUrls;
    int galleryIndex = -1;
    context.openGallery = [&](const QStringList& urls, int index) {
        galleryUrls = urls;
        galleryIndex = index;
    };
    testsupport::StandScript slow;
    slow.path = kServicePath + QStringLiteral("/product/1");
    slow.delayMs = 1500;
    slow.json = R"({"success": true, "data": {"id": 1, "name": "Толстовка", "price": 900, "isUnavailable": false, "filesInfo": [
        {"id": 601, "fileType": "png"}, {"id": 604, "fileType": "png"}, {"id": 610, "fileType": "png"}]}})";
    stand.script(slow);
    module->initialize(1);
    show(makeProductPage(context, 1));
    // The page's preloader and its title while the product loads.
    settleUntil([&] { return named<QWidget>(QStringLiteral("MotivationPagePreloader")) != nullptr; }, 1000);
    EXPECT_TRUE(named<QWidget>(QStringLiteral("MotivationPagePreloader")));
    EXPECT_TRUE(shows(kPreloaderTitle));
    settleUntil([&] { return named<MotivationImageView>(QStringLiteral("MotivationImageView")) != nullptr; });
    auto* strip = named<MotivationImageView>(QStringLiteral("MotivationImageView"));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(shows(kPreloaderTitle));
    EXPECT_EQ(strip->urls().size(), 3);
    EXPECT_EQ(strip->counterText(), QStringLiteral("1/3"));
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Space);
    EXPECT_EQ(galleryIndex, 1);
    EXPECT_EQ(galleryUrls, strip->urls());
    EXPECT_TRUE(galleryUrls.value(1).endsWith(QStringLiteral("/getFile/604"))) << galleryUrls.value(1).toStdString();
}

TEST_F(MotivationPagesStand, ACampaignsDescriptionOffersItsAddressAsALink) {
    module->initialize(0);
    settleUntil([&] { return !module->campaignsState()->isLoading() && !module->campaignsState()->campaigns().isEmpty(); });
    std::optional<MotivationCampaign> first;
    for (const MotivationCampaign& c : module->campaignsState()->campaigns())
        if (c.id == 1)
            first = c;
    ASSERT_TRUE(first);
    show(makeCampaignInfoPage(context, *first));
    auto* links = named<QLabel>(QStringLiteral("MotivationDescriptionLinks"));
    ASSERT_TRUE(links);
    EXPECT_TRUE(links->text().contains(QStringLiteral("href=\"https://portal.lumo.test/sport\""))) << links->text().toStdString();
}

TEST_F(MotivationPagesStand, TheTaskPageOffersItsActionUntilTheDeadlinesDayEnds) {
    module->initialize(0);
    const auto opened = [&](std::int64_t id, std::optional<MotivationTaskExecution> execution = std::nullopt) {
        page.reset();
        show(makeTaskPage(context, id, execution));
        settleUntil([&] { return named<ZanthActionButton>(QStringLiteral("MotivationTaskAction")) != nullptr ||
                                 (module->taskState()->task() && !module->taskState()->isLoading()); });
        QCoreApplication::processEvents();
        return named<ZanthActionButton>(QStringLiteral("MotivationTaskAction"));
    };
    ZanthActionButton* action = opened(101);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->accessibleName(), QStringLiteral("Подтвердить выполнение"));
    for (const QString& text : {QStringLiteral("Категория"), QStringLiteral("Спорт"), QStringLiteral("Вознаграждение")})
        EXPECT_TRUE(shows(text)) << text.toStdString();
    const std::optional<QDateTime> deadline = module->taskState()->task()->localDeadlineDate();
    ASSERT_TRUE(deadline);
    for (const auto& [now, enabled] : {std::pair{QDateTime(deadline->date(), QTime(23, 59, 30)), true},
                                       {QDateTime(deadline->date().addDays(1), QTime(0, 0)), false}}) {
        clock::setNow([now] { return now; });
        action = opened(101);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->isEnabled(), enabled) << now.toString().toStdString();
    }
    clock::setNow({});

    // A questionnaire can be started; the same task without its survey cannot.
    action = opened(802);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->accessibleName(), QStringLiteral("Перейти к опросу"));
    MotivationTask bare = *module->taskState()->task();
    bare.quiz.reset();
    module->taskState()->setTask(bare);
    QCoreApplication::processEvents();
    action = named<ZanthActionButton>(QStringLiteral("MotivationTaskAction"));
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->accessibleName(), QStringLiteral("Перейти к опросу"));

    // Opened from reports: a rejected one names the refusal, a failed check offers its editing.
    const auto reports = runSync(repository->fetchTaskExecutions(0, 30));
    ASSERT_TRUE(reports.items);
    for (MotivationTaskExecution e : *reports.items) {
        if (e.status == MotivationTaskExecutionStatus::rejected) {
            e.rejectionReason.reset();
            e.link = QStringLiteral("https://example.test/photo");
            EXPECT_FALSE(opened(e.task->id, e));
            EXPECT_TRUE(shows(QStringLiteral("Администратор отклонил Ваше подтверждение")));
            EXPECT_TRUE(shows(QStringLiteral("Cсылка")));
        }
        if (e.status == MotivationTaskExecutionStatus::verificationFailed) {
            action = opened(e.task->id, e);
            ASSERT_TRUE(action);
            EXPECT_EQ(action->accessibleName(), QStringLiteral("Редактировать"));
        }
    }
}

} // namespace
} // namespace zanth::motivation
