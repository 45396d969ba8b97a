#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zanth {

enum class AbsenceStatus {
    work,
    ill,
    vacation,
    maternity,
    restDay,
    workTrip,
    suspended,
    absent,
    leftWork,
    downtime,
    military,
    unknown
};
enum class ParticipantRole { chair, required, optional, non };
enum class UserStatus { ACTIVE, FIRED, BLOCKED };
enum class UserMarriageStatus { SINGLE, MARRIED, CIVIL_MARRIED, WIDOW, DIVORCED };
enum class Gender { MALE, FEMALE };
enum class DepartmentType { oo, go, c, d, o, rf, p, okbky, doo, y, esc, unknown };
enum class ContactsTabType { all, favorites, departments };

// A meeting participant's answer.
enum class DazezEventParticipationStatus { ACCEPTED, NEEDS_ACTION, DECLINED, DELEGATED, TENTATIVE, UNKNOWN };

// Each enumeration's values with their wire strings, in declaration order.
const QList<std::pair<AbsenceStatus, QString>>& absenceStatusWire();
const QList<std::pair<UserStatus, QString>>& userStatusWire();
const QList<std::pair<UserMarriageStatus, QString>>& userMarriageStatusWire();
const QList<std::pair<Gender, QString>>& genderWire();
const QList<std::pair<DepartmentType, QString>>& departmentTypeWire();
// The upper-case enumeration names.
const QList<std::pair<DazezEventParticipationStatus, QString>>& participationStatusNames();

template <typename E> QString wireOf(const QList<std::pair<E, QString>>& table, E value) {
    for (const auto& [v, text] : table) {
        if (v == value)
            return text;
    }
    return {};
}

template <typename E>
std::optional<E> fromWire(const QList<std::pair<E, QString>>& table, const QString& text) {
    for (const auto& [v, wire] : table) {
        if (wire == text)
            return v;
    }
    return std::nullopt;
}

// "chair", "req-participant", "opt-participant", "non-participant".
QString participantRoleWire(ParticipantRole role);
// Anything but the three other wire strings is `required`.
ParticipantRole participantRoleFromWire(const std::optional<QString>& text);

struct DazezEventParticipationStatusName {
    // The calendar's lower-case forms; any other text is UNKNOWN.
    static std::optional<DazezEventParticipationStatus> statusByName(const std::optional<QString>& text);
    // "accepted", "needs-action", …; "" for UNKNOWN.
    static QString calendarName(DazezEventParticipationStatus status);
};

struct ContactsTabTypeExt {
    static QList<ContactsTabType> getViewTabList();
    // Indexes outside 0..2 give `all`.
    static ContactsTabType typeByIndex(int index);
    static int getIndex(ContactsTabType type);
};

} // namespace zanth
