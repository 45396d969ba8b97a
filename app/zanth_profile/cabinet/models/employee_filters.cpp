/*
 * Converts filter values and absence counts between JSON, plain lists, list models and display
 * text. A reply passes through FiltersLists::fromJson into plain lists, which FiltersData::assign
 * puts into three list models; lists() reads them back for comparing or writing as JSON. Row
 * changes and resets in the models surface as the single signal changed. Statuses have two texts:
 * absenceStatusWire() supplies the one in JSON and absenceStatusText the label on screen, which
 * absenceStatusOfText turns back into a status. The labels in asMap and absenceStatusText
 * therefore have to stay identical.
 */
#include "employee_filters.h"

#include <boost/json/array.hpp>

namespace zanth::profile {

namespace {

// An absent list reads as empty, while one element of the wrong kind fails the whole read: the
// exception drops the items gathered so far, so a caller gets a complete list or none.
template <typename Item> QList<Item> readList(const boost::json::object& o, boost::json::string_view key) {
    QList<Item> items;
    const auto* list = json::optionalArray(o, key);
    if (!list)
        return items;
    items.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& element : *list) {
        if (!element.is_object())
            throw json::ReadError("an element of \"" + std::string(key) + "\" is not an object");
        items.append(Item::fromJson(element.get_object()));
    }
    return items;
}

template <typename Item> boost::json::array writeList(const QList<Item>& items) {
    boost::json::array list;
    list.reserve(static_cast<std::size_t>(items.size()));
    for (const Item& item : items)
        list.push_back(item.toJson());
    return list;
}

boost::json::object nameAndId(const QString& name, const QString& id) {
    return {{"name", json::fromQString(name)}, {"id", json::fromQString(id)}};
}

} // namespace

PositionFilter::PositionFilter(QString n, QString i) {
    name = std::move(n);
    id = std::move(i);
}

PositionFilter PositionFilter::fromJson(const boost::json::object& o) {
    return PositionFilter(json::optionalString(o, "name").value_or(QString()),
                          json::optionalString(o, "id").value_or(QString()));
}

boost::json::object PositionFilter::toJson() const {
    return nameAndId(name, id);
}

DepartmentFilter::DepartmentFilter(QString n, QString i) {
    name = std::move(n);
    id = std::move(i);
}

DepartmentFilter DepartmentFilter::fromJson(const boost::json::object& o) {
    return DepartmentFilter(json::optionalString(o, "name").value_or(QString()),
                            json::optionalString(o, "id").value_or(QString()));
}

boost::json::object DepartmentFilter::toJson() const {
    return nameAndId(name, id);
}

StatusFilter::StatusFilter(QString n, AbsenceStatus status) : id(status) {
    name = std::move(n);
}

StatusFilter StatusFilter::fromJson(const boost::json::object& o) {
    // Stands when the id is absent; only a text that is present goes through the table, the same
    // one toJson writes from.
    AbsenceStatus status = AbsenceStatus::work;
    if (const auto text = json::optionalString(o, "id")) {
        const auto known = fromWire(absenceStatusWire(), *text);
        if (!known)
            throw json::ReadError("unknown absence status \"" + text->toStdString() + "\"");
        status = *known;
    }
    return StatusFilter(json::optionalString(o, "name").value_or(QString()), status);
}

boost::json::object StatusFilter::toJson() const {
    return nameAndId(name, wireOf(absenceStatusWire(), id));
}

const BaseEmployeeFilter& filterOf(const AnyEmployeeFilter& item) {
    // The return type is spelled out because std::visit needs one type for all three alternatives,
    // and a deduced one would be a copy of a different class each time. The reference points into
    // item, so it is valid only while that variant lives and keeps its value.
    return std::visit([](const auto& value) -> const BaseEmployeeFilter& { return value; }, item);
}

// The unit separator cannot occur in a name typed by a person, so an id and a name never run together.
QString filterKey(const StatusFilter& item) {
    return wireOf(absenceStatusWire(), item.id) + QChar(0x1F) + item.name;
}

QString filterKey(const PositionFilter& item) {
    // Without the separator, id "1" with name "2x" and id "12" with name "x" would both give
    // "12x". The name is part of the key, so two items that share an id but not a name have
    // different keys.
    return item.id + QChar(0x1F) + item.name;
}

QString filterKey(const DepartmentFilter& item) {
    return item.id + QChar(0x1F) + item.name;
}

boost::json::object FiltersLists::toJson() const {
    return {{"statuses", writeList(statuses)},
            {"positions", writeList(positions)},
            {"departments", writeList(departments)}};
}

FiltersLists FiltersLists::fromJson(const boost::json::object& o) {
    FiltersLists lists;
    lists.statuses = readList<StatusFilter>(o, "statuses");
    lists.positions = readList<PositionFilter>(o, "positions");
    lists.departments = readList<DepartmentFilter>(o, "departments");
    return lists;
}

FiltersData::FiltersData(QObject* parent)
    : QObject(parent),
      m_statuses(new ListModel<StatusFilter, QString>([](const StatusFilter& f) { return filterKey(f); }, this)),
      m_positions(
          new ListModel<PositionFilter, QString>([](const PositionFilter& f) { return filterKey(f); }, this)),
      m_departments(
          new ListModel<DepartmentFilter, QString>([](const DepartmentFilter& f) { return filterKey(f); }, this)) {
    // The casts give the braced list one element type; the three ListModel types differ, so none
    // could be deduced without them.
    for (QAbstractItemModel* model :
         {static_cast<QAbstractItemModel*>(m_statuses), static_cast<QAbstractItemModel*>(m_positions),
          static_cast<QAbstractItemModel*>(m_departments)}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &FiltersData::changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FiltersData::changed);
        connect(model, &QAbstractItemModel::rowsMoved, this, &FiltersData::changed);
        connect(model, &QAbstractItemModel::modelReset, this, &FiltersData::changed);
    }
}

// The delegated constructor has already connected the models, but nothing can be connected to
// changed yet, so this first fill goes unheard.
FiltersData::FiltersData(const FiltersLists& lists, QObject* parent) : FiltersData(parent) {
    assign(lists);
}

QList<AnyEmployeeFilter> FiltersData::entries() const {
    QList<AnyEmployeeFilter> all;
    all.reserve(m_statuses->rowCount() + m_positions->rowCount() + m_departments->rowCount());
    for (const StatusFilter& item : m_statuses->items())
        all.append(item);
    for (const PositionFilter& item : m_positions->items())
        all.append(item);
    for (const DepartmentFilter& item : m_departments->items())
        all.append(item);
    return all;
}

bool FiltersData::isEmpty() const {
    return m_statuses->rowCount() == 0 && m_positions->rowCount() == 0 && m_departments->rowCount() == 0;
}

void FiltersData::clear() {
    m_statuses->setItems({});
    m_positions->setItems({});
    m_departments->setItems({});
}

// The lists are replaced one after another and each model reports its own change, so changed can
// fire several times per call, and a slot run from an early one still finds the later lists with
// their previous items.
void FiltersData::assign(const FiltersLists& lists) {
    m_statuses->setItems(lists.statuses);
    m_positions->setItems(lists.positions);
    m_departments->setItems(lists.departments);
}

// Builds a snapshot that later changes to the models do not affect; sameAs and toJson both go
// through it. The values are positional and follow the field order of FiltersLists.
FiltersLists FiltersData::lists() const {
    return {m_statuses->items(), m_positions->items(), m_departments->items()};
}

boost::json::object filtersJson(const FiltersData* filters) {
    return filters ? filters->toJson() : FiltersLists().toJson();
}

AbsenceStats AbsenceStats::fromJson(const boost::json::object& o) {
    AbsenceStats s;
    s.staffCount = json::integer(o, "staffCount", 0);
    s.vacationsCount = json::integer(o, "vacationsCount", 0);
    s.decretCount = json::integer(o, "decretCount", 0);
    s.illCount = json::integer(o, "illCount", 0);
    s.workingCount = json::integer(o, "workingCount", 0);
    s.otherCount = json::integer(o, "otherCount", 0);
    s.restDayCount = json::integer(o, "restDayCount", 0);
    s.workTripCount = json::integer(o, "workTripCount", 0);
    s.suspendedCount = json::integer(o, "suspendedCount", 0);
    s.absentCount = json::integer(o, "absentCount", 0);
    s.leftWorkCount = json::integer(o, "leftWorkCount", 0);
    s.downtimeCount = json::integer(o, "downtimeCount", 0);
    s.militaryCount = json::integer(o, "militaryCount", 0);
    return s;
}

// staffCount has no entry, as it is the total and not a status. Zero counts stay in, except for
// otherCount: with all counts 0 the result has 11 entries, and with otherCount 2 it has 12. Each
// label has to match absenceStatusText to the letter, since a label is turned back into a status
// by exact comparison.
QList<QPair<QString, double>> AbsenceStats::asMap() const {
    QList<QPair<QString, double>> map{
        {QStringLiteral("Отпуск"), double(vacationsCount)},
        {QStringLiteral("Декрет"), double(decretCount)},
        {QStringLiteral("Больничный"), double(illCount)},
        {QStringLiteral("На работе"), double(workingCount)},
        {QStringLiteral("День отдыха"), double(restDayCount)},
        {QStringLiteral("Командировка"), double(workTripCount)},
        {QStringLiteral("Отстранение"), double(suspendedCount)},
        {QStringLiteral("Отсутствует"), double(absentCount)},
        {QStringLiteral("Прогул"), double(leftWorkCount)},
        {QStringLiteral("Простой"), double(downtimeCount)},
        {QStringLiteral("Служба в РА"), double(militaryCount)},
    };
    if (otherCount > 0)
        map.append({QStringLiteral("Неизвестная причина"), double(otherCount)});
    return map;
}

QString absenceStatusText(AbsenceStatus status) {
    switch (status) {
    case AbsenceStatus::work:
        return QStringLiteral("На работе");
    case AbsenceStatus::ill:
        return QStringLiteral("Больничный");
    case AbsenceStatus::vacation:
        return QStringLiteral("Отпуск");
    case AbsenceStatus::maternity:
        return QStringLiteral("Декрет");
    case AbsenceStatus::restDay:
        return QStringLiteral("День отдыха");
    case AbsenceStatus::workTrip:
        return QStringLiteral("Командировка");
    case AbsenceStatus::suspended:
        return QStringLiteral("Отстранение");
    case AbsenceStatus::absent:
        return QStringLiteral("Отсутствует");
    case AbsenceStatus::leftWork:
        return QStringLiteral("Прогул");
    case AbsenceStatus::downtime:
        return QStringLiteral("Простой");
    case AbsenceStatus::military:
        return QStringLiteral("Служба в РА");
    case AbsenceStatus::unknown:
        return QStringLiteral("Неизвестная причина");
    }
    return {};
}

// Walks the wire table for its statuses and ignores the wire text. The match is exact: "Отпуск"
// gives vacation, while "отпуск" gives none. A status missing from that table is not found even if
// it has a display text.
std::optional<AbsenceStatus> absenceStatusOfText(const QString& label) {
    for (const auto& [status, wire] : absenceStatusWire()) {
        if (absenceStatusText(status) == label)
            return status;
    }
    return std::nullopt;
}

} // namespace zanth::profile
