// What the open room's store answers about the room (kinds, levels, memberships), the assistant's
// start message, and the voice flow through the app's one recorder, against the stand.

#include "app/zanth_common/stores/fake_audio_player.h"
#include "app/zanth_common/stores/wav_bytes.h"
#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "zanth_common/stores/voice_record_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QFile>
#include <QTemporaryDir>

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

namespace messenger_stand {

namespace {

const QString kAnna = QStringLiteral("anna.sokolova@go.lumo.test");
const QString kAnnaId = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");
const QString kAssistantAlias = QStringLiteral("#ivan.petrov_go.lumo.testRoomVA1:lumo.test");

// Records into the file it is given and writes a short WAV there when stopped.
class WavRecorder final : public AudioRecorder {
public:
    // Permission is granted at once, so the tests go straight to the recording.
    QCoro::Task<bool> hasPermission() override { co_return true; }
    QCoro::Task<bool> start(QString path) override {
        m_path = path;
        // The file exists, empty, from the start of the recording. That gives the last test
        // something to find if a dropped recording were left on the disk.
        QFile(path).open(QIODevice::WriteOnly);
        co_return true;
    }
    QCoro::Task<RecorderStopResult> stop() override {
        RecorderStopResult result;
        // A stop without a start, or a second stop, finds no path and gives the default result.
        if (m_path.isEmpty())
            co_return result;
        // The samples written below take 8000 per second x 2 bytes x 120 seconds = 1,920,000
        // bytes. Truncate replaces the empty file that start() made.
        QFile file(m_path);
        // Two minutes of 8 kHz mono, as long as the recording ran.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(testing_support::wavFile(1, 8000, QByteArray(8000 * 2 * 120, char(90))));
        // The exchange hands the path over and empties m_path in one step, so the next stop() has
        // nothing to return.
        result.path = std::exchange(m_path, QString());
        co_return result;
    }
    // Forgets the path but leaves the file where it is: removing it is up to the store that uses
    // the recorder.
    QCoro::Task<void> dispose() override {
        m_path.clear();
        co_return;
    }

private:
    // Empty while nothing is being recorded; stop() relies on that.
    QString m_path;
};

// Adds to the rooms stand a root store wired to an optional assistant and an optional voice
// recorder. A test makes those two itself before it calls connect(), and creates its rooms on the
// stand before that too, so that the first sync already brings them.
class RoomStatusStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        // The backend gets functions instead of pointers: the storage does not exist yet here,
        // connect() makes it later, and each call then looks up the current one.
        backend = std::make_unique<RepositoryRoomBackend>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); }, [this] { return storage.get(); });
        backend->install();
    }
    // The root goes first, since its collaborators reach into the assistant and the recorder. Each
    // of those is unregistered before its own pointer is dropped, and the backend outlives the
    // fixture's teardown. The checks cover tests that make no assistant or recorder, or stop
    // before connect().
    void TearDown() override {
        if (root)
            runSync(root->dispose());
        if (assistant) {
            ServiceRegistry::instance().unregister<MessengerVirtualAssistantState>();
            assistant.reset();
        }
        if (voice) {
            ServiceRegistry::instance().unregister<VoiceRecordState>();
            voice.reset();
        }
        RoomsStand::TearDown();
        backend.reset();
    }

    // As RoomsStand::connectRoot, with the assistant's room and the fake players.
    MessengerState& connect() {
        // Has to come before the collaborators are filled: c.storage below takes the raw pointer
        // at once, not through a function.
        makeStorage();
        MessengerFoldersState::Collaborators f;
        f.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        folders = std::make_unique<MessengerFoldersState>(std::move(f));
        MessengerState::Collaborators c;
        c.settings = settings.get();
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        c.storage = storage.get();
        c.isCachingAvailable = [this] { return configs->isCachingAvailable(); };
        c.windowStatus = [this] { return windowStatus.get(); };
        c.folders = [this] { return folders.get(); };
        // Without an assistant the root is told that there is no bot room, so the other tests see
        // ordinary rooms alone.
        c.chatBotRoomId = [this]() -> std::optional<QString> {
            return assistant ? assistant->roomId() : std::nullopt;
        };
        c.assistant = [this] { return assistant.get(); };
        c.voiceRecorder = [this] { return voice.get(); };
        // The root gets ownership of the player; the list keeps a plain pointer, good for as long
        // as the root keeps that player.
        c.makeAudioPlayer = [this]() -> std::unique_ptr<AudioPlayer> {
            auto player = std::make_unique<testing_support::FakeAudioPlayer>();
            players << player.get();
            return player;
        };
        root = std::make_unique<MessengerState>(std::move(c));
        setMessengerRoot(root.get());
        // The registry wants a shared pointer, but the root belongs to the fixture's unique
        // pointer. The empty deleter keeps the registry from deleting it a second time.
        ServiceRegistry::instance().registerSingleton<MessengerStateReader>(
            std::shared_ptr<MessengerStateReader>(root.get(), [](MessengerStateReader*) {}));
        runSync(root->initialize());
        // Forgets the requests of the first sync, so what a test finds afterwards was caused by
        // the test.
        stand.clearRequests();
        return *root;
    }
    // Anna is the creator and the user a plain member, so the user's level comes from setLevels()
    // and not from having made the room.
    QString annasRoom(const char* preset, const QString& name) {
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            R"({"creator": ")" + kAnna.toUtf8() + R"(", "name": ")" + name.toUtf8() + R"(", "preset": ")" + preset +
                R"(", "members": [")" + kLogin.toUtf8() + R"("]})");
        return text(created, "room_id");
    }
    // Sends a whole new power-levels state as Anna. It replaces the former content, so Anna's 100
    // has to be repeated or she would fall to the default level. `eventsDefault` is the level a
    // member needs to send a message.
    void setLevels(const QString& room, int mine, int eventsDefault) {
        stand.control("POST", "/_stand/homeserver/send",
                      R"({"sender": ")" + kAnna.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                          R"(", "type": "m.room.power_levels", "stateKey": "", "content": {"users": {")" +
                          kAnnaId.toUtf8() + R"(": 100, ")" + kMe.toUtf8() + R"(": )" + QByteArray::number(mine) +
                          R"(}, "events_default": )" + QByteArray::number(eventsDefault) + "}}");
    }
    // at() throws when the key is not there, so a control request the stand refused ends the test
    // here instead of passing on an empty id.
    static QString text(const QByteArray& json, const char* key) {
        return QString::fromStdString(std::string(boost::json::parse(json.toStdString()).at(key).as_string()));
    }
    // Runs the initialisation to its end in one go. Rooms whose initialisation waits on the manual
    // clock need start(), where the test can advance the timers in between.
    RoomState& open(const QString& room) {
        RoomState* state = root->getRoomState(room);
        runSync(state->initialize(std::nullopt, std::nullopt, true));
        return *state;
    }
    // The initialisation started as the route starts it, without waiting; `done` tells its end.
    RoomState& start(const QString& room, bool* done) {
        // The task writes through `done` when it ends, so the flag has to live until then; the
        // tests wait for it before they return.
        RoomState* state = root->getRoomState(room);
        spawn(
            state,
            [state, done]() -> QCoro::Task<void> {
                auto initializing = state->initialize(std::nullopt, std::nullopt, true);
                co_await std::move(initializing);
                *done = true;
            },
            "RoomStatusStand.start");
        return *state;
    }
    // The assertion returns from this helper alone: the test is marked as failed but goes on with
    // its next line.
    void settle() { ASSERT_TRUE(settleRooms()); }
    // A tick of the clock may start a sync, and its answer arrives through the event loop. Without
    // the wait a test would look at the room before the sync was applied.
    void step(std::chrono::milliseconds by) {
        timers.advance(by);
        spinUntil([this] { return !root->syncState().isSyncing(); });
    }
    // The messages this client sent to a room, as their contents.
    QList<boost::json::object> sentTo(const QString& room) {
        QList<boost::json::object> out;
        // The room id has characters that are escaped in a path, so the prefix is built with the
        // same pathSegment as the requests.
        for (const auto& r : requestsTo("/_matrix/client/v3/rooms/" + zanth::pathSegment(room) + "/send/", "PUT"))
            out << boost::json::parse(r.body.toStdString()).as_object();
        return out;
    }

    std::unique_ptr<RepositoryRoomBackend> backend;
    // Shared with the service registry, and null unless the test sets it; the functions given to
    // the root read it at the time of each call.
    std::shared_ptr<MessengerVirtualAssistantState> assistant;
    std::shared_ptr<VoiceRecordState> voice;
    QList<testing_support::FakeAudioPlayer*> players;
};

// Goes through two presets and four levels. Level 75 is the telling row: it may write, yet it gets
// no polls, and in a channel no read marks either.
TEST_F(RoomStatusStand, KindsLevelsAndMembershipsDecideWhatTheUserMayDo) {
    struct Case {
        const char* what;
        const char* preset;
        int level;
        bool canReply, isReadonly, canCreatePoll, canShowReadUsers;
        QString room{};
    };
    // A channel (public) lets only its moderators and administrators write (level 50 to send).
    Case cases[] = {
        {"group, member", "private_chat", 0, true, false, false, true},
        {"group, moderator", "private_chat", 50, true, false, true, true},
        {"group, level 75", "private_chat", 75, true, false, false, true},
        {"group, administrator", "private_chat", 100, true, false, true, true},
        {"channel, subscriber", "public_chat", 0, false, true, false, false},
        {"channel, moderator", "public_chat", 50, true, false, true, true},
        {"channel, level 75", "public_chat", 75, true, false, false, false},
        {"channel, administrator", "public_chat", 100, true, false, true, true},
    };
    for (Case& c : cases) {
        // The description doubles as the room's name, which is why the title is compared with
        // "group, member" further down.
        c.room = annasRoom(c.preset, c.what);
        // In a channel a message needs level 50, in a group 0. A subscriber at 0 therefore cannot
        // write, while 75 is enough to.
        setLevels(c.room, c.level, QByteArray(c.preset) == "public_chat" ? 50 : 0);
    }
    // Invited, not joined: nothing may be written yet.
    const QByteArray invited = stand.control(
        "POST", "/_stand/homeserver/rooms",
        R"({"creator": ")" + kAnna.toUtf8() + R"(", "name": "Приглашение", "preset": "private_chat", "invite": [")" +
            kMe.toUtf8() + R"("]})");
    const QString invitedRoom = text(invited, "room_id");
    // Comes after the rooms and their levels are set, so the first sync carries the final state.
    connect();
    for (const Case& c : cases) {
        RoomState& state = open(c.room);
        settle();
        EXPECT_EQ(state.isChannel(), QByteArray(c.preset) == "public_chat") << c.what;
        EXPECT_EQ(state.canReply(), c.canReply) << c.what;
        EXPECT_EQ(state.isReadonly(), c.isReadonly) << c.what;
        // Polls go to levels 50 and 100 but not to 75: a higher number does not by itself include
        // what a lower one may do.
        EXPECT_EQ(state.canCreatePoll(), c.canCreatePoll) << c.what;
        // In a group every tested level sees who has read; in a channel 50 and 100 do, 0 and 75 do
        // not.
        EXPECT_EQ(state.canShowReadUsers(), c.canShowReadUsers) << c.what;
        EXPECT_FALSE(state.isVoipAvailable()) << c.what;
    }
    // An invitation is looked at again a second later.
    bool invitationDone = false;
    // open() would not do here, because the end of this initialisation hangs on the second that is
    // advanced below.
    RoomState& pending = start(invitedRoom, &invitationDone);
    settle();
    timers.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return invitationDone; }));
    // The test accepts both endings for an invitation, initialised or not. If the room is there,
    // it has to be read-only and without a history.
    if (pending.isRoomInitialized()) {
        EXPECT_FALSE(pending.canReply());
        EXPECT_TRUE(pending.isReadonly());
        EXPECT_FALSE(pending.canCreatePoll());
        EXPECT_EQ(pending.historyState(), nullptr);
    }

    // The selection makes any room read-only and titles it.
    RoomState& group = open(cases[0].room);
    // Sent exactly one redaction timeout ago. This is the last moment at which the message may
    // still be deleted; `older` below is one millisecond past it.
    const Event own(EventInit{boost::json::object{{"msgtype", "m.text"}, {"body", "моё"}}, "$own",
                              timers.now().toMSecsSinceEpoch() - root->redactionTimeoutMs(), kMe,
                              "m.room.message", false, std::nullopt, std::nullopt, std::nullopt, cases[0].room,
                              std::nullopt, EventStatus::TIMELINE, std::nullopt});
    // 900000 ms are 15 minutes.
    EXPECT_EQ(root->redactionTimeoutMs(), 900000);
    EXPECT_TRUE(group.canDeleteMessage(own));
    const Event older(EventInit{boost::json::object{{"msgtype", "m.text"}, {"body", "моё"}}, "$older",
                                timers.now().toMSecsSinceEpoch() - root->redactionTimeoutMs() - 1, kMe,
                                "m.room.message", false, std::nullopt, std::nullopt, std::nullopt, cases[0].room,
                              std::nullopt, EventStatus::TIMELINE, std::nullopt});
    EXPECT_FALSE(group.canDeleteMessage(older));
    group.setSelectedEvents({own, older});
    EXPECT_EQ(group.title(), "Выбрано: 2");
    // Emptying the selection gives the room its own name back.
    group.setSelectedEvents({});
    EXPECT_EQ(group.title(), "group, member");
    // Two members, with those the presences show online.
    const qsizetype online = group.room()->onlineUsersCount();
    // The online part is left out at zero. The count is read from the room first, so the expected
    // line follows what the presences gave.
    EXPECT_EQ(group.statusOrTyping(),
              online ? QString("2 участника, %1 онлайн").arg(online) : QString("2 участника"));
}

TEST_F(RoomStatusStand, SavedMessagesTheAssistantAndTheArchiveAreServiceRooms) {
    MessengerVirtualAssistantState::Collaborators a;
    a.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    a.alias = [] { return kAssistantAlias; };
    // Made, registered and initialised before connect(), since the root asks for the bot's room id
    // through it from its first sync on.
    assistant = std::make_shared<MessengerVirtualAssistantState>(std::move(a));
    ServiceRegistry::instance().registerSingleton<MessengerVirtualAssistantState>(assistant);
    runSync(assistant->initialize());
    // An assertion and not an expectation, because the id is dereferenced on the next lines.
    ASSERT_TRUE(assistant->roomId());
    // Finding the room by its alias does not make the user a member, so the join is a step of its
    // own.
    ASSERT_TRUE(
        runSync(ServiceRegistry::instance().get<MessengerRepository>().joinRoomById(*assistant->roomId())).isSuccess());
    const QString left = annasRoom("private_chat", "Ушёл");
    // The saved-messages room is named after the signed-in employee.
    settings->setUser(boost::json::object{{"userPrincipalName", kLogin.toStdString()}});
    connect();
    // Leaving is one request; the room shows up in the archive once a sync has been applied, hence
    // doSync() and the wait.
    runSync(root->actionsState().leaveRoom(root->getRoomById(left), false));
    runSync(root->syncState().doSync());
    ASSERT_TRUE(spinUntil([&] { return root->isArchivedRoom(left); }));

    struct Case {
        const char* what;
        QString room;
        bool isFavorite, isChatBot, isArchive;
        bool canReply, isReadonly, canCreatePoll, canShowReadUsers;
    };
    // The user administers the saved messages, yet polls and read marks are for shared rooms.
    const Case cases[] = {
        {"saved messages", root->favoriteRoomId(), true, false, false, true, false, false, false},
        {"assistant", *assistant->roomId(), false, true, false, false, false, false, false},
        {"archived", left, false, false, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        RoomState* state = root->getRoomState(c.room);
        runSync(state->initialize(std::nullopt, std::nullopt, false));
        settle();
        ASSERT_TRUE(state->isRoomInitialized()) << c.what;
        EXPECT_TRUE(state->isServiceRoom()) << c.what;
        EXPECT_EQ(state->isFavoriteRoom(), c.isFavorite) << c.what;
        EXPECT_EQ(state->isChatBot(), c.isChatBot) << c.what;
        EXPECT_EQ(state->isArchiveRoom(), c.isArchive) << c.what;
        // For the assistant both canReply and isReadonly are false, so the two are separate
        // answers and neither may be replaced by the negation of the other.
        EXPECT_EQ(state->canReply(), c.canReply) << c.what;
        EXPECT_EQ(state->isReadonly(), c.isReadonly) << c.what;
        EXPECT_EQ(state->canCreatePoll(), c.canCreatePoll) << c.what;
        EXPECT_EQ(state->canShowReadUsers(), c.canShowReadUsers) << c.what;
        // Service rooms have no status line at all, which is nullopt and not an empty string.
        EXPECT_EQ(state->statusOrTyping(), std::nullopt) << c.what;
    }
}

TEST_F(RoomStatusStand, StatusLinesCountSubscribersMembersAndThoseOnline) {
    QStringList logins;
    for (int i = 1; i <= 20; ++i) {
        const QString login = QStringLiteral("reader%1@go.lumo.test").arg(i);
        stand.control("POST", "/_stand/homeserver/users", R"({"login": ")" + login.toUtf8() + R"("})");
        logins << login;
    }
    // The join puts the separators between the logins and the outer quotes close the list: a and b
    // become "a", "b". An empty list would give one empty name, so pass at least one member.
    const auto roomOf = [this](const char* preset, const char* name, const QStringList& members) {
        const QByteArray list = '"' + members.join(QStringLiteral("\", \"")).toUtf8() + '"';
        return text(stand.control("POST", "/_stand/homeserver/rooms",
                                  R"({"creator": ")" + kLogin.toUtf8() + R"(", "name": ")" + name +
                                      R"(", "preset": ")" + preset + R"(", "members": [)" + list + "]}"),
                    "room_id");
    };
    // The user made both, so the channel's members are theirs to see.
    const QString channel = roomOf("public_chat", "Канал", logins);
    // Four readers and the creator make 5 members; the channel has 20 readers and the creator, 21.
    const QString group = roomOf("private_chat", "Группа", logins.mid(0, 4));
    stand.control("POST", "/_stand/homeserver/presence", R"({"user": ")" + logins[0].toUtf8() + R"(", "presence": "online"})");
    connect();
    // The user's own presence may count too: the second one online is then theirs.
    if (!root->onlineUserIds().contains(kMe))
        stand.control("POST", "/_stand/homeserver/presence",
                      R"({"user": ")" + logins[1].toUtf8() + R"(", "presence": "online"})");
    // Lets a sync bring the presences that were just set.
    step(1s);

    RoomState& subscribers = open(channel);
    settle();
    // The noun follows the Russian number rules: 21 takes the singular "подписчик", 5 takes
    // "участников". A channel shows no online count, although its first reader is online.
    EXPECT_EQ(subscribers.statusOrTyping(), QStringLiteral("21 подписчик"));
    RoomState& members = open(group);
    settle();
    // Presences arrive on their own, so the line is compared after the count has reached two.
    ASSERT_TRUE(spinUntil([&] { return members.room()->onlineUsersCount() == 2; }));
    EXPECT_EQ(members.statusOrTyping(), QStringLiteral("5 участников, 2 онлайн"));
}

// Checks both edges of the one-second delay, then that a second opening stays silent once there is
// a real message in the room.
TEST_F(RoomStatusStand, TheAssistantsQuietRoomGetsOneStartMessageASecondLater) {
    MessengerVirtualAssistantState::Collaborators a;
    a.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    a.alias = [] { return kAssistantAlias; };
    assistant = std::make_shared<MessengerVirtualAssistantState>(std::move(a));
    ServiceRegistry::instance().registerSingleton<MessengerVirtualAssistantState>(assistant);
    runSync(assistant->initialize());
    ASSERT_TRUE(assistant->roomId());
    const QString bot = *assistant->roomId();
    ASSERT_TRUE(runSync(ServiceRegistry::instance().get<MessengerRepository>().joinRoomById(bot)).isSuccess());
    connect();
    step(1s);
    bool done = false;
    // Started without waiting, because the initialisation does not end until the clock below has
    // moved.
    RoomState& state = start(bot, &done);
    ASSERT_TRUE(state.isChatBot());
    settle();
    // Counts the start messages among whatever was sent to the bot; contents without a text
    // "msgtype" are passed over.
    const auto starts = [&] {
        int n = 0;
        for (const auto& content : sentTo(bot))
            if (const auto* type = content.if_contains("msgtype"); type && type->is_string())
                n += type->as_string() == "m.start_chatbot";
        return n;
    };
    EXPECT_EQ(starts(), 0);
    // 999 ms must send nothing and one more millisecond must, which pins the delay at exactly one
    // second.
    timers.advance(999ms);
    settle();
    EXPECT_EQ(starts(), 0);
    timers.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return starts() >= 1; }));
    ASSERT_TRUE(spinUntil([&] { return done; }));
    // A second start message would have time to come out here, before the count is checked for
    // exactly one.
    settle();
    EXPECT_EQ(starts(), 1);

    // Once the bot has written, opening again sends nothing.
    const QString creator = QString::fromStdString(std::string(
        boost::json::parse(stand.control("GET", "/_stand/homeserver/rooms/" + zanth::pathSegment(bot).toUtf8()).toStdString())
            .at("timeline").as_array().at(0).as_object().at("sender").as_string()));
    // Written under the sender of the room's first timeline event, so the message comes from the
    // other side and not from the user.
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": ")" + creator.toUtf8() + R"(", "roomId": ")" + bot.toUtf8() +
                      R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Здравствуйте!"}})");
    step(1s);
    // The second opening is judged by whether the history holds more than system events, so the
    // bot's message has to be in it first.
    ASSERT_TRUE(spinUntil([&] { return !state.historyState()->includesOnlySystemEvents(); }));
    bool again = false;
    start(bot, &again);
    settle();
    // Twice the delay of the first opening: a start message that had been scheduled would be out
    // by now.
    timers.advance(2s);
    ASSERT_TRUE(spinUntil([&] { return again; }));
    settle();
    EXPECT_EQ(starts(), 1);
}

TEST_F(RoomStatusStand, AVoiceMessageStopsItselfPausesPlaybackAndGoesOutAsAudio) {
    QTemporaryDir recordings;
    // The fake recorder writes into a directory of this test, so the end can check that no file
    // stays behind.
    voice = std::make_shared<VoiceRecordState>(std::make_unique<WavRecorder>(), VoiceRecordState::kMaxDuration,
                                               recordings.path());
    ServiceRegistry::instance().registerSingleton<VoiceRecordState>(voice);
    connect();
    RoomState& state = open(roomId);
    settle();

    // A message plays: the recording pauses it first.
    const LoadResult<QUrl> uploaded = runSync(ServiceRegistry::instance().get<MessengerRepository>().upload(
        testing_support::wavFile(1, 16000, QByteArray(3200, char(40))), "note.wav", "audio/wav", "нет"));
    ASSERT_TRUE(uploaded.isSuccess()) << uploaded.errorMessage().toStdString();
    VoiceMessage note;
    note.id = "$note";
    note.url = uploaded.data->toString();
    note.name = "note.wav";
    // 3200 bytes at 16000 samples a second and 2 bytes each last 0.1 s, so the duration is 100 ms.
    note.duration = 100;
    const PlayableMedia media = PlayableMedia::voice(note);
    runSync(root->mediasState().play(media, QList<PlayableMedia>{media}));
    MediaMessageState* playing = root->mediasState().getMediaState(media);
    // Without a playback that really runs, the pause expected below would prove nothing.
    ASSERT_TRUE(playing->isPlaying()) << playing->error().toStdString();

    runSync(state.voicesState().startVoiceRecording());
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_TRUE(voice->isRecording());
    EXPECT_TRUE(state.voicesState().isVoiceRecording());
    // It stops by itself at two minutes, with its preview.
    timers.advance(RoomVoiceState::kMaxMessageDuration);
    ASSERT_TRUE(spinUntil([&] { return state.voicesState().lastRecordResult().has_value(); }));
    EXPECT_FALSE(voice->isRecording());
    // The recorder has stopped, but the room still counts as recording: the finished message waits
    // with its preview until it is sent or dropped.
    EXPECT_TRUE(state.voicesState().isVoiceRecording());

    // Drops the upload of the played note and the opening requests, so sentTo() shows the voice
    // message alone.
    stand.clearRequests();
    const LoadResult<Event> sent = runSync(state.sendVoice());
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    const auto contents = sentTo(roomId);
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0].at("msgtype").as_string(), "m.audio");
    const QString waveform =
        QString::fromStdString(std::string(contents[0].at("fileInfo").as_object().at("waveform").as_string()));
    // The waveform is one string of 125 values parted by blanks, whatever the length of the
    // recording.
    EXPECT_EQ(waveform.split(' ').size(), 125);
    EXPECT_FALSE(state.voicesState().isVoiceRecording());

    // Closing the room while recording keeps nothing.
    runSync(state.voicesState().startVoiceRecording());
    ASSERT_TRUE(voice->isRecording());
    // Ends the recording from outside: the recorder has to stop, no result may remain, and the
    // file that start() created has to be removed.
    runSync(state.dispose());
    EXPECT_FALSE(voice->isRecording());
    EXPECT_FALSE(voice->result());
    EXPECT_TRUE(QDir(recordings.path()).entryList(QDir::Files).isEmpty());
}

} // namespace

} // namespace messenger_stand
