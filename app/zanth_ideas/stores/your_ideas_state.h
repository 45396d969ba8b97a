#pragma once

#include "zanth_ideas/stores/your_ideas_filtered_state.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

namespace zanth::ideas {

// The ideas module's own state: its six child stores, made here and never replaced, and the
// workspace's selected tab (0 main, 1 all ideas, 2 voting).
class YourIdeasState : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        RepositoryLookup repository;
        std::function<IdeaViewer()> viewer;
    };

    explicit YourIdeasState(Collaborators collaborators, QObject* parent = nullptr);

    YourIdeasNotificationsState& notificationsState() { return m_notifications; }
    YourIdeaFaqState& faqState() { return m_faq; }
    YourIdeaSuccessIdeasState& successIdeasState() { return m_successIdeas; }
    YourIdeasFilteredState& filteredState() { return m_filtered; }
    YourIdeasTopVotesState& topVotesState() { return m_topVotes; }
    YourIdeasAllVotingsState& allVotingsState() { return m_allVotings; }

    int selectedTabIndex() const { return m_selectedTabIndex; }
    void setSelectedTabIndex(int index) { m_selectedTabIndex = index; }
    QBindable<int> bindableSelectedTabIndex() { return &m_selectedTabIndex; }

    // The main tab, the FAQ at its start and the success stories when none are held.
    void initialize();
    // Started since the last dispose.
    bool isInitialized() const { return m_initialized; }
    void handleTabIndexChanging(int index);
    void goToVotingPage();
    void goToFilteredPage();
    QCoro::Task<void> refreshMainPage();

    void updateIdeasBy(const IdeaPtr& idea);
    void addToIdeas(const IdeaPtr& idea);
    void removeToIdeas(const IdeaPtr& idea);

    // Logout: every child back to its start, the search field empty and the main tab, so the
    // next user sees nothing of the last one's.
    void dispose();

    QString toString() const { return QStringLiteral("selectedTabIndex: ") + QString::number(m_selectedTabIndex); }

private:
    IdeaViewer viewer() const { return m_viewer ? m_viewer() : IdeaViewer{}; }

    std::function<IdeaViewer()> m_viewer;
    YourIdeasNotificationsState m_notifications;
    YourIdeaFaqState m_faq;
    YourIdeaSuccessIdeasState m_successIdeas;
    YourIdeasFilteredState m_filtered;
    YourIdeasTopVotesState m_topVotes;
    YourIdeasAllVotingsState m_allVotings;
    QProperty<int> m_selectedTabIndex{0};
    bool m_initialized = false;
};

} // namespace zanth::ideas
