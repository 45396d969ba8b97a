#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/user/region.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_ideas/models/idea_enums.h"
#include "zanth_ideas/models/vote.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class QTimeZone;

namespace zanth::ideas {

// Who is signed in, for the rules that ask whether an idea is the user's own.
struct IdeaViewer {
    std::optional<QString> upn;
    std::optional<QString> email;
};

// One step of an idea's review history.
struct IdeaProgress {
    QDateTime date;
    IdeaGroupedStatus status = IdeaGroupedStatus::review;
    std::optional<QString> title;

    static IdeaProgress fromJson(const boost::json::object& o, const QTimeZone& zone);
    boost::json::object toJson() const;
    bool operator==(const IdeaProgress& other) const { return status == other.status && date == other.date; }
};

// A task of giving a preliminary answer on the idea.
struct IdeaPreliminaryAnswer {
    std::int64_t id = 0;
    std::optional<ZanthUser> employee;
    QDateTime plannedResponseDate;
    QDateTime createdDate;
    std::optional<QString> task;

    static IdeaPreliminaryAnswer fromJson(const boost::json::object& o, const QTimeZone& zone);
    boost::json::object toJson() const;
    bool operator==(const IdeaPreliminaryAnswer& other) const;
};

// A node of the category tree.
struct IdeaCategory {
    std::int64_t id = 0;
    std::int64_t level = 1;
    std::int64_t order = 1;
    std::optional<std::int64_t> parentId;
    QString name;
    std::optional<StorageFile> fileInfo;

    static IdeaCategory fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    // The icon's download address under the storage service's address; none without icon.
    std::optional<QString> iconUrl(const QString& storageBase) const;
    bool operator==(const IdeaCategory& other) const;
};

// The expected economic effect; every member optional.
struct IdeaEconomicEffect {
    std::optional<std::int64_t> operationPerDay;
    std::optional<std::int64_t> timePerOperation;
    std::optional<QString> resourceName;
    std::optional<std::int64_t> consumptionPerDay;
    std::optional<std::int64_t> consumptionPrice;
    std::optional<std::int64_t> calculatedEconomy;
    std::optional<std::int64_t> calculatedResourceEconomy;
    std::optional<std::int64_t> totalEconomy;

    static IdeaEconomicEffect fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    bool isTimeEffectValidated() const;
    bool isResourceEconomyValidated() const;
    bool isValidated() const;
    // "1 234 567 рублей"; none when not valid.
    std::optional<QString> prettifyTotalEconomy() const;
    std::optional<QString> prettifyTimeEconomy() const;
    std::optional<QString> prettifyResourceEconomy() const;
    bool operator==(const IdeaEconomicEffect&) const = default;
};

// One employee's proposal as the ideas service keeps it.
struct Idea {
    std::int64_t id = 0;
    QDateTime createdDate;
    QString name;
    QString description;
    std::optional<QString> expectedEffect;
    std::optional<ZanthUser> author;
    QList<IdeaProgress> progress;
    bool isMyRegion = false;
    std::optional<QString> comment;
    QList<StorageFile> files;
    std::int64_t likesCount = 0;
    bool isFavorite = false;
    std::int64_t shareCount = 0;
    bool isViewed = false;
    bool isLiked = false;
    std::int64_t viewsCount = 0;
    std::optional<QString> publishStatus; // "draft" or "publish"
    std::optional<std::int64_t> estimateRating;
    std::optional<QString> estimateComment;
    bool autoPointsAnswer = false;
    std::optional<Region> region;
    IdeaStatus rawStatus = IdeaStatus::registered;
    IdeaEffectType effectType = IdeaEffectType::quality;
    std::optional<IdeaEconomicEffect> economicEffect;
    std::optional<QString> finalDecision;
    QList<IdeaPreliminaryAnswer> preliminaryAnswers;
    std::optional<IdeaCategory> category;
    std::optional<QDateTime> endDate;

    // Throws json::ReadError on a value of the wrong type or an unknown effect type.
    static Idea fromJson(const boost::json::object& o);
    // A stand-in from a voting's idea, shown until the idea itself is loaded: its id, name, text
    // and votes, created now, nothing else.
    static Idea fromVoteIdea(const VoteIdea& idea);
    // Authors already read for the same reply, by their JSON text: one employee's ideas share one
    // record, read once.
    using AuthorCache = std::unordered_map<std::string, ZanthUser>;
    static Idea fromJson(const boost::json::object& o, const QTimeZone& zone, AuthorCache* authors = nullptr);
    boost::json::object toJson() const;

    // Derived.
    IdeaGroupedStatus status() const;
    std::optional<IdeaProgress> lastProgress() const;
    bool isMine(const IdeaViewer& viewer) const;
    bool isVerificationFailed() const { return status() == IdeaGroupedStatus::verificationFailed; }
    QList<AttachedFile> attachedImages(const QString& storageBase) const;
    int indexAtImages(const AttachedFile& file, const QString& storageBase) const;

    // The rules every screen asks.
    bool isRejected() const { return status() == IdeaGroupedStatus::rejected; }
    bool isCompleted() const { return status() == IdeaGroupedStatus::completed; }
    bool isFinished() const { return isRejected() || isCompleted(); }
    std::optional<QDateTime> finishedDate() const;
    bool isEstimateExpired() const;
    bool canEstimate(const IdeaViewer& viewer) const;
    bool showEstimate(const IdeaViewer& viewer) const;
    bool showExpectedEffect() const;
    bool showEconomicEffect() const;
    bool showEffectSection() const { return showExpectedEffect() || showEconomicEffect(); }

    bool operator==(const Idea& other) const;
};

using IdeaPtr = std::shared_ptr<const Idea>;

// A success story of the main page.
struct SuccessIdea {
    std::int64_t id = 0;
    QString title;
    std::optional<QDateTime> releaseDate;
    std::int64_t votes = 0;

    static SuccessIdea fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct YourIdeasListResponse : BaseListResponse {
    QList<IdeaPtr> data;
    static YourIdeasListResponse fromJson(const boost::json::value* json);
};

struct YourIdeasSuccessListResponse : BaseListResponse {
    QList<SuccessIdea> data;
    static YourIdeasSuccessListResponse fromJson(const boost::json::value* json);
};

struct FetchCategoriesResponse : BaseListResponse {
    QList<IdeaCategory> data;
    static FetchCategoriesResponse fromJson(const boost::json::value* json);
};

struct GetIdeaResponse : BaseResponse {
    IdeaPtr data;
    static GetIdeaResponse fromJson(const boost::json::value* json);
};

// The envelope's object, or a read error.
const boost::json::object& envelopeObject(const boost::json::value* json);
// Each element of "data" must be an object.
const boost::json::array* dataList(const boost::json::object& o);

} // namespace zanth::ideas

// The idea a navigation hands to the wizard.
Q_DECLARE_METATYPE(zanth::ideas::IdeaPtr)
