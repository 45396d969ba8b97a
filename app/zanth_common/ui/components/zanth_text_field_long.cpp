#include "zanth_text_field_long.h"

#include "controller_link.h"
#include "field_style.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

namespace {

// A style sheet of an ancestor that names a colour wins over a label's palette: the colour goes in
// the label's own sheet too, which wins over any ancestor's.
void paintLabel(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour.name(QColor::HexArgb)));
}

QLabel* lengthLineLabel(Qt::Alignment alignment) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

ZanthTextField_long::ZanthTextField_long(KitContext& kit, ZanthTextFieldStateLocal& state, Settings settings,
                                         QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_edit = new GrowingTextEdit;
    m_edit->setLineLimits(std::min(m_settings.minLines, m_settings.maxLines), m_settings.maxLines);
    m_field = new OutlinedField(m_edit, this);
    auto* link = new ControllerLink(m_edit, state.controller(), m_edit);
    if (m_settings.focusNode)
        link->setFocusNode(m_settings.focusNode);
    m_field->setHint(m_settings.hint.value_or(QString()));
    m_field->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
    if (!m_settings.showLengthLine && m_settings.maxLength)
        m_field->setMaxLength(*m_settings.maxLength, m_settings.showCounter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_field);
    if (m_settings.showLengthLine) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(4, 0, 4, 0);
        m_minimum = lengthLineLabel(Qt::AlignLeft);
        m_minimum->setObjectName(QStringLiteral("LengthLineMinimum"));
        if (m_settings.minLength >= 1)
            m_minimum->setText(QStringLiteral("Введите минимум %1 символов").arg(m_settings.minLength));
        row->addWidget(m_minimum, 1);
        if (m_settings.maxLength) {
            m_counter = lengthLineLabel(Qt::AlignRight);
            m_counter->setObjectName(QStringLiteral("LengthLineCounter"));
            row->addWidget(m_counter);
        }
        column->addLayout(row);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    applyStyle();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthTextField_long::applyStyle);
    if (m_counter) {
        // The counter follows the store's text, untrimmed.
        zanth::bind(this, state.bindableText(), [this](const QString& text) { showLength(text.length()); });
    }
}

QColor ZanthTextField_long::counterColour() const {
    const bool inRange = m_length == 0 || (m_length >= m_settings.minLength &&
                                           m_length <= m_settings.maxLength.value_or(m_length));
    return inRange ? qcolor(m_kit.theme().colors().mutedOrLight)
                   : qcolor(m_kit.theme().colors().errorText);
}

void ZanthTextField_long::showLength(int length) {
    m_length = length;
    if (!m_counter)
        return;
    m_counter->setText(QStringLiteral("%1/%2").arg(length).arg(*m_settings.maxLength));
    paintLabel(m_counter, counterColour());
}

void ZanthTextField_long::applyStyle() {
    const ZanthTheme& theme = m_kit.theme();
    OutlinedFieldStyle style = textFieldStyle(theme);
    style.radius = m_settings.borderRadius;
    style.fill = m_settings.filled.value_or(false)
                     ? m_settings.fillColor.value_or(qcolor(theme.pick(kFieldStyleValues.multiLineFill)))
                     : QColor(Qt::transparent);
    m_field->setStyle(style);
    const TextStyle small = theme.text(TextRole::titleSmall).withSize(12);
    if (m_minimum) {
        m_minimum->setFont(small.withLineHeight(16.0 / 12.0).font());
        paintLabel(m_minimum, qcolor(theme.colors().mutedOrLight));
    }
    if (m_counter) {
        m_counter->setFont(small.withLineHeight(1.4).font());
        showLength(m_length);
    }
}

void ZanthTextField_long::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_settings.autofocus && !m_autofocusDone) {
        m_autofocusDone = true;
        QTimer::singleShot(0, m_edit, [e = m_edit] { e->setFocus(Qt::OtherFocusReason); });
    }
}

} // namespace zanth
