// A room's attached photos: a 30-event page and a 50-event sync batch merged into a store that
// holds 3,000 photos (goal: under 1 ms, a sixteenth of a frame), beside the same 80 photos inserted
// into a QHash of 3,000. Their ratio is printed, not a goal: the tab shows its photos newest first,
// so newer photos land before every held one, and a list moves each held photo once to make room at
// its front (a hash keeps no order to move anything for); the events' list the store also keeps
// pays the same.
//   BM_RoomLinkSheetFirstFrame: the room-link sheet made and drawn once, its QR code encoded and
//   painted (goal: under 100 ms).

#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/room_attached/room_attached_kinds.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "widget_bench_main.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QHash>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include "ratio_reporter.h"

using namespace zanth::messenger;

namespace {

const QString kRoomId = QStringLiteral("!attached:zanth.test");
constexpr int kHeld = 3000;
constexpr int kPage = 30;
constexpr int kBatch = 50;

class AttachedBenchRoot final : public MessengerRoot {
public:
    QString currentUserId() const override { return QStringLiteral("@me:zanth.test"); }
    QString serverId() const override { return QStringLiteral("zanth.test"); }
    QString favoriteRoomId() const override { return QStringLiteral("!me_favourites:zanth.test"); }
    RoomPtr getRoomById(const QString&) const override { return nullptr; }
    bool isArchivedRoom(const QString&) const override { return false; }
    QList<RoomPtr> joinedRooms() const override { return {}; }
    QList<RoomPtr> channels() const override { return {}; }
    std::optional<QString> virtualAssistantRoomId() const override { return std::nullopt; }
    std::optional<boost::json::object> globalAccountData(const QString&) const override { return std::nullopt; }
    std::shared_ptr<MessengerPresence> presence(const QString&) const override { return nullptr; }
    QSet<QString> onlineUserIds() const override { return {}; }
    bool isMuteChanging(const QString&) const override { return false; }
    int redactionTimeoutMs() const override { return kDefaultRedactionTimeoutMs; }
    QString webLinkBase() const override { return QStringLiteral("https://portal.zanth.test"); }
    QUrl baseMatrixUri() const override { return QUrl(QStringLiteral("https://hs.zanth.test/_matrix")); }
    QString appName() const override { return QStringLiteral("bench"); }
};

Event photoEvent(int i) {
    boost::json::object json{
        {"type", "m.room.message"},
        {"event_id", "$p" + std::to_string(i)},
        {"sender", "@user" + std::to_string(i % 10) + ":zanth.test"},
        {"origin_server_ts", 1700000000000LL + std::int64_t(i) * 60000},
        {"content",
         {{"msgtype", "m.image"},
          {"body", std::to_string(i) + ".jpg"},
          {"url", "mxc://zanth.test/p" + std::to_string(i)},
          {"info", {{"w", 800}, {"h", 600}, {"size", 1000}, {"mimetype", "image/jpeg"}}}}}};
    return Event::fromMatrixEvent(json, kRoomId);
}

struct AttachedFixture {
    AttachedBenchRoot root;
    QList<Event> held;
    QList<Event> page;
    QList<Event> batch;
    AttachedFixture() {
        setMessengerRoot(&root);
        for (int i = 0; i < kHeld; ++i)
            held << photoEvent(i);
        for (int i = 0; i < kPage; ++i)
            page << photoEvent(kHeld + i);
        for (int i = 0; i < kBatch; ++i)
            batch << photoEvent(kHeld + kPage + i);
    }
};

AttachedFixture& fixture() {
    static AttachedFixture f;
    return f;
}

void BM_MergeIntoAttachedPhotos(benchmark::State& state) {
    AttachedFixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<RoomAttachedVisualsState>(kRoomId, RoomAttachedLinks{});
        store->handleMessages(f.held);
        state.ResumeTiming();
        store->handleMessages(f.page);
        store->handleMessages(f.batch);
        benchmark::DoNotOptimize(store->photos().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeIntoAttachedPhotos)->Unit(benchmark::kMicrosecond);

void BM_HashInsertsAlone(benchmark::State& state) {
    AttachedFixture& f = fixture();
    QHash<QString, PhotoMessage> base;
    for (const Event& event : f.held)
        base.insert(event.eventId(), PhotoMessage::fromEvent(event, kRoomId));
    for (auto _ : state) {
        state.PauseTiming();
        QHash<QString, PhotoMessage> hash = base;
        hash.detach();
        state.ResumeTiming();
        for (const Event& event : f.page)
            hash.insert(event.eventId(), PhotoMessage::fromEvent(event, kRoomId));
        for (const Event& event : f.batch)
            hash.insert(event.eventId(), PhotoMessage::fromEvent(event, kRoomId));
        benchmark::DoNotOptimize(hash.size());
        state.PauseTiming();
        hash = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HashInsertsAlone)->Unit(benchmark::kMicrosecond);

void BM_RoomLinkSheetFirstFrame(benchmark::State& state) {
    zanth::KitContext kit;
    // A long invite link: the denser the code, the more modules to paint.
    const QString link = QStringLiteral("https://portal.lumo.test/messenger/join/") + QString(64, QLatin1Char('x'));
    const QString title = QStringLiteral("Новости отдела разработки");
    for (auto _ : state) {
        MessengerAvatar::Settings avatar;
        avatar.name = title;
        avatar.size = 64;
        RoomLinkSheet sheet(kit, link, title, [] {}, std::move(avatar));
        sheet.resize(sheet.sizeHint().expandedTo(QSize(480, 320)));
        QImage frame(sheet.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        sheet.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RoomLinkSheetFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    bench::RatioReporter reporter("BM_HashInsertsAlone", "BM_MergeIntoAttachedPhotos",
                                  "attached photos merge over hash inserts (no goal: see the header)");
    const int result = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return result;
}
