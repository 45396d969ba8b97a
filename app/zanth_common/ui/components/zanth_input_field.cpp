/*
 * Wraps one of two editors in an outlined field and ties its text to the caller's controller. The
 * choice is made once, in the constructor, from the line count; everything after it works on
 * m_field and is the same for both. The look is applied at the end of construction and again on
 * each theme change.
 */
#include "zanth_input_field.h"

#include "controller_link.h"
#include "field_style.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <climits>

namespace zanth {

ZanthInputField::ZanthInputField(KitContext& kit, TextEditingController& controller, Settings settings,
                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.maxLines > 1) {
        m_plain = new GrowingTextEdit;
        // Equal limits keep the editor at maxLines lines whatever its text.
        m_plain->setLineLimits(m_settings.maxLines, m_settings.maxLines);
        m_field = new OutlinedField(m_plain, this);
        new ControllerLink(m_plain, &controller, m_plain);
        m_field->setHint(m_settings.label);
    } else {
        m_line = new QLineEdit;
        // QLineEdit has a limit of 32767 characters by default, which would apply if no maxLength
        // were given.
        m_line->setMaxLength(m_settings.maxLength.value_or(INT_MAX));
        m_field = new OutlinedField(m_line, this);
        new ControllerLink(m_line, &controller, m_line);
        m_field->setLabel(m_settings.label);
    }
    if (m_settings.maxLength)
        m_field->setMaxLength(*m_settings.maxLength);
    // A callback, so the field can read the kit's current setting.
    m_field->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_field->editor());
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    // Needs m_field, so it comes after both branches.
    applyStyle();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthInputField::applyStyle);
}

void ZanthInputField::applyStyle() {
    OutlinedFieldStyle style = textFieldStyle(m_kit.theme(), FieldOutline::light);
    style.contentPadding = QMargins(16, 16, 16, 16);
    m_field->setStyle(style);
}

} // namespace zanth
