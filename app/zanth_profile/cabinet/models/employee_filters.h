#pragma once

#include "zanth_common/models/user/user_enums.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/utils/json.h"

#include <QList>
#include <QObject>
#include <QString>

#include <variant>

namespace zanth::profile {

// A value the manager's lists can be narrowed by: the text shown and the identifier sent.
class BaseEmployeeFilter {
public:
    virtual ~BaseEmployeeFilter() = default;
    // The title of the section that lists items of this kind.
    virtual QString filterName() const = 0;

    QString name;

protected:
    BaseEmployeeFilter() = default;
    BaseEmployeeFilter(const BaseEmployeeFilter&) = default;
    BaseEmployeeFilter& operator=(const BaseEmployeeFilter&) = default;
};

class EmployeeFilter : public BaseEmployeeFilter {
public:
    QString id;

protected:
    EmployeeFilter() = default;
};

class PositionFilter final : public EmployeeFilter {
public:
    PositionFilter() = default;
    PositionFilter(QString name, QString id);
    QString filterName() const override { return QStringLiteral("Должность"); }
    // A missing or null text reads as "".
    static PositionFilter fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const PositionFilter& o) const { return name == o.name && id == o.id; }
};

class DepartmentFilter final : public EmployeeFilter {
public:
    DepartmentFilter() = default;
    DepartmentFilter(QString name, QString id);
    QString filterName() const override { return QStringLiteral("Отдел"); }
    static DepartmentFilter fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const DepartmentFilter& o) const { return name == o.name && id == o.id; }
};

class StatusFilter final : public BaseEmployeeFilter {
public:
    StatusFilter() = default;
    StatusFilter(QString name, AbsenceStatus id);
    QString filterName() const override { return QStringLiteral("Статус"); }
    // A missing or null id is `work`; a text outside the statuses throws json::ReadError.
    static StatusFilter fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const StatusFilter& o) const { return name == o.name && id == o.id; }

    AbsenceStatus id = AbsenceStatus::work;
};

// One item of any kind, as the chips list them.
using AnyEmployeeFilter = std::variant<StatusFilter, PositionFilter, DepartmentFilter>;
const BaseEmployeeFilter& filterOf(const AnyEmployeeFilter& item);

// The rows' keys: equal items have equal keys.
QString filterKey(const StatusFilter& item);
QString filterKey(const PositionFilter& item);
QString filterKey(const DepartmentFilter& item);

// The three lists of a filter set as plain values: what a reply holds and a copy is made of.
struct FiltersLists {
    QList<StatusFilter> statuses;
    QList<PositionFilter> positions;
    QList<DepartmentFilter> departments;

    // Every key, empty arrays included.
    boost::json::object toJson() const;
    // A missing or null key is an empty list; throws json::ReadError on a wrong shape or an unknown status.
    static FiltersLists fromJson(const boost::json::object& o);
    bool operator==(const FiltersLists&) const = default;
};

// A set of filter values by kind. Each list is a list model, so that a tick or a removed chip is
// one row inserted or removed and redraws only that row.
class FiltersData : public QObject {
    Q_OBJECT
public:
    explicit FiltersData(QObject* parent = nullptr);
    explicit FiltersData(const FiltersLists& lists, QObject* parent = nullptr);

    ListModel<StatusFilter, QString>& statuses() { return *m_statuses; }
    ListModel<PositionFilter, QString>& positions() { return *m_positions; }
    ListModel<DepartmentFilter, QString>& departments() { return *m_departments; }
    const ListModel<StatusFilter, QString>& statuses() const { return *m_statuses; }
    const ListModel<PositionFilter, QString>& positions() const { return *m_positions; }
    const ListModel<DepartmentFilter, QString>& departments() const { return *m_departments; }

    // Statuses, then positions, then departments, each in list order.
    QList<AnyEmployeeFilter> entries() const;
    bool isEmpty() const;
    // Empties the three lists in place.
    void clear();
    // Takes these items into the lists, in order.
    void assign(const FiltersLists& lists);
    FiltersLists lists() const;
    // The three lists pairwise equal, element by element, in order.
    bool sameAs(const FiltersData& other) const { return lists() == other.lists(); }
    boost::json::object toJson() const { return lists().toJson(); }

Q_SIGNALS:
    // After any of the lists changed.
    void changed();

private:
    ListModel<StatusFilter, QString>* m_statuses;
    ListModel<PositionFilter, QString>* m_positions;
    ListModel<DepartmentFilter, QString>* m_departments;
};

// The filter set's JSON; none is three empty lists.
boost::json::object filtersJson(const FiltersData* filters);

// The head counts of one date range.
struct AbsenceStats {
    std::int64_t staffCount = 0;
    std::int64_t vacationsCount = 0;
    std::int64_t decretCount = 0;
    std::int64_t illCount = 0;
    std::int64_t workingCount = 0;
    std::int64_t otherCount = 0;
    std::int64_t restDayCount = 0;
    std::int64_t workTripCount = 0;
    std::int64_t suspendedCount = 0;
    std::int64_t absentCount = 0;
    std::int64_t leftWorkCount = 0;
    std::int64_t downtimeCount = 0;
    std::int64_t militaryCount = 0;

    // A missing or null count is 0.
    static AbsenceStats fromJson(const boost::json::object& o);
    // The labelled counts in their fixed order, "Неизвестная причина" last and only above 0.
    QList<QPair<QString, double>> asMap() const;
    bool operator==(const AbsenceStats&) const = default;
};

// The display text of an absence status ("На работе", "Отпуск", ...).
QString absenceStatusText(AbsenceStatus status);
// The status whose display text is the label; none for another text.
std::optional<AbsenceStatus> absenceStatusOfText(const QString& label);

} // namespace zanth::profile

Q_DECLARE_METATYPE(zanth::profile::StatusFilter)
Q_DECLARE_METATYPE(zanth::profile::PositionFilter)
Q_DECLARE_METATYPE(zanth::profile::DepartmentFilter)
