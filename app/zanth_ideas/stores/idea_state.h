#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/vote.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::ideas {

class YourIdeasState;

// The one action the idea's page offers at its bottom.
enum class IdeaBottomAction { none, estimate, edit, vote };

// One opened idea: loaded by id (over a provisional copy the opener may hand in), the actions
// its page offers, the vote inside the voting it was opened from, and the app-wide lists kept in
// step with what it loads.
class IdeaState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        RepositoryLookup repository;
        std::function<YourIdeasState*()> ideasState;
        std::function<IdeaViewer()> viewer;
    };

    IdeaState(Collaborators c, IdeaPtr idea, std::int64_t ideaId, VotePtr vote, QObject* parent = nullptr);
    ~IdeaState() override;

    IdeaPtr idea() const { return m_idea; }
    QBindable<IdeaPtr> bindableIdea() { return &m_idea; }
    std::int64_t ideaId() const { return m_ideaId; }
    VotePtr vote() const { return m_vote; }
    bool hasJustSuccessfullyCompleted() const { return m_justCompleted; }
    QBindable<bool> bindableHasJustSuccessfullyCompleted() { return &m_justCompleted; }
    void setHasJustSuccessfullyCompleted(bool v) { m_justCompleted = v; }

    bool canVote() const;
    bool canEstimate() const;
    bool showEstimate() const;
    bool isEstimated() const;
    // Only the author's own draft or failed idea: the service refuses the others anyway.
    bool canEdit() const;
    bool isSkeletonLoading() const { return isLoading() && !m_idea.value(); }
    bool showAnswersSection() const;
    bool isMine() const;
    bool isDraft() const;
    IdeaBottomAction bottomAction() const;
    QString bottomActionText() const;
    QString pageTitle() const;

    void initialize();
    QCoro::Task<void> loadIdeaById();
    QCoro::Task<void> refresh();
    QCoro::Task<void> supportIdea();
    // True once the service deleted the idea; it then leaves the app-wide lists.
    QCoro::Task<bool> deleteIdea();
    void dispose();

private:
    std::optional<VoteIdea> votingEntry() const;
    IdeaViewer viewer() const { return m_c.viewer ? m_c.viewer() : IdeaViewer{}; }

    Collaborators m_c;
    std::int64_t m_ideaId;
    VotePtr m_vote;
    QProperty<IdeaPtr> m_idea;
    QProperty<bool> m_justCompleted{false};
    bool m_watching = false;
};

} // namespace zanth::ideas
