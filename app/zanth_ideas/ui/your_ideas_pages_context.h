#pragma once

#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/vote.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
class ZanthModals;
}

namespace zanth::ideas {

class YourIdeasState;
class YourIdeasVoteState;

// What the votings' pages use; the module fills it, a test fills it by hand.
struct YourIdeasVotingContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    RepositoryLookup repository;
    std::function<YourIdeasState*()> ideasState;
    std::function<void()> openFaq;
    std::function<void(std::int64_t id)> openVote;
    std::function<void(VoteStatus status)> openAllVotings;
    // The overall rating over the open voting's store.
    std::function<void(YourIdeasVoteState* store)> openAllVote;
    // The idea's page with the stand-in idea and the voting it was opened from.
    std::function<void(std::int64_t id, IdeaPtr idea, VotePtr vote)> openIdea;
};

// What the workspace's pages use; the module fills it, a test fills it by hand.
struct YourIdeasPagesContext {
    KitContext* kit = nullptr;
    YourIdeasState* state = nullptr;
    RepositoryLookup repository;
    std::function<IdeaViewer()> viewer;
    // The service's display name.
    QString serviceName;
    std::function<void()> createIdea;
    // The idea the card shows, when there is one, goes along: the detail shows it before its load.
    std::function<void(std::int64_t id, IdeaPtr idea)> openIdea;
    // The author's rating of the implemented idea.
    std::function<void(IdeaPtr idea)> openEstimate;
    // The rules and questions of the service.
    std::function<void()> openFaq;
    // Shows the sheet and gives what it closed with (none: dismissed).
    std::function<QCoro::Task<QVariant>(QWidget* sheet)> showSheet;
    // Closes the sheet from inside with the result.
    std::function<void(QWidget* from, const QVariant& result)> closeSheet;
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
    // What the votings tab is built with.
    YourIdeasVotingContext voting;
    // Leaves the full page the context was handed to.
    std::function<void()> closePage;
};

} // namespace zanth::ideas
