#pragma once

#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/vote.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"
#include "zanth_ideas/ui/your_ideas_pages_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthCmsContentPageWrapper;
class ZanthModals;
} // namespace zanth

namespace zanth::ideas {

class YourIdeasState;
class YourIdeasVoteState;

// The workspace's third tab: up to three running and three finished votings, each section with
// its link to all of them.
class YourIdeasVotingPage : public QWidget {
    Q_OBJECT
public:
    YourIdeasVotingPage(YourIdeasVotingContext context, QWidget* parent = nullptr);

    ZanthCmsContentPageWrapper* frame() const { return m_frame; }

private:
    void scheduleRebuild();
    void rebuild();

    YourIdeasVotingContext m_context;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    QWidget* m_holder = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    bool m_pending = false;
};

// All votings of one status, page by page.
class YourIdeasAllVotingsPage : public QWidget {
    Q_OBJECT
public:
    YourIdeasAllVotingsPage(YourIdeasVotingContext context, VoteStatus status, QWidget* parent = nullptr);
    ~YourIdeasAllVotingsPage() override;

    static QString titleFor(VoteStatus status);
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }

private:
    void scheduleRebuild();
    void rebuild();

    YourIdeasVotingContext m_context;
    VoteStatus m_status;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    bool m_pending = false;
    bool m_loadQueued = false;
};

// One voting: its status, end date, name and description, and its ideas (running) or winners
// (finished) as cards to vote on. The page owns the voting's store.
class YourIdeasVotePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReadMoreLength = 110;

    YourIdeasVotePage(YourIdeasVotingContext context, std::int64_t id, QWidget* parent = nullptr);
    ~YourIdeasVotePage() override;

    // The route's path parameter; 0 when it is not a number.
    static std::int64_t parseVoteId(const QString& text);
    YourIdeasVoteState& state() { return *m_state; }
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* buildContent();

    YourIdeasVotingContext m_context;
    std::int64_t m_id;
    YourIdeasVoteState* m_state = nullptr;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    bool m_pending = false;
};

// All ideas of a voting by their votes, with places once it is over, over the voting page's store.
class IdeasAllVotePage : public QWidget {
    Q_OBJECT
public:
    IdeasAllVotePage(YourIdeasVotingContext context, YourIdeasVoteState* store, QWidget* parent = nullptr);

    ZanthCmsContentPageWrapper* frame() const { return m_frame; }

private:
    void scheduleRebuild();
    void rebuild();

    YourIdeasVotingContext m_context;
    QPointer<YourIdeasVoteState> m_store;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    bool m_pending = false;
};

} // namespace zanth::ideas
