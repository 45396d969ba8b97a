#include "zanth_password_text_field.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "controller_link.h"
#include "field_style.h"
#include "secret_line_edit.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace zanth {

ZanthPasswordTextField::ZanthPasswordTextField(KitContext& kit, ZanthPasswordTextFieldState& state,
                                               Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_settings(std::move(settings)) {
    m_edit = new SecretLineEdit;
    m_edit->setMaxLength(m_settings.maxLength.value_or(INT_MAX));
    m_field = new OutlinedField(m_edit, this);
    new ControllerLink(m_edit, state.controller(), m_edit);
    if (m_settings.maxLength)
        m_field->setMaxLength(*m_settings.maxLength, m_settings.showCounter);
    m_field->setHint(QStringLiteral("Пароль"));
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_settings.onSubmitted)
            m_settings.onSubmitted(m_edit->text());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    applyStyle();
    connect(&m_kit, &KitContext::themeChanged, this, [this] {
        applyStyle();
        showVisibility(m_state.isVisible());
    });
    zanth::bind(this, state.bindableIsVisible(), [this](bool visible) { showVisibility(visible); });
}

void ZanthPasswordTextField::applyStyle() {
    // The plain field's padding too: beside it on a form the two stand equally tall.
    m_field->setStyle(textFieldStyle(m_kit.theme()));
}

void ZanthPasswordTextField::showVisibility(bool visible) {
    m_edit->setMasked(!visible);
    ZanthIconButton::Settings eye;
    eye.onTap = [this] { m_state.toggleVisible(); };
    eye.icon = visible ? kShownGlyph : kHiddenGlyph;
    eye.iconSize = visible ? 20 : 14;
    eye.size = 20;
    eye.padding = visible ? QMargins() : QMargins(0, 0, 4, 0);
    // The old button may be the one being pressed: the field lets it go later.
    m_toggle = new ZanthIconButton(m_kit, std::move(eye));
    m_toggle->setObjectName(QStringLiteral("PasswordToggle"));
    // An icon alone: a screen reader hears what a press does.
    accessible::setLabel(m_toggle->surface(),
                         visible ? QStringLiteral("Скрыть пароль") : QStringLiteral("Показать пароль"));
    m_toggle->setFixedSize(20, 20);
    m_field->setSuffix(m_toggle);
}

void ZanthPasswordTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // A field before it on the form that took the focus first keeps it.
        QTimer::singleShot(0, m_edit, [e = m_edit] {
            const QWidget* focused = e->window()->focusWidget();
            if (!focused || focused == e)
                e->setFocus(Qt::OtherFocusReason);
        });
    }
}

} // namespace zanth
