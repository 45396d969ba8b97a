/*
 * Runs the request-log pages against a real log store but no network: helpers build requests,
 * replies and failures by hand, and the store turns them into the entries that the pages show. The
 * fixture joins store, kit and pages through one context whose callbacks write into plain members,
 * so snack bars, navigation and clipboard writes can be read back as strings. Changes to an open
 * list are checked after the event loop has turned, because the page rebuilds its cards after the
 * store's notifications and not during them. The text functions are also tried directly on
 * hand-made entries, and the last tests send mouse events to the corner counter.
 */
#include "common/qt_printers.h"
#include "common/same_line.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/pages/logs/hidden_logs_button.h"
#include "zanth_common/pages/logs/log_detail_page.h"
#include "zanth_common/pages/logs/log_entry_texts.h"
#include "zanth_common/pages/logs/logs_page.h"
#include "zanth_common/pages/logs/pretty_json_page.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <algorithm>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace zanth;

namespace {

// Each call takes a new serial, so two calls with one URL give two different requests. A reply or
// failure meant for a recorded request must therefore be built from the same object. The
// authorization header is set on all of them, which gives the masking test a header to look at.
HttpRequest logsPageRequest(QString url, QByteArray method = "GET") {
    HttpRequest r;
    r.serial = newRequestSerial();
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = {{"Authorization", "Bearer secret-access-token"}};
    return r;
}

// Without a body both rawBody and json stay as constructed. A body has to be valid JSON, since
// boost::json::parse throws on anything else and the test would end there.
HttpReply logsPageReply(const HttpRequest& r, int status, const char* body = nullptr) {
    HttpReply reply;
    reply.statusCode = status;
    reply.request = r;
    if (body) {
        reply.rawBody = body;
        reply.json = boost::json::parse(body);
    }
    return reply;
}

// The optional status picks the kind of failure: 401 gives a bodiless reply with that code and the
// cause BadStatus, while an empty optional gives no reply at all and the cause Connection.
HttpFailure logsPageFailure(const HttpRequest& r, std::optional<int> status, QString description = {}) {
    HttpFailure failure;
    failure.request = r;
    if (status) {
        failure.reply = logsPageReply(r, *status);
        failure.cause = FailureCause::BadStatus;
    } else {
        failure.cause = FailureCause::Connection;
    }
    failure.description = std::move(description);
    return failure;
}

// Counts every application event a page might post.
struct PostedEvents {
    // The three handlers capture this, so the object has to stay at its address while it is
    // subscribed.
    explicit PostedEvents(QObject* context)
        : unauthorized(EventBus::instance().subscribe<UnauthorizedException>(
              context, [this](const UnauthorizedException&) { ++count; })),
          version(EventBus::instance().subscribe<IncorrectApiVersionException>(
              context, [this](const IncorrectApiVersionException&) { ++count; })),
          maintenance(EventBus::instance().subscribe<ServerUpdateInProgressException>(
              context, [this](const ServerUpdateInProgressException&) { ++count; })) {}
    // Declared ahead of the subscriptions, so the counter is set to 0 before the first handler
    // exists and is destroyed after the last one.
    int count = 0;
    Subscription unauthorized;
    Subscription version;
    Subscription maintenance;
};

// The list is rebuilt once the store's notifications of one change are done.
void settleLogsPage() {
    // Work that one turn queues for the next still gets done, up to three turns deep. Timers that
    // are not yet due are not waited for.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// GoogleTest builds a new fixture object for each test, so neither the store object nor the
// captured strings carry over from one test to the next.
class LogsPages : public ::testing::Test {
protected:
    // The context keeps pointers to the fixture's kit and store, and its lambdas capture the
    // fixture. It has to be filled before a page is built from it.
    void SetUp() override {
        kit.setOptimizedGraphics(true);
        kit.setCopyToClipboard([this](const QString& text) { copied = text; });
        context.kit = &kit;
        context.logs = &logs;
        context.showSnackBar = [this](const QString& text) { snacks << text; };
        // Nothing is opened here: the entry's URL is noted, which tells a test both that a card
        // asked to open and which one it was.
        context.openDetail = [this](const RequestResponseLog& entry) { opened << entry.request.url; };
        context.openJson = [this](const PrettyJsonPageInit& init) { jsons << init.title; };
        context.pushToken = [] { return QStringLiteral("push-token"); };
        logs.initialize();
    }

    // A recorded exchange with the reply time the test wants.
    LogEntry answered(const QString& url, int status, qint64 delayMs) {
        // The delay is written straight into the stored entry, after the store has announced the
        // reply. An open page still sees the wanted value because its rebuild waits for the event
        // loop. The entry just recorded is the last one in allLogs().
        const HttpRequest r = logsPageRequest(url);
        logs.addLogRequest(r);
        logs.addLogResponse(logsPageReply(r, status));
        LogEntry entry = logs.allLogs().last();
        entry->delay = delayMs;
        return entry;
    }

    // Reads from the top card down, which is newest first and so the reverse of allLogs().
    QStringList cardTitles(LogsPage& page) {
        QStringList titles;
        for (auto* item : page.items())
            titles << item->titleView()->text();
        return titles;
    }

    // Kit and store stand before the context that points to them, so they are destroyed after it.
    // Pages are locals of the test bodies and are gone before any of the three.
    KitContext kit;
    LogsState logs;
    LogsPagesContext context;
    QStringList snacks;
    QStringList opened;
    QStringList jsons;
    // Holds the latest copied text; each copy replaces the one before, whereas snacks, opened and
    // jsons grow.
    QString copied;
};

TEST(LogEntryTexts, StatusAndTimeColoursFollowTheReply) {
    struct Case {
        const char* name;
        // When this is set the entry gets a reply, otherwise it gets a failure. An empty
        // failureStatus as well means a failure that never had a reply.
        std::optional<int> replyStatus;
        std::optional<int> failureStatus;
        std::optional<qint64> delay;
        bool slow;
        bool green;
        const char* statusLine;
    };
    // The rows sit on the edges of the rules: 3000 ms is still fast and 3500 ms is slow, and 200
    // is green while 201 is not. Slowness and colour are independent, as the slow 200 shows.
    const Case cases[] = {
        {"fast 200", 200, {}, 120, false, true, "Статус: 200"},
        {"201", 201, {}, 120, false, false, "Статус: 201"},
        {"slow 200", 200, {}, 3500, true, true, "Статус: 200"},
        {"3000 ms is not slow", 200, {}, 3000, false, true, "Статус: 200"},
        {"failure 401", {}, 401, 10, false, false, "Статус: 401"},
        {"failure without reply", {}, {}, 10, false, false, "Статус: —"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestResponseLog entry;
        entry.request = logsPageRequest("https://stand/a");
        entry.time = QDateTime::currentDateTime();
        entry.delay = c.delay;
        // Exactly one of response and error is set per row, as with a finished exchange. The
        // status line takes its number from either one and falls back to a dash when the failure
        // has no reply.
        if (c.replyStatus)
            entry.response = logsPageReply(entry.request, *c.replyStatus);
        else
            entry.error = logsPageFailure(entry.request, c.failureStatus, "Connection refused");
        EXPECT_EQ(logs::isSlow(entry), c.slow);
        EXPECT_EQ(logs::isSuccessStatus(entry), c.green);
        EXPECT_EQ(logs::cardStatusLine(entry), QString::fromUtf8(c.statusLine));
        // A failure opens just like a reply; what matters is that the exchange has an outcome.
        EXPECT_TRUE(logs::canOpen(entry));
    }
    // Neither response, error nor delay is set, as for a request still on its way.
    RequestResponseLog pending;
    pending.request = logsPageRequest("https://stand/a%20b");
    pending.time = QDateTime::currentDateTime();
    EXPECT_FALSE(logs::canOpen(pending));
    // The line begins with the current time, so just its end can be compared; the dash stands
    // where the milliseconds would be.
    EXPECT_TRUE(logs::cardTimeLine(pending).endsWith(QStringLiteral(" - — ms")));
    EXPECT_EQ(logs::cardTitle(pending), QStringLiteral("GET: https://stand/a b"));
}

TEST(LogEntryTexts, BrokenEscapesAndBinaryBodiesShowRaw) {
    // Neither "%zz" nor a lone "%" is a valid escape, and the URL comes back unchanged instead of
    // partly decoded.
    EXPECT_EQ(logs::decodedUrl("https://s/a%zz?q=%"), QStringLiteral("https://s/a%zz?q=%"));
    // Both escapes are well formed here, but the bytes are not UTF-8: C3 opens a two-byte
    // character and 28 cannot continue it. The next line has a valid pair, D0 B8, which becomes
    // one letter.
    EXPECT_EQ(logs::decodedUrl("https://s/%C3%28"), QStringLiteral("https://s/%C3%28"));
    EXPECT_EQ(logs::decodedUrl("https://s/%D0%B8"), QStringLiteral("https://s/и"));

    HttpRequest binary = logsPageRequest("https://s/upload", "POST");
    // The length is passed because the data holds a zero byte; without it QByteArray would stop
    // there and keep 4 bytes instead of 7. The expected text states the full 7.
    binary.raw = QByteArray("\x89PNG\0\x01\x02", 7);
    EXPECT_EQ(logs::requestBody(binary), boost::json::value("[двоичные данные: 7 байт]"));
    HttpRequest text = logsPageRequest("https://s/upload", "POST");
    text.raw = QByteArray("plain words");
    EXPECT_EQ(logs::requestBody(text), boost::json::value("plain words"));
    HttpRequest multipart = logsPageRequest("https://s/upload", "POST");
    // A file part is shown by its file name, with neither the path nor the content type, and a
    // plain part by its value. The test creates no file at that path.
    multipart.multipart = MultipartBody{{MultipartPart{"file", {}, "/tmp/x.png", "x.png", "image/png"},
                                         MultipartPart{"kind", "photo", {}, {}, {}}},
                                        {}};
    EXPECT_EQ(logs::prettyText(logs::requestBody(multipart)),
              QStringLiteral("{\n  \"file\": \"file x.png\",\n  \"kind\": \"photo\"\n}"));
}

TEST(LogEntryTexts, FailureTextsPostNoEventAndSignNoOneOut) {
    QObject context;
    // Subscribed before the first text is made, so an event posted while building any of them
    // would be counted.
    PostedEvents events(&context);
    const HttpRequest r = logsPageRequest("https://s/api");
    EXPECT_EQ(logs::errorRowText(logsPageFailure(r, 401)), QStringLiteral("401: Ошибка авторизации"));
    (void)logs::errorRowText(logsPageFailure(r, 412));
    (void)logs::errorDetailText(logsPageFailure(r, 434));
    // Compares the first three characters, dash, colon and blank: without a reply there is no
    // status to lead the row.
    EXPECT_EQ(logs::errorRowText(logsPageFailure(r, std::nullopt, "Connection refused")).left(3),
              QStringLiteral("—: "));
    // The detail text leads with the failure's description, where the row text leads with the
    // status.
    EXPECT_EQ(logs::errorDetailText(logsPageFailure(r, std::nullopt, "Connection refused"))
                  .startsWith(QStringLiteral("Connection refused: ")),
              true);
    // An event that was queued would arrive only in a later turn, so counting without this could
    // miss it.
    settleLogsPage();
    EXPECT_EQ(events.count, 0);
}

TEST(LogEntryTexts, CopiedReportOfAReplyAFailureAndABodilessEntry) {
    RequestResponseLog reply;
    reply.request = logsPageRequest("https://s/api/items", "POST");
    reply.request.json = boost::json::parse(R"({"name":"x"})");
    reply.request.queryParameters = {{"page", "2"}};
    reply.time = QDateTime::currentDateTime();
    reply.delay = 42;
    reply.response = logsPageReply(reply.request, 200, R"({"success":true})");
    // The report is parsed back so that values can be compared by key, whatever the layout. Since
    // at() throws on a missing key, a lost section fails the test too.
    const auto replyReport = boost::json::parse(logs::copiedReport(reply).toStdString()).as_object();
    EXPECT_EQ(replyReport.at("request").at("Метод HTTP запроса"), "POST");
    EXPECT_EQ(replyReport.at("request").at("Query параметры запроса").at("page"), "2");
    EXPECT_EQ(replyReport.at("request").at("Body").at("name"), "x");
    EXPECT_EQ(replyReport.at("response").at("Время ответа"), "42 ms");
    EXPECT_EQ(replyReport.at("response").at("HTTP-код состояния"), "200");
    // The reply's body is nested as JSON and not as a quoted string, so its own keys can be
    // reached.
    EXPECT_EQ(replyReport.at("response").at("Body").at("success"), true);
    // The error section is present even for a good reply, as an empty object.
    EXPECT_TRUE(replyReport.at("error").as_object().empty());
    // Keys in the order the report promises, indented by two blanks.
    const QString text = logs::copiedReport(reply);
    EXPECT_TRUE(text.startsWith(QStringLiteral("{\n  \"request\": {\n    \"Время\": ")));
    EXPECT_LT(text.indexOf("\"response\""), text.indexOf("\"error\""));

    RequestResponseLog failed;
    failed.request = logsPageRequest("https://s/api/items");
    failed.time = QDateTime::currentDateTime();
    failed.delay = 7;
    failed.error = logsPageFailure(failed.request, 401);
    const auto failedReport = boost::json::parse(logs::copiedReport(failed).toStdString()).as_object();
    EXPECT_TRUE(failedReport.at("request").at("Body").is_null());
    // The failure does carry a 401 reply, yet the response section holds a single member.
    EXPECT_EQ(failedReport.at("response").as_object().size(), 1u);
    // The text leads with the failure's description, as errorDetailText does. The description is
    // empty here, so a dash takes its place and the 401 does not appear.
    EXPECT_EQ(failedReport.at("error").at("Ошибка"), "—: Ошибка авторизации");

    RequestResponseLog pending;
    pending.request = logsPageRequest("https://s/api/items");
    pending.time = QDateTime::currentDateTime();
    const auto pendingReport = boost::json::parse(logs::copiedReport(pending).toStdString()).as_object();
    // With no outcome yet, the missing request body is null while the response section is an empty
    // object.
    EXPECT_TRUE(pendingReport.at("request").at("Body").is_null());
    EXPECT_TRUE(pendingReport.at("response").as_object().empty());
}

TEST_F(LogsPages, EveryClientsSecretsAreMaskedOnThePagesAndInTheReport) {
    // The first place a secret can sit is the query inside the URL itself, which reaches the card
    // title as well as the report.
    HttpRequest matrix = logsPageRequest("https://s/_matrix/client/v3/rooms?access_token=syt_abc&limit=5");
    logs.addLogRequest(matrix);
    HttpRequest settings = logsPageRequest("https://s/api/user", "POST");
    // The body mixes snake case and camel case keys, at the top level and inside a nested object,
    // so masking has to search the whole tree and match more than one spelling.
    settings.json = boost::json::parse(
        R"({"old_password":"pw-EEE5","nested":{"pushToken":"tok-AAA1","client_secret":"sec-DDD4"},"auth_code":"code-FFF6"})");
    logs.addLogRequest(settings);
    logs.addLogResponse(
        logsPageReply(settings, 200, R"({"data":{"refresh_token":"tok-BBB2","id_token":"tok-CCC3"}})"));
    HttpRequest query = logsPageRequest("https://s/api/list");
    // Here the token is in the separate query parameters and not in the URL, and the entry ends in
    // a failure, which takes the error path through report and page.
    query.queryParameters = {{"access_token", "tok-GGG7"}};
    logs.addLogRequest(query);
    logs.addLogError(logsPageFailure(query, 500));

    QString everything;
    // Gathers everything a user could read or copy for each entry: the report, the card title and
    // the value of each detail row. A row without a value view adds an empty line.
    for (const LogEntry& entry : logs.allLogs()) {
        everything += logs::copiedReport(*entry) + '\n';
        everything += logs::cardTitle(*entry) + '\n';
        LogDetailPage page(context, *entry);
        for (ZanthListTile* row : page.rows())
            everything += (row->valueView() ? row->valueView()->text() : QString()) + '\n';
    }
    for (const char* secret : {"syt_abc", "secret-access-token", "pw-EEE5", "tok-AAA1", "sec-DDD4",
                               "code-FFF6", "tok-BBB2", "tok-CCC3", "tok-GGG7"})
        EXPECT_FALSE(everything.contains(QString::fromUtf8(secret))) << secret;
    // The scheme stays and the token after it is replaced. This also shows that text was really
    // gathered, since the checks above would pass on an empty string.
    EXPECT_TRUE(everything.contains(QStringLiteral("Bearer ...")));
}

TEST_F(LogsPages, FilterHidesOnlyFastSuccessesAndSays) {
    // 3000 ms is the longest time that still counts as fast, so this entry must vanish once the
    // filter is on.
    answered("https://s/fast", 200, 3000);
    LogsPage page(context);
    page.resize(1280, 720);
    EXPECT_EQ(page.items().size(), 1);

    page.toggleFilter();
    settleLogsPage();
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Успешные и быстрые запросы скрыты")});
    EXPECT_TRUE(page.filterBox()->settings().value);
    ASSERT_NE(page.emptyResult(), nullptr);
    EXPECT_EQ(page.emptyResult()->titleView()->text(), QStringLiteral("Запросов для отображения не найдено"));

    // One millisecond over the limit keeps a 200 in view.
    answered("https://s/slow", 200, 3001);
    // Quick and successful, but not a 200, so the filter leaves it in the list.
    answered("https://s/created", 201, 5);
    settleLogsPage();
    EXPECT_EQ(cardTitles(page), (QStringList{"GET: https://s/created", "GET: https://s/slow"}));

    page.toggleFilter();
    settleLogsPage();
    EXPECT_EQ(snacks.size(), 1) << "turning the filter off says nothing";
    // The filter hid the fast entry without dropping it from the log, so all three return.
    EXPECT_EQ(page.items().size(), 3);
}

// What the cards' model told its views: rows inserted and removed (first, last), and resets.
struct ModelSignals {
    // Each signal is kept as one pair of first and last row. Two rows inserted together would read
    // (0, 1), and two inserted singly would be two pairs, so the tests can tell how a change was
    // announced.
    explicit ModelSignals(const QAbstractItemModel* model) {
        QObject::connect(
            model, &QAbstractItemModel::rowsInserted,
            [this](const QModelIndex&, int first, int last) { inserted << qMakePair(first, last); });
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex&, int first, int last) { removed << qMakePair(first, last); });
        // A reset names no rows and would leave both lists empty, so it is counted on its own.
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    QList<QPair<int, int>> inserted;
    QList<QPair<int, int>> removed;
    int resets = 0;
};

TEST_F(LogsPages, ANewEntryIsOneInsertedCardAndTheFilterInsertsAndRemovesWithoutAReset) {
    answered("https://s/first", 200, 5);
    LogsPage page(context);
    page.resize(1280, 720);
    ASSERT_EQ(page.items().size(), 1);
    QWidget* firstCard = page.items().first();
    // Connected after the page has filled its list, so the first card is not among the recorded
    // signals.
    ModelSignals seen(page.model());

    // A 500 is never hidden by the filter, which leaves the older 200 as the one card that can
    // come and go.
    answered("https://s/second", 500, 5);
    settleLogsPage();
    // The request and its reply are two changes in the store, yet one insertion is expected,
    // because both happen before the event loop turns.
    EXPECT_EQ(seen.inserted, (QList<QPair<int, int>>{{0, 0}})) << "the newest on top, one row";
    EXPECT_TRUE(seen.removed.isEmpty());
    EXPECT_EQ(cardTitles(page), (QStringList{"GET: https://s/second", "GET: https://s/first"}));
    // Compares widget addresses: the older card moved down a row without being built again.
    EXPECT_EQ(page.items().last(), firstCard) << "the card already shown stays";

    // Drops the pair (0, 0) so that the insertion checked after the second toggle stands alone.
    seen.inserted.clear();
    page.toggleFilter();
    settleLogsPage();
    // The 500 is at row 0 and the fast 200 at row 1, so (1, 1) is the single row removed, and the
    // same row is inserted when the filter goes off.
    EXPECT_EQ(seen.removed, (QList<QPair<int, int>>{{1, 1}})) << "the fast success goes";
    EXPECT_EQ(cardTitles(page), QStringList{"GET: https://s/second"});
    page.toggleFilter();
    settleLogsPage();
    EXPECT_EQ(seen.inserted, (QList<QPair<int, int>>{{1, 1}}));
    EXPECT_EQ(page.items().size(), 2);
    EXPECT_EQ(seen.resets, 0);
}

TEST_F(LogsPages, SearchWithoutMatchNamesTheTerm) {
    answered("https://s/api/users", 200, 5);
    LogsPage page(context);
    page.resize(500, 800);
    page.searchInput()->lineEdit()->setText(QStringLiteral("zzz"));
    page.submitSearch();
    settleLogsPage();
    // The log itself is not empty, so the page must name the search term instead of using the
    // filter's wording.
    ASSERT_NE(page.emptyResult(), nullptr);
    EXPECT_EQ(page.emptyResult()->titleView()->text(), QStringLiteral("Не удалось найти совпадение"));
    EXPECT_EQ(page.emptyResult()->descriptionView()->text(),
              QStringLiteral("При поиске \"zzz\" не найдено совпадений"));

    // Capitals find the lower-case path, so the search ignores case.
    page.searchInput()->lineEdit()->setText(QStringLiteral("USERS"));
    page.submitSearch();
    settleLogsPage();
    EXPECT_EQ(page.items().size(), 1);
    // The search text lives in the store's controller and not in the page, so it would outlast the
    // page if back() did not clear it.
    page.back();
    EXPECT_EQ(logs.searchController().text(), QString()) << "leaving by back clears the search";
}

TEST_F(LogsPages, APendingCardOpensOnlyOnceItsReplyIsRecordedAndTheListShowsItAtOnce) {
    const HttpRequest r = logsPageRequest("https://s/api/slow");
    // Only the request is recorded, so the card starts without an outcome.
    logs.addLogRequest(r);
    LogsPage page(context);
    page.resize(1280, 720);
    ASSERT_EQ(page.items().size(), 1);
    EXPECT_EQ(page.items().first()->statusView(), nullptr);
    // Opening a pending card is a call without effect: openDetail is not reached and opened stays
    // empty.
    page.items().first()->open();
    EXPECT_TRUE(opened.isEmpty());

    logs.addLogResponse(logsPageReply(r, 201));
    settleLogsPage();
    // The cards are fetched anew after the reply, since the list may have replaced the widget; a
    // pointer taken earlier must not be used past this point.
    ASSERT_EQ(page.items().size(), 1);
    ASSERT_NE(page.items().first()->statusView(), nullptr);
    EXPECT_EQ(page.items().first()->statusView()->text(), QStringLiteral("Статус: 201"));
    page.items().first()->open();
    EXPECT_EQ(opened, QStringList{"https://s/api/slow"});
}

// The newest card, pending above an answered one, is made again when its reply comes: Tab still
// reads the cards from the top, as the program's own requests keep completing while one tabs.
TEST_F(LogsPages, ACardWhoseReplyCameKeepsItsPlaceInTheTabOrder) {
    answered("https://s/api/older", 200, 5);
    const HttpRequest newer = logsPageRequest("https://s/api/newer");
    logs.addLogRequest(newer);
    LogsPage page(context);
    page.resize(1280, 720);
    page.show();
    settleLogsPage();
    ASSERT_EQ(cardTitles(page), (QStringList{"GET: https://s/api/newer", "GET: https://s/api/older"}));
    // Taken before the reply as a baseline, so a fault found later comes from remaking the card.
    EXPECT_EQ(tabOrderFaults(&page), QStringList());

    logs.addLogResponse(logsPageReply(newer, 200));
    settleLogsPage();
    ASSERT_NE(page.items().first()->statusView(), nullptr);
    EXPECT_EQ(tabOrderFaults(&page), QStringList());
    const QList<QWidget*> stops = tabStops(&page);
    // Finds the first tab stop inside a card. The stop is a descendant of the card, as
    // isAncestorOf() does not count the widget itself.
    const auto cardOf = [&stops](const LogsPage::Item* item) {
        return std::find_if(stops.begin(), stops.end(), [item](QWidget* stop) { return item->isAncestorOf(stop); });
    };
    ASSERT_NE(cardOf(page.items().first()), stops.end());
    // Both iterators point into the same list, so the smaller one is the stop that Tab reaches
    // first.
    EXPECT_LT(cardOf(page.items().first()), cardOf(page.items().last())) << "the top card comes first";
}

TEST_F(LogsPages, ClearEmptiesTheLogAndCopyRowsFillTheClipboard) {
    answered("https://s/a", 200, 5);
    LogsPage page(context);
    page.copyPushToken();
    EXPECT_EQ(copied, QStringLiteral("push-token"));
    EXPECT_EQ(snacks.last(), QStringLiteral("Скопировано в буфер обмена"));

    LogDetailPage detail(context, *logs.allLogs().first());
    detail.copyReport();
    EXPECT_TRUE(copied.contains(QStringLiteral("\"HTTP-код состояния\": \"200\"")));
    // Without an index, row() gives the first row of that title.
    EXPECT_EQ(detail.row(QStringLiteral("Body")), detail.row(QStringLiteral("Body"), 0));
    // Request and reply each have a row titled Headers; index 0 is the request's and index 1 the
    // reply's.
    EXPECT_NE(detail.row(QStringLiteral("Headers"), 1), nullptr) << "the reply's headers row";

    // The label is tapped before the clear, so the check of isViewLogs() covers whatever five taps
    // have set in the store.
    for (int i = 0; i < 5; ++i)
        logs.tapLabel();
    page.clearLog();
    settleLogsPage();
    EXPECT_TRUE(logs.allLogs().isEmpty());
    EXPECT_FALSE(logs.isViewLogs());
    ASSERT_NE(page.emptyResult(), nullptr);
}

TEST_F(LogsPages, DetailRowsFollowTheEntry) {
    HttpRequest r = logsPageRequest("https://s/a%20b");
    logs.addLogRequest(r);
    logs.addLogError(logsPageFailure(r, 401));
    LogDetailPage phone(context, *logs.allLogs().first());
    phone.resize(400, 800);
    phone.show();
    // At 400 px the page shows the readable forms: the decoded URL, and the error led by its
    // status.
    EXPECT_EQ(phone.row(QStringLiteral("URL запроса"))->valueView()->text(), QStringLiteral("https://s/a b"));
    EXPECT_EQ(phone.row(QStringLiteral("Ошибка"))->valueView()->text(),
              QStringLiteral("401: Ошибка авторизации"));
    EXPECT_EQ(phone.row(QStringLiteral("Body")), nullptr) << "no request body, no reply";
    // The 401 belongs to a failure and appears in the error row; there is no separate status row
    // for it.
    EXPECT_EQ(phone.row(QStringLiteral("HTTP-код состояния")), nullptr);
    // The same visible page is widened, so Qt delivers the resize at once and no event loop turn
    // is needed. The rows are looked up again and now hold the raw URL and the error led by its
    // description, a dash here.
    phone.resize(1000, 800);
    EXPECT_EQ(phone.row(QStringLiteral("URL запроса"))->valueView()->text(),
              QStringLiteral("https://s/a%20b"));
    EXPECT_EQ(phone.row(QStringLiteral("Ошибка"))->valueView()->text(),
              QStringLiteral("—: Ошибка авторизации"));
}

// Below 640 px the bars span the window from its top; from 640 on they sit in the centred
// column of at most 800 px, the detail page's 44 px down.
TEST_F(LogsPages, PhoneAppBarsAcrossTheTopAndTabletHeadersInTheColumn) {
    answered("https://s/a", 200, 5);
    struct Case {
        int width;
        bool phone;
    };
    // 639 and 640 lie on either side of the switch, and 1280 is wider than the column, so there
    // the column has to be centred and not merely filled.
    for (const Case c : {Case{639, true}, Case{640, false}, Case{1280, false}}) {
        SCOPED_TRACE(c.width);
        LogsPage list(context);
        list.resize(c.width, 720);
        list.show();
        settleLogsPage();
        // The list page has its phone bar at every width and just hides it; isVisible() can be
        // true only once the page is shown, hence the show() above.
        ZanthAppBar* bar = list.phoneAppBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->isVisible(), c.phone);
        EXPECT_EQ(list.tabletHeader()->isVisible(), !c.phone);
        // geometry() is relative to the parent, which differs between the two layouts, so the
        // rectangle is moved into the page's coordinates before comparing.
        const QRect search = list.searchInput()->geometry().translated(
            list.searchInput()->parentWidget()->mapTo(&list, QPoint(0, 0)));
        if (c.phone) {
            EXPECT_EQ(bar->geometry(), QRect(0, 0, c.width, bar->preferredHeight()));
            EXPECT_EQ(bar->titleView()->text(), QStringLiteral("Логирование запросов"));
            ASSERT_NE(bar->actionsBox(), nullptr);
            EXPECT_TRUE(bar->actionsBox()->isAncestorOf(list.filterBox())) << "the filter is an action";
            // bottom() is the last pixel row inside the rectangle, top + height - 1, so a search
            // field placed directly beneath the bar passes.
            EXPECT_GE(search.top(), bar->geometry().bottom()) << "the search lies beneath the bar";
        } else {
            const QRect header = list.tabletHeader()->geometry().translated(
                list.tabletHeader()->parentWidget()->mapTo(&list, QPoint(0, 0)));
            EXPECT_LE(header.width(), LogsPage::kMaxWidth);
            // One pixel of tolerance covers rounding: a column of 800 px in a window of 1280 spans
            // 240 to 1039, whose centre is 639 and not 640.
            EXPECT_NEAR(header.center().x(), c.width / 2, 1) << "centred";
            EXPECT_TRUE(list.tabletHeader()->isAncestorOf(list.filterBox()));
            EXPECT_GE(search.top(), header.bottom());
        }

        LogDetailPage detail(context, *logs.allLogs().first());
        detail.resize(c.width, 720);
        detail.show();
        settleLogsPage();
        QWidget* detailBar = detail.appBar();
        ASSERT_NE(detailBar, nullptr);
        const QRect at =
            detailBar->geometry().translated(detailBar->parentWidget()->mapTo(&detail, QPoint(0, 0)));
        // Unlike the list, the detail page returns a different kind of widget for each layout, so
        // the type itself tells which one is in use.
        EXPECT_EQ(qobject_cast<ZanthAppBar*>(detailBar) != nullptr, c.phone);
        if (c.phone) {
            EXPECT_EQ(at, QRect(0, 0, c.width, static_cast<ZanthAppBar*>(detailBar)->preferredHeight()));
        } else {
            EXPECT_EQ(at.top(), 44);
            EXPECT_LE(at.width(), LogDetailPage::kMaxWidth);
            EXPECT_NEAR(at.center().x(), c.width / 2, 1);
            const auto* back = detailBar->findChild<AppBarBack*>();
            TextView* title = nullptr;
            // The header may hold several text views, so the title is picked by its text.
            for (auto* view : detailBar->findChildren<TextView*>()) {
                if (view->text() == QStringLiteral("Детальная информация"))
                    title = view;
            }
            ASSERT_NE(back, nullptr);
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(onTheLineOf(*title, *back));
        }
    }
}

TEST_F(LogsPages, AMegabyteBodyOpensCutOnScreenAndWholeInTheReport) {
    HttpRequest r = logsPageRequest("https://s/upload", "POST");
    // 1 MiB of one letter, 1048576 bytes, which is text and so is shown as a string and not as a
    // byte count.
    r.raw = QByteArray(1024 * 1024, 'a');
    logs.addLogRequest(r);
    logs.addLogResponse(logsPageReply(r, 200));
    const RequestResponseLog entry = *logs.allLogs().first();
    LogDetailPage detail(context, entry);
    // The page is given the whole body, so the shortening measured below is its own work.
    PrettyJsonPage json(context, PrettyJsonPageInit{"Body", logs::requestBody(entry.request)});
    EXPECT_LT(json.shownText().size(), 70 * 1024);
    detail.copyReport();
    // The copied report holds the full body plus its other fields, and so must be longer than the
    // body alone.
    EXPECT_GT(copied.size(), 1024 * 1024);
}

// The jump button floats in the bottom right corner of the text, whether or not the text scrolls.
TEST_F(LogsPages, TheJumpButtonSitsInTheCornerAwayFromTheText) {
    PrettyJsonPage json(context, PrettyJsonPageInit{"Body", boost::json::parse(R"({"access_token":"...",
        "expires_in":300,"scope":"offline_access"})")});
    for (const QSize size : {QSize(1280, 720), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        json.resize(size);
        json.show();
        QCoreApplication::processEvents();
        QScrollArea* scroll = json.scrollArea();
        const QRect button = json.jumpButton()->geometry();
        // right() is the last pixel column inside the button, hence the extra 1: in an area 1280
        // wide a right() of 1255 leaves 1280 - 1255 - 1 = 24 free. The next line does the same for
        // the height.
        EXPECT_EQ(scroll->width() - button.right() - 1, 24);
        EXPECT_EQ(scroll->height() - button.bottom() - 1, 24);
        auto* text = json.findChild<TextView*>(QStringLiteral("prettyJsonText"));
        ASSERT_NE(text, nullptr);
        const QRect textInScroll(text->mapTo(scroll, QPoint(0, 0)), text->size());
        // The text widget may be taller than its text, so the end of the text is computed from the
        // height it needs at its present width.
        EXPECT_GT(button.top(), textInScroll.top() + text->heightForWidth(text->width()));
    }
}

// The corner counts presses on any widget of the page, which still gets each of them.
TEST(HiddenLogsButtonTest, FivePressesInTheCornerOpenAndThePageStillGetsThem) {
    QWidget page;
    page.resize(400, 400);
    // The child covers the page's top left quarter, so presses in the corner land on it and not on
    // the page that the counter was given.
    auto* child = new QPushButton(&page);
    child->setGeometry(0, 0, 200, 200);
    int clicks = 0;
    QObject::connect(child, &QPushButton::clicked, [&] { ++clicks; });
    page.show();
    int opened = 0;
    bool allowed = true;
    auto* button = new HiddenLogsButton(&page, {[&] { ++opened; }, [&] { return allowed; }});

    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(10, 10));
    // A press far from the corner neither counts nor starts the count over: the next one in the
    // corner is still the fifth.
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(99, 99));
    EXPECT_EQ(opened, 1);
    // Four presses and then one reached the child; the press at 300, 300 fell outside it.
    EXPECT_EQ(clicks, 5);
    // Opening sets the count back to 0, so the next opening needs five new presses.
    EXPECT_EQ(button->count(), 0);

    // Four, leave and come back, one more: nothing.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(50, 50));
    // Hiding the page drops the four presses. Had they been kept, the one after show() would be
    // the fifth.
    page.hide();
    page.show();
    QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(opened, 1);

    // The second callback is consulted as the presses come in, so a change made after construction
    // takes effect.
    allowed = false;
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(opened, 1);
}

// Five taps 150 ms apart reach Qt as press, double click, press, double click, press: five taps.
TEST(HiddenLogsButtonTest, QuickTapsThatQtPairsIntoDoubleClicksCountOneEach) {
    QWidget page;
    page.resize(400, 400);
    page.show();
    int opened = 0;
    // The second callback is left empty, which must not block opening.
    new HiddenLogsButton(&page, {[&] { ++opened; }, {}});
    const QPointF at(20, 20);
    const QPointF global = page.mapToGlobal(at.toPoint());
    const auto send = [&](QEvent::Type type, quint64 timestamp) {
        // A mouse event reports the buttons held after it, so a release has none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, global, Qt::LeftButton, held, Qt::NoModifier);
        // The times are set by hand to give real spacing without waiting.
        event.setTimestamp(timestamp);
        QApplication::sendEvent(&page, &event);
    };
    for (int tap = 0; tap < 5; ++tap) {
        const quint64 t = 1000 + quint64(tap) * 150;
        // Taps 1 and 3 arrive as double clicks and 0, 2 and 4 as presses, at 1000, 1150, 1300,
        // 1450 and 1600. Counting presses alone would reach 3 and never open.
        send(tap % 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, t);
        send(QEvent::MouseButtonRelease, t + 40);
        EXPECT_EQ(opened, tap == 4 ? 1 : 0) << tap;
    }
}

} // namespace
