#pragma once

#include "zanth_calendar/ui/calendar_services.h"

#include <QPropertyNotifier>
#include <QWidget>

#include <functional>
#include <vector>


namespace zanth::calendar {

// "Непринятые встречи": the selected day's unanswered invitations as cards; placeholders while
// an answer is sent or the month loads; a card's tap and long press open its dialog.
class UnacceptedDazezEventsPage : public QWidget {
    Q_OBJECT
public:
    explicit UnacceptedDazezEventsPage(CalendarServices services, QWidget* parent = nullptr);

    enum class Look { skeletons, empty, cards };
    Look look() const { return m_look; }

protected:
    // The theme's page colour under the list, which paints none of its own.
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    CalendarServices m_services;
    QWidget* m_body = nullptr;
    Look m_look = Look::skeletons;
    bool m_queued = false;
    std::vector<QPropertyNotifier> m_notifiers;
};

} // namespace zanth::calendar
