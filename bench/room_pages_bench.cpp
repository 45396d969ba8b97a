// The room pages at 1280x720, drawn offscreen.
//   BM_MembersScrollFrame: one scroll step of the members list over 2,000 members and the window
//     drawn (goal: under 16.7 ms).
//   BM_PhotosScrollFrame: one scroll step of the photos tab's grid over 3,000 photos whose
//     pictures are at hand, 5 columns, and the window drawn (goal: under 16.7 ms).
//   BM_PollQuestionKeystroke/0 and /1: a key typed into a question field and the window drawn;
//     /0 a bare QLineEdit, /1 the poll form's question field on its store, with the form's rules
//     following each key (goal: /1 within 2x of /0).
//   BM_DetailsFirstPaint: a group's details page, its room in memory, made and drawn until its
//     measured header shows, in the 920-wide workspace (goal: under 100 ms).

#include "widget_bench_main.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/pages/details/room_details_page.h"
#include "zanth_messenger/pages/polls/create_poll_page.h"
#include "zanth_messenger/services/sync_reply.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "zanth_messenger/stores/room_details_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/users/users_list_view.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QCoroTask>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <map>

namespace {

// Delivers a press and a release straight to the widget, synchronously and without the window
// system. A line edit inserts the text the event carries, which is why Qt::Key_unknown is enough
// for Cyrillic letters. sendEvent does not take ownership, so the events can live on the stack.
void type(QWidget* editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

void BM_PollQuestionKeystroke(benchmark::State& state) {
    const bool form = state.range(0) == 1;
    // Declared before the window, so it is destroyed after the widgets that use it.
    zanth::KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    if (form) {
        zanth::messenger::CreatePollPageContext context;
        context.kit = &kit;
        auto* page = new zanth::messenger::CreatePollPage(context, nullptr, std::nullopt, false);
        // The layout gives the page to the window, which deletes it; the same goes for the bare
        // line below.
        layout->addWidget(page);
        editor = page->questionField()->editor();
    } else {
        auto* line = new QLineEdit;
        line->setMaxLength(340);
        layout->addWidget(line);
        // The stretch takes the spare height, so the line edit stays at the top in its natural
        // size.
        layout->addStretch();
        editor = line;
    }
    window.show();
    QCoreApplication::processEvents();
    editor->setFocus();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // Draws the window once before timing, so first-time layout and painting are not charged
        // to a key. The block ends the painter with it.
        QPainter painter(&frame);
        window.render(&painter);
    }
    // A question of some length, so that the rules read a real text.
    for (const QChar c : QStringLiteral("Где проведём летний корпоратив"))
        type(editor, Qt::Key_unknown, QString(c));
    QCoreApplication::processEvents();
    // Adding and removing in turn keeps the text between 30 and 31 characters however many
    // iterations run, so the cost of a key does not drift and no length limit is reached.
    bool add = true;
    for (auto _ : state) {
        if (add)
            type(editor, Qt::Key_A, QStringLiteral("a"));
        else
            type(editor, Qt::Key_Backspace, QString());
        add = !add;
        // The repaint the key asked for, and the form's redraws of a later turn.
        QCoreApplication::processEvents();
    }
    // Not a measurement but a tag: KeepingReporter files the run's time under this number, 0 for
    // the bare line and 1 for the form.
    state.counters["form"] = form ? 1 : 0;
}
BENCHMARK(BM_PollQuestionKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One step down (back to the top at the end) and the frame that shows it.
void scrollAndDraw(QWidget& window, QScrollBar* bar, QImage& frame, int step) {
    // Compared before setValue, which would clamp it. With a maximum of 1000 and a step of 90, the
    // bar goes from 900 to 990, then 1080 is past the end and it returns to 0. Wrapping keeps the
    // view moving, since at a clamped end further steps would draw an unchanged position.
    const int next = bar->value() + step;
    bar->setValue(next > bar->maximum() ? 0 : next);
    // Lets work posted by the scroll run before the window is rendered, so that it is part of the
    // frame's time.
    QCoreApplication::processEvents();
    QPainter painter(&frame);
    window.render(&painter);
}

void BM_MembersScrollFrame(benchmark::State& state) {
    zanth::KitContext kit;
    QList<zanth::messenger::User> members;
    for (int i = 0; i < 2000; ++i)
        members << zanth::messenger::User(QStringLiteral("@member%1:lumo.test").arg(i), zanth::messenger::Membership::join,
                                          QStringLiteral("Сотрудник номер %1").arg(i));
    zanth::messenger::UsersListView::Settings settings;
    settings.users = members;
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new zanth::messenger::UsersListView(kit, nullptr, settings);
    layout->addWidget(list);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    // Taken after the window was shown and its events handled, so the list has been laid out and
    // the bar has its range.
    QScrollBar* bar = list->list()->verticalScrollBar();
    for (auto _ : state)
        scrollAndDraw(window, bar, frame, 90);
    // The tag under which KeepingReporter keeps the members' time; the photos use 1.
    state.counters["frame"] = 0;
}
BENCHMARK(BM_MembersScrollFrame)->Unit(benchmark::kMillisecond);

void BM_PhotosScrollFrame(benchmark::State& state) {
    zanth::KitContext kit;
    QList<zanth::messenger::PhotoMessage> photos;
    for (int i = 0; i < 3000; ++i) {
        zanth::messenger::PhotoMessage photo;
        photo.id = QStringLiteral("$photo%1").arg(i);
        photo.url = QStringLiteral("mxc://lumo.test/photo%1").arg(i);
        photos << photo;
    }
    // The pictures come from the memory of the image cache: at hand at once.
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(70, 130, 160));
    {
        QPainter painter(&picture);
        painter.fillRect(40, 40, 120, 90, QColor(230, 200, 90));
    }
    QScrollArea window;
    window.resize(1280, 720);
    window.setWidgetResizable(true);
    window.setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new zanth::messenger::AttachedPhotoGrid(kit, [](int) {});
    // Calls done before returning, so a photo asked for during a scroll step has its picture
    // within that step. A cell of another size than 256 by 256 gets a scaled copy, made on each
    // such request.
    grid->setPhotoSource([picture](const zanth::messenger::PhotoMessage&, QSize pixels,
                                   std::function<void(QImage)> done) {
        done(picture.size() == pixels ? picture : picture.scaled(pixels));
    });
    grid->setWindowWidth(1280);
    grid->setPhotos(photos);
    column->addWidget(grid);
    // The content gets its layout and grid before this call, as QScrollArea requires. The scroll
    // area owns the content from here on.
    window.setWidget(content);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = window.verticalScrollBar();
    for (auto _ : state)
        scrollAndDraw(window, bar, frame, 90);
    state.counters["frame"] = 1;
}
BENCHMARK(BM_PhotosScrollFrame)->Unit(benchmark::kMillisecond);

// One group of twelve members with a description, as a cold sync brings it.
QByteArray detailsReply() {
    const std::string room = "!details:lumo.test";
    // The list is left open after the fifth event. Each member then starts with its own comma, and
    // the closing bracket comes after the loop, so the count of members can change without
    // breaking the JSON.
    std::string state = R"([{"type":"m.room.create","state_key":"","event_id":"$c","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":1700000000000,"content":{"creator":"@ivan.petrov_go.lumo.test:lumo.test"}},)"
                        R"({"type":"m.room.name","state_key":"","event_id":"$n","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":1700000000000,"content":{"name":"Проект Альфа"}},)"
                        R"({"type":"m.room.topic","state_key":"","event_id":"$t","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":1700000000000,"content":{"topic":"Сроки, задачи и встречи проекта: https://wiki.lumo.test/alpha"}},)"
                        R"({"type":"m.room.join_rules","state_key":"","event_id":"$j","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":1700000000000,"content":{"join_rule":"invite"}},)"
                        R"({"type":"m.room.power_levels","state_key":"","event_id":"$p","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":1700000000000,"content":{"invite":50,"users":{"@ivan.petrov_go.lumo.test:lumo.test":100}}})";
    for (int i = 0; i < 12; ++i)
        state += R"(,{"type":"m.room.member","state_key":"@user)" + std::to_string(i) +
                 R"(:lumo.test","event_id":"$m)" + std::to_string(i) +
                 R"(","sender":"@ivan.petrov_go.lumo.test:lumo.test","origin_server_ts":1700000000000,"content":{"membership":"join","displayname":"Сотрудник )" +
                 std::to_string(i) + R"("}})";
    state += "]";
    // The room id becomes a key of "join" and the state list is put in as it is. The timeline is
    // empty, so the room is made from its state events alone.
    const std::string out = R"({"next_batch":"s1","rooms":{"join":{")" + room + R"(":{"state":{"events":)" + state +
                            R"(},"timeline":{"limited":false,"prev_batch":"t0","events":[]},"summary":{},"unread_notifications":{"notification_count":0,"highlight_count":0}}}}})";
    return QByteArray::fromStdString(out);
}

void BM_DetailsFirstPaint(benchmark::State& state) {
    using namespace zanth;
    using namespace zanth::messenger;
    // Order matters for these locals: the directory outlives the storage that works in it, and the
    // storage outlives the root, which holds a plain pointer to it.
    QTemporaryDir dir;
    MessengerStorage storage{std::make_shared<InMemorySecureStore>(), dir.path(), [] { return true; }};
    // waitFor runs an event loop until the coroutine ends, so the restore is complete before the
    // sync reply is handled.
    QCoro::waitFor(storage.restoreFromCache());
    MessengerState::Collaborators c;
    c.storage = &storage;
    MessengerState root(std::move(c));
    const QByteArray bytes = detailsReply();
    SyncLoadResult reply = LoadResult<SyncReply>::success(SyncReply::parse(std::string_view(bytes.constData(), bytes.size())));
    QCoro::waitFor(root.syncState().handleSyncResponse(std::move(reply)));
    const QString roomId = QStringLiteral("!details:lumo.test");
    // Without the room the page would have nothing to measure, so the run ends with an error here.
    if (!root.getRoomById(roomId)) {
        state.SkipWithError("the room did not come in");
        return;
    }
    // Asked for once ahead of the timing; the result is not needed here.
    root.getRoomState(roomId);
    KitContext kit;
    RoomDetailsPageContext context;
    context.kit = &kit;
    context.root = &root;
    // 1280 less 360 gives the 920 of the workspace; the page is resized to this image, so the two
    // always agree.
    QImage frame(1280 - 360, 720, QImage::Format_ARGB32_Premultiplied);
    int turns = 0;
    for (auto _ : state) {
        RoomDetailsPage page(context, roomId);
        // The page goes through show and layout as usual but no window appears on the screen.
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.resize(frame.size());
        page.show();
        // The header comes after the first turn, and is measured after its own layout.
        for (int i = 0; i < 50 && page.store().headerHeight() <= 0; ++i) {
            QCoreApplication::processEvents();
            ++turns;
        }
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // The painter is ended with the clock stopped, and before the page is hidden.
        painter.end();
        page.hide();
        state.ResumeTiming();
    }
    // Divided by the iterations when reported: 30 turns over 10 pages print as 3.
    state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DetailsFirstPaint)->Unit(benchmark::kMillisecond);

// Prints the table and keeps the times that main compares. Runs are recognised by the counters the
// benchmarks set, not by their names, so a run with neither "form" nor "frame", such as
// BM_DetailsFirstPaint, only appears in the table.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates are passed over, and with repetitions the last run replaces the earlier
            // ones. The time is in the run's own unit, microseconds for keys and milliseconds for
            // frames.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("form"))
                keystroke[static_cast<int>(run.counters.at("form").value)] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("frame"))
                frames[static_cast<int>(run.counters.at("frame").value)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<int, double> keystroke;
    // Milliseconds a scroll frame: 0 the members, 1 the photos.
    std::map<int, double> frames;
};

} // namespace

int main(int argc, char** argv) {
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    // Both variants must have run, so a filter that leaves one out prints no ratio. Times of 60
    // and 40 microseconds would print 1.50.
    if (reporter.keystroke.count(0) && reporter.keystroke.count(1) && reporter.keystroke[0] > 0)
        std::printf("poll question field / bare line editor: %.2f (goal: at most 2.00)\n",
                    reporter.keystroke[1] / reporter.keystroke[0]);
    // The "ms" in the text holds because both scroll benchmarks are registered in milliseconds; a
    // change of unit there has to be followed here.
    if (reporter.frames.count(0) && reporter.frames.count(1))
        std::printf("scroll frame: members (2,000) %.2f ms, photos (3,000, 5 columns) %.2f ms (goal: each under 16.70)\n",
                    reporter.frames[0], reporter.frames[1]);
    return status;
}
