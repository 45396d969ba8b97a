#pragma once

#include <QString>

#include <optional>

namespace zanth::ideas {

// The service's own status of an idea; NEW is `registered`.
enum class IdeaStatus {
    published,
    registered,
    editing,
    takenInWork,
    forExecution,
    voting,
    inWork,
    rejected,
    answered,
    review,
    confirmRejection,
    preliminaryAnswer,
    sendToSupervisor,
    completed,
    verification,
    verificationFailed,
    draft,
};

// The stage of an idea the screens show.
enum class IdeaGroupedStatus { review, inWork, rejected, draft, verification, verificationFailed, completed, backToWork };

enum class IdeaEffectType { quality, economy };
// Whom an idea concerns: the whole organisation or the author's own region.
enum class IdeaType { globalIdea, regionIdea };
// The dialog the wizard's page shows next.
enum class IdeaAlertDialogType { none, draft, verificationFailed, errorFile, virusFile };
enum class VoteStatus { draft, paused, active, completed };
enum class VoteType { award, returnToWork, revision };
enum class TypeFilter { all, myIdeas, exceptMyRegionIdeas, myRegionIdeas };
enum class YourIdeasDateRangeType { forCurrentDay, forWeek, forMonth };

QString ideaStatusWire(IdeaStatus status);
// Missing or unknown: registered.
IdeaStatus ideaStatusFromWire(const std::optional<QString>& wire);

QString groupedStatusWire(IdeaGroupedStatus status);
IdeaGroupedStatus groupedStatusFromWire(const std::optional<QString>& wire);
QString groupedStatusText(IdeaGroupedStatus status);

QString effectTypeWire(IdeaEffectType type);
// Missing: quality; an unknown text throws json::ReadError.
IdeaEffectType effectTypeFromWire(const std::optional<QString>& wire);

QString voteStatusWire(VoteStatus status);
VoteStatus voteStatusFromWire(const std::optional<QString>& wire);
QString voteTypeWire(VoteType type);
VoteType voteTypeFromWire(const std::optional<QString>& wire);

QString typeFilterWire(TypeFilter type);
QString typeFilterTitle(TypeFilter type);
QString dateRangeTitle(YourIdeasDateRangeType type);

} // namespace zanth::ideas
