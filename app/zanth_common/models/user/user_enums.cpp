#include "user_enums.h"

namespace zanth {

const QList<std::pair<AbsenceStatus, QString>>& absenceStatusWire() {
    static const QList<std::pair<AbsenceStatus, QString>> table{
        {AbsenceStatus::work, QStringLiteral("ON_WORK")},
        {AbsenceStatus::ill, QStringLiteral("ILL")},
        {AbsenceStatus::vacation, QStringLiteral("VACATION")},
        {AbsenceStatus::maternity, QStringLiteral("MATERNITY")},
        {AbsenceStatus::restDay, QStringLiteral("REST_DAY")},
        {AbsenceStatus::workTrip, QStringLiteral("WORK_TRIP")},
        {AbsenceStatus::suspended, QStringLiteral("SUSPENDED")},
        {AbsenceStatus::absent, QStringLiteral("ABSENT")},
        {AbsenceStatus::leftWork, QStringLiteral("LEFT_WORK")},
        {AbsenceStatus::downtime, QStringLiteral("DOWNTIME")},
        {AbsenceStatus::military, QStringLiteral("MILITARY")},
        {AbsenceStatus::unknown, QStringLiteral("OTHER")},
    };
    return table;
}

const QList<std::pair<UserStatus, QString>>& userStatusWire() {
    static const QList<std::pair<UserStatus, QString>> table{
        {UserStatus::ACTIVE, QStringLiteral("ACTIVE")},
        {UserStatus::FIRED, QStringLiteral("FIRED")},
        {UserStatus::BLOCKED, QStringLiteral("BLOCKED")},
    };
    return table;
}

const QList<std::pair<UserMarriageStatus, QString>>& userMarriageStatusWire() {
    static const QList<std::pair<UserMarriageStatus, QString>> table{
        {UserMarriageStatus::SINGLE, QStringLiteral("SINGLE")},
        {UserMarriageStatus::MARRIED, QStringLiteral("MARRIED")},
        {UserMarriageStatus::CIVIL_MARRIED, QStringLiteral("CIVIL_MARRIED")},
        {UserMarriageStatus::WIDOW, QStringLiteral("WIDOW")},
        {UserMarriageStatus::DIVORCED, QStringLiteral("DIVORCED")},
    };
    return table;
}

const QList<std::pair<Gender, QString>>& genderWire() {
    static const QList<std::pair<Gender, QString>> table{
        {Gender::MALE, QStringLiteral("MALE")},
        {Gender::FEMALE, QStringLiteral("FEMALE")},
    };
    return table;
}

const QList<std::pair<DepartmentType, QString>>& departmentTypeWire() {
    static const QList<std::pair<DepartmentType, QString>> table{
        {DepartmentType::oo, QStringLiteral("OO")},   {DepartmentType::go, QStringLiteral("GO")},
        {DepartmentType::c, QStringLiteral("C")},     {DepartmentType::d, QStringLiteral("D")},
        {DepartmentType::o, QStringLiteral("O")},     {DepartmentType::rf, QStringLiteral("RF")},
        {DepartmentType::p, QStringLiteral("P")},     {DepartmentType::okbky, QStringLiteral("OKBKY")},
        {DepartmentType::doo, QStringLiteral("DO")},  {DepartmentType::y, QStringLiteral("Y")},
        {DepartmentType::esc, QStringLiteral("ESC")}, {DepartmentType::unknown, QStringLiteral("UNKNOWN")},
    };
    return table;
}

const QList<std::pair<DazezEventParticipationStatus, QString>>& participationStatusNames() {
    static const QList<std::pair<DazezEventParticipationStatus, QString>> table{
        {DazezEventParticipationStatus::ACCEPTED, QStringLiteral("ACCEPTED")},
        {DazezEventParticipationStatus::NEEDS_ACTION, QStringLiteral("NEEDS_ACTION")},
        {DazezEventParticipationStatus::DECLINED, QStringLiteral("DECLINED")},
        {DazezEventParticipationStatus::DELEGATED, QStringLiteral("DELEGATED")},
        {DazezEventParticipationStatus::TENTATIVE, QStringLiteral("TENTATIVE")},
        {DazezEventParticipationStatus::UNKNOWN, QStringLiteral("UNKNOWN")},
    };
    return table;
}

QString participantRoleWire(ParticipantRole role) {
    switch (role) {
    case ParticipantRole::chair:
        return QStringLiteral("chair");
    case ParticipantRole::required:
        return QStringLiteral("req-participant");
    case ParticipantRole::optional:
        return QStringLiteral("opt-participant");
    case ParticipantRole::non:
        return QStringLiteral("non-participant");
    }
    return QStringLiteral("req-participant");
}

ParticipantRole participantRoleFromWire(const std::optional<QString>& text) {
    if (!text)
        return ParticipantRole::required;
    if (*text == QLatin1String("opt-participant"))
        return ParticipantRole::optional;
    if (*text == QLatin1String("non-participant"))
        return ParticipantRole::non;
    if (*text == QLatin1String("chair"))
        return ParticipantRole::chair;
    return ParticipantRole::required;
}

std::optional<DazezEventParticipationStatus>
DazezEventParticipationStatusName::statusByName(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    static const QList<std::pair<DazezEventParticipationStatus, QLatin1String>> names{
        {DazezEventParticipationStatus::ACCEPTED, QLatin1String("accepted")},
        {DazezEventParticipationStatus::NEEDS_ACTION, QLatin1String("needs-action")},
        {DazezEventParticipationStatus::DECLINED, QLatin1String("declined")},
        {DazezEventParticipationStatus::DELEGATED, QLatin1String("delegated")},
        {DazezEventParticipationStatus::TENTATIVE, QLatin1String("tentative")},
    };
    for (const auto& [status, name] : names) {
        if (*text == name)
            return status;
    }
    return DazezEventParticipationStatus::UNKNOWN;
}

QString DazezEventParticipationStatusName::calendarName(DazezEventParticipationStatus status) {
    switch (status) {
    case DazezEventParticipationStatus::ACCEPTED:
        return QStringLiteral("accepted");
    case DazezEventParticipationStatus::NEEDS_ACTION:
        return QStringLiteral("needs-action");
    case DazezEventParticipationStatus::DECLINED:
        return QStringLiteral("declined");
    case DazezEventParticipationStatus::DELEGATED:
        return QStringLiteral("delegated");
    case DazezEventParticipationStatus::TENTATIVE:
        return QStringLiteral("tentative");
    case DazezEventParticipationStatus::UNKNOWN:
        return {};
    }
    return {};
}

QList<ContactsTabType> ContactsTabTypeExt::getViewTabList() {
    return {ContactsTabType::all, ContactsTabType::favorites, ContactsTabType::departments};
}

ContactsTabType ContactsTabTypeExt::typeByIndex(int index) {
    const QList<ContactsTabType> tabs = getViewTabList();
    if (index < 0 || index >= tabs.size())
        return ContactsTabType::all;
    return tabs.at(index);
}

int ContactsTabTypeExt::getIndex(ContactsTabType type) {
    const qsizetype index = getViewTabList().indexOf(type);
    return index < 0 ? 0 : static_cast<int>(index);
}

} // namespace zanth
