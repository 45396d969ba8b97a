#include "http_test_client.h"
#include "json_compare.h"
#include "shared_stand_suite.h"
#include "teststand_process.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using teststandtest::fetch;
using teststandtest::HttpResult;
using testsupport::jsonEquals;
using testsupport::parseJson;
using testsupport::TestStand;

namespace {

boost::json::value jsonOf(const QByteArray& body) {
    return parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
}

bool isText(const boost::json::object& object, std::string_view key) {
    const boost::json::value* value = object.if_contains(key);
    return value && value->is_string();
}

} // namespace

class UserParamsEndpoint : public testsupport::SharedStandSuite<UserParamsEndpoint> {
protected:
    QByteArray accessTokenOf(const QByteArray& username, const QByteArray& password,
                             const QByteArray& code = {}) {
        QByteArray form = "client_secret=8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34&grant_type=password"
                          "&client_id=lumo-mobile-app&scope=offline_access&username=" +
                          QUrl::toPercentEncoding(QString::fromUtf8(username)) +
                          "&password=" + QUrl::toPercentEncoding(QString::fromUtf8(password));
        if (!code.isEmpty())
            form += "&auth_code=" + code;
        const HttpResult result =
            fetch(network, "POST", stand->url("/auth/realms/lumo-tst/protocol/openid-connect/token"), form,
                  {{"Content-Type", "application/x-www-form-urlencoded"}});
        EXPECT_EQ(result.status, 200) << result.body.constData();
        return QByteArray::fromStdString(std::string(jsonOf(result.body).at("access_token").as_string()));
    }

    HttpResult call(const QByteArray& verb, const QString& path, const QByteArray& body,
                    const QByteArray& token) {
        return fetch(network, verb, stand->url(path), body,
                     {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}});
    }

    boost::json::value searchData(const QByteArray& token) {
        const HttpResult result = call("POST", "/lumo-user-params/api/v1/search", "{}", token);
        EXPECT_EQ(result.status, 200) << result.body.constData();
        const boost::json::object reply = jsonOf(result.body).as_object();
        EXPECT_EQ(reply.at("success"), true);
        EXPECT_TRUE(reply.at("errors").as_array().empty());
        return reply.at("data");
    }
};

TEST_F(UserParamsEndpoint, RemoteConfigurationIsACompleteDocumentThatTestsCanReplace) {
    const HttpResult served = fetch(network, "GET", stand->url("/lumo-user-params/api/v1/common"));
    ASSERT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), "application/json");
    EXPECT_EQ(served.body.indexOf("{standUrl}"), -1);
    const boost::json::object document = jsonOf(served.body).as_object();

    const boost::json::object& headers = document.at("headers").as_object();
    EXPECT_TRUE(isText(headers, "headerSystemId") && isText(headers, "headerAppId"));
    const boost::json::object& cloud = document.at("cloud").as_object();
    EXPECT_EQ(cloud.at("gatewayUrl").as_string(), stand->baseUrl().toString().toStdString() + "/gateway");
    const auto isService = [](const boost::json::value& service) {
        const boost::json::object* fields = service.if_object();
        return fields && isText(*fields, "url") && isText(*fields, "doc") && isText(*fields, "description");
    };
    for (const char* name : {"user-service", "param-service", "file-service"})
        EXPECT_TRUE(isService(cloud.at("microservices").at(name))) << name;

    const boost::json::object& mobile = document.at("mobile").as_object();
    const boost::json::object& apps = mobile.at("apps").as_object();
    for (const char* name : {"calendar", "survey-test", "x-matrix", "cms", "orgstructure", "params",
                             "centernotification", "servicesapp", "tarnvikreports", "notification-service"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(apps.contains(name));
        const boost::json::object& app = apps.at(name).as_object();
        EXPECT_TRUE(isService(app.at("rest")));
        EXPECT_TRUE(isText(app.at("web").as_object(), "url"));
        EXPECT_TRUE(isText(app, "appId") && isText(app, "systemId") && isText(app, "description"));
    }
    EXPECT_TRUE(isText(apps.at("orgstructure").as_object(), "version"));
    EXPECT_TRUE(mobile.at("messengerCacheAvailable").is_bool());
    EXPECT_TRUE(mobile.at("isCryptoAvailable").is_bool());
    EXPECT_TRUE(isText(mobile.at("alert").as_object(), "message"));
    const boost::json::object& messengerOnly =
        document.at("desktop").at("windows").at("messengerOnly").as_object();
    EXPECT_TRUE(messengerOnly.at("syncInterval").is_int64());
    EXPECT_TRUE(isText(messengerOnly.at("update").as_object(), "version"));
    EXPECT_TRUE(isText(messengerOnly.at("update").as_object(), "link"));

    const QByteArray withoutMobile = R"({"headers":{"headerSystemId":"s","headerAppId":"a"}})";
    ASSERT_EQ(fetch(network, "PUT", stand->url("/_stand/user-params/common"), withoutMobile).status, 204);
    EXPECT_TRUE(jsonEquals(withoutMobile.toStdString(),
                           fetch(network, "GET", stand->url("/lumo-user-params/api/v1/common")).body));
    stand->reset();
    EXPECT_EQ(fetch(network, "GET", stand->url("/lumo-user-params/api/v1/common")).body, served.body);
}

TEST_F(UserParamsEndpoint, ErrorFileOverridesABuiltInCodeAndAddsANewOne) {
    const HttpResult served =
        fetch(network, "GET", stand->url("/portal-config/rest/errors/getErrorFile/MOBILE"));
    ASSERT_EQ(served.status, 200);
    std::vector<std::string> codes;
    const boost::json::value entries = jsonOf(served.body);
    for (const boost::json::value& entry : entries.as_array()) {
        const boost::json::object& fields = entry.as_object();
        EXPECT_TRUE(isText(fields, "code") && isText(fields, "message"));
        codes.emplace_back(fields.at("code").as_string());
    }
    EXPECT_NE(std::find(codes.begin(), codes.end(), "TFA-E0004"), codes.end());
    const std::vector<std::string> builtInPrefixes = {"KEY", "CRP", "TFA", "CLN", "TSK", "QUZ", "REQ", "MSG",
                                                      "CMS", "FAV", "SET", "STC", "NMM", "BIL", "DLP"};
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [&](const std::string& code) {
        return std::find(builtInPrefixes.begin(), builtInPrefixes.end(), code.substr(0, 3)) ==
               builtInPrefixes.end();
    }));

    ASSERT_EQ(fetch(network, "PUT", stand->url("/_stand/portal-config/errors"), "[]").status, 204);
    EXPECT_EQ(fetch(network, "GET", stand->url("/portal-config/rest/errors/getErrorFile/MOBILE")).body, "[]");
}

TEST_F(UserParamsEndpoint, SavedSettingsShowInTheNextSearchOfThatUserOnly) {
    const QByteArray ivan = accessTokenOf("ivan.petrov@go.lumo.test", "Lumo-2024!");
    const QByteArray pavel = accessTokenOf("pavel.kuznetsov@rf.lumo.test", "a+b&c=d%e");
    const boost::json::value before = searchData(ivan);
    EXPECT_EQ(before.at("MESSENGER").at("FONT_SIZE"), "REGULAR");
    EXPECT_EQ(before.at("CALENDAR").at("VIEWTYPE"), "WEEK5");

    const auto save = [&](const QByteArray& body) {
        const HttpResult result = call("PATCH", "/lumo-user-params/api/v1/save", body, ivan);
        EXPECT_EQ(result.status, 200) << body.constData();
        EXPECT_TRUE(jsonEquals(R"({"success":true,"errors":[]})", result.body)) << body.constData();
    };
    save(R"({"serviceName":"mobile-app","paramGroup":"MESSENGER","params":{"FONT_SIZE":"LARGE"}})");
    save(
        R"({"serviceName":"mobile-app","paramGroup":"CALENDAR","params":{"REMINDER_OPTIONS":{"AT_THE_TIME":"ENABLE"}}})");
    save(R"({"serviceName":"mobile-app","paramGroup":"INTRO_NEW","params":{"TOUR":"2"}})");

    const boost::json::value after = searchData(ivan);
    EXPECT_EQ(after.at("MESSENGER").at("FONT_SIZE"), "LARGE");
    EXPECT_TRUE(jsonEquals(R"({"AT_THE_TIME":"ENABLE"})",
                           boost::json::serialize(after.at("CALENDAR").at("REMINDER_OPTIONS"))));
    EXPECT_EQ(after.at("CALENDAR").at("VIEWTYPE"), "WEEK5"); // the rest of the group stays
    EXPECT_EQ(after.at("INTRO_NEW").at("TOUR"), "2");
    EXPECT_EQ(after.at("HOME_GROUP"), before.at("HOME_GROUP"));
    EXPECT_EQ(searchData(pavel).at("MESSENGER").at("FONT_SIZE"), "REGULAR");
    EXPECT_TRUE(jsonEquals(
        boost::json::serialize(after),
        fetch(network, "GET", stand->url("/_stand/user-params/settings/ivan.petrov%40go.lumo.test")).body));

    // A new employee, whose groups are all missing.
    EXPECT_TRUE(searchData(accessTokenOf("maria.volkova@corvane.test", "Volk0va_mail", "730264"))
                    .as_object()
                    .empty());
}

TEST_F(UserParamsEndpoint, SaveRefusesBodiesOfTheWrongShape) {
    const QByteArray token = accessTokenOf("ivan.petrov@go.lumo.test", "Lumo-2024!");
    const boost::json::value before = searchData(token);
    const std::vector<QByteArray> bodies = {
        "not json",
        R"([1,2])",
        R"({"paramGroup":"MESSENGER","params":{"FONT_SIZE":"LARGE"}})",
        R"({"serviceName":"web-app","paramGroup":"MESSENGER","params":{"FONT_SIZE":"LARGE"}})",
        R"({"serviceName":"mobile-app","paramGroup":"","params":{"FONT_SIZE":"LARGE"}})",
        R"({"serviceName":"mobile-app","paramGroup":7,"params":{"FONT_SIZE":"LARGE"}})",
        R"({"serviceName":"mobile-app","paramGroup":"MESSENGER","params":"FONT_SIZE=LARGE"})",
        R"({"serviceName":"mobile-app","paramGroup":"MESSENGER","params":{}})",
        R"({"serviceName":"mobile-app","paramGroup":"MESSENGER","params":{"FONT_SIZE":"LARGE"},"extra":1})",
    };
    for (const QByteArray& body : bodies) {
        const HttpResult result = call("PATCH", "/lumo-user-params/api/v1/save", body, token);
        EXPECT_EQ(result.status, 400) << body.constData();
        const boost::json::object reply = jsonOf(result.body).as_object();
        EXPECT_EQ(reply.at("success"), false) << body.constData();
        EXPECT_FALSE(reply.at("errors").as_array().empty()) << body.constData();
    }
    EXPECT_EQ(searchData(token), before);
    EXPECT_EQ(call("PATCH", "/lumo-user-params/api/v1/save",
                   R"({"serviceName":"mobile-app","paramGroup":"MESSENGER","params":{"FONT_SIZE":"LARGE"}})",
                   "")
                  .status,
              401);
}
