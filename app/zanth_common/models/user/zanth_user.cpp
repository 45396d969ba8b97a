#include "zanth_user.h"

#include "user_json_support.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/helpers.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QStringList>

namespace zanth {

namespace {

using json::optionalString;

void putText(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& text) {
    if (text)
        o[key] = json::fromQString(*text);
}

QString wireList(const QList<QString>& texts) {
    return texts.join(QStringLiteral(", "));
}

// A wire string that must be one of the table's; the error names the value and the choices.
template <typename E>
E requiredWire(const QList<std::pair<E, QString>>& table, const QString& text, const char* key) {
    if (const auto value = fromWire(table, text))
        return *value;
    QStringList choices;
    for (const auto& entry : table)
        choices << entry.second;
    throw json::ReadError("\"" + std::string(key) + "\": \"" + text.left(64).toStdString() +
                          "\" is none of " + wireList(choices).toStdString());
}

// The enumeration name as the full writer spells it, else the calendar's lower-case form.
std::optional<DazezEventParticipationStatus> readParticipationStatus(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    if (const auto byName = fromWire(participationStatusNames(), *text))
        return byName;
    return DazezEventParticipationStatusName::statusByName(text);
}

QString joinedNames(const ZanthUser& u) {
    return (u.surname + QLatin1Char(' ') + u.name + QLatin1Char(' ') + u.patronymic.value_or(QString()))
        .trimmed();
}

QString ruDayMonthYear(const QDateTime& value) {
    return value.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

ZanthUser::ZanthUser(std::optional<QString> userGuid)
    : guid(std::move(userGuid)), m_observed(std::make_shared<Observed>()) {}

ZanthUser ZanthUser::fromJson(const boost::json::value& value) {
    return fromJsonAt(value, 0);
}

ZanthUser ZanthUser::fromJson(const boost::json::object& object) {
    return readObject(object, 0);
}

ZanthUser ZanthUser::fromJsonAt(const boost::json::value& value, int depth) {
    if (value.is_string()) {
        ZanthUser user(json::toQString(value.get_string()));
        return user;
    }
    if (value.is_object())
        return readObject(value.get_object(), depth);
    return ZanthUser(QString());
}

ZanthUser ZanthUser::readObject(const boost::json::object& o, int depth) {
    ZanthUser u(optionalString(o, "guid"));
    u.createdAt = userjson::localDateOrNow(o, "localDateCreate");
    u.updatedAt = userjson::localDateOrNow(o, "localDateUpdate");
    u.upn = optionalString(o, "userPrincipalName");
    if (const auto* region = json::optionalObject(o, "region"))
        u.region = std::make_shared<const Region>(Region::fromJson(*region));
    u.name = json::string(o, "firstName");
    u.surname = json::string(o, "lastName");
    u.patronymic = optionalString(o, "middleName");
    u.role = optionalString(o, "titleDisplay");
    if (const auto* periods = json::optionalArray(o, "absencePeriods")) {
        QList<AbsencePeriod> list;
        list.reserve(static_cast<qsizetype>(periods->size()));
        for (const auto& element : *periods) {
            if (!element.is_object())
                throw json::ReadError("an element of \"absencePeriods\" is not an object");
            list.append(AbsencePeriod::fromJson(element.get_object()));
        }
        u.absencePeriods = std::move(list);
    }
    if (const auto status = optionalString(o, "absenceStatus"))
        u.absenceStatus = requiredWire(absenceStatusWire(), *status, "absenceStatus");
    u.absenceStatusDisplay = optionalString(o, "absenceStatusDisplay");
    u.absenceBeginDate = userjson::strictDate(o, "beginDate");
    u.absenceEndDate = userjson::strictDate(o, "endDate");
    u.contactName = optionalString(o, "contactName");
    u.participantRole = participantRoleFromWire(optionalString(o, "role"));
    u.userType = optionalString(o, "userType");
    u.displayName = optionalString(o, "displayName");
    u.distinguishedName = optionalString(o, "distinguishedName");
    u.rsvp = json::boolean(o, "rsvp", true);
    u.roleId = optionalString(o, "titleGuid");
    u.vacancy = optionalString(o, "vacancyDisplay");
    u.vacancyId = optionalString(o, "vacancyGuid");
    u.departmentType = optionalString(o, "persa");
    u.departmentSubType = optionalString(o, "subPersa");
    u.image = optionalString(o, "image");
    u.workTime = optionalString(o, "workTime");
    u.hasExternalData = json::boolean(o, "hasExternalData", false);
    u.birthDate = str2BirthDate(optionalString(o, "birthDate"));
    if (const auto state = optionalString(o, "state"))
        u.status = fromWire(userStatusWire(), *state).value_or(UserStatus::ACTIVE);
    u.email = optionalString(o, "email");
    u.postCode = optionalString(o, "postCode");
    u.internalNumber = optionalString(o, "personnelNumber");
    u.oldPersonalNumber = optionalString(o, "oldPersonalNumber");
    u.snils = optionalString(o, "snils");
    if (const auto marriage = optionalString(o, "materialStatus"))
        u.marriageStatus = fromWire(userMarriageStatusWire(), *marriage).value_or(UserMarriageStatus::SINGLE);
    if (const auto gender = optionalString(o, "gender"))
        u.gender = requiredWire(genderWire(), *gender, "gender");
    u.wageCategory = optionalString(o, "wageCategory");
    u.city = optionalString(o, "city");
    u.address = optionalString(o, "address");
    u.workPhone = optionalString(o, "workPhone");
    u.phone = Phone::fromJson(optionalString(o, "mobilePhone"));
    u.generalPc = optionalString(o, "generalPc");
    u.isBoss = json::boolean(o, "isBoss", false);
    if (const auto* boss = o.if_contains("boss"); !json::isAbsent(boss)) {
        if (depth >= kMaxBossDepth)
            throw json::ReadError("\"boss\" records nest deeper than " + std::to_string(kMaxBossDepth) +
                                  " levels");
        u.director = std::make_shared<const ZanthUser>(fromJsonAt(*boss, depth + 1));
    }
    u.bossGuid = optionalString(o, "bossGuid");
    if (const auto* unit = json::optionalObject(o, "unit"))
        u.department = Department::fromJson(*unit);
    if (const auto* badges = json::optionalArray(o, "badges")) {
        QList<ZanthBadge> list;
        list.reserve(static_cast<qsizetype>(badges->size()));
        for (const auto& element : *badges) {
            if (!element.is_object())
                throw json::ReadError("an element of \"badges\" is not an object");
            list.append(ZanthBadge::fromJson(element.get_object()));
        }
        u.setBadges(list);
    }
    u.departmentId = optionalString(o, "unitId");
    u.offsetTimeZone = optionalString(o, "offsetTimeZone");
    u.participationStatus = readParticipationStatus(optionalString(o, "status"));
    u.setWorkPlaceNumber(optionalString(o, "officeName"));
    u.setFavorite(json::boolean(o, "isFavourite", false));
    u.isVip = json::boolean(o, "isVip", false);
    return u;
}

ZanthUser ZanthUser::fromTaskMinData(const boost::json::object& map) {
    ZanthUser u(userjson::textFormOf(map, "guid").value_or(QString()));
    u.upn = userjson::textFormOf(map, "upn");
    u.name = userjson::textFormOf(map, "firstName").value_or(QString());
    u.surname = userjson::textFormOf(map, "lastName").value_or(QString());
    u.patronymic = userjson::textFormOf(map, "middleName");
    return u;
}

ZanthUser ZanthUser::fromMotivationRatingData(const boost::json::object& map) {
    ZanthUser u(userjson::textFormOf(map, "id").value_or(QString()));
    u.upn = userjson::textFormOf(map, "userPrincipalName");
    u.name = userjson::textFormOf(map, "firstName").value_or(QString());
    u.surname = userjson::textFormOf(map, "lastName").value_or(QString());
    u.patronymic = userjson::textFormOf(map, "middleName");
    return u;
}

ZanthUser ZanthUser::fromShareMatrixMessage(const QString& text) {
    const auto parsed = json::parse(text.toUtf8());
    if (!parsed)
        throw json::ReadError("the shared contact is not JSON");
    if (!parsed->is_object())
        throw json::ReadError("the shared contact is not a JSON object");
    const auto& map = parsed->get_object();
    ZanthUser u(userjson::textFormOf(map, "id").value_or(QString()));
    u.upn = userjson::textFormOf(map, "login");
    u.name = userjson::textFormOf(map, "name").value_or(QString());
    u.surname = userjson::textFormOf(map, "surname").value_or(QString());
    u.patronymic = userjson::textFormOf(map, "patronymic");
    u.image = userjson::textFormOf(map, "image");
    u.phone = Phone(userjson::textFormOf(map, "phone"));
    return u;
}

ZanthUser ZanthUser::copyWith(std::optional<QString> newGuid) const {
    ZanthUser copy = *this;
    copy.guid = std::move(newGuid);
    copy.m_observed = std::make_shared<Observed>();
    copy.setBadges(badges());
    copy.setWorkPlaceNumber(workPlaceNumber());
    copy.setFavorite(isFavorite());
    return copy;
}

boost::json::object ZanthUser::toJson() const {
    boost::json::object o;
    putText(o, "guid", guid);
    if (createdAt)
        o["localDateCreate"] = json::fromQString(dates::dateTime2UtcIso8601(*createdAt));
    if (updatedAt)
        o["localDateUpdate"] = json::fromQString(dates::dateTime2UtcIso8601(*updatedAt));
    putText(o, "userPrincipalName", upn);
    if (region)
        o["region"] = region->toJson();
    o["firstName"] = json::fromQString(name);
    o["lastName"] = json::fromQString(surname);
    putText(o, "middleName", patronymic);
    putText(o, "titleDisplay", role);
    if (absencePeriods) {
        boost::json::array list;
        for (const auto& period : *absencePeriods)
            list.push_back(period.toJson());
        o["absencePeriods"] = std::move(list);
    }
    if (absenceStatus)
        o["absenceStatus"] = json::fromQString(wireOf(absenceStatusWire(), *absenceStatus));
    putText(o, "absenceStatusDisplay", absenceStatusDisplay);
    if (absenceBeginDate)
        o["beginDate"] = json::fromQString(userjson::isoAsStored(*absenceBeginDate));
    if (absenceEndDate)
        o["endDate"] = json::fromQString(userjson::isoAsStored(*absenceEndDate));
    putText(o, "contactName", contactName);
    o["role"] = json::fromQString(participantRoleWire(participantRole));
    putText(o, "userType", userType);
    putText(o, "displayName", displayName);
    putText(o, "distinguishedName", distinguishedName);
    o["rsvp"] = rsvp;
    putText(o, "titleGuid", roleId);
    putText(o, "vacancyDisplay", vacancy);
    putText(o, "vacancyGuid", vacancyId);
    putText(o, "persa", departmentType);
    putText(o, "subPersa", departmentSubType);
    putText(o, "image", image);
    putText(o, "workTime", workTime);
    o["hasExternalData"] = hasExternalData;
    putText(o, "birthDate", birthDate2Str(birthDate));
    o["state"] = json::fromQString(wireOf(userStatusWire(), status));
    putText(o, "email", email);
    putText(o, "postCode", postCode);
    putText(o, "personnelNumber", internalNumber);
    putText(o, "oldPersonalNumber", oldPersonalNumber);
    putText(o, "snils", snils);
    o["materialStatus"] = json::fromQString(wireOf(userMarriageStatusWire(), marriageStatus));
    o["gender"] = json::fromQString(wireOf(genderWire(), gender));
    putText(o, "wageCategory", wageCategory);
    putText(o, "city", city);
    putText(o, "address", address);
    putText(o, "workPhone", workPhone);
    if (phone)
        putText(o, "mobilePhone", phone->phone());
    putText(o, "generalPc", generalPc);
    o["isBoss"] = isBoss;
    if (director)
        o["boss"] = director->toJson();
    putText(o, "bossGuid", bossGuid);
    if (department)
        o["unit"] = department->toJson();
    boost::json::array badgeList;
    for (const auto& badge : badges())
        badgeList.push_back(badge.toJson());
    o["badges"] = std::move(badgeList);
    putText(o, "unitId", departmentId);
    putText(o, "offsetTimeZone", offsetTimeZone);
    if (participationStatus)
        o["status"] = json::fromQString(wireOf(participationStatusNames(), *participationStatus));
    putText(o, "officeName", workPlaceNumber());
    o["isFavourite"] = isFavorite();
    o["isVip"] = isVip;
    return o;
}

boost::json::object ZanthUser::taskUserJson() const {
    boost::json::object o;
    putText(o, "guid", guid);
    putText(o, "upn", upn);
    o["firstName"] = json::fromQString(name);
    o["lastName"] = json::fromQString(surname);
    putText(o, "middleName", patronymic);
    return o;
}

QString ZanthUser::matrixShareUserJsonEncoded() const {
    boost::json::object o;
    putText(o, "id", guid);
    putText(o, "login", upn);
    o["name"] = json::fromQString(name);
    o["surname"] = json::fromQString(surname);
    putText(o, "patronymic", patronymic);
    putText(o, "image", image);
    if (phone)
        putText(o, "phone", phone->phone());
    return json::serialize(o);
}

QString ZanthUser::toString() const {
    QStringList badgeTexts;
    for (const auto& badge : badges())
        badgeTexts << badge.toString();
    return QStringLiteral("badges: [") + badgeTexts.join(QStringLiteral(", ")) +
           QStringLiteral("],\nworkPlaceNumber: ") + workPlaceNumber().value_or(QStringLiteral("null")) +
           QStringLiteral(",\nisFavorite: ") +
           (isFavorite() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("\n    ");
}

QString ZanthUser::fullName() const {
    if (!email || !name.isEmpty() || !surname.isEmpty())
        return joinedNames(*this);
    return *email;
}

QString ZanthUser::safeFullName() const {
    return joinedNames(*this);
}

QString ZanthUser::nameSurname() const {
    return surname + QLatin1Char(' ') + name;
}

QString ZanthUser::shortName() const {
    QString text = surname;
    if (!name.isEmpty())
        text += QLatin1Char(' ') + name.left(1) + QLatin1Char('.');
    if (patronymic && !patronymic->isEmpty())
        text += QLatin1Char(' ') + patronymic->left(1) + QLatin1Char('.');
    return text;
}

QString ZanthUser::initials() const {
    if (email && name.isEmpty() && surname.isEmpty())
        return QStringLiteral("@");
    return helpers::initialsFromString(fullName(), 2);
}

bool ZanthUser::isMainOffice() const {
    return departmentType == QStringLiteral("0000");
}

std::optional<QString> ZanthUser::matrixUpn() const {
    if (!upn)
        return std::nullopt;
    return QString(*upn).replace(QLatin1Char('@'), QLatin1Char('_'));
}

bool ZanthUser::hasPhone() const {
    return phone && phone->phone() && !phone->phone()->isEmpty() && phone->isValid();
}

QString ZanthUser::workPhoneDigits() const {
    if (!workPhone || workPhone->isEmpty())
        return {};
    static const QRegularExpression digits(QStringLiteral(R"([.\d]+)"));
    QString out;
    auto it = digits.globalMatch(*workPhone);
    while (it.hasNext())
        out += it.next().captured(0);
    return out;
}

std::optional<QString> ZanthUser::absenceNiceDates() const {
    if (absenceBeginDate && absenceEndDate)
        return ruDayMonthYear(*absenceBeginDate) + QStringLiteral(" - ") + ruDayMonthYear(*absenceEndDate);
    if (absenceBeginDate)
        return QStringLiteral("с ") + ruDayMonthYear(*absenceBeginDate);
    if (absenceEndDate)
        return QStringLiteral("по ") + ruDayMonthYear(*absenceEndDate);
    return std::nullopt;
}

bool ZanthUser::operator==(const ZanthUser& o) const {
    const bool directorsEqual =
        (!director && !o.director) ||
        (director && o.director && (director == o.director || *director == *o.director));
    return guid == o.guid && name == o.name && surname == o.surname && createdAt == o.createdAt &&
           updatedAt == o.updatedAt && roleId == o.roleId && vacancy == o.vacancy &&
           vacancyId == o.vacancyId && workTime == o.workTime && hasExternalData == o.hasExternalData &&
           status == o.status && postCode == o.postCode && oldPersonalNumber == o.oldPersonalNumber &&
           snils == o.snils && marriageStatus == o.marriageStatus && gender == o.gender &&
           wageCategory == o.wageCategory && city == o.city && address == o.address &&
           generalPc == o.generalPc && isBoss == o.isBoss && bossGuid == o.bossGuid &&
           departmentId == o.departmentId && departmentType == o.departmentType &&
           departmentSubType == o.departmentSubType && upn == o.upn && patronymic == o.patronymic &&
           image == o.image && role == o.role && birthDate == o.birthDate && email == o.email &&
           internalNumber == o.internalNumber &&
           (phone ? phone->phone() : std::nullopt) == (o.phone ? o.phone->phone() : std::nullopt) &&
           workPhone == o.workPhone && directorsEqual && department == o.department &&
           workPlaceNumber() == o.workPlaceNumber() && isFavorite() == o.isFavorite() && isVip == o.isVip &&
           region == o.region && participantRole == o.participantRole && userType == o.userType &&
           displayName == o.displayName && distinguishedName == o.distinguishedName && rsvp == o.rsvp &&
           badges() == o.badges() && contactName == o.contactName && absencePeriods == o.absencePeriods &&
           absenceStatus == o.absenceStatus && absenceStatusDisplay == o.absenceStatusDisplay &&
           absenceBeginDate == o.absenceBeginDate && absenceEndDate == o.absenceEndDate;
}

size_t qHash(const ZanthUser& u, size_t seed) {
    // A subset of the compared values: equal users still hash alike.
    return qHashMulti(seed, u.guid.value_or(QString()), u.name, u.surname, u.upn.value_or(QString()),
                      u.email.value_or(QString()), u.createdAt.value_or(QDateTime()), u.isFavorite(), u.isVip,
                      static_cast<int>(u.status), static_cast<int>(u.gender));
}

std::optional<QDate> str2BirthDate(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char('.'));
    const auto number = [&](qsizetype index) -> std::optional<qint64> {
        if (index >= parts.size())
            return std::nullopt;
        bool ok = false;
        const qint64 value = parts.at(index).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    };
    const qint64 day = number(0).value_or(1);
    const qint64 month = number(1).value_or(1);
    const qint64 year = parts.size() >= 3 ? number(2).value_or(1960) : 1;
    // A placeholder such as "00.00.0000", or a date outside years 1 to 9999, is no birth date;
    // the record it came with stands.
    constexpr qint64 kMaxDays = 4'000'000;
    constexpr qint64 kMaxMonths = 120'000;
    if (year < 1 || year > 9999 || month < -kMaxMonths || month > kMaxMonths || day < -kMaxDays ||
        day > kMaxDays)
        return std::nullopt;
    // The calendar rolls over like a date constructor: day 31 of June is 1 July.
    const qint64 monthIndex = year * 12 + (month - 1);
    const qint64 normYear = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int normMonth = static_cast<int>(monthIndex - normYear * 12) + 1;
    const QDate first(static_cast<int>(normYear), normMonth, 1);
    const QDate date = first.isValid() ? first.addDays(day - 1) : QDate();
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return date;
}

std::optional<QString> birthDate2Str(const std::optional<QDate>& date) {
    if (!date)
        return std::nullopt;
    return QStringLiteral("%1.%2.%3")
        .arg(date->day(), 2, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->year());
}

boost::json::object user2MinUserJson(const ZanthUser& u) {
    boost::json::object o;
    o["lastName"] = json::fromQString(u.surname);
    o["firstName"] = json::fromQString(u.name);
    o["middleName"] = userjson::orNull(u.patronymic);
    o["role"] = json::fromQString(participantRoleWire(u.participantRole));
    o["userPrincipalName"] = userjson::orNull(u.upn);
    o["email"] = userjson::orNull(u.email);
    putText(o, "userType", u.userType);
    putText(o, "distinguishedName", u.distinguishedName);
    if (u.participationStatus)
        o["status"] =
            json::fromQString(DazezEventParticipationStatusName::calendarName(*u.participationStatus));
    return o;
}

std::optional<boost::json::object> user2MinUserJsonNullable(const std::optional<ZanthUser>& user) {
    if (!user)
        return std::nullopt;
    const ZanthUser& u = *user;
    boost::json::object o;
    o["lastName"] = json::fromQString(u.surname);
    o["firstName"] = json::fromQString(u.name);
    o["middleName"] = userjson::orNull(u.patronymic);
    o["userPrincipalName"] = userjson::orNull(u.upn);
    o["email"] = userjson::orNull(u.email);
    putText(o, "userType", u.userType);
    putText(o, "distinguishedName", u.distinguishedName);
    o["role"] = json::fromQString(participantRoleWire(u.participantRole));
    if (u.participationStatus)
        o["status"] =
            json::fromQString(DazezEventParticipationStatusName::calendarName(*u.participationStatus));
    return o;
}

boost::json::array users2MinUsersJson(const QList<ZanthUser>& users) {
    boost::json::array list;
    for (const auto& user : users)
        list.push_back(user2MinUserJson(user));
    return list;
}

std::optional<boost::json::object> user2TaskUserJsonNullable(const std::optional<ZanthUser>& user) {
    if (!user)
        return std::nullopt;
    return user->taskUserJson();
}

std::optional<ZanthUser> taskUserJson2UserNullable(const boost::json::object* map) {
    if (!map)
        return std::nullopt;
    return ZanthUser::fromTaskMinData(*map);
}

std::optional<QString> user2Upn(const std::optional<ZanthUser>& user) {
    if (!user)
        return std::nullopt;
    return user->upn;
}

} // namespace zanth
