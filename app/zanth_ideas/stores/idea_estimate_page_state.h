#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {
class ZanthTextFieldStateLocal;
}

namespace zanth::ideas {

class YourIdeasState;

// The author's rating of an implemented idea: stars, and a comment that 1 to 3 stars require.
class IdeaEstimatePageState : public NetworkState {
    Q_OBJECT
public:
    IdeaEstimatePageState(RepositoryLookup repository, std::function<YourIdeasState*()> ideasState, IdeaPtr idea,
                          QObject* parent = nullptr);
    ~IdeaEstimatePageState() override;

    IdeaPtr idea() const { return m_idea; }
    std::optional<int> rating() const { return m_rating; }
    QBindable<std::optional<int>> bindableRating() { return &m_rating; }
    void setRating(int value) { m_rating = value; }
    ZanthTextFieldStateLocal& commentState() { return *m_comment; }
    std::optional<QString> comment() const;
    bool isCommentRequired() const { return m_rating.value() && *m_rating.value() < 4; }
    bool isCommentValidated() const { return comment().has_value(); }
    bool isValidated() const { return m_rating.value() && (!isCommentRequired() || isCommentValidated()); }
    // Set once the service took the rating.
    bool isAccepted() const { return m_accepted; }

    QCoro::Task<void> initialize();
    // One at a time: a second press while the rating is on its way sends nothing.
    QCoro::Task<void> estimate();
    QCoro::Task<void> dispose();

private:
    RepositoryLookup m_repository;
    std::function<YourIdeasState*()> m_ideasState;
    QProperty<IdeaPtr> m_idea;
    QProperty<std::optional<int>> m_rating;
    ZanthTextFieldStateLocal* m_comment = nullptr;
    bool m_accepted = false;
};

} // namespace zanth::ideas
