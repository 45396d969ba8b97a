// The repository frame against the stand's homeserver: one table of stand faults and frame variants,
// then the frame as the operations use it.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/matrix_exception_ext.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace zanth;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::StandFault;
using testsupport::StandScript;

namespace {

// The failure text handed to the frame. The table shows where it lands: alone, on the line after a
// more precise description, or left out.
const QString kF = QStringLiteral("Не удалось проверить");
const QString kConfig = QStringLiteral("/_matrix/client/api/v1/config");
const QString kNoConnectionText =
    QStringLiteral("Нет соединения с интернетом. Проверьте подключение к сети и нажмите «Обновить»");

// Tells whether the result should carry the x-request-id that was really sent, or none at all.
enum class Id { Sent, None };

// One row of the table: what the server does, which frame variant runs, and what the caller must
// then see. The count in reports is for this row alone.
struct FaultCase {
    const char* name;
    StandScript script;
    FrameVariant variant;
    QString error; // exact, or the beginning when it ends with "…"
    Id requestId;
    bool noConnection;
    int reports;
};

StandScript reply(int status, std::string json) {
    StandScript s;
    s.method = "GET";
    s.path = kConfig;
    s.status = status;
    s.json = std::move(json);
    s.times = 0;
    return s;
}

// Stands for a reply that does not come from the Matrix API: the HTML goes into body with its own
// content type, and json stays empty.
StandScript html(int status) {
    StandScript s = reply(status, {});
    s.headers = {{"Content-Type", "text/html"}};
    s.body = "<html><body>Not here</body></html>";
    return s;
}

// The fault decides here, not the status: the connection is cut, and the frame has to treat that
// as a transport failure although 200 was asked for.
StandScript dropped() {
    StandScript s = reply(200, {});
    s.fault = StandFault::Drop;
    return s;
}

} // namespace

class RepositoryFrameStand : public testing_support::SignedInStandWithReports {
protected:
    // The base has to be set up first, because settings is used right after it. The setting is
    // switched on before each test, as the tests count reports.
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        settings->setFullSentryCoverage(true);
    }
    MessengerRepository& repository() { return ServiceRegistry::instance().get<MessengerRepository>(); }
    // Returns the id of the latest config request, or an empty string when none was made. It is
    // meaningful only if the log was cleared before the call under test.
    QString sentRequestId() {
        const auto sent = stand.requests(kConfig);
        return sent.empty() ? QString() : sent.back().header(u"x-request-id");
    }
};

TEST_F(RepositoryFrameStand, EachFaultTakesItsStepAndEachVariantChangesOnlyItsOwn) {
    using V = FrameVariant;
    // Three kinds of failure show in the rows. A Matrix refusal (401, 403 or 400) gives a
    // description, then kF, with the request id and no report. An unexpected failure (500, HTML,
    // wrong types) gives kF alone, no id and one report. A lost connection gives its own text, the
    // id and noConnection. A variant shifts one such trait: NoMatrixBranch, for example, makes the
    // 403 look like an unexpected failure.
    const FaultCase cases[] = {
        {"403 M_FORBIDDEN", reply(403, R"({"errcode":"M_FORBIDDEN","error":"no"})"), V::None,
         "Доступ запрещен.\n" + kF, Id::Sent, false, 0},
        {"403 without request id", reply(403, R"({"errcode":"M_FORBIDDEN","error":"no"})"),
         V::MatrixErrorWithoutRequestId, "Доступ запрещен.\n" + kF, Id::None, false, 0},
        {"403 description only", reply(403, R"({"errcode":"M_FORBIDDEN","error":"no"})"), V::DescriptionOnly,
         "Доступ запрещен.", Id::Sent, false, 0},
        {"403 no Matrix branch", reply(403, R"({"errcode":"M_FORBIDDEN","error":"no"})"), V::NoMatrixBranch,
         kF, Id::None, false, 1},
        {"401 with flows", reply(401, R"({"flows":[{"stages":["m.login.password"]}]})"), V::None,
         "Доступ запрещен.\n" + kF, Id::Sent, false, 0},
        {"400 M_BAD_JSON", reply(400, R"({"errcode":"M_BAD_JSON","error":"bad"})"), V::None,
         "Произошла неизвестная ошибка.\n" + kF, Id::Sent, false, 0},
        {"400 DLP-E0004", reply(400, R"({"errcode":"DLP-E0004"})"), V::None,
         "Ваше сообщение не может быть отправлено. Такие данные нельзя передавать через мессенджер. "
         "Воспользуйтесь другими каналами связи.\n" +
             kF,
         Id::Sent, false, 0},
        {"500", reply(500, R"({"errcode":"M_UNKNOWN"})"), V::None, kF, Id::None, false, 1},
        {"500 failure text last", reply(500, "{}"), V::FailureTextLast, kF, Id::None, false, 1},
        {"500 no crash report", reply(500, "{}"), V::NoCrashReport, kF, Id::None, false,
         0},
        {"500 caught text and failure text", reply(500, "{}"), V::CaughtTextAndFailureText,
         kF, Id::None, false, 1},
        {"500 failure text and caught text", reply(500, "{}"), V::FailureTextAndCaughtText,
         kF, Id::None, false, 1},
        {"404 with HTML", html(404), V::None, kF, Id::None, false, 1},
        {"200 list from a custom call", reply(200, "[1, 2]"), V::None, "Сервер не понял запрос.\n" + kF,
         Id::None, false, 0},
        {"200 of the wrong types", reply(200, R"({"redaction_timeout": "soon"})"), V::None,
         kF, Id::None, false, 1},
        {"dropped connection", dropped(), V::None, kNoConnectionText, Id::Sent, true, 0},
        {"dropped, details and failure text", dropped(), V::DetailsAndFailureText,
         kNoConnectionText + "\n" + kF, Id::Sent, true, 0},
        {"dropped, transport without request id", dropped(), V::TransportWithoutRequestId, kNoConnectionText,
         Id::None, true, 0},
        {"dropped, no transport branch", dropped(), V::NoTransportBranch, "…", Id::None, false, 1},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports and requests are cleared for each row; otherwise the counts would add up and the
        // request id could come from an earlier row.
        reports.clear();
        stand.clearRequests();
        const std::int64_t script = stand.script(c.script);
        auto running = repository().framed<MatrixSettings>(
            RepositoryFrame(kF, c.variant), [](MatrixApiExt& matrix) { return matrix.getMatrixSettings(); });
        const LoadResult<MatrixSettings> result = runSync(std::move(running));
        // Removed before the first assertion, so that a fatal failure below does not leave the
        // script in place.
        stand.removeScript(script);
        // Every row has to fail, including those answered with 200: a list or a wrongly typed
        // field is no valid settings object.
        ASSERT_FALSE(result.isSuccess());
        // The exception's own English words stay in the log and the crash report.
        for (const char* english : {"http error response", "FormatException", "MatrixException", "redaction_timeout"})
            EXPECT_FALSE(result.errorMessage().contains(QLatin1String(english))) << result.errorMessage().toStdString();
        // A trailing "…" (U+2026) is cut off and the rest compared as a beginning. For the last
        // row nothing remains, so its text may be whatever the transport reports, as long as the
        // English words above are absent.
        if (c.error.endsWith(QChar(0x2026)))
            EXPECT_TRUE(result.errorMessage().startsWith(c.error.chopped(1)))
                << result.errorMessage().toStdString();
        else
            EXPECT_EQ(result.errorMessage(), c.error);
        if (c.requestId == Id::Sent) {
            // Checked first, because two empty ids would otherwise compare equal and hide a
            // request that went out without one.
            EXPECT_FALSE(sentRequestId().isEmpty());
            EXPECT_EQ(result.requestId, std::optional<QString>(sentRequestId()));
        } else {
            EXPECT_EQ(result.requestId, std::nullopt);
        }
        EXPECT_EQ(result.noConnection, c.noConnection);
        EXPECT_EQ(reports.size(), c.reports) << reports.join(" | ").toStdString();
    }

    // A frame with no text of its own: the failure still reads as one, never as an empty error.
    const std::int64_t script = stand.script(reply(500, "{}"));
    auto untitled = repository().framed<MatrixSettings>(
        RepositoryFrame(QString(), V::None), [](MatrixApiExt& matrix) { return matrix.getMatrixSettings(); });
    const LoadResult<MatrixSettings> bare = runSync(std::move(untitled));
    stand.removeScript(script);
    ASSERT_FALSE(bare.isSuccess());
    EXPECT_EQ(bare.errorMessage(), "Произошла ошибка");
}

TEST_F(RepositoryFrameStand, WithoutTheFrameTheFailureReachesTheCaller) {
    const std::int64_t script = stand.script(reply(403, R"({"errcode":"M_FORBIDDEN"})"));
    auto running =
        repository().framed<MatrixSettings>(RepositoryFrame(kF, FrameVariant::NoFrame),
                                            [](MatrixApiExt& matrix) { return matrix.getMatrixSettings(); });
    // With NoFrame the exception leaves the operation as it was thrown, with its type intact, and
    // is not turned into a LoadResult. Callers of this variant must catch it themselves.
    EXPECT_THROW(runSync(std::move(running)), MatrixExceptionExt);
    stand.removeScript(script);
}

TEST_F(RepositoryFrameStand, ServerSettingsReadTheirDefaultsAndFailWithTheirTextLast) {
    auto loading = repository().getMatrixSettings();
    const auto loaded = runSync(std::move(loading));
    ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
    EXPECT_EQ(loaded.data->redactionTimeoutMs, 900000);
    EXPECT_TRUE(loaded.data->fileNamesWhitelist.contains("pdf"));

    const std::int64_t empty = stand.script(reply(200, "{}"));
    auto defaults = repository().getMatrixSettings();
    const auto fallback = runSync(std::move(defaults));
    stand.removeScript(empty);
    // The first load also gave 900000 ms, which is 15 minutes, but that value could have come from
    // the server. An empty object shows that it is the built-in default, while the whitelist has
    // no default entries and stays empty.
    EXPECT_EQ(fallback.data->redactionTimeoutMs, 900000);
    EXPECT_TRUE(fallback.data->fileNamesWhitelist.isEmpty());

    const std::int64_t broken = stand.script(reply(500, "{}"));
    auto failing = repository().getMatrixSettings();
    const auto failed = runSync(std::move(failing));
    stand.removeScript(broken);
    EXPECT_EQ(failed.errorMessage(), "Не удалось обновить настройка Matrix");
    // The log is not cleared in between, so a count of 1 also shows that the two successful loads
    // reported nothing.
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(RepositoryFrameStand, WhoAmINamesTheUserFromTheToken) {
    auto asking = repository().getWhoAmI();
    const auto me = runSync(std::move(asking));
    ASSERT_TRUE(me.isSuccess()) << me.errorMessage().toStdString();
    EXPECT_EQ(me.data->userId, "@ivan.petrov_go.lumo.test:lumo.test");
    EXPECT_EQ(me.data->serverId(), "lumo.test");
    EXPECT_EQ(me.data->userType, "base");
    // The helper is fixed to the config path, so the lambda redirects its copy to whoami. The
    // reply has status 200 but an empty user id, which must count as a failure and not as a
    // nameless user.
    const std::int64_t nobody = stand.script([] {
        StandScript s = reply(200, R"({"user_id": ""})");
        s.path = "/_matrix/client/r0/account/whoami";
        return s;
    }());
    auto invalid = repository().getWhoAmI();
    EXPECT_EQ(runSync(std::move(invalid)).errorMessage(),
              "Не удалось получить данные текущего пользователя на стороне Matrix");
    stand.removeScript(nobody);
}

TEST_F(RepositoryFrameStand, ASendHoldingAListedWordIsRefusedByTheDataLeakFilter) {
    stand.control("PUT", "/_stand/homeserver/leak-words", R"({"words": ["паспорт"]})");
    const QString room = "!ivan.petrov_go.lumo.testfavourites:lumo.test";
    // The listed word is "паспорт" while the text has "ПАСПОРТА", so the filter has to ignore case
    // and match inside a longer word.
    auto sending = repository().sendEventContent(
        boost::json::object{{"msgtype", "m.text"}, {"body", "Номер ПАСПОРТА 1234"}},
        QStringLiteral("Не удалось отправить сообщение"), room, "m.room.message", "txn-dlp");
    const auto refused = runSync(std::move(sending));
    EXPECT_EQ(refused.errorMessage(),
              "Ваше сообщение не может быть отправлено. Такие данные нельзя передавать через мессенджер. "
              "Воспользуйтесь другими каналами связи.\nНе удалось отправить сообщение");
    // A refusal by the filter is an expected answer to the user, not a fault in the program, so it
    // leaves no report.
    EXPECT_TRUE(reports.isEmpty());
}

TEST(MatrixPaths, TheBaseLosesItsLastSegmentAndKeepsItsPrefix) {
    // The last segment of the base is dropped because the path brings its own _matrix; keeping it
    // would double the segment. The path may start with a slash or not, and a prefix such as
    // /pre/fix stays.
    EXPECT_EQ(matrixUrl(QUrl("https://h.test/_matrix"), u"_matrix/client/v3/sync"),
              "https://h.test/_matrix/client/v3/sync");
    EXPECT_EQ(matrixUrl(QUrl("http://127.0.0.1:8080/pre/fix/_matrix"), u"/_matrix/media/v3/upload"),
              "http://127.0.0.1:8080/pre/fix/_matrix/media/v3/upload");
    EXPECT_EQ(pathSegment(u"!room:lumo.test"), "%21room%3Alumo.test");
    EXPECT_EQ(pathSegment(u"a/b ?#"), "a%2Fb%20%3F%23");
    // Every character against Qt's own encoder: ASCII, Cyrillic, an emoji and a lone surrogate.
    QString all;
    for (char16_t c = 0; c < 0x80; ++c)
        all += QChar(c);
    // The high surrogate is followed by "~", which cannot complete the pair, so it reaches the
    // encoder alone.
    all += QStringLiteral("Замер😀") + QChar(0xD800) + QStringLiteral("~x");
    EXPECT_EQ(pathSegment(all), QString::fromLatin1(QUrl::toPercentEncoding(all)));
    // An empty segment would merge two slashes, and "." or ".." would be resolved away as path
    // steps, so each could point the request at another address. Three dots have no such meaning
    // and pass as a name.
    for (const char* bad : {"", ".", ".."})
        EXPECT_FALSE(isSafeSegment(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(isSafeSegment(u"..."));
}

TEST(MatrixErrors, TheErrcodeFallsBackByTheReplysShape) {
    // A body without an errcode is judged by its shape: "flows" marks a request for authentication
    // and reads as M_FORBIDDEN, as in the 401 row of the table. Without flows it is M_UNKNOWN.
    EXPECT_EQ(MatrixException(boost::json::object{{"flows", boost::json::array()}}).errcode(), "M_FORBIDDEN");
    EXPECT_EQ(MatrixException(boost::json::object{{"error", "x"}}).errcode(), "M_UNKNOWN");
    EXPECT_EQ(
        fetchMatrixErrorDescriprion(MatrixException(boost::json::object{{"errcode", "M_LIMIT_EXCEEDED"}})),
        "Слишком много запросов было отправлено за короткий период времени. Подождите немного и попробуйте "
        "еще раз.");
    EXPECT_EQ(fetchMatrixErrorDescriprion(parseException()), "Сервер не понял запрос.");
}

TEST_F(RepositoryFrameStand, ASentMessageAllowsCommentsAndMovesTheReadMarkersOnItsOwn) {
    const QString room = "!ivan.petrov_go.lumo.testfavourites:lumo.test";
    auto sending = repository().sendEventContent(
        boost::json::object{{"msgtype", "m.text"}, {"body", "Привет"}},
        QStringLiteral("Не удалось отправить сообщение"), room, "m.room.message", "txn-ok");
    const auto sent = runSync(std::move(sending));
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    const QString prefix = "/_matrix/client/v3/rooms/" + pathSegment(room);
    // The result holds just the event id, and the follow-up requests may still be under way. The
    // test waits for both kinds, because their bodies are read right after.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !stand.requests(prefix + "/thread_status/").empty() &&
                   !stand.requests(prefix + "/read_markers").empty();
        },
        5000));
    EXPECT_TRUE(
        jsonEquals(R"({"thread_allowed": true})", stand.requests(prefix + "/thread_status/").back().body));
    // Both markers move to the id that the send returned, so the user's own message does not stay
    // unread.
    EXPECT_TRUE(jsonEquals(R"({"m.fully_read": ")" + sent.data->toStdString() + R"(", "m.read": ")" +
                               sent.data->toStdString() + R"("})",
                           stand.requests(prefix + "/read_markers").back().body));
}
