/*
 * Exercises the route API of a stand that lives in the test process. Each test registers handlers,
 * seeds or scripts, starts listening on a free port, and then sends real HTTP requests to see
 * which handler answers and with what. Handlers get the stand itself, so they can share its state,
 * and an asynchronous one gets a responder it may keep and answer later. The last test calls the
 * pattern parser alone, without a server.
 */
#include "http_test_client.h"
#include "json_compare.h"
#include "stand.h"

#include <boost/json/object.hpp>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using teststand::Reply;
using teststand::Request;
using teststand::Responder;
using teststand::Stand;
using teststandtest::fetch;
using testsupport::jsonEquals;

// A stand inside the test process: for the route API that endpoint modules use.
class StandRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixturesDir.isValid());
        // Keeps an application-wide proxy from taking the requests meant for the local stand.
        network.setProxy(QNetworkProxy::NoProxy);
    }

    // Kept apart from SetUp so that a test can register its routes and seeds first. Port 0 lets
    // the system pick a free port, which baseUrl() then reports.
    void startListening() { ASSERT_TRUE(stand.listen(0)) << stand.errorString().toStdString(); }

    QUrl url(const QString& pathAndQuery) const {
        return QUrl(QString::fromStdString(stand.baseUrl()) + pathAndQuery);
    }

    QTemporaryDir fixturesDir;
    // Must stay below fixturesDir: members are built in declaration order, and the stand takes the
    // folder's path.
    Stand stand{fixturesDir.path()};
    QNetworkAccessManager network;
};

TEST_F(StandRoutes, PassesDecodedPathParamsAndQueryItems) {
    stand.route("GET", "/rooms/{roomId}/members/{userId}", [](const Request& request, Stand&) {
        // A missing query item becomes an empty string here, so the reply has all four members.
        return Reply::json(200, boost::json::object{{"roomId", request.param("roomId")},
                                                    {"userId", request.param("userId")},
                                                    {"limit", request.queryItem("limit").value_or("")},
                                                    {"q", request.queryItem("q").value_or("")}});
    });
    startListening();

    // The path decodes %21 to !, %3A to : and %40 to @. In the query, %2B becomes a plus and a
    // bare plus becomes a space, so a%2Bb+c arrives as "a+b c".
    const auto result =
        fetch(network, "GET", url("/rooms/%21abc%3Aserver/members/%40u%3Ahost?limit=5&q=a%2Bb+c"));
    EXPECT_EQ(result.status, 200);
    EXPECT_TRUE(
        jsonEquals(R"({"roomId":"!abc:server","userId":"@u:host","limit":"5","q":"a+b c"})", result.body));
    // The pattern has four segments; three or five do not match it, since a parameter takes
    // exactly one segment.
    EXPECT_EQ(fetch(network, "GET", url("/rooms/x/members")).status, 404);
    EXPECT_EQ(fetch(network, "GET", url("/rooms/x/members/y/z")).status, 404);
}

TEST_F(StandRoutes, PrefersLiteralSegmentsAndAnswersWrongMethodWith405) {
    stand.route("GET", "/users/{id}", [](const Request&, Stand&) { return Reply::text(200, "param"); });
    // Registered after the parameter route on purpose: the literal one must win by its kind and
    // not by coming first.
    stand.route("GET", "/users/me", [](const Request&, Stand&) { return Reply::text(200, "literal"); });
    stand.route("DELETE", "/users/{id}", [](const Request&, Stand&) { return Reply::noContent(); });
    startListening();

    EXPECT_EQ(fetch(network, "GET", url("/users/me")).body, "literal");
    EXPECT_EQ(fetch(network, "GET", url("/users/42")).body, "param");
    EXPECT_EQ(fetch(network, "DELETE", url("/users/42")).status, 204);
    const auto wrongMethod = fetch(network, "POST", url("/users/42"));
    EXPECT_EQ(wrongMethod.status, 405);
    // The methods are gathered from both routes that share the pattern, the GET and the DELETE.
    EXPECT_EQ(wrongMethod.header("Allow"), "GET, DELETE");
    const auto head = fetch(network, "HEAD", url("/users/42"));
    EXPECT_FALSE(head.timedOut);
    EXPECT_EQ(head.status, 200);
    // HEAD runs the GET route: the length is that of "param", five bytes, though no body follows.
    EXPECT_EQ(head.header("Content-Length"), "5");
    EXPECT_TRUE(head.body.isEmpty());
}

TEST_F(StandRoutes, HandlersShareStateThatResetReseeds) {
    stand.addSeed([](Stand& s) { s.state()["notes"] = boost::json::object{{"seeded", "yes"}}; });
    stand.route("PUT", "/notes/{key}", [](const Request& request, Stand& s) {
        // The body is stored as a string, which the GET handler's as_string() relies on.
        s.state()["notes"].as_object()[request.param("key")] = request.body;
        return Reply::noContent();
    });
    stand.route("GET", "/notes/{key}", [](const Request& request, Stand& s) {
        // if_contains gives a null pointer for an unknown key, which turns into the 404.
        const boost::json::value* note = s.state()["notes"].as_object().if_contains(request.param("key"));
        return note ? Reply::text(200, std::string(note->as_string())) : Reply::error(404, "no note");
    });
    startListening();

    EXPECT_EQ(fetch(network, "GET", url("/notes/seeded")).body, "yes");
    EXPECT_EQ(fetch(network, "PUT", url("/notes/a"), "written").status, 204);
    EXPECT_EQ(fetch(network, "GET", url("/notes/a")).body, "written");
    stand.reset();
    // The written note is gone because the reset rebuilt the state and ran the seed again, which
    // is why "seeded" still answers.
    EXPECT_EQ(fetch(network, "GET", url("/notes/a")).status, 404);
    EXPECT_EQ(fetch(network, "GET", url("/notes/seeded")).body, "yes");
}

TEST_F(StandRoutes, AsyncRouteAnswersWhenReleased) {
    // Holds the responder after the handler has returned; empty until the /wait request arrives.
    std::optional<Responder> waiting;
    stand.routeAsync("GET", "/wait",
                     [&](const Request&, Stand&, Responder responder) { waiting = responder; });
    stand.route("POST", "/release", [&](const Request& request, Stand&) {
        // Calling the optional while empty would be undefined, so it is tested before isOpen().
        if (!waiting || !waiting->isOpen())
            return Reply::error(409, "nobody waits");
        waiting->send(Reply::text(200, request.body));
        return Reply::noContent();
    });
    startListening();

    // Sent without waiting for an answer, since none comes until the release. It goes first
    // because a release that found nobody waiting would answer 409.
    QNetworkReply* held = network.get(QNetworkRequest(url("/wait")));
    const auto release = fetch(network, "POST", url("/release"), "released");
    EXPECT_EQ(release.status, 204);
    QEventLoop loop;
    QObject::connect(held, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Bounds the wait at five seconds, so a reply that never comes fails the assertion below and
    // does not hang the run.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // The reply may already have finished while the release was being fetched; its signal would
    // not come again and the loop would wait for the timer.
    if (!held->isFinished())
        loop.exec();
    ASSERT_TRUE(held->isFinished());
    EXPECT_EQ(held->readAll(), "released");
    // Sending used up the responder, so a second release would get the 409.
    EXPECT_FALSE(waiting->isOpen());
    delete held;
}

TEST_F(StandRoutes, AThrowingHandlerGives500AndTheStandGoesOn) {
    stand.route("GET", "/boom", [](const Request&, Stand& s) -> Reply {
        // at() throws for a key the state does not hold, so the handler never reaches its return.
        s.state().at("missing"); // throws
        return Reply::noContent();
    });
    stand.route("GET", "/fine", [](const Request&, Stand&) { return Reply::text(200, "fine"); });
    startListening();

    const auto failed = fetch(network, "GET", url("/boom"));
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(fetch(network, "GET", url("/fine")).body, "fine");
}

TEST_F(StandRoutes, ScriptsAnswerBeforeRoutes) {
    stand.route("GET", "/items/{id}", [](const Request&, Stand&) { return Reply::text(200, "route"); });
    startListening();
    std::string error;
    // Added after the route and after listening began; it still goes first. It names no count, so
    // it answers a single request.
    ASSERT_TRUE(
        stand.scripts().add(R"({"method":"GET","path":"/items/{id}","status":418,"body":"script"})", error))
        << error;

    const auto scripted = fetch(network, "GET", url("/items/7"));
    EXPECT_EQ(scripted.status, 418);
    EXPECT_EQ(scripted.body, "script");
    // The script is spent, and the same request now reaches the route.
    EXPECT_EQ(fetch(network, "GET", url("/items/7")).body, "route");
}

TEST(RoutePattern, RejectsMalformedPatterns) {
    // In order: empty, no leading slash, an unclosed brace, an empty name, text beside a
    // parameter, a repeated name, and a character not allowed in a name.
    for (const char* pattern : {"", "no/slash", "/a/{", "/a/{}", "/a/x{id}", "/{id}/{id}", "/{a-b}"}) {
        std::string error;
        EXPECT_FALSE(teststand::RoutePattern::tryParse(pattern, error)) << pattern;
        // A refusal must also give its reason through the out parameter.
        EXPECT_FALSE(error.empty()) << pattern;
    }
}
