#pragma once

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QProperty>

#include <functional>

namespace zanth::workspace {

class HomeTabsState;

// What the home page shows and when it loads, over the stores of its neighbours: it holds no data
// of its own. A neighbour not built has no source: its loads are skipped, its values read empty.
class HomePageState : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        FeatureSources sources;
        HomeTabsState* tabs = nullptr;
        // The Vesk flavour loads no calendar, mail, tasks, error texts or score.
        bool isVesk = false;
        // The server's error texts, reloaded at the first load after the start.
        std::function<QCoro::Task<void>()> reloadUserErrors;
        // The preference "showMyBoard".
        std::function<bool()> showMyBoard;
        // The app clock's date: a new day reloads the page's data.
        QBindable<QDateTime> currentDate;
    };

    explicit HomePageState(Collaborators collaborators, QObject* parent = nullptr);

    const FeatureSources& sources() const { return m_c.sources; }
    HomeTabsState* tabs() const { return m_c.tabs; }
    bool isVesk() const { return m_c.isVesk; }

    // At most three important news.
    int newsCount() const;
    bool newsLoading() const;
    bool storiesLoading() const;
    bool tasksLoading() const;
    QString tasksLoadingError() const;
    bool appealsLoading() const;
    bool dazezEventsLoading() const;
    bool isMailEnabled() const;
    bool isMyBoardEnabled() const;

    // The animated background; the user service settings keep it.
    bool dynamicBackground() const { return m_dynamicBackground; }
    void setDynamicBackground(bool on) { m_dynamicBackground = on; }
    QBindable<bool> bindableDynamicBackground() { return &m_dynamicBackground; }

    // The stores' first loads, then the first fetchDatas.
    QCoro::Task<void> initialize();
    // Every load at once; completes when all have ended, whichever failed.
    QCoro::Task<void> fetchDatas(bool isInitialLoad = false);
    // The calendar's selected month again, silently.
    QCoro::Task<void> loadEvents();
    QCoro::Task<void> loadNews(bool isInitialLoad);
    QCoro::Task<void> loadStories();
    QCoro::Task<void> loadActualTasks(bool isInitialLoad);
    QCoro::Task<void> loadAppeals(bool isInitialLoad);
    QCoro::Task<void> loadScoreMotivationIntroState();

Q_SIGNALS:
    void dynamicBackgroundChanged();

private:
    QCoro::Task<void> loadDazezData();

    Collaborators m_c;
    Lifetime m_lifetime;
    QPropertyNotifier m_dayChange;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(HomePageState, bool, m_dynamicBackground, false,
                                         &HomePageState::dynamicBackgroundChanged)
};

inline constexpr int kHomeNewsLimit = 3;

} // namespace zanth::workspace
