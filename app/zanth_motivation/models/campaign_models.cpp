/*
 * Reads campaigns, tasks and task reports from JSON, writes them back under the same keys, and
 * derives the Russian texts, marks and deadlines shown for them. Enum values pass through code
 * tables searched in both directions, so reading and writing share one spelling. A bad nested
 * record throws json::ReadError through the record around it, so a caller gets a whole record or
 * none. Deadline texts are worked out at call time from localDeadlineDate and clock::now(), so the
 * same record can change its text as time passes. The state kept between calls is the time zone
 * cached in detail::localDate.
 */
#include "campaign_models.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"

#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace zanth::motivation {

namespace {

// One row of a two-way table: codeOf searches it by value, valueOf by code. The rows point at
// string literals, so nothing is owned or freed.
template <typename E> struct Code {
    E value;
    const char* code;
};

// These spellings are repeated as literals in campaignsFilterCodes; a changed code has to be
// changed there too.
const Code<MotivationCampaignType> kCampaignTypes[] = {{MotivationCampaignType::shortTerm, "SHORT_TERM"},
                                                       {MotivationCampaignType::longTerm, "LONG_TERM"},
                                                       {MotivationCampaignType::competition, "COMPETITION"}};
const Code<MotivationCampaignStatus> kCampaignStatuses[] = {{MotivationCampaignStatus::completed, "COMPLETED"},
                                                            {MotivationCampaignStatus::draft, "DRAFT"},
                                                            {MotivationCampaignStatus::created, "CREATED"}};
// Unlike the other tables, these codes are in camel case. The comparison is case-sensitive, so
// "VERYEASY" would not be found.
const Code<MotivationTaskComplexity> kComplexities[] = {{MotivationTaskComplexity::veryEasy, "veryEasy"},
                                                        {MotivationTaskComplexity::easy, "easy"},
                                                        {MotivationTaskComplexity::medium, "medium"},
                                                        {MotivationTaskComplexity::hard, "hard"},
                                                        {MotivationTaskComplexity::veryHard, "veryHard"}};
const Code<MotivationTaskConfirmationType> kConfirmations[] = {{MotivationTaskConfirmationType::manual, "MANUAL"},
                                                               {MotivationTaskConfirmationType::automatic, "AUTOMATIC"}};
const Code<MotivationTaskExecutionType> kExecutionTypes[] = {{MotivationTaskExecutionType::unlimited, "UNLIMITED"},
                                                             {MotivationTaskExecutionType::fixed, "FIXED"}};
// Several codes differ from the enumerator names: created travels as NEW, processing as
// CONSIDERATION, awarded as POINTS_AWARDED. Take the code from the row, not from the name.
const Code<MotivationTaskExecutionStatus> kExecutionStatuses[] = {
    {MotivationTaskExecutionStatus::all, "ALL"},
    {MotivationTaskExecutionStatus::created, "NEW"},
    {MotivationTaskExecutionStatus::rejected, "REJECT"},
    {MotivationTaskExecutionStatus::processing, "CONSIDERATION"},
    {MotivationTaskExecutionStatus::awardedCompetition, "COMPETITION_TASK_COMPLETED"},
    {MotivationTaskExecutionStatus::awarded, "POINTS_AWARDED"},
    {MotivationTaskExecutionStatus::verification, "VERIFICATION"},
    {MotivationTaskExecutionStatus::verificationFailed, "VERIFICATION_FAILED"},
    {MotivationTaskExecutionStatus::draft, "DRAFT"}};

// The array reference lets the compiler deduce the row count, so a table can grow without a size
// to keep in step.
template <typename E, std::size_t N> QString codeOf(const Code<E> (&table)[N], E value) {
    for (const Code<E>& c : table)
        if (c.value == value)
            return QString::fromLatin1(c.code);
    // Reached when the value has no row. A new enumerator without a row would compile and be
    // written as an empty code, which valueOf then does not find on reading.
    return {};
}

// Linear search with an exact match; the first row wins, so codes within one table must stay
// distinct.
template <typename E, std::size_t N> std::optional<E> valueOf(const Code<E> (&table)[N], const QString& code) {
    for (const Code<E>& c : table)
        if (code == QLatin1String(c.code))
            return c.value;
    return std::nullopt;
}

// Optional mode: absent gives nothing, a text outside the codes fails the record.
template <typename E, std::size_t N>
std::optional<E> optionalEnum(const Code<E> (&table)[N], const boost::json::object& o, boost::json::string_view key) {
    // The text stays apart from its meaning so that two cases remain distinct: no text returns
    // nothing and lets the caller pick a default, while a text without a row reaches the throw.
    const std::optional<QString> text = json::optionalString(o, key);
    if (!text)
        return std::nullopt;
    if (auto value = valueOf(table, *text))
        return value;
    throw json::ReadError("unknown " + std::string(key) + " \"" + text->toStdString() + "\"");
}

// Follows the same rule as optionalEnum, but the texts belong to publishStatusFromText and not to
// a table here. Campaigns and tasks turn the absent case into draft.
std::optional<PublishStatus> readPublishStatus(const boost::json::object& o) {
    const std::optional<QString> text = json::optionalString(o, "publishStatus");
    if (!text)
        return std::nullopt;
    if (auto value = publishStatusFromText(*text))
        return value;
    throw json::ReadError("unknown publishStatus \"" + text->toStdString() + "\"");
}

// Shared by the toJson of campaigns and tasks. The keys must match those read in both fromJson
// methods. Zero and false are written out too, not left off.
void putCounters(boost::json::object& o, bool isViewed, bool isFavorite, bool isLiked, std::int64_t views,
                 std::int64_t likes, std::int64_t shares) {
    o["isViewed"] = isViewed;
    o["isFavorite"] = isFavorite;
    o["isLiked"] = isLiked;
    o["viewsCount"] = views;
    o["likesCount"] = likes;
    o["shareCount"] = shares;
}

// Strict parsing rejects malformed addresses instead of repairing them. A text without a scheme,
// such as "example.org/abc", does not count as an address, so linkAsRoomId takes it whole as the
// room id.
bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

namespace detail {

// Absence is checked before reading, so a record without an id fails instead of passing with the
// fallback 0, which is also the default of the id fields.
std::int64_t requiredId(const boost::json::object& o) {
    if (json::isAbsent(o.if_contains("id")))
        throw json::ReadError("\"id\" is missing");
    return json::integer(o, "id", 0);
}

// Keeps "not given" apart from a real 0. With lNumberExecutions absent the field stays empty and
// toJson leaves the key out; with 0 it holds 0 and is written back.
std::optional<std::int64_t> optionalInteger(const boost::json::object& o, boost::json::string_view key) {
    if (json::isAbsent(o.if_contains(key)))
        return std::nullopt;
    return json::integer(o, key, 0);
}

// Reads a date in two ways: a text that utcIso8601Msecs recognises becomes milliseconds without
// building a QString, and other texts go through the general parser. Both ways use the cached
// zone.
std::optional<QDateTime> localDate(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* value = o.if_contains(key);
    if (!value || value->is_null())
        return std::nullopt;
    // A value that is no string skips the quick way and goes on to json::optionalString, which
    // decides how the wrong kind is reported.
    const std::optional<std::int64_t> fast =
        value->is_string() ? dates::utcIso8601Msecs(std::string_view(value->get_string().data(), value->get_string().size()))
                           : std::nullopt;
    const std::optional<QString> text = fast ? std::nullopt : json::optionalString(o, key);
    if (!fast && !text)
        return std::nullopt;
    // Asking the C library for local time at each date stats the zone file every time: a page of
    // a thousand operations reads the system zone once, again only when TZ changes.
    static QByteArray readTz;
    // Starts out invalid, so the first date read fills it whatever TZ holds. readTz must be
    // updated together with it, or a later change of TZ would be missed or the zone read again for
    // each date.
    static QTimeZone zone;
    const QByteArray tz = qgetenv("TZ");
    if (!zone.isValid() || tz != readTz) {
        readTz = tz;
        zone = QTimeZone::systemTimeZone();
    }
    // The value_or(0) never yields its 0, because this branch runs with a value present. If the
    // system zone could not be determined, the conversion falls back to Qt's own local time.
    if (fast) {
        const std::int64_t msecs = fast.value_or(0);
        return zone.isValid() ? QDateTime::fromMSecsSinceEpoch(msecs, zone)
                              : QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime();
    }
    return dates::str2DateTimeInZoneNullable(*text, zone);
}

std::optional<QDateTime> utcDate(const boost::json::object& o, boost::json::string_view key) {
    const std::optional<QString> text = json::optionalString(o, key);
    return text ? dates::str2DateTimeUtcNullable(*text) : std::nullopt;
}

// An absent list gives an empty one, but a single item that is no object fails the whole record;
// items are not skipped. The order of the JSON list is kept, and firstImageOf depends on it.
QList<StorageFile> files(const boost::json::object& o, boost::json::string_view key) {
    QList<StorageFile> out;
    if (const boost::json::array* list = json::optionalArray(o, key)) {
        for (const boost::json::value& item : *list) {
            if (!item.is_object())
                throw json::ReadError(std::string(key) + " holds a value that is no object");
            out.append(StorageFile::fromJson(item.get_object()));
        }
    }
    return out;
}

boost::json::array filesJson(const QList<StorageFile>& files) {
    boost::json::array out;
    for (const StorageFile& f : files)
        out.push_back(f.toJson());
    return out;
}

// A user may come as an object or as a plain string, and ZanthUser::fromJson gets either form.
// Another kind, such as a number, is refused here, with the key in the message.
std::optional<ZanthUser> user(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::nullopt;
    if (!v->is_object() && !v->is_string())
        throw json::ReadError(std::string(key) + " is no user");
    return ZanthUser::fromJson(*v);
}

std::optional<ZanthBadge> badge(const boost::json::object& o, boost::json::string_view key) {
    if (const boost::json::object* b = json::optionalObject(o, key))
        return ZanthBadge::fromJson(*b);
    return std::nullopt;
}

// An empty date leaves the key out instead of writing null. Local dates such as createdAt are
// written in UTC form, so localDate reads the same moment back in a process running in another
// zone.
void putDate(boost::json::object& o, boost::json::string_view key, const std::optional<QDateTime>& value) {
    if (value)
        o[key] = json::fromQString(dates::dateTime2UtcIso8601(*value));
}

// An empty optional leaves the key out, while a present but empty text is written as "". The two
// therefore stay distinct in the JSON.
void putText(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
}

} // namespace detail

QString campaignTypeCode(MotivationCampaignType type) {
    return codeOf(kCampaignTypes, type);
}

QString campaignTypeLabel(MotivationCampaignType type) {
    // The switch has no default, so compilers that check enum switches can point out a new
    // enumerator without a label. The return after it covers values outside the enum.
    switch (type) {
    case MotivationCampaignType::shortTerm:
        return QStringLiteral("Краткосрочная");
    case MotivationCampaignType::longTerm:
        return QStringLiteral("Долгосрочная");
    case MotivationCampaignType::competition:
        return QStringLiteral("Соревнование");
    }
    return {};
}

std::optional<MotivationCampaignType> campaignTypeFromCode(const QString& code) {
    return valueOf(kCampaignTypes, code);
}

QString campaignStatusCode(MotivationCampaignStatus status) {
    return codeOf(kCampaignStatuses, status);
}

// More lenient than the campaign type: an unknown status does not fail the record. Such a campaign
// is then written back as CREATED, so the original text is lost on a round trip.
MotivationCampaignStatus campaignStatusFromCode(const QString& code) {
    return valueOf(kCampaignStatuses, code).value_or(MotivationCampaignStatus::created);
}

QString campaignsFilterLabel(MotivationCampaignsFilterType filter) {
    switch (filter) {
    case MotivationCampaignsFilterType::all:
        return QStringLiteral("Все");
    case MotivationCampaignsFilterType::competition:
        return QStringLiteral("Соревнования");
    case MotivationCampaignsFilterType::company:
        return QStringLiteral("Кампании");
    }
    return {};
}

// The filter "company" means the two types that are not competitions, and "all" is that pair plus
// COMPETITION. A new campaign type must be added here by hand, since the lists are not built from
// kCampaignTypes.
QStringList campaignsFilterCodes(MotivationCampaignsFilterType filter) {
    switch (filter) {
    case MotivationCampaignsFilterType::all:
        return {QStringLiteral("SHORT_TERM"), QStringLiteral("LONG_TERM"), QStringLiteral("COMPETITION")};
    case MotivationCampaignsFilterType::competition:
        return {QStringLiteral("COMPETITION")};
    case MotivationCampaignsFilterType::company:
        return {QStringLiteral("SHORT_TERM"), QStringLiteral("LONG_TERM")};
    }
    return {};
}

QString executionStatusCode(MotivationTaskExecutionStatus status) {
    return codeOf(kExecutionStatuses, status);
}

QString executionStatusLabel(MotivationTaskExecutionStatus status) {
    switch (status) {
    case MotivationTaskExecutionStatus::all:
        return QStringLiteral("Все");
    case MotivationTaskExecutionStatus::created:
        return QStringLiteral("Новое");
    case MotivationTaskExecutionStatus::rejected:
        return QStringLiteral("Отклонено");
    case MotivationTaskExecutionStatus::processing:
        return QStringLiteral("Рассмотрение");
    // Both awarded statuses share one label and, in executionStatusBadge, one mark. They remain
    // separate codes, so the label cannot be turned back into a status.
    case MotivationTaskExecutionStatus::awardedCompetition:
    case MotivationTaskExecutionStatus::awarded:
        return QStringLiteral("Баллы начислены");
    case MotivationTaskExecutionStatus::verification:
        return QStringLiteral("Идет проверка");
    case MotivationTaskExecutionStatus::verificationFailed:
        return QStringLiteral("Проверка не пройдена");
    case MotivationTaskExecutionStatus::draft:
        return QStringLiteral("Черновик");
    }
    return {};
}

// Icon and colour tell statuses apart only as a pair: created and verification use the same glyph
// in different colours, rejected and verificationFailed the same colour with different glyphs. The
// colours are ARGB with a leading FF, fully opaque.
std::optional<MotivationBadge> executionStatusBadge(MotivationTaskExecutionStatus status) {
    switch (status) {
    case MotivationTaskExecutionStatus::created:
        return MotivationBadge{0xE8F9, 0xFF6DABF3};
    case MotivationTaskExecutionStatus::rejected:
        return MotivationBadge{0xE805, 0xFFF23030};
    case MotivationTaskExecutionStatus::processing:
        return MotivationBadge{0xE84B, 0xFFFF881B};
    case MotivationTaskExecutionStatus::awardedCompetition:
    case MotivationTaskExecutionStatus::awarded:
        return MotivationBadge{0xE85B, 0xFF42AB44};
    case MotivationTaskExecutionStatus::verification:
        return MotivationBadge{0xE8F9, 0xFFFF881B};
    case MotivationTaskExecutionStatus::verificationFailed:
        return MotivationBadge{0xE895, 0xFFF23030};
    // These two have no mark. They are listed instead of being left to a default, so that a status
    // added later stands out as unhandled.
    case MotivationTaskExecutionStatus::all:
    case MotivationTaskExecutionStatus::draft:
        break;
    }
    return std::nullopt;
}

std::optional<MotivationTaskExecutionStatus> executionStatusFromCode(const QString& code) {
    return valueOf(kExecutionStatuses, code);
}

QString taskComplexityCode(MotivationTaskComplexity value) {
    return codeOf(kComplexities, value);
}

QString confirmationTypeCode(MotivationTaskConfirmationType value) {
    return codeOf(kConfirmations, value);
}

QString executionTypeCode(MotivationTaskExecutionType value) {
    return codeOf(kExecutionTypes, value);
}

// Everything except quizTask is written as DEFAULT_TASK. MotivationTask::fromJson mirrors this:
// any taskType text other than QUIZ_TASK reads as a default task and does not fail.
QString taskTypeCode(TaskType type) {
    return type == TaskType::quizTask ? QStringLiteral("QUIZ_TASK") : QStringLiteral("DEFAULT_TASK");
}

// The seconds are zero, so the moment is the start of the day's last minute. isPastDeadline
// supplies the rest of that minute by its rounding; changing one of the two shifts the moment of
// expiry.
QDateTime deadlineAt2359(const QDate& day) {
    return QDateTime(day, QTime(23, 59), Qt::LocalTime);
}

// A record without a deadline never expires.
bool isPastDeadline(const std::optional<QDateTime>& localDeadline) {
    if (!localDeadline)
        return false;
    // Whole minutes cut toward zero: the last minute of the day still counts as in time.
    const qint64 ms = clock::now().msecsTo(*localDeadline);
    // Integer division drops the fraction. With a deadline of 23:59:00, at 23:59:30 the difference
    // is -30000 ms and -30000 / 60000 is 0, so still in time; at 00:00:00 it is -60000 ms, giving
    // -1, so past. Comparing ms < 0 directly would expire the record a minute earlier.
    return ms / 60000 < 0;
}

QString deadlineDateTime(const QDateTime& localDeadline) {
    return ExtDateTime::ruGeneralDate(localDeadline) + QLatin1Char(' ') +
           ExtDateTime::hoursAndMinutesFormat(localDeadline);
}

// The order of the list decides, not the file name or date. A file without a type is tested as an
// empty text. The result is a copy, so it stays valid after the list changes.
std::optional<StorageFile> firstImageOf(const QList<StorageFile>& files) {
    for (const StorageFile& f : files)
        if (helpers::isImageFileType(f.fileType.value_or(QString())))
            return f;
    return std::nullopt;
}

MotivationCampaign MotivationCampaign::fromJson(const boost::json::object& o) {
    MotivationCampaign c;
    c.id = detail::requiredId(o);
    // The absent and the unknown case differ: without a "type" the campaign is long-term, while an
    // unknown type fails the record.
    c.type = optionalEnum(kCampaignTypes, o, "type").value_or(MotivationCampaignType::longTerm);
    c.title = json::string(o, "sName");
    c.description = json::optionalString(o, "sInfo");
    c.purpose = json::optionalString(o, "sPurpose");
    c.link = json::optionalString(o, "sLink");
    c.coordinator = detail::user(o, "coordinator");
    // The deadline is kept in UTC while createdAt below is read as local time. localDeadlineDate
    // relies on the UTC calendar day, so the two readers are not interchangeable.
    c.deadlineDate = detail::utcDate(o, "dDateCompletion");
    c.files = detail::files(o, "filesInfo");
    c.createdAt = detail::localDate(o, "dCreatedDate");
    c.publishStatus = readPublishStatus(o).value_or(PublishStatus::draft);
    c.status = campaignStatusFromCode(json::string(o, "status"));
    c.isLiked = json::boolean(o, "isLiked", false);
    c.isViewed = json::boolean(o, "isViewed", false);
    c.isFavorite = json::boolean(o, "isFavorite", false);
    c.viewsCount = json::integer(o, "viewsCount", 0);
    c.likesCount = json::integer(o, "likesCount", 0);
    c.shareCount = json::integer(o, "shareCount", 0);
    return c;
}

// Uses the keys of fromJson, so a field added to one must be added to the other. Optional fields
// are left out when empty, while the file list is written even when it has no items.
boost::json::object MotivationCampaign::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["type"] = json::fromQString(campaignTypeCode(type));
    o["sName"] = json::fromQString(title);
    detail::putText(o, "sInfo", description);
    detail::putText(o, "sPurpose", purpose);
    detail::putText(o, "sLink", link);
    if (coordinator)
        o["coordinator"] = coordinator->toJson();
    detail::putDate(o, "dDateCompletion", deadlineDate);
    o["filesInfo"] = detail::filesJson(files);
    detail::putDate(o, "dCreatedDate", createdAt);
    o["publishStatus"] = json::fromQString(publishStatusText(publishStatus));
    o["status"] = json::fromQString(campaignStatusCode(status));
    putCounters(o, isViewed, isFavorite, isLiked, viewsCount, likesCount, shareCount);
    return o;
}

std::optional<QDateTime> MotivationCampaign::localDeadlineDate() const {
    if (!deadlineDate)
        return std::nullopt;
    // The deadline counts as a calendar day, not a moment: the UTC day is taken and then closed at
    // 23:59 local time. For 2024-03-05T21:00Z in a UTC+3 zone this gives 5 March 23:59, although
    // the local clock already shows 6 March at that moment.
    return deadlineAt2359(deadlineDate->toUTC().date());
}

std::optional<QString> MotivationCampaign::deadlineText() const {
    // Tested before the date, so a long-term campaign gets this text even if the record carries a
    // deadline, and also if it carries none.
    if (type == MotivationCampaignType::longTerm)
        return QStringLiteral("Кампания активна бессрочно");
    const std::optional<QDateTime> deadline = localDeadlineDate();
    if (!deadline)
        return std::nullopt;
    if (type == MotivationCampaignType::competition)
        return QStringLiteral("Срок действия до ") + deadlineDateTime(*deadline);
    return QStringLiteral("Кампания активна до ") + deadlineDateTime(*deadline);
}

std::optional<QString> MotivationCampaign::deadlineDateOrExpired() const {
    const std::optional<QString> text = deadlineText();
    if (!text)
        return std::nullopt;
    // The type check is needed because isExpired looks at the date alone: a long-term campaign
    // with an old date would otherwise be called expired.
    if (isExpired() && type != MotivationCampaignType::longTerm)
        return QStringLiteral("Срок действия ") +
               (type == MotivationCampaignType::competition ? QStringLiteral("соревнования")
                                                            : QStringLiteral("кампании")) +
               QStringLiteral(" истёк");
    return text;
}

std::optional<QString> MotivationCampaign::shortDeadlineDateOrExpired() const {
    if (type == MotivationCampaignType::longTerm)
        return QStringLiteral("Не ограничен");
    // Used here as a test for a date. Long-term campaigns have already returned, so a text exists
    // exactly when localDeadlineDate has a value, which the dereference in the last line depends
    // on.
    if (!deadlineText())
        return std::nullopt;
    if (isExpired())
        return QStringLiteral("Истёк");
    return QStringLiteral("До ") + deadlineDateTime(*localDeadlineDate());
}

std::optional<QString> MotivationCampaign::linkAsRoomId() const {
    if (!link)
        return std::nullopt;
    // Spaces around the link are cut first; otherwise a pasted address could fail the strict parse
    // and be handed on whole as a room id.
    QString value = link->trimmed();
    if (isWebAddress(value)) {
        const QStringList pieces = value.split(QLatin1Char('/'));
        if (pieces.isEmpty())
            return std::nullopt;
        value = pieces.last();
    }
    return helpers::roomIdDecode(value);
}

// Compares selected fields. Counters, like and favourite flags, link, files and publishStatus do
// not take part, so two campaigns that differ in likes alone are equal. Don't use this to detect
// that a record needs redrawing or saving.
bool MotivationCampaign::operator==(const MotivationCampaign& other) const {
    return id == other.id && type == other.type && title == other.title && description == other.description &&
           purpose == other.purpose && coordinator == other.coordinator && deadlineDate == other.deadlineDate &&
           status == other.status;
}

MotivationTaskInfo MotivationTaskInfo::fromJson(const boost::json::object& o) {
    MotivationTaskInfo info;
    info.id = detail::requiredId(o);
    info.fileTag = json::string(o, "fileTag");
    info.description = json::string(o, "description");
    info.filesInfo = detail::files(o, "filesInfo");
    return info;
}

boost::json::object MotivationTaskInfo::toJson() const {
    return {{"id", id},
            {"fileTag", json::fromQString(fileTag)},
            {"description", json::fromQString(description)},
            {"filesInfo", detail::filesJson(filesInfo)}};
}

QString MotivationTaskInfo::title() const {
    QString tag = fileTag;
    const qsizetype at = tag.indexOf(QLatin1String("task.place"));
    // 10 is the length of "task.place", so the marker goes and the number behind it stays:
    // "task.place2" becomes "Приз за 2", and the last line adds " место".
    if (at >= 0)
        tag.replace(at, 10, QStringLiteral("Приз за "));
    return tag + QStringLiteral(" место");
}

MotivationTask MotivationTask::fromJson(const boost::json::object& o) {
    MotivationTask t;
    t.id = detail::requiredId(o);
    t.campaignId = detail::optionalInteger(o, "campaignId");
    t.taskType = json::string(o, "taskType") == QLatin1String("QUIZ_TASK") ? TaskType::quizTask : TaskType::defaultTask;
    t.title = json::string(o, "sName");
    // The category is kept as its raw code, so one that taskCategoryTitle does not know survives
    // reading and writing unchanged.
    t.category = json::string(o, "categoryType");
    t.description = json::optionalString(o, "sDescription");
    t.reward = json::integer(o, "lPrice", 0);
    t.terms = json::optionalString(o, "sExecutionCriterion");
    t.additionalInfo = json::optionalString(o, "sAdditionalInfo");
    t.deadlineDate = detail::utcDate(o, "dEndDate");
    // These three stay optional after reading, unlike the campaign's type: no default is chosen,
    // and toJson writes a key only for a value that was given. An unknown code still fails the
    // record.
    t.complexity = optionalEnum(kComplexities, o, "complexity");
    t.confirmationType = optionalEnum(kConfirmations, o, "confirmationType");
    t.executionType = optionalEnum(kExecutionTypes, o, "executionType");
    t.numberExecutions = detail::optionalInteger(o, "lNumberExecutions");
    t.coordinator = detail::user(o, "coordinator");
    t.badge = detail::badge(o, "badge");
    t.files = detail::files(o, "filesInfo");
    if (const boost::json::array* infos = json::optionalArray(o, "infos")) {
        for (const boost::json::value& info : *infos) {
            if (!info.is_object())
                throw json::ReadError("infos holds a value that is no object");
            t.infos.append(MotivationTaskInfo::fromJson(info.get_object()));
        }
    }
    t.unitOfMeasure = json::optionalString(o, "unitOfMeasure");
    t.measurementName = json::optionalString(o, "measurementName");
    t.createdAt = detail::localDate(o, "dCreatedDate");
    t.publishStatus = readPublishStatus(o).value_or(PublishStatus::draft);
    // The quiz is read whatever taskType says. The methods below therefore test both the type and
    // the presence of the quiz before they use its data.
    if (const boost::json::object* quiz = json::optionalObject(o, "quiz"))
        t.quiz = QuizV2::fromJson(*quiz);
    t.isLiked = json::boolean(o, "isLiked", false);
    t.isViewed = json::boolean(o, "isViewed", false);
    t.isFavorite = json::boolean(o, "isFavorite", false);
    t.viewsCount = json::integer(o, "viewsCount", 0);
    t.likesCount = json::integer(o, "likesCount", 0);
    t.shareCount = json::integer(o, "shareCount", 0);
    return t;
}

boost::json::object MotivationTask::toJson() const {
    boost::json::object o;
    o["id"] = id;
    if (campaignId)
        o["campaignId"] = *campaignId;
    o["taskType"] = json::fromQString(taskTypeCode(taskType));
    o["sName"] = json::fromQString(title);
    o["categoryType"] = json::fromQString(category);
    detail::putText(o, "sDescription", description);
    o["lPrice"] = reward;
    detail::putText(o, "sExecutionCriterion", terms);
    detail::putText(o, "sAdditionalInfo", additionalInfo);
    detail::putDate(o, "dEndDate", deadlineDate);
    if (complexity)
        o["complexity"] = json::fromQString(taskComplexityCode(*complexity));
    if (confirmationType)
        o["confirmationType"] = json::fromQString(confirmationTypeCode(*confirmationType));
    if (executionType)
        o["executionType"] = json::fromQString(executionTypeCode(*executionType));
    if (numberExecutions)
        o["lNumberExecutions"] = *numberExecutions;
    if (coordinator)
        o["coordinator"] = coordinator->toJson();
    if (badge)
        o["badge"] = badge->toJson();
    o["filesInfo"] = detail::filesJson(files);
    boost::json::array infoList;
    for (const MotivationTaskInfo& info : infos)
        infoList.push_back(info.toJson());
    o["infos"] = std::move(infoList);
    detail::putText(o, "unitOfMeasure", unitOfMeasure);
    detail::putText(o, "measurementName", measurementName);
    detail::putDate(o, "dCreatedDate", createdAt);
    o["publishStatus"] = json::fromQString(publishStatusText(publishStatus));
    if (quiz)
        o["quiz"] = quiz->toJson();
    putCounters(o, isViewed, isFavorite, isLiked, viewsCount, likesCount, shareCount);
    return o;
}

std::optional<QDateTime> MotivationTask::localDeadlineDate() const {
    // A quiz's own end date goes before the task's and is taken as a local day, while the task's
    // deadline is taken as a UTC day. The same 2024-03-05T21:00Z in a UTC+3 zone gives 6 March
    // 23:59 here and 5 March 23:59 below. A quiz without an end date falls through to the task's
    // deadline.
    if (taskType == TaskType::quizTask && quiz && quiz->endDate)
        return deadlineAt2359(quiz->endDate->toLocalTime().date());
    if (deadlineDate)
        return deadlineAt2359(deadlineDate->toUTC().date());
    return std::nullopt;
}

std::optional<QString> MotivationTask::shortDeadlineDateOrExpired() const {
    const std::optional<QDateTime> deadline = localDeadlineDate();
    if (!deadline)
        return std::nullopt;
    if (isExpired())
        return QStringLiteral("Истёк");
    return QStringLiteral("До ") + deadlineDateTime(*deadline);
}

std::optional<QString> MotivationTask::deadlineText() const {
    const std::optional<QDateTime> deadline = localDeadlineDate();
    if (!deadline)
        return std::nullopt;
    return QStringLiteral("Срок выполнения до ") + deadlineDateTime(*deadline);
}

std::optional<QString> MotivationTask::deadlineDateOrExpired() const {
    // The date is tested before isExpired, because that answers false for a missing deadline and
    // could not tell "none" from "still open".
    if (!localDeadlineDate())
        return std::nullopt;
    if (isExpired())
        return QStringLiteral("Срок выполнения истёк");
    return deadlineText();
}

QString MotivationTask::pageTitle() const {
    // Quiz data replaces the task's own title only when the task is a quiz task and holds a quiz;
    // a quiz task that came without one shows the task's title. Any quiz type other than test is
    // called a survey.
    if (taskType == TaskType::quizTask && quiz)
        return quiz->type == QuizV2Type::test ? QStringLiteral("Тестирование") : QStringLiteral("Опрос");
    return title;
}

QString MotivationTask::listTileTitle() const {
    return taskType == TaskType::quizTask && quiz ? quiz->name : title;
}

// The task's own reward is ignored for a quiz task with a quiz, even when the quiz's points are 0.
std::int64_t MotivationTask::listTileReward() const {
    return taskType == TaskType::quizTask && quiz ? quiz->rewardPoints : reward;
}

std::optional<ZanthBadge> MotivationTask::tileBadge() const {
    // Once a quiz is present its badge is the answer, including an empty one; the task's badge
    // does not step in.
    if (taskType == TaskType::quizTask && quiz)
        return quiz->badge;
    return badge;
}

bool MotivationTask::isQuizDraft() const {
    return quiz && quiz->status == QuizStatus::draft && taskType == TaskType::quizTask;
}

// Picks the infos tagged with a prize place and returns them by rising place. The number is
// parsed, so place 10 comes after place 2, which a sort of the tags as text would reverse.
QList<MotivationTaskInfo> MotivationTask::prizes() const {
    QList<std::pair<int, MotivationTaskInfo>> placed;
    for (const MotivationTaskInfo& info : infos) {
        if (!info.fileTag.contains(QLatin1String("task.place")))
            continue;
        QString rest = info.fileTag;
        // Cuts the marker of 10 characters; all that remains must be a number. "task.place3"
        // leaves "3", giving place 3, while "task.placeA" leaves "A", which does not parse and
        // gets 0.
        rest.remove(rest.indexOf(QLatin1String("task.place")), 10);
        bool ok = false;
        const int place = rest.toInt(&ok);
        placed.append({ok ? place : 0, info});
    }
    // A stable sort keeps infos with the same place in the order of the record, so the list does
    // not vary between calls.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<MotivationTaskInfo> out;
    for (const auto& [place, info] : placed)
        if (place != 0)
            out.append(info);
    return out;
}

// Deadline, quiz, files, infos and counters are left out, so equal tasks may still show different
// deadlines or titles on a tile.
bool MotivationTask::operator==(const MotivationTask& other) const {
    return id == other.id && title == other.title && category == other.category &&
           description == other.description && reward == other.reward && terms == other.terms &&
           complexity == other.complexity;
}

MotivationTaskExecution MotivationTaskExecution::fromJson(const boost::json::object& o) {
    MotivationTaskExecution e;
    e.id = detail::requiredId(o);
    const std::optional<QString> status = json::optionalString(o, "status");
    const std::optional<MotivationTaskExecutionStatus> read =
        status ? executionStatusFromCode(*status) : std::nullopt;
    // A report has no default status on reading: a missing one and an unknown one both end here.
    // The value created in the struct serves reports built in code.
    if (!read)
        throw json::ReadError("a report without a known status");
    e.status = *read;
    // Campaign and task may each be missing, but one that is present must be valid: a nested
    // campaign without an id throws and takes the whole report with it.
    if (const boost::json::object* campaign = json::optionalObject(o, "campaign"))
        e.campaign = MotivationCampaign::fromJson(*campaign);
    if (const boost::json::object* task = json::optionalObject(o, "task"))
        e.task = MotivationTask::fromJson(*task);
    e.author = detail::user(o, "userExecutedTask");
    e.createdAt = detail::localDate(o, "dReceiptDate");
    e.comment = json::string(o, "sReport");
    e.link = json::string(o, "sLink");
    e.creditedPoints = json::integer(o, "numberCreditedBagels", 0);
    e.measurementValue = detail::optionalInteger(o, "measurementValue");
    e.rejectionReason = json::optionalString(o, "rejectionReason");
    e.files = detail::files(o, "filesInfo");
    return e;
}

// The nested campaign and task are written in full through their own toJson, so the result can be
// passed to fromJson again. Measurement and rejection reason appear only when set, while comment,
// link and points are written even when empty or 0.
boost::json::object MotivationTaskExecution::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["status"] = json::fromQString(executionStatusCode(status));
    if (campaign)
        o["campaign"] = campaign->toJson();
    if (task)
        o["task"] = task->toJson();
    if (author)
        o["userExecutedTask"] = author->toJson();
    detail::putDate(o, "dReceiptDate", createdAt);
    o["sReport"] = json::fromQString(comment);
    o["sLink"] = json::fromQString(link);
    if (measurementValue)
        o["measurementValue"] = *measurementValue;
    o["numberCreditedBagels"] = creditedPoints;
    detail::putText(o, "rejectionReason", rejectionReason);
    o["filesInfo"] = detail::filesJson(files);
    return o;
}

// Expects the raw code held in MotivationTask::category. The match is exact and case-sensitive, so
// a caller must be ready for an empty title.
QString taskCategoryTitle(const QString& code) {
    if (code == QLatin1String("SOCIAL_NETWORKS"))
        return QStringLiteral("Социальные сети");
    if (code == QLatin1String("SPORT"))
        return QStringLiteral("Спорт");
    if (code == QLatin1String("ORDERS"))
        return QStringLiteral("Заказы");
    if (code == QLatin1String("OTHER"))
        return QStringLiteral("Прочее");
    return {};
}

} // namespace zanth::motivation
