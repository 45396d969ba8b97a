/*
 * Declares the calendar settings page, which keeps a pointer to its fields and takes over Tab and
 * mouse presses to manage the focus.
 */
#pragma once

#include "zanth_settings/pages/settings_pages_context.h"

#include <QWidget>

namespace zanth::settings {

class CalendarMeetPlaces;

// "Настройки календаря": the user's virtual meeting rooms.
class CalendarViewSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit CalendarViewSettingsPage(SettingsPagesContext context, QWidget* parent = nullptr);
    // Null when the context had no places store, so test it before use.
    CalendarMeetPlaces* places() const { return m_places; }

protected:
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CalendarMeetPlaces* m_places = nullptr;
};

} // namespace zanth::settings
