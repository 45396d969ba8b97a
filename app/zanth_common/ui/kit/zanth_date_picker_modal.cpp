#include "zanth_date_picker_modal.h"

#include "zanth_action_button.h"
#include "zanth_common/utils/clock.h"
#include "zanth_modals.h"
#include "zanth_overlay_host.h"
#include "zanth_sheet_surface.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace zanth {

namespace {

ZanthActionButton* dateSheetButton(KitContext& kit, const QString& text, const QString& label,
                                   const QString& key, std::function<void()> onTap) {
    ZanthActionButton::Settings s;
    s.text = text;
    s.type = ZanthActionButtonType::outlined;
    s.height = 48;
    s.verticalPadding = 12;
    s.fillColour = qcolor(kit.theme().colors().background);
    s.borderSide = Border{qcolor(kit.theme().colors().outline), 1};
    s.semanticLabel = label;
    s.onTap = std::move(onTap);
    auto* button = new ZanthActionButton(kit, std::move(s));
    button->setProperty("key", key);
    return button;
}

} // namespace

QCoro::Task<std::optional<QDateTime>> showDatePickerModal(KitContext& kit, ZanthModals& modals,
                                                          std::optional<QDateTime> initialDate,
                                                          std::optional<QDateTime> minimumDate,
                                                          ExtWheelDatePickerMode mode) {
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

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<QWidget> sheet(body);
    auto* cancel = dateSheetButton(kit, QStringLiteral("ОТМЕНА"), QStringLiteral("@idCancelDataBtn"),
                                   QStringLiteral("DatePickerCancelKey"), [sheet, &kit] {
                                       if (sheet)
                                           modalPop(kit, sheet);
                                   });
    auto* confirm = dateSheetButton(kit, QStringLiteral("ВЫБРАТЬ"), QStringLiteral("@idConfirmDataBtn"),
                                    QStringLiteral("DatePickerConfirmKey"), [sheet, current, &kit] {
                                        if (sheet)
                                            modalPop(kit, sheet, QVariant::fromValue(*current));
                                    });
    row->addStretch(1);
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(confirm);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    ZanthSheetSurface::Settings surface;
    surface.content = body;
    surface.shape = ZanthSheetSurface::Shape::card;
    surface.scrolls = false;
    // 16 below the content, as pages leave under theirs.
    surface.fixedHeight = 16 + bottomInset + date_sheet::kBodyHeight;
    auto showing = modals.showSheet(std::move(surface));
    const QVariant result = co_await std::move(showing);
    if (result.canConvert<QDateTime>() && result.toDateTime().isValid())
        co_return result.toDateTime();
    co_return initialDate;
}

} // namespace zanth
