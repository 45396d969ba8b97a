#include "zanth_text_field.h"

#include "editor_guard.h"
#include "field_style.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace zanth {

ZanthTextField::ZanthTextField(KitContext& kit, ZanthTextFieldStateLocal& state, Settings settings,
                               QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const bool oneLine = m_settings.maxLines && *m_settings.maxLines == 1;
    ControllerLink* link = nullptr;
    if (oneLine) {
        m_line = new QLineEdit;
        // Without a maximum a long paste is still taken whole.
        m_line->setMaxLength(m_settings.maxLength.value_or(INT_MAX));
        m_field = new OutlinedField(m_line, this);
        link = new ControllerLink(m_line, state.controller(), m_line);
        connect(m_line, &QLineEdit::returnPressed, this, &ZanthTextField::submit);
    } else {
        m_plain = new GrowingTextEdit;
        m_plain->setLineLimits(m_settings.minLines.value_or(1), m_settings.maxLines.value_or(0));
        m_field = new OutlinedField(m_plain, this);
        link = new ControllerLink(m_plain, state.controller(), m_plain);
        m_plain->installEventFilter(this);
    }
    if (m_settings.maxLength)
        m_field->setMaxLength(*m_settings.maxLength, m_settings.showCounter);
    if (m_settings.focusNode)
        link->setFocusNode(m_settings.focusNode);
    if (!m_settings.inputFormatters.isEmpty()) {
        link->setFilter([filters = m_settings.inputFormatters](const QString& text) {
            QString out = text;
            for (const auto& filter : filters)
                out = filter(out);
            return out;
        });
    }
    if (!m_settings.enableInteractiveSelection)
        new EditorGuard(editor());

    m_field->setLabel(m_settings.label.value_or(QString()));
    m_field->setHint(m_settings.hint.value_or(QString()));
    m_field->setHelperText(m_settings.helperText.value_or(QString()));
    m_field->setSuffix(m_settings.suffix);
    m_field->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
    if (m_settings.readOnly) {
        m_field->setReadOnly(true);
        editor()->setFocusPolicy(Qt::NoFocus);
        editor()->setEnabled(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_settings.readOnly ? nullptr : editor());
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    applyStyle();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthTextField::applyStyle);
}

QWidget* ZanthTextField::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_plain);
}

QString ZanthTextField::shownText() const {
    return m_field->text();
}

void ZanthTextField::applyStyle() {
    OutlinedFieldStyle style = textFieldStyle(m_kit.theme());
    if (m_settings.helperColour)
        style.helper = *m_settings.helperColour;
    m_field->setStyle(style);
}

void ZanthTextField::submit() {
    if (m_settings.onSubmitted)
        m_settings.onSubmitted(shownText());
}

bool ZanthTextField::eventFilter(QObject* watched, QEvent* event) {
    // A multi-line field breaks the line on Enter unless it was given an action for the key.
    if (watched == m_plain && event->type() == QEvent::KeyPress && m_settings.textInputAction) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            submit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZanthTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_settings.autofocus && !m_autofocusDone && !m_settings.readOnly) {
        m_autofocusDone = true;
        QTimer::singleShot(0, editor(), [e = editor()] { e->setFocus(Qt::OtherFocusReason); });
    }
}

} // namespace zanth
