/*
 * Puts the meeting place fields under an app bar and keeps the keyboard focus in order: Tab goes
 * round inside the page, and a press beside the fields takes the focus away.
 */
#include "calendar_view_settings_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_settings/ui/calendar_meet_places.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QVBoxLayout>

namespace zanth::settings {

CalendarViewSettingsPage::CalendarViewSettingsPage(SettingsPagesContext context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CalendarViewSettingsPage"));
    KitContext& kit = *context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    keepTabInside(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Настройки календаря"), context.close, this));
    QWidget* content = scrollingColumn(this, QStringLiteral("CalendarViewSettingsContent"));
    auto* list = static_cast<QVBoxLayout*>(content->layout());
    // Without a places store the page is just its bar and an empty column, and m_places stays
    // null.
    if (context.places) {
        m_places = new CalendarMeetPlaces(kit, *context.places, content);
        list->addWidget(m_places);
    }
    list->addStretch(1);
}

void CalendarViewSettingsPage::mousePressEvent(QMouseEvent* event) {
    // A tap beside the fields takes the focus away from them.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

bool CalendarViewSettingsPage::focusNextPrevChild(bool next) {
    // The base class moves the focus only when cycleTab returns false, so Tab does not wander off
    // the page while cycleTab can place it.
    return cycleTab(this, next) || QWidget::focusNextPrevChild(next);
}

} // namespace zanth::settings
