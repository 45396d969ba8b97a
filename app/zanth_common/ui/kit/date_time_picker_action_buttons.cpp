#include "date_time_picker_action_buttons.h"

#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QHBoxLayout>
#include <QPointer>

namespace zanth {

namespace {

ZanthActionButton::Settings pickerButton(const ZanthTheme& theme, const QString& text) {
    ZanthActionButton::Settings s;
    s.text = text;
    s.type = ZanthActionButtonType::outlined;
    s.height = 48;
    s.verticalPadding = 12;
    s.fillColour = qcolor(theme.colors().background);
    s.borderSide = Border{qcolor(theme.colors().outline), 1};
    s.cornerRadius = CornerRadii::all(DateTimePickerActionButtons::kCornerRadius);
    return s;
}

} // namespace

DateTimePickerActionButtons::DateTimePickerActionButtons(KitContext& kit, std::function<void()> onConfirm,
                                                         QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    ZanthActionButton::Settings cancel = pickerButton(kit.theme(), QStringLiteral("ОТМЕНА"));
    QPointer<DateTimePickerActionButtons> self(this);
    cancel.onTap = [self, &kit] {
        if (self)
            modalPop(kit, self);
    };
    cancel.semanticLabel = QStringLiteral("@idCancelDataBtn");
    ZanthActionButton::Settings confirm = pickerButton(kit.theme(), QStringLiteral("ВЫБРАТЬ"));
    confirm.onTap = std::move(onConfirm);
    confirm.semanticLabel = QStringLiteral("@idConfirmDataBtn");
    m_cancel = new ZanthActionButton(kit, std::move(cancel));
    m_cancel->setProperty("key", QStringLiteral("DatePickerCancelKey"));
    m_confirm = new ZanthActionButton(kit, std::move(confirm));
    markDefaultAction(m_confirm);
    m_confirm->setProperty("key", QStringLiteral("DatePickerConfirmKey"));
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_confirm);
    row->addStretch(1);
}

} // namespace zanth
