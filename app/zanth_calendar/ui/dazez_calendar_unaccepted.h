#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QMargins>
#include <QPropertyNotifier>
#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace zanth {
class ZanthInfoBanner;
}

namespace zanth::calendar {

// The selected day's unanswered invitations counted; a tap opens their page. It folds to no
// height while there are none, and is never taken away.
class DazezCalendarBanner__unacceptedEvents : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 96;

    DazezCalendarBanner__unacceptedEvents(CalendarViewContext& context, QMargins padding, QWidget* parent = nullptr);

    int count() const { return m_count; }
    // The height it grows or folds to.
    int targetHeight() const { return m_count > 0 ? kHeight : 0; }
    ZanthInfoBanner* banner() const { return m_banner; }
    void finishAnimation();

Q_SIGNALS:
    void countChanged(int count);

private:
    void follow();

    CalendarViewContext& m_context;
    ZanthInfoBanner* m_banner = nullptr;
    QVariantAnimation* m_animation = nullptr;
    int m_count = 0;
};

// An invitation on the page of unanswered ones: its subject, then its date and time.
class UnacceptedDazezCalendarEventCard : public QWidget {
    Q_OBJECT
public:
    UnacceptedDazezCalendarEventCard(KitContext& kit, const DazezCalendarEvent& event, QWidget* parent = nullptr);
};

} // namespace zanth::calendar
