#pragma once

#include "zanth_common/models/user/department.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {

class UsersRepository;

// One step of the path walked through the department tree.
struct DepartmentMode {
    enum Kind {
        DepartmentShowMode,   // lists the sub-departments of id
        DepartmentUserMode,   // lists the employees of id
        DepartmentSearchMode, // lists the departments found for the title
    };
    static constexpr const char* kTopLevelId = "00000000";
    static constexpr const char* kSearchId = "search";

    Kind kind = DepartmentShowMode;
    QString id;
    QString title;

    bool operator==(const DepartmentMode&) const = default;
};

using DepartmentHierarchy = QMap<QString, QList<Department>>;

// The department tree walked level by level, each loaded level cached under its id, the
// employees of one department page by page, and the search of departments by name.
class DepartmentsState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(zanth::DepartmentHierarchy hierarchy READ hierarchy NOTIFY hierarchyChanged BINDABLE
                   bindableHierarchy)
    Q_PROPERTY(QList<zanth::DepartmentMode> localRoutHierarchy READ localRoutHierarchy NOTIFY
                   localRoutHierarchyChanged BINDABLE bindableLocalRoutHierarchy)
    Q_PROPERTY(QList<zanth::ZanthUser> users READ users NOTIFY usersChanged BINDABLE bindableUsers)
    Q_PROPERTY(std::optional<qint64> usersTotalCount READ usersTotalCount NOTIFY usersTotalCountChanged
                   BINDABLE bindableUsersTotalCount)
    Q_PROPERTY(std::optional<zanth::DepartmentMode> currentMode READ currentMode NOTIFY currentModeChanged
                   BINDABLE bindableCurrentMode)
    Q_PROPERTY(QList<zanth::Department> departments READ departments NOTIFY departmentsChanged BINDABLE
                   bindableDepartments)
    Q_PROPERTY(QList<zanth::Department> searchedDepartments READ searchedDepartments NOTIFY
                   searchedDepartmentsChanged BINDABLE bindableSearchedDepartments)
    Q_PROPERTY(bool canLoadMoreUsers READ canLoadMoreUsers NOTIFY canLoadMoreUsersChanged BINDABLE
                   bindableCanLoadMoreUsers)
public:
    explicit DepartmentsState(UsersRepository& repository, QObject* parent = nullptr);

    DepartmentHierarchy hierarchy() const { return m_hierarchy; }
    QBindable<DepartmentHierarchy> bindableHierarchy() { return &m_hierarchy; }
    QList<DepartmentMode> localRoutHierarchy() const { return m_localRoutHierarchy; }
    QBindable<QList<DepartmentMode>> bindableLocalRoutHierarchy() { return &m_localRoutHierarchy; }
    QList<ZanthUser> users() const { return m_users; }
    QBindable<QList<ZanthUser>> bindableUsers() { return &m_users; }
    std::optional<qint64> usersTotalCount() const { return m_usersTotalCount; }
    QBindable<std::optional<qint64>> bindableUsersTotalCount() { return &m_usersTotalCount; }

    std::optional<DepartmentMode> currentMode() const { return m_currentMode; }
    QBindable<std::optional<DepartmentMode>> bindableCurrentMode() { return &m_currentMode; }
    // The level of the current step; empty while it is not loaded.
    QList<Department> departments() const { return m_departments; }
    QBindable<QList<Department>> bindableDepartments() { return &m_departments; }
    QList<Department> searchedDepartments() const { return m_searchedDepartments; }
    QBindable<QList<Department>> bindableSearchedDepartments() { return &m_searchedDepartments; }
    bool canLoadMoreUsers() const { return m_canLoadMoreUsers; }
    QBindable<bool> bindableCanLoadMoreUsers() { return &m_canLoadMoreUsers; }

    QCoro::Task<void> initialize() override;
    // The top level when id is absent.
    QCoro::Task<void> loadDepartments(std::optional<QString> id = std::nullopt);
    // Into the sub-level, or into the employees of a department without sub-departments.
    QCoro::Task<void> goToDepartment(Department department);
    QCoro::Task<void> showAllUsersByDepartment(Department department);
    // One step back; the level shown again comes from the cache.
    void goBack();
    QCoro::Task<void> loadMoreUsers();
    QCoro::Task<void> searchDepartments(QString text);
    // Leaves the search step and any employees step it came over.
    void clearSearch();
    QCoro::Task<void> refresh();
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void hierarchyChanged();
    void localRoutHierarchyChanged();
    void usersChanged();
    void usersTotalCountChanged();
    void currentModeChanged();
    void departmentsChanged();
    void searchedDepartmentsChanged();
    void canLoadMoreUsersChanged();

private:
    void appendStep(DepartmentMode step);
    void clearUsers();

    UsersRepository& m_repository;
    Lifetime m_lifetime;
    // Moves whenever the employees list starts over, so a reply for an earlier list is dropped.
    quint64 m_usersGeneration = 0;
    // Pages of employees answered for the open department, the next one asked.
    qint64 m_usersPagesLoaded = 0;
    quint64 m_usersLoadSerial = 0;
    quint64 m_searchSerial = 0;

    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, DepartmentHierarchy, m_hierarchy,
                               &DepartmentsState::hierarchyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, QList<DepartmentMode>, m_localRoutHierarchy,
                               &DepartmentsState::localRoutHierarchyChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, QList<ZanthUser>, m_users, &DepartmentsState::usersChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, std::optional<qint64>, m_usersTotalCount,
                               &DepartmentsState::usersTotalCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, std::optional<DepartmentMode>, m_currentMode,
                               &DepartmentsState::currentModeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, QList<Department>, m_departments,
                               &DepartmentsState::departmentsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, QList<Department>, m_searchedDepartments,
                               &DepartmentsState::searchedDepartmentsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DepartmentsState, bool, m_canLoadMoreUsers,
                               &DepartmentsState::canLoadMoreUsersChanged)
    // A page that added nobody new ends the employees, whatever total the back end reports.
    QProperty<bool> m_usersExhausted{false};
};

} // namespace zanth
