#include "common/manual_timers.h"
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/push_repository_api.h"
#include "zanth_common/services/repositories/statistics_repository.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// The statistic is sent without waiting for it: let the request reach the stand.
void drain(const std::function<bool()>& settled, qint64 timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!settled() && waited.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

} // namespace

class SilentPushStand : public testing_support::SignedInStand {};

TEST_F(SilentPushStand, SendsTheContentAsTextWithTheConfiguredHeaders) {
    PushRepositoryApi withoutConfig(api(), userErrors());
    boost::json::object content{
        {"call_id", "c1"}, {"has_video", true}, {"lifetime", 60000}, {"party", nullptr}};
    const auto sent = runSync(withoutConfig.send("olga@go.lumo.test", content));
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    EXPECT_EQ(sent.data, true);

    const auto config =
        runSync(ServiceRegistry::instance().get<DynamicConfigsRepository>().loadDynamicConfigs());
    ASSERT_TRUE(config.data);
    const DynamicConfig loaded = *config.data;
    PushRepositoryApi configured(api(), userErrors(), [&loaded] { return &loaded; });
    ASSERT_TRUE(runSync(configured.send("olga@go.lumo.test", {})).isSuccess());

    const auto pushes = stand.requests("/notifier-service/rest/notification/send/synchronized");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].header(u"App-Id"), "appId");
    EXPECT_EQ(pushes[0].header(u"System-Id"), "systemId");
    EXPECT_EQ(pushes[1].header(u"App-Id"), "lumo-notification");
    EXPECT_EQ(pushes[1].header(u"System-Id"), "9bf31c7f-f062-4369-8f5a-0e1d2c3b4a59");

    QStringList uuids;
    for (const auto& push : pushes) {
        const auto body = json::parse(push.body);
        ASSERT_TRUE(body && body->is_object());
        uuids << json::toQString(body->at("meta").at("uuid").as_string());
    }
    EXPECT_NE(uuids[0], uuids[1]);
    const QString contentText = json::serialize(content);
    const auto expected = [](const QString& uuid, const QString& text) {
        boost::json::object body{
            {"receivers",
             boost::json::array{{{"receiverIdentifier", "olga@go.lumo.test"}, {"receiverType", "USER"}}}},
            {"provider", "PUSH"},
            {"silentPush", true},
            {"meta", {{"uuid", json::fromQString(uuid)}, {"content", json::fromQString(text)}}}};
        return json::serialize(body).toStdString();
    };
    EXPECT_TRUE(testsupport::jsonEquals(expected(uuids[0], contentText), pushes[0].body));
    EXPECT_TRUE(testsupport::jsonEquals(expected(uuids[1], "{}"), pushes[1].body));
}

TEST_F(SilentPushStand, AServerFailureComesBackAsTheFailureText) {
    testsupport::StandScript script;
    script.method = "POST";
    script.path = "/notifier-service/rest/notification/send/synchronized";
    script.status = 200;
    script.json = R"({"success": false})";
    stand.script(script);
    const auto sent = runSync(PushRepositoryApi(api(), userErrors()).send("olga@go.lumo.test", {}));
    EXPECT_EQ(sent.error, "Не удалось отправить уведомление");
    EXPECT_FALSE(sent.data);
}

class StatisticsStand : public testing_support::SignedInStand {
protected:
    StatisticsRepository& statistics() { return ServiceRegistry::instance().get<StatisticsRepository>(); }
    std::size_t entries(std::size_t expected) {
        const auto count = [this] {
            return stand.requests("/lumo-statistics/api/v1/statistics/entry").size();
        };
        drain([&] { return count() >= expected && expected > 0; }, expected > 0 ? 2000 : 200);
        return count();
    }
};

TEST_F(StatisticsStand, TheDailyTickSendsOnlyWhileUnlocked) {
    testing_support::ManualTimers time;
    UserActionsStaticticState state(*settings, statistics());
    state.initialize();

    settings->setUnlocked(true);
    time.advance(std::chrono::hours(23));
    EXPECT_EQ(entries(0), 0u);
    time.advance(std::chrono::hours(1));
    EXPECT_EQ(entries(1), 1u);

    settings->setUnlocked(false);
    time.advance(std::chrono::hours(24));
    EXPECT_EQ(entries(1), 1u);

    settings->setUnlocked(true);
    time.advance(std::chrono::hours(48));
    EXPECT_EQ(entries(3), 3u);

    const auto direct = runSync(ServiceRegistry::instance().get<StatisticsRepository>().sendUserEntry());
    EXPECT_EQ(direct.data, true);
}

TEST_F(StatisticsStand, IsSendEnabledOnlyOnTheFlavoursProduction) {
    UserActionsStaticticState state(*settings, statistics());
    EXPECT_FALSE(state.isSendEnabled()); // fakeProd
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::prod)));
    EXPECT_TRUE(state.isSendEnabled());
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::veskProd)));
    EXPECT_FALSE(state.isSendEnabled());
}

class VeskStatisticsStand : public StatisticsStand {
protected:
    VeskStatisticsStand() { flavour = App::vesk; }
};

TEST_F(VeskStatisticsStand, NeverSendsAnEntry) {
    testing_support::ManualTimers time;
    UserActionsStaticticState state(*settings, statistics());
    state.initialize();
    settings->setUnlocked(true);
    state.sendUserEntryStatistic();
    time.advance(std::chrono::hours(72));
    EXPECT_EQ(entries(0), 0u);
    settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::veskProd)));
    EXPECT_TRUE(state.isSendEnabled());
}
