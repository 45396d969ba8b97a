#pragma once

// The stand with ivan.petrov signed in and stored as the program's user, for the task stores.
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_tasks/repository/task_repository.h"

namespace testing_support {

class TasksStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        // What the start-up's user refresh stores in the program.
        zanth::ZanthUser me(QStringLiteral("0f6b1c9e-2a44-4d1b-9a57-3e2d7c1b5a01"));
        me.upn = QStringLiteral("ivan.petrov@go.lumo.test");
        me.name = QStringLiteral("Иван");
        me.surname = QStringLiteral("Петров");
        settings->setUser(me);
        stand.clearRequests();
    }

    static QString taskPath(const char* tail) {
        return QStringLiteral("/x-matrix/rest-api") + QString::fromLatin1(tail);
    }

    zanth::tasks::TaskRepository& repository() {
        return zanth::ServiceRegistry::instance().get<zanth::tasks::TaskRepository>();
    }
    template <typename T> T& store() { return zanth::ServiceRegistry::instance().get<T>(); }

    // A task as the service gives it to ivan.petrov; a failed load fails the test.
    zanth::tasks::TaskPtr fetched(std::int64_t id) {
        const auto result = runSync(repository().loadTask(id));
        EXPECT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        return result.data.value_or(nullptr);
    }
};

} // namespace testing_support
