#pragma once

// The signed-in stand for the directory stores, with helpers to wait for actions that run
// on by themselves and to read what the stand received.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <boost/json.hpp>

#include <functional>
#include <vector>

namespace testing_support {

inline constexpr const char* kEmployeeSearchPath = "/lumo-user-auth/api/v1/mobile/employee/search";

// The repository the composition root registered for the signed-in stand.
inline zanth::UsersRepository& usersRepository() {
    return zanth::ServiceRegistry::instance().get<zanth::UsersRepository>();
}

// Turns the event loop until the condition holds; false after the timeout.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Lets posted bus events arrive.
inline void drainEvents() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline boost::json::object bodyOf(const testsupport::RecordedRequest& request) {
    return boost::json::parse(request.body.toStdString()).as_object();
}

inline std::int64_t pageOf(const testsupport::RecordedRequest& request) {
    return bodyOf(request).at("pageInfo").as_object().at("page").as_int64();
}

inline std::vector<std::int64_t> pagesAsked(testsupport::TestStand& stand) {
    std::vector<std::int64_t> pages;
    for (const auto& request : stand.requests(kEmployeeSearchPath))
        pages.push_back(pageOf(request));
    return pages;
}

// A reply of the employee search with these logins and this total.
inline std::string employeesReply(const std::vector<std::string>& logins, std::int64_t total) {
    boost::json::array data;
    for (const auto& login : logins)
        data.push_back(boost::json::object{{"userPrincipalName", login}, {"lastName", login}});
    return boost::json::serialize(boost::json::object{{"success", true},
                                                      {"errors", boost::json::array()},
                                                      {"page", 0},
                                                      {"total", total},
                                                      {"limit", 10},
                                                      {"data", std::move(data)}});
}

inline testsupport::StandScript scriptedSearch(std::string json, int delayMs = 0) {
    testsupport::StandScript script;
    script.method = "POST";
    script.path = kEmployeeSearchPath;
    script.json = std::move(json);
    script.delayMs = delayMs;
    return script;
}

// Counts the no-connection reports and keeps the last one's retry.
struct NoConnectionWatch {
    QObject context;
    int count = 0;
    std::function<void()> retry;
    zanth::Subscription subscription =
        zanth::EventBus::instance().subscribe<zanth::NoInternetConnectionException>(
            &context, [this](const zanth::NoInternetConnectionException& e) {
                ++count;
                retry = e.callback;
            });
};

} // namespace testing_support
