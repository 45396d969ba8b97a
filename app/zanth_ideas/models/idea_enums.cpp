#include "idea_enums.h"

#include "zanth_common/utils/json.h"

#include <array>
#include <utility>

namespace zanth::ideas {

namespace {

template <typename E, std::size_t N>
QString wireOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [e, wire] : table)
        if (e == value)
            return QString::fromLatin1(wire);
    return {};
}

template <typename E, std::size_t N>
std::optional<E> fromWire(const std::array<std::pair<E, const char*>, N>& table, const std::optional<QString>& wire) {
    if (!wire)
        return std::nullopt;
    for (const auto& [e, text] : table)
        if (*wire == QLatin1String(text))
            return e;
    return std::nullopt;
}

constexpr std::array<std::pair<IdeaStatus, const char*>, 17> kIdeaStatuses{{
    {IdeaStatus::published, "PUBLISHED"},
    {IdeaStatus::registered, "NEW"},
    {IdeaStatus::editing, "EDITING"},
    {IdeaStatus::takenInWork, "TAKEN_IN_WORK"},
    {IdeaStatus::forExecution, "FOR_EXECUTION"},
    {IdeaStatus::voting, "VOTING"},
    {IdeaStatus::inWork, "IN_WORK"},
    {IdeaStatus::rejected, "REJECTED"},
    {IdeaStatus::answered, "ANSWERED"},
    {IdeaStatus::review, "REVIEW"},
    {IdeaStatus::confirmRejection, "CONFIRM_REJECTION"},
    {IdeaStatus::preliminaryAnswer, "PRELIMINARY_ANSWER"},
    {IdeaStatus::sendToSupervisor, "SEND_TO_SUPERVISOR"},
    {IdeaStatus::completed, "COMPLETED"},
    {IdeaStatus::verification, "VERIFICATION"},
    {IdeaStatus::verificationFailed, "VERIFICATION_FAILED"},
    {IdeaStatus::draft, "DRAFT"},
}};

constexpr std::array<std::pair<IdeaGroupedStatus, const char*>, 8> kGrouped{{
    {IdeaGroupedStatus::review, "REVIEW"},
    {IdeaGroupedStatus::inWork, "IN_WORK"},
    {IdeaGroupedStatus::rejected, "REJECTED"},
    {IdeaGroupedStatus::draft, "DRAFT"},
    {IdeaGroupedStatus::verification, "VERIFICATION"},
    {IdeaGroupedStatus::verificationFailed, "VERIFICATION_FAILED"},
    {IdeaGroupedStatus::completed, "COMPLETED"},
    {IdeaGroupedStatus::backToWork, "BACK_TO_WORK"},
}};

constexpr std::array<std::pair<IdeaEffectType, const char*>, 2> kEffects{{
    {IdeaEffectType::quality, "QUALITY"},
    {IdeaEffectType::economy, "ECONOMY"},
}};

constexpr std::array<std::pair<VoteStatus, const char*>, 4> kVoteStatuses{{
    {VoteStatus::draft, "DRAFT"},
    {VoteStatus::paused, "PAUSED"},
    {VoteStatus::active, "ACTIVE"},
    {VoteStatus::completed, "COMPLETED"},
}};

constexpr std::array<std::pair<VoteType, const char*>, 3> kVoteTypes{{
    {VoteType::award, "AWARD"},
    {VoteType::returnToWork, "RETURN_TO_WORK"},
    {VoteType::revision, "REVISION"},
}};

constexpr std::array<std::pair<TypeFilter, const char*>, 4> kTypeFilters{{
    {TypeFilter::all, "ALL"},
    {TypeFilter::myIdeas, "MY"},
    {TypeFilter::exceptMyRegionIdeas, "NOT_MY_REGION"},
    {TypeFilter::myRegionIdeas, "LOCAL"},
}};

} // namespace

QString ideaStatusWire(IdeaStatus status) { return wireOf(kIdeaStatuses, status); }
IdeaStatus ideaStatusFromWire(const std::optional<QString>& wire) {
    return fromWire(kIdeaStatuses, wire).value_or(IdeaStatus::registered);
}

QString groupedStatusWire(IdeaGroupedStatus status) { return wireOf(kGrouped, status); }
IdeaGroupedStatus groupedStatusFromWire(const std::optional<QString>& wire) {
    return fromWire(kGrouped, wire).value_or(IdeaGroupedStatus::review);
}

QString groupedStatusText(IdeaGroupedStatus status) {
    switch (status) {
    case IdeaGroupedStatus::review:
        return QStringLiteral("Рассмотрение");
    case IdeaGroupedStatus::inWork:
        return QStringLiteral("В работе");
    case IdeaGroupedStatus::rejected:
        return QStringLiteral("Отклонена");
    case IdeaGroupedStatus::draft:
        return QStringLiteral("Черновик");
    case IdeaGroupedStatus::verification:
        return QStringLiteral("На проверке");
    case IdeaGroupedStatus::verificationFailed:
        return QStringLiteral("Проверка не пройдена");
    case IdeaGroupedStatus::completed:
        return QStringLiteral("Выполнена");
    case IdeaGroupedStatus::backToWork:
        return QStringLiteral("Возврат в работу");
    }
    return {};
}

QString effectTypeWire(IdeaEffectType type) { return wireOf(kEffects, type); }
IdeaEffectType effectTypeFromWire(const std::optional<QString>& wire) {
    if (!wire)
        return IdeaEffectType::quality;
    if (auto type = fromWire(kEffects, wire))
        return *type;
    throw json::ReadError("unknown effectType \"" + wire->toStdString() + "\"");
}

QString voteStatusWire(VoteStatus status) { return wireOf(kVoteStatuses, status); }
VoteStatus voteStatusFromWire(const std::optional<QString>& wire) {
    return fromWire(kVoteStatuses, wire).value_or(VoteStatus::draft);
}
QString voteTypeWire(VoteType type) { return wireOf(kVoteTypes, type); }
VoteType voteTypeFromWire(const std::optional<QString>& wire) {
    return fromWire(kVoteTypes, wire).value_or(VoteType::award);
}

QString typeFilterWire(TypeFilter type) { return wireOf(kTypeFilters, type); }

QString typeFilterTitle(TypeFilter type) {
    switch (type) {
    case TypeFilter::all:
        return QStringLiteral("Все идеи");
    case TypeFilter::myIdeas:
        return QStringLiteral("Мои идеи");
    case TypeFilter::exceptMyRegionIdeas:
        return QStringLiteral("Вся организация");
    case TypeFilter::myRegionIdeas:
        return QStringLiteral("Мой регион");
    }
    return {};
}

QString dateRangeTitle(YourIdeasDateRangeType type) {
    switch (type) {
    case YourIdeasDateRangeType::forCurrentDay:
        return QStringLiteral("За сегодня");
    case YourIdeasDateRangeType::forWeek:
        return QStringLiteral("За неделю");
    case YourIdeasDateRangeType::forMonth:
        return QStringLiteral("За месяц");
    }
    return {};
}

} // namespace zanth::ideas
