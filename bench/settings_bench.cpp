// The settings pages offscreen at 1280x720:
//   BM_NoticesPageFirstPaint: the notification page with its eight tabs, from its construction
//   (its store reading every section's stored switches) to its first paint (goal: under 100 ms);
//   BM_PlainSwitchRows: the same number of switch rows (a main switch and the finer ones of every
//   section) built and painted in one plain column, the page's floor;
//   BM_TextSizeRelayout: the text-size preview made again at the next size and painted, as a size
//   the server took redraws it (goal: under 16.7 ms, one frame).
// After the run a line gives the page over its floor. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_settings/pages/messenger_scale_settings_page.h"
#include "zanth_settings/pages/notices_settings_page.h"
#include "zanth_settings/stores/messenger_settings_state.h"
#include "zanth_settings/stores/notices_settings_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

using namespace zanth;
using namespace zanth::settings;

namespace {

// Stored switches of every section as the server's groups leave them, and the kit.
struct Held {
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    KitContext kit;
    std::unique_ptr<CalendarNoticeSettingsState> reminders;
    std::unique_ptr<ThemeState> theme;

    Held() {
        settings = testing_support::makeSettings(dir.filePath(QStringLiteral("prefs.ini")),
                                                 std::make_shared<InMemorySecureStore>());
        kit.setOptimizedGraphics(true);
        settings->setNotificationsSettingsMessenger(boost::json::parse(
            R"({"enabled": true, "groups": [{"name": "invite_group", "enabled": false}]})").as_object());
        settings->setNotificationsSettingsIdeas(boost::json::parse(
            R"({"enabled": true, "groups": [{"name": "vote", "enabled": false}]})").as_object());
        CalendarNoticeSettingsState::Collaborators c;
        c.storage = settings.get();
        reminders = std::make_unique<CalendarNoticeSettingsState>(c);
        testing_support::runSync(reminders->initialize());
        theme = std::make_unique<ThemeState>(*settings);
    }

    SettingsPagesContext context() {
        SettingsPagesContext c;
        c.kit = &kit;
        c.theme = theme.get();
        c.calendarNotices = reminders.get();
        NoticesSettingsGroupState::Collaborators n;
        n.storage = settings.get();
        n.calendar = reminders.get();
        c.makeNotices = [n] { return new NoticesSettingsState(n); };
        return c;
    }
};

Held& held() {
    static Held* made = new Held;
    return *made;
}

void paint(QWidget& widget, QImage& frame) {
    QPainter painter(&frame);
    widget.render(&painter);
}

void BM_NoticesPageFirstPaint(benchmark::State& state) {
    Held& h = held();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        NoticesSettingsPage page(h.context(), QStringLiteral("messenger"));
        page.resize(1280, 720);
        page.show();
        QCoreApplication::processEvents();
        paint(page, frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.counters["tabs"] = page.store()->tabs().size();
    }
}
BENCHMARK(BM_NoticesPageFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlainSwitchRows(benchmark::State& state) {
    Held& h = held();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int rows = 0;
    for (AppEntryType entry : NoticesSettingsState::availableNotificationsEntries())
        rows += 1 + static_cast<int>(noticeGroupsOf(entry).size());
    for (auto _ : state) {
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        for (int i = 0; i < rows; ++i)
            layout->addWidget(ZanthListTile::switcher(h.kit, i % 2 == 0, [](bool) {},
                                                      QStringLiteral("Уведомления раздела Плюшки"), {}, &column));
        column.resize(1280, 720);
        column.show();
        QCoreApplication::processEvents();
        paint(column, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlainSwitchRows)->Unit(benchmark::kMillisecond);

void BM_TextSizeRelayout(benchmark::State& state) {
    Held& h = held();
    MessengerSettingsState::Collaborators c;
    c.theme = h.theme.get();
    c.ownUserId = QStringLiteral("@ivan.petrov:lumo.test");
    c.serverName = QStringLiteral("lumo.test");
    MessengerScaleSettingsPage page(h.context(), new MessengerSettingsState(c));
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    paint(page, frame);
    const MessengerScale sizes[] = {MessengerScale::medium, MessengerScale::large, MessengerScale::regular};
    int next = 0;
    for (auto _ : state) {
        page.rebuildPreview(sizes[next++ % 3]);
        page.layout()->activate();
        paint(page, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["messages"] = page.previewMessages().size();
}
BENCHMARK(BM_TextSizeRelayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_PlainSwitchRows", "BM_NoticesPageFirstPaint",
                                  "notification page over its plain rows");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
