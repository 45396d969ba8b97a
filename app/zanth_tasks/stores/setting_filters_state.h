#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task_filter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <optional>

namespace zanth {
class Settings;
}

namespace zanth::tasks {

class TaskRepository;

// The four standard filters of the task list: what each finds, whether the user shows it in the
// list's menu (kept in the preferences), and how many tasks each finds now.
class SettingFiltersState : public QObject, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged BINDABLE bindableIsInitialized)
    Q_PROPERTY(bool isLoadingGeneralCounts READ isLoadingGeneralCounts NOTIFY isLoadingGeneralCountsChanged
                   BINDABLE bindableIsLoadingGeneralCounts)
public:
    SettingFiltersState(TaskRepository& repository, Settings& settings, QObject* parent = nullptr);

    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool isLoadingGeneralCounts() const { return m_isLoadingGeneralCounts; }
    QBindable<bool> bindableIsLoadingGeneralCounts() { return &m_isLoadingGeneralCounts; }

    // Built once and kept, so that counts and switches land on the entries the screens show; a
    // new user or a dispose builds them anew from the preferences.
    TaskSettingDataPtr showFilterAll();
    TaskSettingDataPtr showFilterToday();
    TaskSettingDataPtr showFilterAssignedByMe();
    TaskSettingDataPtr showFilterCompleted();
    QList<TaskSettingDataPtr> allList();
    QList<TaskSettingDataPtr> listSections();
    bool hasSections() { return !listSections().isEmpty(); }
    // The shown title of the entry of that route name.
    std::optional<QString> titleByName(const std::optional<QString>& name);

    QCoro::Task<void> initialize() override;
    QCoro::Task<void> dispose() override;
    QCoro::Task<void> loadCountsGeneralFilters(bool background = false);
    QCoro::Task<void> refresh(bool background = false);

Q_SIGNALS:
    void isInitializedChanged();
    void isLoadingGeneralCountsChanged();

private:
    const QList<TaskSettingDataPtr>& entries();

    TaskRepository& m_repository;
    Settings& m_settings;
    Lifetime m_lifetime;
    QList<TaskSettingDataPtr> m_entries;
    std::optional<QString> m_entriesUpn;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SettingFiltersState, bool, m_isInitialized, false,
                                         &SettingFiltersState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SettingFiltersState, bool, m_isLoadingGeneralCounts, true,
                                         &SettingFiltersState::isLoadingGeneralCountsChanged)
};

} // namespace zanth::tasks
