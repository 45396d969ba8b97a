/*
 * Lays out a number between two round buttons that report the neighbouring values through
 * onChanged. The value and the minimum are read once, in the constructor, and a press changes
 * nothing in the widget itself, so to show a new value the caller makes a new widget with it.
 */
#include "zanth_count_select.h"

#include "zanth_clickable.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/standard_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_typography.h"

#include <QHBoxLayout>

namespace zanth {

namespace {

ZanthClickable* stepperButton(KitContext& kit, StandardIconShape chevron, bool enabled,
                              std::function<void()> onTap) {
    const ThemeColors& c = kit.theme().colors();
    ZanthClickable::Settings s;
    // A disabled button gets no handler at all, besides the grey colours and the disabled state
    // below.
    if (enabled)
        s.onTap = std::move(onTap);
    s.border = ZanthClickableBorder{CornerRadii::all(100),
                                    qcolor(enabled ? c.controlOutline : c.disabledControl), 1};
    auto* icon = new StandardIcon(chevron, 24, qcolor(enabled ? c.stepperChevron : c.mutedGrey));
    auto* box = new QWidget;
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(icon, 0, Qt::AlignCenter);
    auto* button = new ZanthClickable(kit, box, s);
    button->setFixedSize(36, 36);
    button->setEnabled(enabled);
    return button;
}

} // namespace

ZanthCountSelect::ZanthCountSelect(KitContext& kit, int value, int minimum, OnChanged onChanged,
                                   QWidget* parent)
    : QWidget(parent), m_value(value), m_minimum(minimum) {
    auto* wrap = new FlowLayout(this, 16, 16);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setRunAlignment(Qt::AlignVCenter);
    // Worked out once and captured by value: at 3 the buttons report 4 and 2, however often they
    // are pressed.
    const int next = value + 1, previous = value - 1;
    // canDecrement reads members set in the initialiser list, so it is usable here. With a minimum
    // of 1, the value 2 enables the button and the value 1 disables it.
    m_decrement =
        stepperButton(kit, StandardIconShape::chevronLeftRounded, canDecrement(), [onChanged, previous] {
            if (onChanged)
                onChanged(previous);
        });
    m_decrement->setObjectName(QStringLiteral("ZanthCountSelectDecrement"));
    m_text = ZanthBodyLargeText(kit, QString::number(value), std::nullopt, 1);
    m_text->setObjectName(QStringLiteral("ZanthCountSelectValue"));
    m_increment = stepperButton(kit, StandardIconShape::chevronRightRounded, true, [onChanged, next] {
        if (onChanged)
            onChanged(next);
    });
    m_increment->setObjectName(QStringLiteral("ZanthCountSelectIncrement"));
    wrap->addWidget(m_decrement);
    wrap->addWidget(m_text);
    wrap->addWidget(m_increment);
}

} // namespace zanth
