// The calendar's assistants over the stand: what the store sends for listing, adding and removing,
// what it keeps, when it sends nothing, and the stand's own rules for the three routes.
#include "app/zanth_common/stores/assistants_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/settings/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace zanth;
using namespace testing_support;

namespace {

constexpr const char* kAssistantsSearchPath = "/lumo-user-auth/api/v1/employee/search";
constexpr const char* kAssistantsSavePath = "/lumo-user-auth/api/v1/role/save";
constexpr const char* kAssistantsDeletePath = "/lumo-user-auth/api/v1/role/list";
const QString kAssistantsOwner = QStringLiteral("ivan.petrov@go.lumo.test");

ZanthUser assistantCandidate(const QString& upn, const QString& lastName = QStringLiteral("Тестов")) {
    ZanthUser user;
    user.upn = upn;
    user.surname = lastName;
    user.name = QStringLiteral("Пётр");
    return user;
}

QStringList assistantUpns(const QList<ZanthUser>& users) {
    QStringList upns;
    for (const ZanthUser& user : users)
        upns << user.upn.value_or(QString());
    return upns;
}

class AssistantsStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        settings->setUser(assistantCandidate(kAssistantsOwner, QStringLiteral("Петров")));
        repository = std::make_unique<AssistantsRepository>(api(), userErrors());
        state = makeAssistantsState(*settings, *repository, &pickerResets);
        state->setAddConfirmation([this](QList<ZanthUser> users) -> QCoro::Task<std::optional<bool>> {
            confirmations << assistantUpns(users).join(QLatin1Char(','));
            co_return answer;
        });
    }
    void TearDown() override {
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }

    std::unique_ptr<AssistantsRepository> repository;
    std::unique_ptr<AssistantsState> state;
    std::optional<bool> answer = true;
    QStringList confirmations;
    int pickerResets = 0;
};

TEST_F(AssistantsStand, TheListIsTheSignedInUsersAssistantsEachWithAFreshIdentifier) {
    runSync(state->loadAssistants());
    const auto asked = stand.requests(kAssistantsSearchPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().method, QStringLiteral("POST"));
    EXPECT_EQ(bodyOf(asked.front()),
              (boost::json::object{{"linkUpn", kAssistantsOwner.toStdString()}, {"objType", "calendar"}, {"role", "ASSISTANT"}}));
    ASSERT_EQ(assistantUpns(state->assistants()), QStringList{QStringLiteral("emp02@go.lumo.test")});
    const QString first = state->assistants().front().guid.value_or(QString());
    EXPECT_FALSE(first.isEmpty());
    runSync(state->loadAssistants());
    EXPECT_NE(state->assistants().front().guid, first);
    EXPECT_FALSE(state->isLoading());
    EXPECT_TRUE(state->error().isEmpty());
}

TEST_F(AssistantsStand, WithoutASignedInLoginNothingIsSentAndNothingLoads) {
    for (const std::optional<ZanthUser>& stored : {std::optional<ZanthUser>(), std::optional<ZanthUser>(ZanthUser())}) {
        if (stored)
            settings->setUser(*stored);
        else
            settings->clearUserData(true);
        runSync(state->loadAssistants());
        runSync(state->addAssistants({assistantCandidate(QStringLiteral("user03@go.lumo.test"))}));
        runSync(state->deleteAssistant(QStringLiteral("emp02@go.lumo.test")));
        EXPECT_FALSE(state->isLoading());
    }
    EXPECT_TRUE(stand.requests(QStringLiteral("/lumo-user-auth/api/v1/")).empty());
    EXPECT_TRUE(confirmations.isEmpty());
}

TEST_F(AssistantsStand, ConfirmedAssistantsAreSavedInTheirOrderAndAppendedWithoutAReload) {
    runSync(state->loadAssistants());
    state->usersPickerState()->addUserIfNotContains(assistantCandidate(QStringLiteral("user04@go.lumo.test")));
    stand.clearRequests();
    runSync(state->addAssistants({assistantCandidate(QStringLiteral("user04@go.lumo.test")), assistantCandidate(QStringLiteral("user03@go.lumo.test"))}));
    EXPECT_EQ(confirmations, QStringList{QStringLiteral("user04@go.lumo.test,user03@go.lumo.test")});
    const auto saved = stand.requests(kAssistantsSavePath);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front().method, QStringLiteral("PUT"));
    boost::json::array list;
    for (const char* upn : {"user04@go.lumo.test", "user03@go.lumo.test"})
        list.push_back(boost::json::object{{"serviceName", "lumo-calendar"}, {"upn", upn}, {"linkUpn", kAssistantsOwner.toStdString()},
                                           {"objType", "calendar"}, {"role", "ASSISTANT"}});
    EXPECT_EQ(bodyOf(saved.front()), (boost::json::object{{"list", list}}));
    EXPECT_TRUE(stand.requests(kAssistantsSearchPath).empty());
    EXPECT_EQ(assistantUpns(state->assistants()),
              (QStringList{QStringLiteral("emp02@go.lumo.test"), QStringLiteral("user04@go.lumo.test"),
                           QStringLiteral("user03@go.lumo.test")}));
    EXPECT_TRUE(state->usersPickerState()->selectedUsers().isEmpty());
    EXPECT_EQ(pickerResets, 1);
    // The stand keeps them: a new list has all three.
    runSync(state->loadAssistants());
    EXPECT_EQ(state->assistants().size(), 3);
}

TEST_F(AssistantsStand, ARefusedOrUnansweredConfirmationDecidesWhetherAnythingIsSent) {
    struct Case {
        std::optional<bool> answer;
        std::size_t saves;
    };
    for (const Case& c : {Case{false, 0u}, Case{std::nullopt, 1u}}) {
        answer = c.answer;
        stand.clearRequests();
        runSync(state->addAssistants({assistantCandidate(QStringLiteral("user05@go.lumo.test"))}));
        EXPECT_EQ(stand.requests(kAssistantsSavePath).size(), c.saves);
    }
    EXPECT_EQ(confirmations.size(), 2);
}

TEST_F(AssistantsStand, NobodyLeftToAddIsReportedUnshownAndSendsNothing) {
    runSync(state->loadAssistants());
    const ZanthUser listed = state->assistants().front();
    QList<AppException> reported;
    QObject context;
    const Subscription watching = EventBus::instance().subscribe<AppException>(
        &context, [&reported](const AppException& e) { reported << e; });
    stand.clearRequests();
    for (const QList<ZanthUser>& users : {QList<ZanthUser>{listed}, QList<ZanthUser>{ZanthUser()}}) {
        runSync(state->addAssistants(users));
    }
    drainEvents();
    EXPECT_TRUE(stand.requests(kAssistantsSavePath).empty());
    EXPECT_TRUE(confirmations.isEmpty());
    ASSERT_EQ(reported.size(), 2);
    for (const AppException& e : reported) {
        EXPECT_EQ(e.message, QStringLiteral("Не найдены пользователи"));
        EXPECT_FALSE(e.show);
    }
}

TEST_F(AssistantsStand, ARemovalSendsTheRoleWithoutTheServiceAndReloadsTheList) {
    runSync(state->loadAssistants());
    stand.clearRequests();
    runSync(state->deleteAssistant(QStringLiteral("emp02@go.lumo.test")));
    const auto removed = stand.requests(kAssistantsDeletePath);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front().method, QStringLiteral("DELETE"));
    EXPECT_EQ(bodyOf(removed.front()),
              (boost::json::object{{"upn", "emp02@go.lumo.test"}, {"linkUpn", kAssistantsOwner.toStdString()},
                                   {"objType", "calendar"}, {"role", "ASSISTANT"}}));
    EXPECT_EQ(pickerResets, 1);
    ASSERT_TRUE(waitUntil([this] { return !stand.requests(kAssistantsSearchPath).empty() && !state->isLoading(); }));
    EXPECT_TRUE(state->assistants().isEmpty());
}

TEST_F(AssistantsStand, AFailedCallKeepsTheListAndALostOneRetriesTheSameCall) {
    runSync(state->loadAssistants());
    settings->setFullSentryCoverage(true);
    testsupport::StandScript refused;
    refused.method = "DELETE";
    refused.path = kAssistantsDeletePath;
    refused.status = 500;
    refused.json = R"({"success": false, "errors": []})";
    stand.script(refused);
    runSync(state->deleteAssistant(QStringLiteral("emp02@go.lumo.test")));
    EXPECT_TRUE(state->error().startsWith(QStringLiteral("Не удалось удалить ассистента"))) << state->error().toStdString();
    ASSERT_FALSE(state->requestId().isEmpty());
    EXPECT_EQ(state->requestId(), stand.requests(kAssistantsDeletePath).back().header(u"x-request-id"));
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->assistants().size(), 1);
    EXPECT_EQ(pickerResets, 0);

    NoConnectionWatch watch;
    testsupport::StandScript drop;
    drop.method = "PUT";
    drop.path = kAssistantsSavePath;
    drop.fault = testsupport::StandFault::Drop;
    drop.times = 0;
    const auto dropId = stand.script(drop);
    runSync(state->addAssistants({assistantCandidate(QStringLiteral("user06@go.lumo.test"))}));
    stand.removeScript(dropId);
    drainEvents();
    ASSERT_EQ(watch.count, 1);
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_EQ(state->assistants().size(), 1);
    stand.clearRequests();
    watch.retry();
    ASSERT_TRUE(waitUntil([this] { return state->assistants().size() == 2 && !state->isLoading(); }));
    ASSERT_EQ(stand.requests(kAssistantsSavePath).size(), 1u);
    EXPECT_EQ(bodyOf(stand.requests(kAssistantsSavePath).front()).at("list").as_array().size(), 1u);
}

TEST_F(AssistantsStand, ALogoutForgetsTheAssistantsAndThePickerAndTheNextSessionMakesThemAgain) {
    runSync(state->loadAssistants());
    state->usersPickerState()->addUserIfNotContains(assistantCandidate(QStringLiteral("user07@go.lumo.test")));
    runSync(state->dispose());
    EXPECT_TRUE(state->assistants().isEmpty());
    EXPECT_EQ(state->usersPickerState(), nullptr);
    EXPECT_FALSE(state->hasAddConfirmation());
    EXPECT_TRUE(state->error().isEmpty());
    runSync(state->initialize());
    ASSERT_TRUE(state->usersPickerState());
    EXPECT_TRUE(state->usersPickerState()->selectedUsers().isEmpty());
    runSync(state->loadAssistants());
    EXPECT_EQ(state->assistants().size(), 1);
}

// The stand's rules, asked directly: only the documented shapes, only one's own assistants, and
// what was changed lasts until the reset.
TEST_F(AssistantsStand, TheStandRefusesOtherShapesAndOtherUsersAndResetsToItsFixture) {
    const auto status = [this](const char* verb, const char* path, const char* body) {
        const QString url = api().backendUrl() + QString::fromLatin1(path);
        const auto value = boost::json::parse(body);
        const auto call = [&]() {
            const std::string method(verb);
            if (method == "POST")
                return api().post(url, value);
            if (method == "PUT")
                return api().put(url, value);
            return api().del(url, value);
        };
        try {
            return runSync(call()).statusCode;
        } catch (const HttpClientException& e) {
            return e.failure().status();
        }
    };
    struct Case {
        const char* verb;
        const char* path;
        const char* body;
        int status;
    };
    const Case cases[] = {
        {"POST", kAssistantsSearchPath, R"({"linkUpn": "ivan.petrov@go.lumo.test", "objType": "calendar"})", 400},
        {"POST", kAssistantsSearchPath, R"({"linkUpn": "ivan.petrov@go.lumo.test", "objType": "task", "role": "ASSISTANT"})", 400},
        {"POST", kAssistantsSearchPath, R"({"linkUpn": "olga.smirnova@go.lumo.test", "objType": "calendar", "role": "ASSISTANT"})", 403},
        {"PUT", kAssistantsSavePath, R"({"list": []})", 400},
        {"PUT", kAssistantsSavePath, R"({"list": [{"upn": "user03@go.lumo.test", "linkUpn": "ivan.petrov@go.lumo.test", "objType": "calendar", "role": "ASSISTANT"}]})", 400},
        {"PUT", kAssistantsSavePath, R"({"list": [{"serviceName": "lumo-calendar", "upn": "nobody@go.lumo.test", "linkUpn": "ivan.petrov@go.lumo.test", "objType": "calendar", "role": "ASSISTANT"}]})", 404},
        {"DELETE", kAssistantsDeletePath, R"({"serviceName": "lumo-calendar", "upn": "emp02@go.lumo.test", "linkUpn": "ivan.petrov@go.lumo.test", "objType": "calendar", "role": "ASSISTANT"})", 400},
        {"DELETE", kAssistantsDeletePath, R"({"upn": "emp02@go.lumo.test", "linkUpn": "olga.smirnova@go.lumo.test", "objType": "calendar", "role": "ASSISTANT"})", 403},
        {"DELETE", kAssistantsDeletePath, R"({"upn": "emp02@go.lumo.test", "linkUpn": "ivan.petrov@go.lumo.test", "objType": "calendar", "role": "ASSISTANT"})", 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status(c.verb, c.path, c.body), c.status) << c.verb << ' ' << c.body;
    runSync(state->loadAssistants());
    EXPECT_TRUE(state->assistants().isEmpty());
    stand.reset();
    const auto signedIn =
        runSync(ServiceRegistry::instance().get<AuthRepository>().login(kAssistantsOwner, QStringLiteral("Lumo-2024!")));
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    runSync(state->loadAssistants());
    EXPECT_EQ(assistantUpns(state->assistants()), QStringList{QStringLiteral("emp02@go.lumo.test")});
}

} // namespace
