/*
 * Builds a tappable surface holding a row of an optional leading widget and a label, all in the
 * constructor. Whether it is interactive decides the rest: isInteractive() is read for the label's
 * fade, the enabled state and the accessible role.
 */
#include "flat_text_button.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth {

FlatTextButton::FlatTextButton(Settings settings, QWidget* parent) : InkSurface(parent) {
    Decoration shape;
    shape.radii = CornerRadii::all(4);
    setDecoration(shape);
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Has to come before the label is styled, since the fade below asks isInteractive().
    if (settings.onTap)
        setOnTap(std::move(settings.onTap));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(settings.padding);
    row->setSpacing(0);
    if (settings.leading) {
        m_leading = settings.leading;
        row->addWidget(m_leading, 0, Qt::AlignVCenter);
        row->addSpacing(settings.leadingGap);
    }
    TextStyle style = settings.style;
    // The fade multiplies the colour's own alpha: 0.5 becomes 0.19.
    if (!isInteractive() && settings.fadeWhenDisabled)
        style.colour.setAlphaF(style.colour.alphaF() * 0.38f);
    m_label = new TextView(settings.text, style);
    m_label->setMaxLines(settings.maxLines);
    if (settings.maxLines == 1)
        m_label->setSoftWrap(false);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    setEnabled(isInteractive());
    accessible::setButton(this, isInteractive());
}

} // namespace zanth
