/*
 * Ties the child stores of the ideas module together: it starts them, loads a tab's data when that
 * tab is opened, passes changed ideas to the filtered list and returns everything to its start on
 * dispose.
 */
#include "your_ideas_state.h"

#include "zanth_common/utils/async/spawn.h"

namespace zanth::ideas {

// Members are built in header order, so m_topVotes exists before m_allVotings takes its address.
// They are destroyed before the QObject base, so each has left the parent's child list before that
// list is deleted.
YourIdeasState::YourIdeasState(Collaborators c, QObject* parent)
    : QObject(parent), m_viewer(c.viewer), m_notifications(c.repository, this), m_faq(this), m_successIdeas(c.repository, this),
      m_filtered({c.repository, c.viewer}, this), m_topVotes(c.repository, this), m_allVotings(c.repository, &m_topVotes, this) {}

void YourIdeasState::initialize() {
    m_initialized = true;
    handleTabIndexChanging(0);
    m_faq.initialize();
    spawn(this, m_successIdeas.initialize(), "YourIdeasState::initialize");
}

// An index other than 1 or 2 selects the main tab, so 7 gives 0.
void YourIdeasState::handleTabIndexChanging(int index) {
    if (index == 2)
        return goToVotingPage();
    if (index == 1)
        return goToFilteredPage();
    m_selectedTabIndex = 0;
}

void YourIdeasState::goToVotingPage() {
    // The task runs up to its first wait before the index changes; once the top votes are loaded
    // it returns at once.
    spawn(this, m_topVotes.initialize(), "YourIdeasState::goToVotingPage");
    m_selectedTabIndex = 2;
}

void YourIdeasState::goToFilteredPage() {
    spawn(this, m_filtered.initialize(), "YourIdeasState::goToFilteredPage");
    m_selectedTabIndex = 1;
}

QCoro::Task<void> YourIdeasState::refreshMainPage() {
    auto refreshing = m_successIdeas.refresh();
    co_await std::move(refreshing);
}

void YourIdeasState::updateIdeasBy(const IdeaPtr& idea) { m_filtered.updateIdeaBy(idea); }

void YourIdeasState::addToIdeas(const IdeaPtr& idea) {
    if (idea && m_filtered.belongsToCurrentFilter(*idea))
        m_filtered.handleIdea(idea);
}

void YourIdeasState::removeToIdeas(const IdeaPtr& idea) {
    if (idea && m_filtered.belongsToCurrentFilter(*idea))
        m_filtered.removeIdeaBy(idea);
}

void YourIdeasState::dispose() {
    m_filtered.dispose();
    m_faq.dispose();
    m_topVotes.dispose();
    m_notifications.dispose();
    m_successIdeas.dispose();
    m_allVotings.dispose();
    m_selectedTabIndex = 0;
    m_initialized = false;
}

} // namespace zanth::ideas
