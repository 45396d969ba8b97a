#pragma once

#include "absence_period.h"
#include "department.h"
#include "login_domain.h"
#include "phone.h"
#include "region.h"
#include "user_enums.h"
#include "zanth_badge.h"
#include "zanth_common/utils/json.h"

#include <QBindable>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace zanth {

// The record of an employee that the whole application shares. Every field is a plain value
// except `badges`, `workPlaceNumber` and `isFavorite`, which are observable; copies of a
// record share those three (copyWith makes new ones).
class ZanthUser {
public:
    // How deep "boss" records may nest; a deeper chain makes the reading fail.
    static constexpr int kMaxBossDepth = 8;

    explicit ZanthUser(std::optional<QString> guid = std::nullopt);

    // A text is a user with that guid; an object is read in full; any other value is a user
    // with an empty guid. Throws json::ReadError on a malformed object.
    static ZanthUser fromJson(const boost::json::value& value);
    static ZanthUser fromJson(const boost::json::object& object);
    // The short user of the task service ("guid", "upn", "firstName", "lastName", "middleName").
    static ZanthUser fromTaskMinData(const boost::json::object& map);
    // The points-motivation rating's user: "id" and "userPrincipalName" for guid and upn.
    static ZanthUser fromMotivationRatingData(const boost::json::object& map);
    // The contact shared in a chat message; throws json::ReadError when it is no JSON object.
    static ZanthUser fromShareMatrixMessage(const QString& text);

    ZanthUser copyWith(std::optional<QString> newGuid) const;

    // The full form: every key of the record.
    boost::json::object toJson() const;
    // The task service's short user; absent values left out.
    boost::json::object taskUserJson() const;
    // The JSON text of a contact shared in a chat; absent values left out.
    QString matrixShareUserJsonEncoded() const;
    QString toString() const;

    // Derived values.
    QString fullName() const;
    QString safeFullName() const;
    QString nameSurname() const;
    QString shortName() const;
    QString initials() const;
    // The signed-in user is the one with this login, or else with this mail address.
    bool isCurrentUser(const std::optional<QString>& currentUpn,
                       const std::optional<QString>& currentEmail) const;
    bool isMainOffice() const;
    std::optional<QString> matrixUpn() const;
    bool hasPhone() const;
    QString workPhoneDigits() const;
    std::optional<QString> absenceNiceDates() const;

    // Observable fields.
    QList<ZanthBadge> badges() const { return m_observed->badges.value(); }
    void setBadges(const QList<ZanthBadge>& badges) { m_observed->badges = badges; }
    QBindable<QList<ZanthBadge>> bindableBadges() { return &m_observed->badges; }
    std::optional<QString> workPlaceNumber() const { return m_observed->workPlaceNumber.value(); }
    void setWorkPlaceNumber(const std::optional<QString>& place) { m_observed->workPlaceNumber = place; }
    QBindable<std::optional<QString>> bindableWorkPlaceNumber() { return &m_observed->workPlaceNumber; }
    bool isFavorite() const { return m_observed->isFavorite.value(); }
    void setFavorite(bool favorite) { m_observed->isFavorite = favorite; }
    QBindable<bool> bindableIsFavorite() { return &m_observed->isFavorite; }

    bool operator==(const ZanthUser& other) const;

    std::optional<QString> guid;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> upn;
    // Compared by identity: two readings of one region are different regions.
    std::shared_ptr<const Region> region;
    QString name;
    QString surname;
    std::optional<QString> patronymic;
    std::optional<QString> role;
    std::optional<QList<AbsencePeriod>> absencePeriods;
    std::optional<AbsenceStatus> absenceStatus;
    std::optional<QString> absenceStatusDisplay;
    std::optional<QDateTime> absenceBeginDate;
    std::optional<QDateTime> absenceEndDate;
    std::optional<QString> contactName;
    ParticipantRole participantRole = ParticipantRole::required;
    std::optional<QString> userType;
    std::optional<QString> displayName;
    std::optional<QString> distinguishedName;
    bool rsvp = true;
    std::optional<QString> roleId;
    std::optional<QString> vacancy;
    std::optional<QString> vacancyId;
    std::optional<QString> departmentType;
    std::optional<QString> departmentSubType;
    std::optional<QString> image;
    std::optional<QString> workTime;
    bool hasExternalData = false;
    std::optional<QDate> birthDate;
    UserStatus status = UserStatus::ACTIVE;
    std::optional<QString> email;
    std::optional<QString> postCode;
    std::optional<QString> internalNumber;
    std::optional<QString> oldPersonalNumber;
    std::optional<QString> snils;
    UserMarriageStatus marriageStatus = UserMarriageStatus::SINGLE;
    Gender gender = Gender::MALE;
    std::optional<QString> wageCategory;
    std::optional<QString> city;
    std::optional<QString> address;
    std::optional<QString> workPhone;
    std::optional<Phone> phone;
    std::optional<QString> generalPc;
    bool isBoss = false;
    std::shared_ptr<const ZanthUser> director;
    std::optional<QString> bossGuid;
    std::optional<Department> department;
    std::optional<QString> departmentId;
    std::optional<QString> offsetTimeZone;
    std::optional<DazezEventParticipationStatus> participationStatus;
    bool isVip = false;

private:
    struct Observed {
        QProperty<QList<ZanthBadge>> badges;
        QProperty<std::optional<QString>> workPlaceNumber;
        QProperty<bool> isFavorite{false};
    };

    static ZanthUser fromJsonAt(const boost::json::value& value, int depth);
    static ZanthUser readObject(const boost::json::object& o, int depth);

    std::shared_ptr<Observed> m_observed;
};

size_t qHash(const ZanthUser& user, size_t seed = 0);

// Birth dates travel as day.month.year; one outside years 1 to 9999 reads as none.
std::optional<QDate> str2BirthDate(const std::optional<QString>& text);
std::optional<QString> birthDate2Str(const std::optional<QDate>& date);

// The calendar service's short participant.
boost::json::object user2MinUserJson(const ZanthUser& user);
// The same keys for the event's organiser; absent for an absent user.
std::optional<boost::json::object> user2MinUserJsonNullable(const std::optional<ZanthUser>& user);
boost::json::array users2MinUsersJson(const QList<ZanthUser>& users);
std::optional<boost::json::object> user2TaskUserJsonNullable(const std::optional<ZanthUser>& user);
std::optional<ZanthUser> taskUserJson2UserNullable(const boost::json::object* map);
std::optional<QString> user2Upn(const std::optional<ZanthUser>& user);

} // namespace zanth
