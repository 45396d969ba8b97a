#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QList>
#include <QPoint>
#include <QWidget>

class QStackedWidget;

namespace zanth {
class ZanthTabBar;
}

namespace zanth::settings {

class NoticesSettingsState;

// Push notifications per section, one tab each. The open tab is in the address: a tab change
// replaces the location. With everything off, the sections' tabs show off and ignore taps; the
// calendar's tab is the calendar reminder store's and never follows "all".
class NoticesSettingsPage : public QWidget {
    Q_OBJECT
public:
    NoticesSettingsPage(SettingsPagesContext context, const QString& tabKey, QWidget* parent = nullptr);
    ~NoticesSettingsPage() override;

    NoticesSettingsState* store() const { return m_store; }
    int currentIndex() const { return m_index; }
    QWidget* tabPage(int index) const;
    // Shows the tab and names it in the address (a tap on its title, a swipe).
    void selectTab(int index);
    // Shows the tab the address names, without naming it again.
    void showTabKey(const QString& tabKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSectionTab(int index);
    QWidget* buildCalendarTab();

    SettingsPagesContext m_context;
    NoticesSettingsState* m_store = nullptr;
    ZanthTabBar* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    int m_index = 0;
    std::optional<QPoint> m_swipeFrom;
};

} // namespace zanth::settings
