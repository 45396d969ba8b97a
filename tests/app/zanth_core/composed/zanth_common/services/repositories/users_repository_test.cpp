// The user and organisation repositories against the local test back end.

#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/json_compare.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/user_session.h"
#include "zanth_common/stores/logs_state.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::RecordedRequest;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

const QString kUsersLogin = "ivan.petrov@go.lumo.test";
const QString kUsersPassword = "Lumo-2024!";
const QString kService = "/lumo-user-auth/api/v1";

class UsersRepositoryStand : public ::testing::Test {
protected:
    void SetUp() override { settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini")); }
    void TearDown() override { ServiceRegistry::instance().reset(); }

    void signIn() {
        const auto result =
            runSync(ServiceRegistry::instance().get<AuthRepository>().login(kUsersLogin, kUsersPassword));
        ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        stand.clearRequests();
    }
    UsersRepository& users() { return ServiceRegistry::instance().get<UsersRepository>(); }
    ApiClient& api() { return ServiceRegistry::instance().get<ApiClient>(); }
    const UserErrors& userErrors() { return ServiceRegistry::instance().get<UserErrors>(); }
    RecordedRequest onlyRequest(const QString& prefix) {
        const auto recorded = stand.requests(prefix);
        EXPECT_EQ(recorded.size(), 1u);
        stand.clearRequests();
        return recorded.empty() ? RecordedRequest{} : recorded.front();
    }
    QString bearer() { return "Bearer " + settings->accessToken(); }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
};

} // namespace

TEST_F(UsersRepositoryStand, CurrentUserAndUserByUpn) {
    signIn();
    const auto current = runSync(users().loadCurrentUser());
    ASSERT_TRUE(current.isSuccess()) << current.errorMessage().toStdString();
    ASSERT_TRUE(current.data);
    EXPECT_EQ(current.data->fullName(), "Петров Иван Сергеевич");
    EXPECT_EQ(current.data->initials(), "ПИ");
    EXPECT_EQ(current.data->participationStatus, DazezEventParticipationStatus::ACCEPTED);
    ASSERT_TRUE(current.data->director);
    EXPECT_EQ(current.data->director->shortName(), "Смирнова О. П.");
    const RecordedRequest request = onlyRequest(kService);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, kService + "/mobile/employee");
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.header(u"authorization"), bearer());

    // The settings keep the record and read it back typed.
    settings->setUser(*current.data);
    const auto stored = settings->zanthUser();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(
        jsonEquals(boost::json::serialize(current.data->toJson()), boost::json::serialize(stored->toJson())));
    EXPECT_TRUE(isCurrentUser(*stored, *settings));
    ZanthUser other = *stored;
    other.upn = "someone@go.lumo.test";
    other.email = "IVAN.PETROV@go.lumo.test";
    EXPECT_TRUE(isCurrentUser(other, *settings));
    other.email.reset();
    EXPECT_FALSE(isCurrentUser(other, *settings));

    const auto byUpn = runSync(users().loadUserByUpn("user01@go.lumo.test"));
    ASSERT_TRUE(byUpn.isSuccess()) << byUpn.errorMessage().toStdString();
    EXPECT_EQ(byUpn.data->shortName(), "Ли А.");
    const RecordedRequest upnRequest = onlyRequest(kService);
    EXPECT_EQ(upnRequest.path, kService + "/mobile/employeeByUpn");
    EXPECT_EQ(QUrlQuery(upnRequest.query).queryItemValue("upn", QUrl::FullyDecoded), "user01@go.lumo.test");

    // A person of the homeserver's rooms whom the directory's list lacks: a member's profile and a
    // shared contact open the card.
    const auto member = runSync(users().loadUserByUpn("Pavel.Kuznetsov@rf.lumo.test"));
    ASSERT_TRUE(member.isSuccess()) << member.errorMessage().toStdString();
    EXPECT_EQ(member.data->shortName(), "Кузнецов П.");
    EXPECT_EQ(member.data->surname, "Кузнецов");

    const auto unknown = runSync(users().loadUserByUpn("nobody@go.lumo.test"));
    EXPECT_FALSE(unknown.isSuccess());
    EXPECT_TRUE(unknown.errorMessage().startsWith("Не удалось загрузить данные пользователя"));
}

TEST_F(UsersRepositoryStand, EmployeesBySearchAndPageSendTheExactBodies) {
    signIn();
    const auto first = runSync(users().loadUsers(0));
    ASSERT_TRUE(first.isSuccess()) << first.errorMessage().toStdString();
    EXPECT_EQ(first.items->size(), 10);
    EXPECT_EQ(first.total, 60);
    EXPECT_EQ(first.limit, 10);
    const RecordedRequest firstRequest = onlyRequest(kService);
    EXPECT_EQ(firstRequest.method, "POST");
    EXPECT_EQ(firstRequest.path, kService + "/mobile/employee/search");
    EXPECT_TRUE(jsonEquals(R"({"pageInfo": {"page": 0, "size": 10}})", firstRequest.body));

    const auto second = runSync(users().loadUsers(1));
    EXPECT_EQ(second.items->size(), 10);
    EXPECT_EQ(second.page, 1);
    stand.clearRequests();

    const auto search = runSync(users().loadUsers(0, QString("петр")));
    ASSERT_TRUE(search.isSuccess());
    ASSERT_EQ(search.items->size(), 1);
    EXPECT_EQ(search.items->at(0).surname, "Петров");
    runSync(users().loadUsers(2, QString("Пет")));
    const auto searches = stand.requests(kService);
    ASSERT_EQ(searches.size(), 2u);
    // The term comes first, then the page.
    EXPECT_EQ(searches[1].body.toStdString(), R"({"query":"Пет","pageInfo":{"page":2,"size":10}})");
    stand.clearRequests();

    const auto favourites = runSync(users().loadUsers(0, std::nullopt, true));
    ASSERT_TRUE(favourites.isSuccess());
    EXPECT_EQ(favourites.items->size(), 10);
    EXPECT_EQ(favourites.total, 12);
    EXPECT_TRUE(favourites.items->at(0).isFavorite());
    EXPECT_TRUE(jsonEquals(R"({"isFavourite": true, "pageInfo": {"page": 0, "size": 10}})",
                           onlyRequest(kService).body));

    const auto department = runSync(users().loadUsers(0, std::nullopt, std::nullopt, QString("dep-qa")));
    EXPECT_EQ(department.items->size(), 4);
    EXPECT_TRUE(jsonEquals(R"({"parentId": "dep-qa", "pageInfo": {"page": 0, "size": 10}})",
                           onlyRequest(kService).body));
}

TEST_F(UsersRepositoryStand, DepartmentsByLevelAndByName) {
    signIn();
    const auto top = runSync(users().loadDepartments());
    ASSERT_TRUE(top.isSuccess()) << top.errorMessage().toStdString();
    ASSERT_EQ(top.items->size(), 2);
    EXPECT_EQ(top.items->at(0).departmentType, DepartmentType::go);
    EXPECT_TRUE(top.items->at(0).hasChild);
    const RecordedRequest topRequest = onlyRequest(kService);
    EXPECT_EQ(topRequest.path, kService + "/department/children");
    EXPECT_EQ(topRequest.query, "");

    const auto children = runSync(users().loadDepartments(QString("dep-root")));
    ASSERT_EQ(children.items->size(), 2);
    EXPECT_EQ(children.items->at(1).departmentType, DepartmentType::doo);
    EXPECT_EQ(onlyRequest(kService).query, "id=dep-root");

    const auto found = runSync(users().searchDepartments("ОТДЕЛ"));
    ASSERT_TRUE(found.isSuccess());
    EXPECT_EQ(found.items->size(), 2);
    EXPECT_EQ(found.total, 2);
    EXPECT_EQ(onlyRequest(kService).path, kService + "/department/search");

    const auto all = runSync(users().searchDepartments(""));
    EXPECT_EQ(all.items->size(), 12);
    EXPECT_EQ(onlyRequest(kService).query, "name=");
}

TEST_F(UsersRepositoryStand, CitiesVacationsAndPayslipPeriods) {
    signIn();
    CommonDataRepository common(api(), userErrors());
    const auto cities = runSync(common.fetchCities());
    ASSERT_TRUE(cities.isSuccess()) << cities.errorMessage().toStdString();
    EXPECT_EQ(cities.items->size(), 44);
    EXPECT_EQ(cities.total, 44);
    EXPECT_EQ(cities.items->at(0).cityName, "Абакан");
    EXPECT_EQ(onlyRequest(kService).path, kService + "/city/list");
    const auto favourites = runSync(common.fetchFavoriteCities());
    ASSERT_EQ(favourites.items->size(), 3);
    EXPECT_EQ(favourites.items->at(0).cityName, "Казань");
    EXPECT_EQ(favourites.items->at(2).cityName, "Санкт-Петербург");
    EXPECT_EQ(onlyRequest(kService).path, kService + "/city/favorites");

    const auto vacation = runSync(users().loadVacationPeriods("000123"));
    ASSERT_TRUE(vacation.isSuccess()) << vacation.errorMessage().toStdString();
    ASSERT_TRUE(vacation.data);
    EXPECT_EQ(vacation.data->totalLimit, 17);
    EXPECT_EQ(vacation.data->vacationLimits->size(), 2);
    EXPECT_EQ(vacation.data->absencePeriods->at(0).nameAbsence, "Ежегодный отпуск");
    const RecordedRequest vacationRequest = onlyRequest(kService);
    EXPECT_EQ(vacationRequest.path, kService + "/mobile/vacationByPersNum");
    EXPECT_TRUE(jsonEquals(R"({"personalNumber": "000123"})", vacationRequest.body));
    const auto none = runSync(users().loadVacationPeriods("999"));
    EXPECT_TRUE(none.isSuccess());
    EXPECT_FALSE(none.data);
    stand.clearRequests();

    const auto periods = runSync(users().loadPayslipPeriods());
    ASSERT_TRUE(periods.isSuccess()) << periods.errorMessage().toStdString();
    ASSERT_EQ(periods.data->size(), 14);
    EXPECT_EQ(periods.data->at(0).name(), QStringLiteral("Октябрь 2023\u202Fг."));
    EXPECT_TRUE(jsonEquals(R"({"periodBeginDate": "2024-10-01", "periodEndDate": "2024-10-31"})",
                           boost::json::serialize(periods.data->at(12).toJson())));
    // The month under way has no end yet.
    EXPECT_TRUE(jsonEquals(R"({"periodBeginDate": "2024-11-01"})",
                           boost::json::serialize(periods.data->at(13).toJson())));
    EXPECT_EQ(onlyRequest(kService).path, kService + "/rl/periods");
}

TEST_F(UsersRepositoryStand, FailuresBecomeResults) {
    // Without a token the client cannot refresh one: a failure, not an exception.
    const auto unsigned_ = runSync(users().loadCurrentUser());
    EXPECT_FALSE(unsigned_.isSuccess());
    EXPECT_TRUE(unsigned_.errorMessage().startsWith("Не удалось загрузить данные пользователя\n"));

    signIn();
    StandScript bad;
    bad.path = kService + "/mobile/employee/search";
    bad.json = R"({"success": true, "data": [{"guid": "a", "gender": "ALIEN"}]})";
    stand.script(bad);
    const auto broken = runSync(users().loadUsers(0));
    EXPECT_FALSE(broken.isSuccess());
    EXPECT_EQ(broken.errorMessage(), QStringLiteral("Не удалось загрузить пользователей"));
    // The reader's reason (the unknown gender) goes to the log alone.

    StandScript noData;
    noData.path = kService + "/rl/periods";
    noData.json = R"({"success": true})";
    stand.script(noData);
    const auto empty = runSync(users().loadPayslipPeriods());
    EXPECT_TRUE(empty.isSuccess());
    EXPECT_FALSE(empty.data);

    StandScript refused;
    refused.path = kService + "/department/children";
    refused.json = R"({"success": false, "errors": [{"code": "UNKNOWN-CODE", "message": "x"}]})";
    stand.script(refused);
    const auto failed = runSync(users().loadDepartments());
    EXPECT_EQ(failed.errorMessage(), "Не удалось загрузить департаменты");
}

TEST_F(UsersRepositoryStand, LegacyServiceSendsTheConfiguredHeaders) {
    signIn();
    LegacyUsersRepository withoutConfig(api(), userErrors());
    const auto plain = runSync(withoutConfig.loadCurrentUser());
    ASSERT_TRUE(plain.isSuccess()) << plain.errorMessage().toStdString();
    EXPECT_EQ(plain.data->surname, "Петров");
    const QString path = "/tarnvik-org-structure/rest/org-structure/employee";
    RecordedRequest request = onlyRequest(path);
    EXPECT_EQ(request.path, path);
    EXPECT_EQ(request.header(u"authorization"), bearer());
    EXPECT_EQ(request.header(u"App-Id"), "");
    EXPECT_FALSE(request.header(u"App-Id").isNull());
    EXPECT_EQ(request.header(u"System-Id"), "");

    const auto config =
        runSync(ServiceRegistry::instance().get<DynamicConfigsRepository>().loadDynamicConfigs());
    ASSERT_TRUE(config.isSuccess()) << config.errorMessage().toStdString();
    const DynamicConfig loaded = *config.data;
    LegacyUsersRepository configured(api(), userErrors(),
                                     [loaded] { return std::optional<DynamicConfig>(loaded); });
    stand.clearRequests();
    EXPECT_TRUE(runSync(configured.loadCurrentUser()).isSuccess());
    request = onlyRequest(path);
    EXPECT_EQ(request.header(u"App-Id"), "lumo-orgstructure");
    EXPECT_EQ(request.header(u"System-Id"), "d3d94468-02a4-4d59-8e7a-3b1c5f6a7d8e");
}

TEST(UsersRepositoryAddresses, WithoutABackendEveryAddressBeginsWithTheServicePath) {
    QTemporaryDir dir;
    auto settings =
        testing_support::makeSettings(dir.filePath("p.ini"), std::make_shared<InMemorySecureStore>());
    ApiClient api(*settings, HeaderList());
    DynamicConfigsRepository configs(api);
    UserErrors userErrors(configs);
    UserActionsRepository actions(api, userErrors);
    if (api.backendUrl().isEmpty()) {
        EXPECT_EQ(UsersRepository(api, userErrors, actions).baseUrl(), "/lumo-user-auth/api/v1");
        EXPECT_EQ(LegacyUsersRepository(api, userErrors).orgStructureBaseUrl(),
                  "/tarnvik-org-structure/rest/org-structure");
    }
    EXPECT_EQ(LegacyUsersRepository::orgStructurePath(), "tarnvik-org-structure");
    EXPECT_EQ(
        boost::json::serialize(UsersRepository::usersSearchBody(2, QString("t"), std::nullopt, QString(""))),
        R"({"query":"t","parentId":"","pageInfo":{"page":2,"size":10}})");
}
