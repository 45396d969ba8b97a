#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_ideas/models/vote.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QMap>
#include <QProperty>

#include <functional>

namespace zanth::ideas {

class YourIdeasState;

// One voting while its page is open: loaded by id, voted for with the counts changed at once
// (and put back when the vote fails), its ideas ranked by their votes. The voting object is the
// one the app-wide lists hold, so every screen showing it follows its counts.
class YourIdeasVoteState : public NetworkState {
    Q_OBJECT
public:
    using Places = QMap<std::int64_t, int>;

    YourIdeasVoteState(RepositoryLookup repository, std::function<YourIdeasState*()> ideasState,
                       QObject* parent = nullptr);

    VotePtr vote() const { return m_vote; }
    QBindable<VotePtr> bindableVote() { return &m_vote; }
    bool isTitleReadMoreExpanded() const { return m_titleExpanded; }
    bool isDescrReadMoreExpanded() const { return m_descrExpanded; }
    void setTitleReadMoreExpanded() { m_titleExpanded = true; }
    void setDescrReadMoreExpanded() { m_descrExpanded = true; }

    // Both rank the voting's own lists in place, most votes first.
    Places ideasByPlaces();
    Places winnersByPlaces();
    // Dense places by votes: equal counts share one, the next lower count takes the next. With
    // prize places the place stops growing once it is past them. An idea without a summary counts
    // 0 and keeps the current place; the one after it is compared with the last that had one.
    static Places listByPlaces(QList<VoteIdea>& list, std::int64_t prizePlaces, bool isPrizePlaces);

    QCoro::Task<void> initialize(std::int64_t id);
    QCoro::Task<void> loadVote(std::int64_t id);
    void refresh();
    QCoro::Task<void> voteForIdea(VoteIdea idea);
    void dispose() {}

private:
    void setLike(const VoteIdea& idea, bool liked);
    void handleLikesCount(const VoteIdea& idea);
    YourIdeasTopVotesState* topVotesState() const;
    YourIdeasAllVotingsState* votingsState() const;

    RepositoryLookup m_repository;
    std::function<YourIdeasState*()> m_ideasState;
    QProperty<VotePtr> m_vote;
    QProperty<bool> m_titleExpanded{false};
    QProperty<bool> m_descrExpanded{false};
};

} // namespace zanth::ideas
