/*
 * Types for votings among ideas, built so that screens can follow changes without reloading.
 * Values that change during use sit in QProperty members behind a getter, a setter and a bindable;
 * the rest are plain fields filled at reading. A Vote holds its ideas by value, but each idea
 * points to a shared summary, so a like changed through one copy shows in all copies of that idea.
 * The response types carry the results of the list and single voting requests.
 */
#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/user/region.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_ideas/models/idea_enums.h"

#include <QBindable>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QProperty>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace zanth::ideas {

// The like counters of a voting idea; the counts change in place when the user votes.
class VoteIdeaSummary {
public:
    QString objId = QStringLiteral("0");
    QString objType;

    static std::shared_ptr<VoteIdeaSummary> fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    // Reading through value() inside a binding registers a dependency, so the binding runs again
    // when the count changes.
    std::int64_t likesCount() const { return m_likesCount.value(); }
    // Assigning drops any binding set on the property, and an equal value sends no notification.
    void setLikesCount(std::int64_t v) { m_likesCount = v; }
    QBindable<std::int64_t> bindableLikesCount() { return &m_likesCount; }
    bool isLiked() const { return m_isLiked.value(); }
    void setIsLiked(bool v) { m_isLiked = v; }
    QBindable<bool> bindableIsLiked() { return &m_isLiked; }

    bool operator==(const VoteIdeaSummary& other) const;

private:
    QProperty<std::int64_t> m_likesCount{0};
    QProperty<bool> m_isLiked{false};
};

// An idea as it takes part in a voting; copies share the summary.
struct VoteIdea {
    std::int64_t id = 0;
    QString name;
    QString description;
    bool sendVote = true;
    bool isVote = true;
    // Null when the reply had no summary.
    std::shared_ptr<VoteIdeaSummary> summary;

    static VoteIdea fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    QString likesCountCompact() const;
    bool operator==(const VoteIdea& other) const;
};

// A voting among ideas. Held as one shared object by every store that shows it.
class Vote {
public:
    std::int64_t id = 0;
    QString name;
    QString description;
    QString comment;
    VoteStatus status = VoteStatus::draft;
    VoteType type = VoteType::award;
    std::int64_t prizePlaces = 0;
    bool isAllPrizePlaces = true;
    std::optional<ZanthUser> author;
    std::optional<Region> region;
    std::optional<QString> department;
    QList<std::int64_t> ideaIds;
    std::optional<QDateTime> createdDate;
    std::optional<QDateTime> dateStart;
    std::optional<QDateTime> dateEnd;

    static std::shared_ptr<Vote> fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    std::int64_t totalLikes() const { return m_totalLikes.value(); }
    void setTotalLikes(std::int64_t v) { m_totalLikes = v; }
    QBindable<std::int64_t> bindableTotalLikes() { return &m_totalLikes; }
    QList<VoteIdea> ideas() const { return m_ideas.value(); }
    // The property compares the lists first, and VoteIdea compares by content. Setting an equal
    // list therefore notifies no one and keeps the old summary objects. Like counts changed in
    // place do not notify through this property either; observe them through the summary's own
    // bindables.
    void setIdeas(const QList<VoteIdea>& v) { m_ideas = v; }
    QBindable<QList<VoteIdea>> bindableIdeas() { return &m_ideas; }
    QList<VoteIdea> winners() const { return m_winners.value(); }
    void setWinners(const QList<VoteIdea>& v) { m_winners = v; }
    QBindable<QList<VoteIdea>> bindableWinners() { return &m_winners; }
    QString totalLikesCompact() const;

    bool operator==(const Vote& other) const;

private:
    QProperty<std::int64_t> m_totalLikes{0};
    QProperty<QList<VoteIdea>> m_ideas;
    QProperty<QList<VoteIdea>> m_winners;
};

using VotePtr = std::shared_ptr<Vote>;

// The compact count text: "999", "1K", "1,5K", "2,5M"; never "99+".
QString compactCount(std::int64_t count);

struct VotesListResponse : BaseListResponse {
    QList<VotePtr> data;
    // Whether the reply named its total (total reads 0 without one).
    bool hasTotal = false;
    static VotesListResponse fromJson(const boost::json::value* json);
};

struct VoteResponse : BaseResponse {
    // Null when the reply carried no data.
    VotePtr data;
    static VoteResponse fromJson(const boost::json::value* json);
};

} // namespace zanth::ideas
// Placed outside the namespace because the macro specialises a Qt template. The status travels in
// a QVariant as the extra of the route to all votings.
Q_DECLARE_METATYPE(zanth::ideas::VoteStatus)
