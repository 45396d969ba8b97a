#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QMargins>
#include <QWidget>

namespace zanth {
class InkSurface;
class TextView;
} // namespace zanth

namespace zanth::calendar {

// Whose calendar is shown, for a user who may open the calendars of others: the name and a
// chevron; a tap opens the sheet "Календарь пользователя" of those calendars. Nothing shows while
// there are no other calendars or the shown owner has no login.
class CalendarSelectUserButton : public QWidget {
    Q_OBJECT
public:
    CalendarSelectUserButton(CalendarViewContext context, QMargins padding, bool shortName, QWidget* parent = nullptr);

    InkSurface* button() const { return m_button; }
    // The sheet's content for the calendars now listed.
    QWidget* buildSheet();

private:
    void follow();
    void openSheet();

    CalendarViewContext m_context;
    bool m_shortName;
    InkSurface* m_button = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth::calendar
