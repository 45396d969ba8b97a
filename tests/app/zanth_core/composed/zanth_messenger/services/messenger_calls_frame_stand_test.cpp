// The repository's calls through the one frame: each stand fault against each call gives the
// text, the no-connection flag and the crash reports of that call's variant.

#include "app/zanth_messenger/services/messenger_stand_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandFault;
using testsupport::StandScript;

namespace {

// Compared as the whole message. On a lost connection this text replaces the call's own failure
// text instead of being joined to it.
const QString kNoConnection =
    QStringLiteral("Нет соединения с интернетом. Проверьте подключение к сети и нажмите «Обновить»");

// One row of the table: how to recognise the request at the stand, and what the frame should make
// of its failure. The room id is passed at run time because the table is built from plain values.
struct Call {
    const char* name;
    QString method;
    QString path; // the stand's route pattern
    QString failureText;
    // Flags that shift the frame's behaviour for this call: which text is shown, whether a lost
    // connection has its own branch, and whether a crash report is made.
    FrameVariant variant;
    std::function<QCoro::Task<BaseLoadResult>(MessengerRepository&, const QString& roomId)> run;
};

// Brings calls with different result types to one type, so they fit in one table. The task is
// taken by value because it must live in this coroutine's frame: a reference would dangle once the
// lambda that made it returns. The conversion keeps just the base part, which is all that the
// checks read.
template <typename Task> QCoro::Task<BaseLoadResult> base(Task task) {
    auto result = co_await std::move(task);
    co_return static_cast<BaseLoadResult>(result);
}

// True as soon as the two share a bit, so ask about one flag at a time.
bool has(FrameVariant set, FrameVariant v) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(v)) != 0;
}

// Step 4 of the frame for a caught text.
QString otherText(const Call& c, const QString& caught) {
    if (has(c.variant, FrameVariant::CaughtTextAndFailureText))
        return caught + " " + c.failureText;
    if (has(c.variant, FrameVariant::FailureTextAndCaughtText))
        return c.failureText + " " + caught;
    return caught;
}

} // namespace

class MessengerCallsFrameStand : public testing_support::MessengerStand {};

// Eleven calls against four faults make 44 runs. The expectation is worked out from the row's
// flags, so a new call needs just a row with the right variant.
TEST_F(MessengerCallsFrameStand, EveryFaultTakesTheStepOfEachCallsVariant) {
    using V = FrameVariant;
    const Call calls[] = {
        {"fetchEventById", "GET", "/_matrix/client/v3/rooms/{roomId}/event/{eventId}",
         "Не удалось загрузить эвент", V::FailureTextAndCaughtText,
         [](MessengerRepository& r, const QString& room) { return base(r.fetchEventById("$e", room)); }},
        {"fetchRoomParticipants", "GET", "/_matrix/client/v3/rooms/{roomId}/members",
         "Не удалось загрузить участников комнаты", V::None,
         [](MessengerRepository& r, const QString& room) { return base(r.fetchRoomParticipants(room)); }},
        {"fetchUserPresence", "GET", "/_matrix/client/v3/presence/{userId}/status",
         "Не удалось получить статус пользователя", V::CaughtTextAndFailureText | V::NoCrashReport,
         [](MessengerRepository& r, const QString&) {
             return base(r.fetchUserPresence(testing_support::kPavel));
         }},
        {"fetchPollResult", "GET",
         "/_matrix/client/v1/rooms/{roomId}/relations/{eventId}/{relType}/{eventType}",
         "Не удалось загрузить данные", V::NoCrashReport,
         [](MessengerRepository& r, const QString& room) { return base(r.fetchPollResult("$poll", room)); }},
        {"loadArchiveRooms", "GET", "/_matrix/client/v3/sync", "Не удалось загрузить архивные чаты", V::None,
         [](MessengerRepository& r, const QString&) { return base(r.loadArchiveRooms({})); }},
        {"sendComment", "PUT", "/_matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}",
         "Не удалось отправить комментарий", V::None,
         [](MessengerRepository& r, const QString& room) {
             return base(r.sendComment("Да", room, "$root"));
         }},
        {"sendPoll", "PUT", "/_matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}",
         "Не удалось создать опрос", V::NoCrashReport,
         [](MessengerRepository& r, const QString& room) {
             return base(r.sendPoll(false,
                                    {"Когда?", messenger::PollKind::opened, {"Сегодня", "Завтра"}, false},
                                    std::nullopt, room));
         }},
        {"allowThreads(false)", "POST", "/_matrix/client/v3/rooms/{roomId}/thread_status/{eventId}",
         "Не удалось запретить комментирование", V::NoCrashReport,
         [](MessengerRepository& r, const QString& room) { return base(r.allowThreads(false, "$e", room)); }},
        {"searchEvents", "POST", "/_matrix/client/v3/search", "Не удалось найти сообщения",
         V::NoTransportBranch | V::CaughtTextAndFailureText,
         [](MessengerRepository& r, const QString&) { return base(r.searchEvents("слово")); }},
        {"loadUserFolders", "GET", "/_matrix/client/v2/folders", "Не удалось загрузить папки пользователя",
         V::NoCrashReport, [](MessengerRepository& r, const QString&) { return base(r.loadUserFolders()); }},
        {"forwardMessage", "PUT", "/_matrix/client/r0/rooms/send/{eventType}/{txnId}",
         "Не удалось переслать сообщение", V::CaughtTextAndFailureText,
         [](MessengerRepository& r, const QString& room) {
             messenger::EventInit init;
             init.type = "m.room.message";
             init.content = {{"msgtype", "m.text"}, {"body", "Вперёд"}};
             return base(r.forwardMessage(messenger::Event(std::move(init)), {room}));
         }},
    };
    enum class Fault { forbidden, serverError, listReply, dropped };
    for (const Call& c : calls) {
        for (const Fault fault : {Fault::forbidden, Fault::serverError, Fault::listReply, Fault::dropped}) {
            // The fault is printed as its position in the enum: 0 is forbidden and 3 is dropped.
            SCOPED_TRACE(std::string(c.name) + " / fault " + std::to_string(static_cast<int>(fault)));
            StandScript script;
            script.method = c.method;
            script.path = c.path;
            script.times = 0;
            QString error;
            bool noConnection = false;
            bool report = false;
            switch (fault) {
            case Fault::forbidden:
                script.status = 403;
                script.json = R"({"errcode": "M_FORBIDDEN", "error": "no"})";
                // A refusal reads the same in all variants, with the reason on the first line and
                // the call's text on the second. It is an ordinary answer, so no crash report is
                // expected.
                error = "Доступ запрещен.\n" + c.failureText;
                break;
            case Fault::serverError:
                script.status = 500;
                script.json = R"({"errcode": "M_UNKNOWN"})";
                // The client's own "http error response" goes to the log, never to the user.
                error = c.failureText;
                // For example, fetchEventById makes one report here and fetchUserPresence, which
                // has NoCrashReport, makes none.
                report = !has(c.variant, V::NoCrashReport);
                break;
            case Fault::listReply:
                // Valid JSON of the wrong shape: these calls expect an object at the top. The user
                // is told that the request was not understood, and nothing is reported.
                script.json = "[1, 2]";
                error = "Сервер не понял запрос.\n" + c.failureText;
                break;
            case Fault::dropped:
                script.fault = StandFault::Drop;
                // Without the transport branch a lost connection is treated like any other caught
                // error, as for searchEvents. The error text stays empty here, which selects the
                // looser comparison below, and a report is due unless the flag forbids it.
                if (has(c.variant, V::NoTransportBranch)) {
                    report = !has(c.variant, V::NoCrashReport);
                } else {
                    error = kNoConnection;
                    noConnection = true;
                }
                break;
            }
            // The count is checked as an absolute number, so the reports of the previous run must
            // go first.
            reports.clear();
            const std::int64_t id = stand.script(script);
            // The script has to be in place before this line, since the call may send its request
            // as soon as it is made.
            auto running = c.run(repository(), roomId);
            const BaseLoadResult result = runSync(std::move(running));
            // Taken down by its id before the assertions, so the next fault on the same route
            // meets its own script alone.
            stand.removeScript(id);
            ASSERT_FALSE(result.isSuccess());
            if (!error.isEmpty())
                EXPECT_EQ(result.errorMessage(), error);
            else
                EXPECT_TRUE(result.errorMessage().endsWith(otherText(c, "").trimmed()))
                    << result.errorMessage().toStdString();
            EXPECT_EQ(result.noConnection, noConnection);
            EXPECT_EQ(reports.size(), report ? 1 : 0) << reports.join(" | ").toStdString();
        }
    }
}
