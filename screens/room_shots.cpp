// The chat screen over the stand's showcase world: a long history, a channel, the search and
// selection modes, the reply banner and the not-found page, in the whole program.

#include "program_at_stand.h"
#include "screens_paths.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_messenger/models/room.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_messenger/pages/common/mention_list.h"
#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/pages/room/bottom_actions/room_voice_actions.h"
#include "zanth_common/services/platform/audio_recorder.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/ui/messages/message_voice_view.h"
#include "zanth_messenger/ui/timeline/timeline_row.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include <functional>
#include <stdexcept>

using namespace zanth;
using zanth::messenger::RoomPage;
using zanth::messenger::RoomState;
using zanth::messenger::TimelineRow;
using zanth::messenger::TimelineView;

namespace screens {

namespace {

// Drives the whole program, signed in on the stand, for the chat shots. The constructor loads the
// world and waits for its rooms. After that a shot finds a room by its visible name, opens it
// through the router, changes the page through its state objects, and grabs the window. The steps
// that wait on the program poll a condition first and then settle for a fixed time, because a
// condition can hold before painting and animation have finished.
class ChatProgram : public ProgramAtStand {
public:
    explicit ChatProgram(ScreensEnv& env) : ProgramAtStand(env) {
        QFile world(QString::fromUtf8(screens_paths::showcaseWorld()));
        if (!world.open(QIODevice::ReadOnly))
            throw std::runtime_error("screens: no showcase world");
        // The world goes to the stand before sign-in, so the first room list the program receives
        // already holds the showcase rooms.
        stand().control("PUT", QStringLiteral("/_stand/homeserver/world"), world.readAll());
        signedInAndUnlocked();
        // Signing in does not by itself fill the room list. Waiting for one known name here lets
        // the shots look rooms up at once.
        settleUntil([this] { return !roomId(QStringLiteral("Архив переписки")).isEmpty(); });
    }

    messenger::MessengerState& state() {
        return ServiceRegistry::instance().get<messenger::MessengerState>();
    }

    // Matches the exact name and returns the first room that has it, or an empty string when none
    // does. Constructor polling relies on that empty result, and a room renamed in the world file
    // must be renamed in the shots too.
    QString roomId(const QString& name) {
        for (const messenger::RoomPtr& room : state().rooms()) {
            if (room->name() == name)
                return room->id();
        }
        return {};
    }

    // The room's chat with its history drawn.
    RoomPage* open(const QString& roomId) {
        // The id is encoded for the route only. Pages report the plain id, so the comparisons
        // below use the unencoded value.
        router().goNamed(QStringLiteral("room_page"),
                         {{QStringLiteral("roomId"), nav::roomIdEncode(roomId)}});
        RoomPage* page = nullptr;
        // A page of the room shown before may still be found just after navigation, so finding any
        // RoomPage is not enough: its id has to match as well.
        settleUntil([&] {
            page = find<RoomPage>();
            return page && page->roomId() == roomId;
        });
        if (!page)
            throw std::runtime_error("screens: the chat did not open");
        // The timeline pointer is tested before its item count, as it may still be null while the
        // page loads. More than three items are required, so a room with a shorter history does
        // not meet this condition.
        settleUntil([page] {
            return page->screen() != messenger::RoomPageScreen::loading && page->timeline() &&
                   page->timeline()->itemCount() > 3;
        });
        settle(800);
        return page;
    }

    // Scrolls the chat until the first event of the kind stands `top` below the list's top edge.
    static void scrollToKind(RoomPage& page, const QString& msgtype, int top = 12) {
        TimelineView* timeline = page.timeline();
        // The index is searched again on every pass, since rows added or moved by the previous
        // scroll could make an old index point to another event.
        for (int pass = 0; pass < 6; ++pass) {
            int item = -1;
            for (int i = 0; i < timeline->itemCount() && item < 0; ++i) {
                const std::optional<messenger::Event> event = timeline->eventAt(i);
                if (event && event->messageType() == msgtype)
                    item = i;
            }
            if (item < 0)
                return;
            // Rows measured on the way change the distance; a few passes settle on it.
            timeline->scrollByUser(double(top - timeline->viewportYOf(item)));
            settle(100);
        }
    }

    // Opens the named room, lets `prepare` change the page, waits, grabs, and only then runs
    // `undo`, so the image still shows the prepared mode. A mode switched on in `prepare` needs a
    // matching `undo`, or it stays on in the page after the shot.
    QImage shotOf(const QString& name, const std::function<void(RoomPage&)>& prepare = {},
                  const std::function<void(RoomPage&)>& undo = {}) {
        RoomPage* page = open(roomId(name));
        if (prepare)
            prepare(*page);
        settle(700);
        QImage image = grab();
        if (undo)
            undo(*page);
        settle(200);
        return image;
    }
};

// A microphone that hears a rising and falling tone: three seconds of 8 kHz mono WAV when stopped.
class ShotMicrophone final : public AudioRecorder {
public:
    QCoro::Task<bool> hasPermission() override { co_return true; }
    // Nothing is written yet; the path is only remembered. The file appears when the recording
    // stops.
    QCoro::Task<bool> start(QString path) override {
        m_path = path;
        co_return true;
    }
    QCoro::Task<RecorderStopResult> stop() override {
        RecorderStopResult result;
        // Stopping without a start, or a second time, gives an empty result and writes no file.
        if (m_path.isEmpty())
            co_return result;
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(tone());
        // Taking the path out also clears it, which is what makes a repeated stop hit the check
        // above.
        result.path = std::exchange(m_path, QString());
        co_return result;
    }
    QCoro::Task<void> dispose() override {
        // Forgetting the path drops the recording: a later stop finds nothing to write.
        m_path.clear();
        co_return;
    }

private:
    static QByteArray tone() {
        constexpr int rate = 8000;
        constexpr int samples = rate * 3;
        QByteArray pcm;
        for (int i = 0; i < samples; ++i) {
            // The loudness swings between 0.2 and 1.0, with a peak every 0.7 seconds: the first at
            // sample 2800, the next at 8400. This gives the waveform visible hills instead of a
            // flat bar.
            const double loud = 0.2 + 0.8 * std::abs(std::sin(i * 3.14159 / (rate * 0.7)));
            // The peak is 20000, well inside the 32767 limit of a signed 16-bit sample, so the
            // cast cannot overflow.
            const auto value = qint16(loud * 20000 * std::sin(i * 2 * 3.14159 * 440 / rate));
            // WAV samples are little-endian, so the low byte goes first whatever the machine's own
            // byte order.
            pcm.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
        }
        const auto u32 = [](QByteArray& out, quint32 v) {
            for (int b = 0; b < 4; ++b)
                out.append(char((v >> (8 * b)) & 0xff));
        };
        const auto u16 = [](QByteArray& out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
        QByteArray wav("RIFF");
        // The RIFF size counts everything after its own field: 36 bytes of remaining header plus
        // the samples. Here 24000 samples make 48000 bytes, so the field holds 48036 and the whole
        // file is 48044 bytes.
        u32(wav, 36 + quint32(pcm.size()));
        wav.append("WAVEfmt ");
        // The format block is 16 bytes: plain PCM, one channel, 8000 samples a second, 16000 bytes
        // a second, 2 bytes per sample frame, 16 bits per sample. Changing the rate, channels or
        // sample width means changing the dependent fields together.
        u32(wav, 16);
        u16(wav, 1);
        u16(wav, 1);
        u32(wav, rate);
        u32(wav, rate * 2);
        u16(wav, 2);
        u16(wav, 16);
        wav.append("data");
        u32(wav, quint32(pcm.size()));
        return wav + pcm;
    }
    QString m_path;
};

} // namespace

// Only registers the shots; no program is started until a shot's function is called.
void addRoomShots(QList<Shot>& shots, ScreensEnv& env) {
    const auto add = [&](const char* name, const char* label, std::function<QImage(ChatProgram&)> draw) {
        // `draw` is captured by value because the parameter is gone by the time the shot is drawn.
        // `env` is captured by reference and must outlive the list.
        shots.append({QString::fromUtf8(name), QString::fromUtf8(label), kWide, [&env, draw](QSize size) {
                          ChatProgram& program = env.use<ChatProgram>();
                          // Only the width of the requested size is used; the height is ignored.
                          program.setWidth(size.width());
                          return draw(program);
                      }});
    };
    add("chat_history", "Чат: 10 000 сообщений",
        [](ChatProgram& p) { return p.shotOf(QStringLiteral("Архив переписки")); });
    add("chat_history_scrolled", "Чат: прокрутка к старым", [](ChatProgram& p) {
        return p.shotOf(QStringLiteral("Архив переписки"),
                        [](RoomPage& page) { page.timeline()->scrollByUser(2500); });
    });
    add("chat_showcase", "Чат: все виды сообщений",
        [](ChatProgram& p) { return p.shotOf(QStringLiteral("Все виды сообщений")); });
    add("chat_showcase_top", "Чат: все виды сообщений, начало", [](ChatProgram& p) {
        return p.shotOf(QStringLiteral("Все виды сообщений"),
                        [](RoomPage& page) {
                            // One jump can cover only what the timeline has at that moment.
                            // Handling events between jumps lets it react, so the next jump can go
                            // further towards the start.
                            for (int i = 0; i < 5; ++i) {
                                page.timeline()->scrollByUser(100000);
                                QCoreApplication::processEvents();
                            }
                        });
    });
    add("chat_showcase_story", "Чат: история", [](ChatProgram& p) {
        return p.shotOf(QStringLiteral("Все виды сообщений"), [](RoomPage& page) {
            ChatProgram::scrollToKind(page, QStringLiteral("m.story_message"), 140);
        });
    });
    add("chat_showcase_meeting", "Чат: встреча", [](ChatProgram& p) {
        return p.shotOf(QStringLiteral("Все виды сообщений"), [](RoomPage& page) {
            ChatProgram::scrollToKind(page, QStringLiteral("m.meeting_event"), 60);
        });
    });
    add("chat_showcase_voice", "Чат: голосовое сообщение с расшифровкой", [](ChatProgram& p) {
        return p.shotOf(QStringLiteral("Все виды сообщений"), [](RoomPage& page) {
            ChatProgram::scrollToKind(page, QStringLiteral("m.audio"), 40);
            // Unfolds the transcript by the message's own toggle, as the user would.
            for (TimelineRow* row : page.timeline()->shownRows()) {
                for (auto* voice : row->findChildren<messenger::MessageVoiceView*>()) {
                    // Clicks the toggle of every voice message in the shown rows, not just the one
                    // scrolled to. A row without a voice view is passed over.
                    QTest::mouseClick(voice, Qt::LeftButton, {}, voice->toggleRect().center().toPoint());
                    settle(200);
                }
            }
        });
    });
    add("chat_channel", "Канал: закреплённые и правила",
        [](ChatProgram& p) { return p.shotOf(QStringLiteral("Офис и быт")); });
    add("chat_search", "Чат: поиск", [](ChatProgram& p) {
        return p.shotOf(
            QStringLiteral("Отдел разработки"),
            [](RoomPage& page) { page.state().selection().toggleSearchingMode(); },
            [](RoomPage& page) { page.state().selection().cancelSearching(); });
    });
    // The user's own newest message chosen: its bubble at the right beside the others' and both
    // buttons of the line.
    add("chat_selection", "Чат: выбор сообщений", [](ChatProgram& p) {
        return p.shotOf(
            QStringLiteral("Проект Альфа"),
            [](RoomPage& page) {
                const QList<messenger::Event> events = page.state().events();
                for (const messenger::Event& event : events) {
                    // Entries of other event classes are skipped, and the loop stops at the first
                    // match so that exactly one message is selected. With no match the shot shows
                    // the plain chat.
                    if (event.eventClass() == messenger::EventClass::event && event.isMine()) {
                        page.state().selection().onSelectMessage(event);
                        break;
                    }
                }
            },
            [](RoomPage& page) { page.state().selection().cancelSelection(); });
    });
    add("chat_reply", "Чат: ответ на сообщение", [](ChatProgram& p) {
        return p.shotOf(
            QStringLiteral("Отдел разработки"),
            [](RoomPage& page) {
                for (const messenger::Event& event : page.state().events()) {
                    // Unlike the selection shot, this takes the first ordinary event from any
                    // sender, so the banner may quote a colleague.
                    if (event.eventClass() == messenger::EventClass::event) {
                        page.state().replyAction(event);
                        break;
                    }
                }
            },
            [](RoomPage& page) { page.state().cancelReplyEventAction(); });
    });
    add("chat_thread", "Комментарии к посту", [](ChatProgram& p) {
        RoomPage* page = p.open(p.roomId(QStringLiteral("Офис и быт")));
        for (const messenger::Event& event : page->state().events()) {
            // Picks the first event that already has a thread. If there is none, no navigation
            // happens and the grab shows the channel itself.
            if (event.threadInfo()) {
                messenger::mnav::goToThread(p.router(), page->roomId(), event.eventId());
                break;
            }
        }
        settle(2000);
        QImage image = p.grab();
        // Escape goes to the focused widget, as a real key press would, or to the window when
        // nothing has focus. It is sent after the grab so that the image keeps the thread.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.window(),
                        Qt::Key_Escape);
        settle(500);
        return image;
    });
    add("chat_thread_comment", "Комментарии к посту: поле комментария", [](ChatProgram& p) {
        // A post of the user's own channel, with a colleague's comment, open for comments.
        const QString roomId = p.roomId(QStringLiteral("Жизнь офиса"));
        // The room id is pasted into the JSON text without escaping, so it must hold no quotes or
        // backslashes. Each drawing sends a new post and comment to the stand.
        const QByteArray posted = p.stand().control(
            "POST", QStringLiteral("/_stand/homeserver/send"),
            R"({"sender": "ivan.petrov@go.lumo.test", "roomId": ")" + roomId.toUtf8() +
                R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Во вторник в 12:00 пожарная тревога, учебная"}})");
        // The comment below refers to this id, so the post has to be sent, and its reply read,
        // first.
        const QString postId = QJsonDocument::fromJson(posted).object().value(QStringLiteral("event_id")).toString();
        p.stand().control("POST", QStringLiteral("/_stand/homeserver/send"),
                          R"({"sender": "anna.sokolova@go.lumo.test", "roomId": ")" + roomId.toUtf8() +
                              R"(", "type": "m.comment", "content": {"msgtype": "m.text", "body": "Лифты в это время работают?",
                              "m.relates_to": {"rel_type": "m.thread", "event_id": ")" +
                              postId.toUtf8() + R"("}}})");
        RoomPage* page = p.open(roomId);
        // The post may reach the history later than the page finishes opening, so it is awaited by
        // id before use.
        settleUntil([page, postId] { return page->state().historyState()->getEventById(postId).has_value(); });
        if (const std::optional<messenger::Event> post = page->state().historyState()->getEventById(postId)) {
            spawn(page, page->state().membership().toggleAllowThreads(*post), "screens: allow comments");
            // The spawned request is not awaited here; its effect is polled instead. The event is
            // looked up afresh each time, as `post` was taken before the change. The thread is
            // opened only after comments are allowed.
            settleUntil([page, postId] {
                const std::optional<messenger::Event> now = page->state().historyState()->getEventById(postId);
                return now && now->threadAllowed();
            });
            messenger::mnav::goToThread(p.router(), roomId, postId);
        }
        settle(2000);
        QImage image = p.grab();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.window(),
                        Qt::Key_Escape);
        settle(500);
        return image;
    });
    add("chat_loading", "Чат: загрузка истории", [](ChatProgram& p) {
        // A jump to a message the chat has not loaded, while the server keeps the history around it.
        p.stand().control("POST", QStringLiteral("/_stand/script"),
                          QByteArrayLiteral(R"({"path":"/_matrix/client/{version}/rooms/{roomId}/context/{eventId}",)"
                                            R"("fault":"hang","times":0})"));
        RoomPage* page = p.open(p.roomId(QStringLiteral("Проект Альфа")));
        messenger::RoomHistoryState* history = page->state().historyState();
        // Spawned rather than waited for, since the load is meant to stay unfinished while the
        // picture is taken.
        spawn(history, history->scrollToEventId(QStringLiteral("$unloaded:lumo.test")), "screens: load around");
        settleUntil([page] {
            const QList<messenger::MessagesSkeleton*> skeletons = page->timeline()->placeholders();
            return !skeletons.isEmpty() && skeletons.first()->isVisible();
        });
        settle(400);
        return p.grab();
    });
    add("chat_join", "Приглашение в канал: страница присоединения", [](ChatProgram& p) {
        const QString id = p.roomId(QStringLiteral("Дизайн-ревью"));
        // open() is not used here: it waits for a timeline with items, while this shot needs the
        // join screen, so the navigation and the wait are written out.
        p.router().goNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), nav::roomIdEncode(id)}});
        settleUntil([&] {
            auto* page = p.find<RoomPage>();
            return page && page->roomId() == id && page->screen() == messenger::RoomPageScreen::join;
        });
        settle(800);
        return p.grab();
    });
    add("chat_mentions", "Чат: список упоминаний", [](ChatProgram& p) {
        RoomPage* page = p.open(p.roomId(QStringLiteral("Отдел разработки")));
        zanth::GrowingTextEdit* field = page->bottomActions()->field();
        field->setFocus();
        // Typed as a key press and not set as text, so the field handles it the way it handles a
        // user's input.
        QTest::keyClicks(field, QStringLiteral("@"));
        settleUntil([page] {
            const messenger::MentionList* list = page->bottomActions()->mentionList();
            return list && list->isVisible();
        });
        settle(400);
        QImage image = p.grab();
        // Clears the "@" after the grab, so it is not left in the field for later shots of the
        // same room.
        field->clear();
        settle(700);
        return image;
    });
    // The voice controls as the input row shows them: a recording under way, then the recording
    // waiting to be heard and sent.
    add("chat_voice", "Чат: запись голосового и прослушивание", [](ChatProgram& p) {
        RoomPage* page = p.open(p.roomId(QStringLiteral("Отдел разработки")));
        // Declared before the recorders so that it is destroyed after them: the folder they write
        // to exists for as long as they do.
        QTemporaryDir folder;
        VoiceRecordState recording(std::make_unique<ShotMicrophone>(), VoiceRecordState::kMaxDuration, folder.path());
        VoiceRecordState recorded(std::make_unique<ShotMicrophone>(), VoiceRecordState::kMaxDuration, folder.path());
        // Both recordings start together and run side by side. The tasks are not awaited;
        // readiness is read from the recorders' own state.
        auto started = recording.record();
        auto first = recorded.record();
        settleUntil([&] { return recording.isRecording() && recorded.isRecording(); });
        // Long enough for the preview to show the time left.
        settleUntil([&] { return recorded.durationMs() >= 3000; }, 10000);
        // Only the second recorder is stopped. The first keeps running, which gives the two rows
        // their different states.
        auto stopping = recorded.stop();
        settleUntil([&] { return recorded.result().has_value(); });
        KitContext& kit = ServiceRegistry::instance().get<KitContext>();
        // A separate window outside the chat page, declared after the recorders so that it and the
        // controls it owns are destroyed before them.
        QWidget column;
        column.setAutoFillBackground(true);
        QPalette palette = column.palette();
        // The column has no page behind it, so it is filled with the theme's own background
        // colour; otherwise the controls would stand on the default palette.
        palette.setColor(QPalette::Window, qcolor(kit.theme().colors().background));
        column.setPalette(palette);
        auto* layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new messenger::RoomVoiceActions(kit, page->state(), recording));
        layout->addWidget(new messenger::RoomVoiceActions(kit, page->state(), recorded));
        layout->addStretch();
        // The size is fixed, so the width asked for the shot does not change this picture.
        column.resize(720, 160);
        column.show();
        settle(600);
        QImage image = column.grab().toImage();
        // The first recorder is stopped only after the grab, and the wait lets it finish before
        // the locals are destroyed.
        auto dropping = recording.stop(true);
        settleUntil([&] { return !recording.isRecording(); });
        return image;
    });
    add("chat_not_found", "Чат не найден", [](ChatProgram& p) {
        p.router().goNamed(
            QStringLiteral("room_page"),
            {{QStringLiteral("roomId"), nav::roomIdEncode(QStringLiteral("!nowhere:lumo.test"))}});
        // A fixed wait, with no check that the not-found page has appeared: the grab takes
        // whatever is shown by then.
        settle(1500);
        return p.grab();
    });
}

// A namespace-scope object, built during static initialisation, that hands over the function; the
// shots are added only when that function is called with a list and an environment.
const ShotsArea kRoomShotsArea(QStringLiteral("room"), addRoomShots, 50);

} // namespace screens
