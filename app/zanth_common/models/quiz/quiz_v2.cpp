#include "quiz_v2.h"

#include "zanth_common/utils/dates.h"

namespace zanth {

namespace {

const std::pair<QuizStatus, const char*> kStatuses[] = {{QuizStatus::draft, "DRAFT"},
                                                        {QuizStatus::debug, "DEBUG"},
                                                        {QuizStatus::active, "ACTIVE"},
                                                        {QuizStatus::archive, "ARCHIVE"},
                                                        {QuizStatus::deleted, "DELETED"}};

std::optional<QDateTime> localDate(const boost::json::object& o, boost::json::string_view key) {
    const std::optional<QString> text = json::optionalString(o, key);
    return text ? dates::str2DateTimeLocalNullable(*text) : std::nullopt;
}

} // namespace

QString quizStatusText(QuizStatus status) {
    for (const auto& [value, text] : kStatuses)
        if (value == status)
            return QString::fromLatin1(text);
    return QStringLiteral("DRAFT");
}

QuizStatus quizStatusFromText(const QString& text) {
    for (const auto& [value, wire] : kStatuses)
        if (text == QLatin1String(wire))
            return value;
    return QuizStatus::draft;
}

QString quizV2TypeText(QuizV2Type type) {
    return type == QuizV2Type::test ? QStringLiteral("TEST") : QStringLiteral("QUESTIONAIRE");
}

QuizV2Type quizV2TypeFromText(const QString& text) {
    return text == QLatin1String("TEST") ? QuizV2Type::test : QuizV2Type::questionaire;
}

QuizV2 QuizV2::fromJson(const boost::json::object& o) {
    QuizV2 quiz;
    quiz.id = json::integer(o, "id", 0);
    quiz.name = json::string(o, "name");
    quiz.accessId = json::string(o, "accessId");
    quiz.status = quizStatusFromText(json::string(o, "status"));
    quiz.type = quizV2TypeFromText(json::string(o, "type"));
    if (const auto* badge = json::optionalObject(o, "badge"))
        quiz.badge = ZanthBadge::fromJson(*badge);
    quiz.rewardPoints = json::integer(o, "rewardPoints", 0);
    quiz.endDate = localDate(o, "endDate");
    return quiz;
}

boost::json::object QuizV2::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["name"] = json::fromQString(name);
    o["accessId"] = json::fromQString(accessId);
    o["status"] = json::fromQString(quizStatusText(status));
    o["type"] = json::fromQString(quizV2TypeText(type));
    if (badge)
        o["badge"] = badge->toJson();
    o["rewardPoints"] = rewardPoints;
    if (endDate)
        o["endDate"] = json::fromQString(dates::dateTime2UtcIso8601(*endDate));
    return o;
}

} // namespace zanth
