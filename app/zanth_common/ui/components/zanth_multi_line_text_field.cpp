/*
 * Builds a growing text editor inside an outlined field and links it to the caller's controller.
 * Optional settings are applied only when present, and the look is taken from the theme at the end
 * of construction and on each theme change.
 */
#include "zanth_multi_line_text_field.h"

#include "controller_link.h"
#include "field_style.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

ZanthMultiLineTextField::ZanthMultiLineTextField(KitContext& kit, TextEditingController& controller,
                                                 Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_edit = new GrowingTextEdit;
    // The lower limit is cut to kMaxLines so that it cannot exceed the upper one; without minLines
    // both are equal.
    m_edit->setLineLimits(std::min(m_settings.minLines.value_or(kMaxLines), kMaxLines), kMaxLines);
    m_field = new OutlinedField(m_edit, this);
    auto* link = new ControllerLink(m_edit, &controller, m_edit);
    if (m_settings.focusNode)
        link->setFocusNode(m_settings.focusNode);
    if (m_settings.maxLength)
        m_field->setMaxLength(*m_settings.maxLength);
    if (m_settings.counterText)
        m_field->setCounterOverride(*m_settings.counterText);
    m_field->setHint(m_settings.hint.value_or(QString()));
    // Connected after the link is made, so text put in while the link is constructed is not
    // reported. Later changes are, whether typed or set by code.
    if (m_settings.onChanged) {
        connect(m_edit, &GrowingTextEdit::textChanged, this,
                [this] { m_settings.onChanged(m_edit->toPlainText()); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to this widget goes on to the editor.
    setFocusProxy(m_edit);
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    applyStyle();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthMultiLineTextField::applyStyle);
}

void ZanthMultiLineTextField::applyStyle() {
    m_field->setStyle(textFieldStyle(m_kit.theme(), FieldOutline::light));
}

} // namespace zanth
