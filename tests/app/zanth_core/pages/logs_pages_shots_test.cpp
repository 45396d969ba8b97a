// Draws the request-log, gate and no-connection pages offscreen; each picture must show
// something. With LUMO_PAGE_SHOTS set to a folder the pictures are written there to be looked at.
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/manual_timers.h"
#include "zanth_common/pages/logs/log_detail_page.h"
#include "zanth_common/pages/logs/log_entry_texts.h"
#include "zanth_common/pages/logs/logs_page.h"
#include "zanth_common/pages/logs/pretty_json_page.h"
#include "zanth_common/pages/no_connection/no_connection.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_core/pages/auth/backend_settings_pages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// A ticker that throws away the tick callback it is given, so no frame arrives by itself and a
// game in a picture moves only by the test's own updateGame calls. It still remembers restart and
// stop, so isRunning answers in step with them.
class IdlePageTicker final : public GameTicker {
public:
    void setTick(Tick) override {}
    void restart() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    std::chrono::microseconds lastElapsed() const override { return 0us; }
    bool running = false;
};

// Compares every third pixel of every third row with the top left corner and stops at the first
// one that differs. A 1280 by 720 picture gives 427 by 240 samples. A null or one-coloured image
// fails, and so does one whose details all fall between the samples.
bool showsSomething(const QImage& image) {
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

class PageShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    void SetUp() override {
        // Each test gets fresh settings: the plain ones in a file of its own temporary directory,
        // the secure ones in memory, so nothing carries over to the next test.
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        context.kit = &kit;
        context.logs = &logs;
    }
    void shoot(QWidget& page, const QString& name, QSize size = {1280, 720}) {
        // The attribute has to be set before show(): the page then goes through the normal showing
        // and layout but no window appears on the screen.
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.resize(size);
        page.show();
        // One round is not enough, since handling an event may post further ones, such as a layout
        // request after a resize.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        const QImage image = page.grab().toImage();
        EXPECT_TRUE(showsSomething(image)) << name.toStdString();
        // Without the variable the pixel check is all that happens. With it the folder is made
        // when missing, and the picture is saved even if the check above failed, because EXPECT
        // does not end the function.
        const QString folder = qEnvironmentVariable("LUMO_PAGE_SHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
        }
    }
    // Leaves four entries: the token request, the employee search, the content request and one
    // still waiting. RequestLog picks entries by position, so a new one belongs at the end.
    void fillLog() {
        const auto add = [this](const QString& url, int status, qint64 delay, const char* body) {
            HttpRequest r;
            r.serial = newRequestSerial();
            r.method = "POST";
            r.url = url;
            r.headers = {{"authorization", "Bearer abc"}};
            r.json = boost::json::parse(R"({"username":"ivan","password":"secret"})");
            logs.addLogRequest(r);
            HttpReply reply;
            reply.statusCode = status;
            // The reply carries a copy of the same request, serial included, so both log calls
            // speak of one exchange.
            reply.request = r;
            reply.rawBody = body;
            reply.json = boost::json::parse(body);
            logs.addLogResponse(reply);
            // Sets a fixed duration by hand, so the pictures do not depend on how long the test
            // took. last() is the entry just added, as nothing else is logged in between.
            logs.allLogs().last()->delay = delay;
        };
        add("https://stand.test/auth/realms/lumo/protocol/openid-connect/token", 200, 120,
            R"({"access_token":"a","refresh_token":"r"})");
        add("https://stand.test/lumo-user-auth/api/v1/mobile/employee/search?q=%D0%B8", 201, 40,
            R"({"success":true})");
        add("https://stand.test/lumo-cms/api/v1/content", 200, 3500, R"({"success":true,"data":[1,2,3]})");
        // This request gets no addLogResponse, so the list also shows an entry without a reply.
        HttpRequest pending;
        pending.serial = newRequestSerial();
        pending.method = "GET";
        pending.url = "https://stand.test/lumo-user-params/api/v1/settings";
        logs.addLogRequest(pending);
    }

    // Members are destroyed in reverse order, so the directory outlives the settings kept in it,
    // and the kit and the log outlive the context that points to them.
    QTemporaryDir dir;
    testing_support::ManualTimers timers;
    KitContext kit;
    LogsState logs;
    LogsPagesContext context;
    std::shared_ptr<Settings> settings;
    BackendGateThrottle throttle;
};

TEST_F(PageShots, RequestLog) {
    fillLog();
    {
        // Each page has a block of its own and is gone before the next is built, while the log and
        // the context stay shared.
        LogsPage page(context);
        shoot(page, "logs_list");
    }
    {
        LogsPage page(context);
        shoot(page, "logs_list_phone", {480, 800});
    }
    {
        LogDetailPage page(context, *logs.allLogs().at(1));
        shoot(page, "log_detail");
    }
    {
        PrettyJsonPage page(context,
                            PrettyJsonPageInit{"Body", logs::requestBody(logs.allLogs().at(0)->request)});
        shoot(page, "pretty_json");
    }
    // The field's text and the filter are set separately, and the page is built afterwards. The
    // text "zzz" occurs in none of the logged requests, so the list has no match.
    logs.searchController().setText("zzz");
    logs.search(QStringLiteral("zzz"));
    {
        LogsPage page(context);
        shoot(page, "logs_no_match");
    }
    // The filter is lifted before the log is cleared, so the last picture is of an empty log and
    // not of a search without hits.
    logs.search(QString());
    logs.clear();
    {
        LogsPage page(context);
        shoot(page, "logs_empty");
    }
}

TEST_F(PageShots, GateAndStandChooser) {
    // Each page takes ownership of a new state, but all of them point to the fixture's one
    // throttle, which therefore has to outlive the pages.
    const auto state = [this] {
        return std::make_unique<BackendSettingsState>(*settings, QString(), BackendSettingsState::Hooks{},
                                                      &throttle);
    };
    {
        BackendAuthPage gate(kit, state(), {});
        shoot(gate, "backend_gate_639", {639, 720});
    }
    {
        BackendAuthPage gate(kit, state(), {});
        shoot(gate, "backend_gate_1280");
    }
    {
        BackendAuthPage gate(kit, state(), {});
        gate.state().passwordController().setText("111111");
        shoot(gate, "backend_gate_error");
    }
    {
        BackendSettingsPage page(kit, state(), logs, {});
        for (int i = 0; i < 5; ++i)
            page.tapHeading();
        shoot(page, "backend_settings");
    }
}

TEST_F(PageShots, NoConnection) {
    // Builds a separate game for each page. Its first hook answers 7 to every argument, so
    // whatever the game asks there comes out the same on each run.
    const auto game = [] {
        return std::make_unique<GameState>(QSizeF(1280, 720), std::make_unique<IdlePageTicker>(),
                                           GameState::Hooks{[](int) { return 7; }, {}, {}});
    };
    {
        NoConnection page(kit, NoInternetConnectionException::make({}), true, nullptr, game());
        shoot(page, "no_connection_stopped");
    }
    {
        NoConnection page(kit, NoInternetConnectionException::make({}), true, nullptr, game());
        // The ticker is idle, so game time is handed over by hand: 400 ms after the first action
        // and 500 ms after the second, 900 ms in all. The picture is thus taken at the same moment
        // of the game on every run.
        page.game()->state().actionGame();
        page.game()->state().updateGame(400ms);
        page.game()->state().actionGame();
        page.game()->state().updateGame(500ms);
        shoot(page, "no_connection_running");
    }
}

} // namespace
