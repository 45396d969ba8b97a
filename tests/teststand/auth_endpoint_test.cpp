/*
 * Tests the stand's token endpoint and its bearer check over real HTTP. A test signs in through
 * post(), which encodes the form, shifts users and settings through the /_stand/auth control
 * routes, then reads the JSON reply or decodes the token's payload. The steps within a test build
 * on each other: a patched setting holds for the sign-ins after it, which is how expired and
 * revoked tokens come about without waiting. Reordering them changes what a later status proves.
 */
#include "http_test_client.h"
#include "json_compare.h"
#include "shared_stand_suite.h"
#include "teststand_process.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QNetworkProxy>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using teststandtest::fetch;
using teststandtest::HttpResult;
using testsupport::jsonEquals;
using testsupport::parseJson;
using testsupport::TestStand;

namespace {

using FormFields = std::vector<std::pair<QByteArray, QByteArray>>;

// These two and the realm in kTokenPath have to match the client settings the stand starts with;
// with one of them off, the endpoint answers 401 before the user's password matters.
const QByteArray kClientSecret = "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34";
const QByteArray kClientId = "lumo-mobile-app";
const QString kTokenPath = QStringLiteral("/auth/realms/lumo-tst/protocol/openid-connect/token");

// Every byte outside the unreserved set percent-encoded, as a form encoder must.
QByteArray formBody(const FormFields& fields) {
    // Names and values are encoded before the separators are added, so "&" or "=" inside a value
    // goes out as %26 or %3D and cannot split the field. A space becomes %20, and Cyrillic letters
    // become the escapes of their UTF-8 bytes.
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(QString::fromUtf8(name)) + '=' +
                QUrl::toPercentEncoding(QString::fromUtf8(value));
    }
    return body;
}

// The list is returned unencoded so that tests can append, replace or drop fields before post()
// encodes it.
FormFields passwordForm(const QByteArray& username, const QByteArray& password) {
    return {{"client_secret", kClientSecret}, {"grant_type", "password"}, {"client_id", kClientId},
            {"scope", "offline_access"},      {"username", username},     {"password", password}};
}

FormFields refreshForm(const QByteArray& refreshToken) {
    return {{"grant_type", "refresh_token"},
            {"client_secret", kClientSecret},
            {"client_id", kClientId},
            {"scope", "offline_access"},
            {"refresh_token", refreshToken}};
}

// Throws when the body is not a JSON object; GoogleTest reports an exception that leaves a test as
// its failure.
boost::json::object objectOf(const QByteArray& body) {
    return parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size()))).as_object();
}

// A missing key and a value that is not a string both read as empty, so the caller's comparison
// fails with a readable message instead of an exception.
std::string textAt(const boost::json::object& object, std::string_view key) {
    const boost::json::value* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// A JWT is header, payload and signature joined by dots. Only the payload is decoded and the
// signature is not checked; text without exactly three parts gives an empty object, which callers
// can test for.
boost::json::object jwtPayload(const std::string& token) {
    const QList<QByteArray> parts = QByteArray::fromStdString(token).split('.');
    if (parts.size() != 3)
        return {};
    return objectOf(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding));
}

} // namespace

// The base supplies `network` and `stand`. Naming the fixture as the template argument gives this
// suite an instantiation of its own, static members included.
class AuthEndpoint : public testsupport::SharedStandSuite<AuthEndpoint> {
protected:
    // The path can be replaced to try another realm with the same form.
    HttpResult post(const FormFields& fields, const QString& path = kTokenPath) {
        return fetch(network, "POST", stand->url(path), formBody(fields),
                     {{"Content-Type", "application/x-www-form-urlencoded"}});
    }

    // A control call that must succeed.
    void control(const QByteArray& verb, const QString& path, const std::string& json) {
        // ASSERT_* returns from this helper only: after a failed control call the test is marked
        // failed but carries on with its next line.
        const HttpResult result = fetch(network, verb, stand->url(path), QByteArray::fromStdString(json),
                                        {{"Content-Type", "application/json"}});
        ASSERT_GE(result.status, 200)
            << verb.constData() << ' ' << path.toStdString() << ' ' << result.body.constData();
        ASSERT_LT(result.status, 300)
            << verb.constData() << ' ' << path.toStdString() << ' ' << result.body.constData();
    }

    // A function that returns a value cannot use ASSERT_*, so a failed sign-in is recorded and
    // gives an empty object. textAt() on that yields "", while at() would throw.
    boost::json::object signIn(const QByteArray& username, const QByteArray& password) {
        const HttpResult result = post(passwordForm(username, password));
        EXPECT_EQ(result.status, 200) << result.body.constData();
        return result.status == 200 ? objectOf(result.body) : boost::json::object();
    }

    // Any route behind the bearer check would do; the status is all that the callers look at.
    int searchStatus(const std::string& accessToken) {
        return fetch(network, "POST", stand->url("/lumo-user-params/api/v1/search"), "{}",
                     {{"Content-Type", "application/json"},
                      {"Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(accessToken)}})
            .status;
    }
};

TEST_F(AuthEndpoint, PasswordGrantChecksCredentialsByteForByte) {
    // This password mixes form separators, a space and Cyrillic. The "@" of the login is written
    // as %40 because it is part of the URL path here.
    control("PUT", "/_stand/auth/users/odd%40go.lumo.test", R"({"password":"a+b&c=d%e пароль"})");
    struct Case {
        QByteArray username;
        QByteArray typed; // what the user typed, encoded properly by formBody
        int status;
    };
    // The row with a trailing space catches trimming, and the row with "a b" holds what a form
    // decoder makes of an unencoded "+", which must not pass for the real password.
    const std::vector<Case> cases = {
        {"ivan.petrov@go.lumo.test", "Lumo-2024!", 200},
        {"IVAN.Petrov@go.lumo.test", "Lumo-2024!", 200}, // logins ignore case
        {"ivan.petrov@go.lumo.test", "lumo-2024!", 401}, // passwords do not
        {"ivan.petrov@go.lumo.test", "Lumo-2024! ", 401},
        {"nobody@go.lumo.test", "Lumo-2024!", 401},
        {"pavel.kuznetsov@rf.lumo.test", "a+b&c=d%e", 200},
        {"pavel.kuznetsov@rf.lumo.test", "a b&c=d%e", 401},
        {"odd@go.lumo.test", "a+b&c=d%e пароль", 200},
    };
    for (const Case& c : cases) {
        const HttpResult result = post(passwordForm(c.username, c.typed));
        EXPECT_EQ(result.status, c.status) << c.username.constData() << " / " << c.typed.constData();
        // An unknown login and a wrong password get the same body, so the reply does not tell
        // which of the two was wrong.
        if (c.status == 401) {
            EXPECT_TRUE(jsonEquals(
                R"({"error":"invalid_grant","error_description":"Invalid user credentials"})", result.body));
        }
    }

    // A client that leaves "+", "&", "=" or "%" unencoded sends another password, or a broken form.
    const QByteArray head = "client_secret=" + kClientSecret + "&grant_type=password&client_id=" + kClientId +
                            "&username=pavel.kuznetsov%40rf.lumo.test&password=";
    // Bypasses formBody(), so the password goes into the body exactly as written here.
    const auto raw = [&](const QByteArray& password) {
        return fetch(network, "POST", stand->url(kTokenPath), head + password,
                     {{"Content-Type", "application/x-www-form-urlencoded"}});
    };
    // The control case: with its four special characters escaped, the same password is accepted.
    EXPECT_EQ(raw("a%2Bb%26c%3Dd%25e").status, 200);
    // A bare "+" means a space in form data, so the form is valid and just the password is wrong.
    EXPECT_EQ(raw("a+b%26c%3Dd%25e").status, 401);
    // The bare "&" ends the password after "a+b" and starts another field named "c": again a
    // readable form with a wrong password, hence 401 and not 400.
    EXPECT_EQ(raw("a%2Bb&c=d%25e").status, 401);
    // The final "%e" is an escape with one hex digit missing, so the form itself cannot be
    // decoded.
    const HttpResult broken = raw("a%2Bb%26c%3Dd%e");
    EXPECT_EQ(broken.status, 400);
    EXPECT_EQ(textAt(objectOf(broken.body), "error"), "invalid_request");
}

TEST_F(AuthEndpoint, TokensAreJwtsWithTheChosenLifetimes) {
    // An empty patch string means that the patch is not sent.
    struct Case {
        const char* what;
        std::string globalPatch;
        std::string userPatch;
        std::int64_t accessSeconds;
        std::int64_t refreshSeconds; // 0: "exp" 0
    };
    // A user's own lifetime wins over the global one, separately for the two tokens: in the last
    // row access comes from the user as 45 and refresh from the global setting as 600.
    const std::vector<Case> cases = {
        {"fixture defaults", "", "", 300, 0},
        {"global", R"({"accessLifetimeSeconds":120,"refreshLifetimeSeconds":600})", "", 120, 600},
        {"per user over global", R"({"accessLifetimeSeconds":120,"refreshLifetimeSeconds":600})",
         R"({"accessLifetimeSeconds":45,"refreshLifetimeSeconds":0})", 45, 0},
        {"per user for one of the two", R"({"accessLifetimeSeconds":120,"refreshLifetimeSeconds":600})",
         R"({"accessLifetimeSeconds":45})", 45, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings would otherwise carry over: the refresh lifetime of 0 set for the user in the
        // third row would still apply in the fourth, which expects 600.
        stand->reset();
        if (!c.globalPatch.empty())
            control("PATCH", "/_stand/auth/config", c.globalPatch);
        if (!c.userPatch.empty())
            control("PATCH", "/_stand/auth/users/ivan.petrov%40go.lumo.test", c.userPatch);
        // Taken before the request, so that the issue time can be checked against a range instead
        // of one exact second.
        const std::int64_t beforeSeconds = QDateTime::currentSecsSinceEpoch();
        const boost::json::object reply = signIn("ivan.petrov@go.lumo.test", "Lumo-2024!");
        // The at() calls below throw on an empty object, so the test stops here if the sign-in
        // failed.
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(textAt(reply, "token_type"), "Bearer");
        EXPECT_EQ(reply.at("expires_in"), c.accessSeconds);
        EXPECT_EQ(reply.at("refresh_expires_in"), c.refreshSeconds);

        // Both tokens carry the same user claims; they differ in how `exp` is set.
        for (const char* key : {"access_token", "refresh_token"}) {
            const std::string token = textAt(reply, key);
            EXPECT_EQ(token.find_first_of("=+/"), std::string::npos) << key; // base64url, no padding
            const boost::json::object payload = jwtPayload(token);
            ASSERT_FALSE(payload.empty()) << key;
            const std::int64_t iat = payload.at("iat").as_int64();
            EXPECT_GE(iat, beforeSeconds);
            EXPECT_LE(iat, QDateTime::currentSecsSinceEpoch());
            // Measured from `iat`, so the check does not depend on the clock: a lifetime of 45
            // means exactly 45. A refresh lifetime of 0 is written as a literal 0, not as `iat`
            // plus 0, which would make the token expire at once.
            const std::int64_t exp = payload.at("exp").as_int64();
            if (std::string_view(key) == "access_token")
                EXPECT_EQ(exp - iat, c.accessSeconds);
            else if (c.refreshSeconds == 0)
                EXPECT_EQ(exp, 0);
            else
                EXPECT_EQ(exp - iat, c.refreshSeconds);
            EXPECT_EQ(textAt(payload, "sub"), "5b0e7c1a-3f4d-4a2b-9e61-7d8c2f0a1b34");
            EXPECT_EQ(textAt(payload, "preferred_username"), "ivan.petrov@go.lumo.test");
            EXPECT_EQ(textAt(payload, "upn"), "ivan.petrov@go.lumo.test");
            EXPECT_EQ(textAt(payload, "azp"), kClientId.toStdString());
        }
    }
}

TEST_F(AuthEndpoint, SecondFactorSendsACodeAndCountsWrongEntries) {
    const QByteArray login = "anna.sokolova@go.lumo.test";
    const QByteArray password = "Sokol#77spring";
    // The second step has no session to refer to: it repeats the whole password form and adds the
    // code.
    const auto withCode = [&](const QByteArray& code) {
        FormFields form = passwordForm(login, password);
        form.emplace_back("auth_code", code);
        return post(form);
    };

    const qint64 beforeMs = QDateTime::currentMSecsSinceEpoch();
    // The challenge also comes with status 200, so a client has to tell it from a sign-in by
    // `success` and the absence of a token.
    const HttpResult challenge = post(passwordForm(login, password));
    ASSERT_EQ(challenge.status, 200);
    const boost::json::object sent = objectOf(challenge.body);
    EXPECT_EQ(sent.at("success"), true);
    EXPECT_FALSE(sent.contains("access_token"));
    const boost::json::object& data = sent.at("data").as_object();
    EXPECT_EQ(textAt(data, "recipient"), "+7 *** ***-**-12");
    EXPECT_EQ(textAt(data, "authMethodType"), "SMS");
    EXPECT_EQ(data.at("attemptRemain"), 3);
    const QDateTime canSendNewCode =
        QDateTime::fromString(QString::fromStdString(textAt(data, "canSendNewCodeDate")), Qt::ISODateWithMs);
    ASSERT_TRUE(canSendNewCode.isValid()) << textAt(data, "canSendNewCodeDate");
    // A new code may be sent about 60 s after this one. The lower limit counts from before the
    // request and the upper from after the reply, with a second of slack on either side.
    EXPECT_GE(canSendNewCode.toMSecsSinceEpoch(), beforeMs + 59000);
    EXPECT_LE(canSendNewCode.toMSecsSinceEpoch(), QDateTime::currentMSecsSinceEpoch() + 61000);

    // A wrong password stays a credentials failure, code or not.
    FormFields wrongPassword = passwordForm(login, "nope");
    // This is the code that is accepted further down, so the 401 comes from the password alone. It
    // costs no attempt either: the loop below still counts down from 3.
    wrongPassword.emplace_back("auth_code", "482915");
    EXPECT_EQ(post(wrongPassword).status, 401);

    // Two wrong codes take the 3 attempts to 2 and then 1, which leaves the last one for the right
    // code after the loop.
    for (const int remain : {2, 1}) {
        const HttpResult wrong = withCode("000000");
        ASSERT_EQ(wrong.status, 200);
        const boost::json::object failed = objectOf(wrong.body);
        EXPECT_EQ(failed.at("success"), false);
        // A wrong code and a used-up one have different error codes; the second appears at the end
        // of this test.
        EXPECT_EQ(textAt(failed.at("errors").as_array().at(0).as_object(), "code"), "TFA-E0004");
        EXPECT_EQ(failed.at("data").at("attemptRemain"), remain);
    }
    const boost::json::object tokens = objectOf(withCode("482915").body);
    EXPECT_FALSE(textAt(tokens, "access_token").empty());
    EXPECT_EQ(textAt(jwtPayload(textAt(tokens, "access_token")), "upn"), login.toStdString());

    // Used up: even the right code is refused until a new code is sent.
    control("PATCH", "/_stand/auth/users/" + QString::fromLatin1(login), R"({"attempts":1})");
    // With one attempt left, the wrong code brings the count to 0 and is still answered as an
    // ordinary wrong entry.
    EXPECT_EQ(objectOf(withCode("111111").body).at("data").at("attemptRemain"), 0);
    // The code that signed in above now fails, so the refusal comes from the count and not from
    // the code.
    const boost::json::object exhausted = objectOf(withCode("482915").body);
    EXPECT_EQ(exhausted.at("success"), false);
    EXPECT_EQ(textAt(exhausted.at("errors").as_array().at(0).as_object(), "code"), "TFA-E0005");
}

TEST_F(AuthEndpoint, RefreshGrantRenewsOnlyActiveRefreshTokens) {
    const boost::json::object first = signIn("ivan.petrov@go.lumo.test", "Lumo-2024!");
    const std::string refreshToken = textAt(first, "refresh_token");
    const HttpResult renewed = post(refreshForm(QByteArray::fromStdString(refreshToken)));
    ASSERT_EQ(renewed.status, 200) << renewed.body.constData();
    const boost::json::object second = objectOf(renewed.body);
    // Both tokens may be issued within the same second, so they have to differ by more than their
    // times.
    EXPECT_NE(textAt(second, "access_token"), textAt(first, "access_token"));
    // Shows that the renewed token is accepted by an API route and is not merely new text.
    EXPECT_EQ(searchStatus(textAt(second, "access_token")), 200);
    EXPECT_EQ(jwtPayload(textAt(second, "refresh_token")).at("exp"), 0);               // still never expires
    EXPECT_EQ(post(refreshForm(QByteArray::fromStdString(refreshToken))).status, 200); // reusable by default

    // A negative lifetime puts `exp` 10 s in the past, so the token is expired the moment it is
    // issued.
    control("PATCH", "/_stand/auth/config", R"({"refreshLifetimeSeconds":-10})");
    const std::string expired = textAt(signIn("ivan.petrov@go.lumo.test", "Lumo-2024!"), "refresh_token");
    // Back to a lifetime that lasts through the test, so the next token can be refused just for
    // being revoked.
    control("PATCH", "/_stand/auth/config", R"({"refreshLifetimeSeconds":600})");
    const std::string revoked = textAt(signIn("ivan.petrov@go.lumo.test", "Lumo-2024!"), "refresh_token");
    control("POST", "/_stand/auth/revoke", boost::json::serialize(boost::json::object{{"token", revoked}}));
    std::string forged = textAt(second, "refresh_token");
    // Swaps the last character for a different one, whatever it was; the token keeps its three
    // parts but was never issued.
    forged.back() = forged.back() == 'A' ? 'B' : 'A';

    // The four reasons share one answer, so a client learns that it must sign in again but not
    // why.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"expired", expired},
        {"revoked", revoked},
        {"unknown", forged},
        {"an access token", textAt(second, "access_token")},
    };
    for (const auto& [what, token] : refused) {
        const HttpResult result = post(refreshForm(QByteArray::fromStdString(token)));
        EXPECT_EQ(result.status, 400) << what;
        EXPECT_TRUE(
            jsonEquals(R"({"error":"invalid_grant","error_description":"Token is not active"})", result.body))
            << what;
    }

    // The opposite of the default checked above: the first use renews and ends the token, so the
    // second use of the same text is refused.
    control("PATCH", "/_stand/auth/config", R"({"revokeRefreshOnUse":true})");
    const std::string once = textAt(signIn("ivan.petrov@go.lumo.test", "Lumo-2024!"), "refresh_token");
    EXPECT_EQ(post(refreshForm(QByteArray::fromStdString(once))).status, 200);
    EXPECT_EQ(post(refreshForm(QByteArray::fromStdString(once))).status, 400);

    stand->reset(); // forgets every token
    // This token does not expire and was accepted twice above, so its refusal now can only come
    // from the reset.
    EXPECT_EQ(post(refreshForm(QByteArray::fromStdString(refreshToken))).status, 400);
}

TEST_F(AuthEndpoint, RefusesWrongClientsAndMalformedRequests) {
    const FormFields good = passwordForm("ivan.petrov@go.lumo.test", "Lumo-2024!");
    // Copies the valid form with one field changed. A null value drops the field, while an empty
    // but non-null one would be sent as an empty field.
    const auto changed = [&](const QByteArray& name, const QByteArray& value) {
        FormFields form;
        for (const auto& [key, old] : good) {
            if (key != name)
                form.emplace_back(key, old);
            else if (!value.isNull())
                form.emplace_back(key, value);
        }
        return form;
    };
    struct Case {
        const char* what;
        FormFields form;
        QString path;
        int status;
        const char* error;
    };
    // Each row departs from the valid form or path in one point, so the status has a single cause:
    // 401 for a client the stand does not know, 400 for a request it cannot accept.
    const std::vector<Case> cases = {
        {"other realm", good, "/auth/realms/lumo_prod/protocol/openid-connect/token", 401,
         "unauthorized_client"},
        {"other client id", changed("client_id", "dev-vesk-app"), kTokenPath, 401, "unauthorized_client"},
        {"other secret", changed("client_secret", "00000000-0000-0000-0000-000000000000"), kTokenPath, 401,
         "unauthorized_client"},
        {"no secret", changed("client_secret", QByteArray()), kTokenPath, 401, "unauthorized_client"},
        {"no grant type", changed("grant_type", QByteArray()), kTokenPath, 400, "invalid_request"},
        {"other grant type", changed("grant_type", "client_credentials"), kTokenPath, 400,
         "unsupported_grant_type"},
        {"repeated field",
         [&] {
             // The correct password comes first, so the 400 is for the repetition; judged by its
             // credentials the form would get 200 or 401.
             FormFields f = good;
             f.emplace_back("password", "x");
             return f;
         }(),
         kTokenPath, 400, "invalid_request"},
    };
    for (const Case& c : cases) {
        const HttpResult result = post(c.form, c.path);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(textAt(objectOf(result.body), "error"), c.error) << c.what;
    }

    // The client settings are the tests' to change.
    control("PATCH", "/_stand/auth/config", R"({"realm":"vesk","clientId":"dev-vesk-app"})");
    // The patch named the realm and client id alone, and the unchanged secret still works with
    // them.
    EXPECT_EQ(
        post(changed("client_id", "dev-vesk-app"), "/auth/realms/vesk/protocol/openid-connect/token").status,
        200);

    control("PATCH", "/_stand/auth/config", R"({"refuseWithHtml":true})");
    // By now this form has the wrong realm and client id and would get 401, so the 403 shows that
    // the HTML refusal comes before the client check.
    const HttpResult html = post(good);
    EXPECT_EQ(html.status, 403);
    EXPECT_TRUE(html.header("Content-Type").startsWith("text/html"));
    EXPECT_TRUE(html.body.startsWith("<html>"));

    // The key is misspelt on purpose: an unknown setting has to be refused, or a typo in a test
    // would silently change nothing. It calls fetch() directly because control() fails the test on
    // a status like this.
    const HttpResult typo = fetch(network, "PATCH", stand->url("/_stand/auth/config"),
                                  R"({"refuseWithHtm":false})", {{"Content-Type", "application/json"}});
    EXPECT_EQ(typo.status, 400);
    EXPECT_TRUE(stand->requests("/_stand").empty()); // control calls are not recorded
}

TEST_F(AuthEndpoint, BearerCheckAcceptsOnlyActiveIssuedAccessTokens) {
    const boost::json::object valid = signIn("ivan.petrov@go.lumo.test", "Lumo-2024!");
    EXPECT_EQ(searchStatus(textAt(valid, "access_token")), 200);

    // For access tokens 0 means expired at once, unlike the refresh lifetime, where 0 means no
    // expiry.
    control("PATCH", "/_stand/auth/config", R"({"accessLifetimeSeconds":0})");
    const std::string expired = textAt(signIn("ivan.petrov@go.lumo.test", "Lumo-2024!"), "access_token");
    // Restored so that the next token is still within its lifetime when the revocation is tested.
    control("PATCH", "/_stand/auth/config", R"({"accessLifetimeSeconds":300})");
    const boost::json::object other = signIn("pavel.kuznetsov@rf.lumo.test", "a+b&c=d%e");
    // Revokes by login here, where the refresh test names a single token.
    control("POST", "/_stand/auth/revoke", R"({"login":"pavel.kuznetsov@rf.lumo.test"})");
    // Built from a token that is still accepted, so the changed last character is the one reason
    // to refuse it.
    std::string unknown = textAt(valid, "access_token");
    unknown.back() = unknown.back() == 'A' ? 'B' : 'A';

    // The refresh token is active and issued by the stand, so its refusal rests on its kind alone.
    // The empty entry sends "Bearer " with nothing after it.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"expired", expired}, {"revoked", textAt(other, "access_token")},
        {"unknown", unknown}, {"a refresh token", textAt(valid, "refresh_token")},
        {"empty", ""},
    };
    for (const auto& [what, token] : refused)
        EXPECT_EQ(searchStatus(token), 401) << what;
    // searchStatus() always sends an Authorization header, so the case without one needs its own
    // request.
    const HttpResult missing = fetch(network, "POST", stand->url("/lumo-user-params/api/v1/search"), "{}",
                                     {{"Content-Type", "application/json"}});
    EXPECT_EQ(missing.status, 401);
    EXPECT_EQ(objectOf(missing.body).at("success"), false);
}
