#pragma once

#include "home_navigation.h"

#include "zanth_common/stores/home/home_sources.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

namespace zanth {
class KitContext;
class InkSurface;
} // namespace zanth

namespace zanth::workspace {

class HomeTabsState;

// "Обновлено: " and when: "неизвестно" for a load that never succeeded, else the day's word and
// the time ("Сегодня, 9:05"); a day without a word gives its date ("10 марта, 8:00"), as the
// calendar's own update line reads.
QString lastUpdateText(const QDateTime& lastSuccess);

// The events of the day still ahead of `now`, in their order: the first two.
QList<HomeCalendarEvent> actualTodayEvents(const QList<HomeCalendarEvent>& dayEvents, const QDateTime& now);

// The shimmering cards both sections show while they load, with the update line's bar on top.
class DazezOnHomeSkeleton : public QWidget {
    Q_OBJECT
public:
    DazezOnHomeSkeleton(KitContext& kit, bool showUpdateLine, QWidget* parent = nullptr);
};

// One meeting of the day: its legend's dot, its title and its hours; a Tab stop named by them.
class HomeCalendarEventItem : public QWidget {
    Q_OBJECT
public:
    HomeCalendarEventItem(KitContext& kit, HomeCalendarEvent event, HomeCalendarSource& source,
                          QWidget* parent = nullptr);
    InkSurface* surface() const { return m_surface; }
    static QString hours(const HomeCalendarEvent& event);

private:
    InkSurface* m_surface = nullptr;
};

// The next meetings of the day from the corporate calendar.
class HomeDazezCalendarSection : public QWidget {
    Q_OBJECT
public:
    HomeDazezCalendarSection(KitContext& kit, HomeCalendarSource& source, HomeTabsState& tabs,
                             HomeNavigation navigation, QWidget* parent = nullptr);

private:
    void rebuild();

    KitContext& m_kit;
    HomeCalendarSource& m_source;
    HomeTabsState& m_tabs;
    HomeNavigation m_navigation;
    QWidget* m_frame = nullptr;
};

// The two most recent messages of the Dazez Notes inbox.
class HomeMailSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 2;

    HomeMailSection(KitContext& kit, HomeMailSource& source, QWidget* parent = nullptr);

private:
    void rebuild();

    KitContext& m_kit;
    HomeMailSource& m_source;
    QWidget* m_frame = nullptr;
};

} // namespace zanth::workspace
