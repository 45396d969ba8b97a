/*
 * Shows one checkbox row for each of three reminder times and keeps them in line with the reminder
 * store. A tap asks the store to toggle its option, and a change of the store's delays sets the
 * box and the accessible state. The store decides what is checked; the rows keep no state of their
 * own.
 */
#include "calendar_reminder_section.h"

#include "zanth_common/stores/settings/calendar_notice_settings_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zanth::settings {

CalendarReminderSection::CalendarReminderSection(KitContext& kit, CalendarNoticeSettingsState& reminders,
                                                 std::function<void()> showTooLateWarning, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CalendarReminderSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    struct Choice {
        CalendarNoticeRemindType type;
        const char* id;
        QString title;
    };
    const Choice choices[] = {
        {CalendarNoticeRemindType::enableAtTheTime, "ReminderAtTheTimeRow", QStringLiteral("Напоминать в момент события")},
        {CalendarNoticeRemindType::enable15minRemind, "Reminder15MinRow", QStringLiteral("Напоминать за 15 минут до встречи")},
        {CalendarNoticeRemindType::enableHourRemind, "ReminderHourRow", QStringLiteral("Напоминать за 1 час до встречи")},
    };
    QPointer<CalendarNoticeSettingsState> store(&reminders);
    for (const Choice& choice : choices) {
        const CalendarNoticeRemindType type = choice.type;
        // The box and the row around it share this handler. The value the box reports is ignored,
        // because the store flips its own.
        auto toggle = [store, type, showTooLateWarning] {
            if (!store)
                return;
            // The question has to come before the toggle, while the store still holds the old
            // state: an unchecked option is about to be turned on, which calls for the warning.
            // Turning one off gives none.
            if (!store->isRemindOptionChecked(type) && showTooLateWarning)
                showTooLateWarning();
            spawn(store.data(), store->toggleRemindOption(type), "CalendarNoticeSettingsState::toggleRemindOption");
        };
        ZanthListTile::CheckboxOptions options;
        ZanthListTile* row = ZanthListTile::checkbox(
            kit, reminders.isRemindOptionChecked(type), [toggle](bool) { toggle(); }, toggle, QMargins(24, 8, 16, 8),
            choice.title, options, this);
        row->setObjectName(QString::fromLatin1(choice.id));
        row->setAccessibleName(choice.title);
        accessible::setRole(row, QAccessible::CheckBox);
        FocusRing::attach(row);
        auto* box = qobject_cast<ZanthCheckbox*>(row->trailing());
        // Keyboard focus stays on the row, which carries the focus ring and the checkbox role; a
        // focusable box would add a second stop for the same option.
        if (box)
            box->setFocusPolicy(Qt::NoFocus);
        // Each row asks the store about its own type and ignores the delays passed in. If the
        // store is gone, the row shows as unchecked.
        bind(row, reminders.bindableDelays(), [store, row, box, type](const auto&) {
            const bool checked = store && store->isRemindOptionChecked(type);
            if (box)
                box->setValue(checked);
            accessible::setChecked(row, checked);
        });
        column->addWidget(row);
    }
}

} // namespace zanth::settings
