/*
 * Builds a sheet with date wheels, shows it through the modals and suspends as a coroutine until
 * the sheet closes. The wheels and the confirm button share one date on the heap: each turn
 * overwrites it, and the button pops the sheet with whatever it then holds. The result is then
 * turned back into a date, with the caller's own initial value as the fallback.
 */
#include "zanth_date_picker_modal.h"

#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/utils/clock.h"
#include "zanth_modals.h"
#include "zanth_overlay_host.h"
#include "zanth_sheet_surface.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace zanth {

QCoro::Task<std::optional<QDateTime>> showDatePickerModal(KitContext& kit, ZanthModals& modals,
                                                          std::optional<QDateTime> initialDate,
                                                          std::optional<QDateTime> minimumDate,
                                                          ExtWheelDatePickerMode mode) {
    // Both callbacks own a share of this value, so it lives as long as either of them does.
    auto current = std::make_shared<QDateTime>(initialDate.value_or(clock::now()));
    const int year = clock::now().date().year();

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("datePickerSheet"));
    auto* column = new QVBoxLayout(body);
    const int bottomInset = 0; // the window has no safe area on this host
    column->setContentsMargins(0, date_sheet::kTopPadding, 0, bottomInset);
    column->setSpacing(0);

    ExtWheelDatePicker::Settings wheel;
    wheel.initialDateTime = *current;
    wheel.mode = mode;
    wheel.use24hFormat = true;
    wheel.minimumDate = minimumDate;
    wheel.minimumYear = year - 1;
    // A year ahead, so that a date of January can be chosen in December.
    wheel.maximumYear = year + 1;
    wheel.onDateTimeChanged = [current](const QDateTime& value) { *current = value; };
    auto* picker = new ExtWheelDatePicker(kit, std::move(wheel));
    picker->setFixedHeight(date_sheet::kPickerHeight);
    column->addWidget(picker);

    // The button's callback may run when the body is already destroyed; the guarded pointer then
    // reads null and the pop is skipped.
    QPointer<QWidget> sheet(body);
    column->addWidget(new DateTimePickerActionButtons(kit, [sheet, current, &kit] {
        if (sheet)
            modalPop(kit, sheet, QVariant::fromValue(*current));
    }));
    column->addStretch(1);

    ZanthSheetSurface::Settings surface;
    surface.content = body;
    surface.shape = ZanthSheetSurface::Shape::card;
    surface.scrolls = false;
    // 16 below the content, as pages leave under theirs.
    surface.fixedHeight = 16 + bottomInset + date_sheet::kBodyHeight;
    auto showing = modals.showSheet(std::move(surface));
    const QVariant result = co_await std::move(showing);
    // canConvert() judges by the variant's type alone, so a string that parses to no date would
    // pass it; isValid() catches that.
    if (result.canConvert<QDateTime>() && result.toDateTime().isValid())
        co_return result.toDateTime();
    co_return initialDate;
}

} // namespace zanth
