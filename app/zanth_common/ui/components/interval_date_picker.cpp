/*
 * Lays out two date inputs in a row above a centred error line and wires them to the stores of an
 * interval state. Each input works on its own store, and the state turns the two values into an
 * optional error text. The constructor binds that text to the label, so the picker has no
 * validation of its own. The state must be initialised first, because both stores are dereferenced
 * while the inputs are built.
 */
#include "interval_date_picker.h"

#include "interval_date_picker_state_local.h"
#include "zanth_common/ui/bind/bind.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

// The dash between the fields: 8 wide and 1 thick in a 16 wide slot.
class Dash : public QWidget {
public:
    explicit Dash(QColor colour) : m_colour(std::move(colour)) {
        setObjectName(QStringLiteral("IntervalDash"));
        setFixedWidth(16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The slot is 16 wide, so the bar starts at x = (16 - 8) / 2 = 4; the height comes from
        // the row.
        p.fillRect(QRect((width() - 8) / 2, height() / 2, 8, 1), m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

IntervalDatePicker::IntervalDatePicker(KitContext& kit, IntervalDatePickerStateLocal& state,
                                       Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    DateInput::Settings start{settings.startLabel,    settings.type,    settings.onTap,
                              settings.isLabelInside, settings.overlay, settings.openWheel};
    // The empty braces take the place of onTap, so a tap on the end field runs no callback; the
    // other options match the start field's.
    DateInput::Settings end{settings.endLabel,      settings.type,    {},
                            settings.isLabelInside, settings.overlay, settings.openWheel};
    m_start = new DateInput(kit, *state.fromState(), std::move(start));
    m_end = new DateInput(kit, *state.toState(), std::move(end));
    // The fields' keys, as drivers name them.
    m_start->lineEdit()->setObjectName(QStringLiteral("IntervalDatePicker__start"));
    m_end->lineEdit()->setObjectName(QStringLiteral("IntervalDatePicker__end"));
    row->addWidget(m_start, 1);
    if (settings.showDash)
        row->addWidget(new Dash(kit.theme().text(TextRole::bodyLarge).colour));
    else
        row->addSpacing(4);
    row->addWidget(m_end, 1);
    column->addLayout(row);

    // Created without a parent; column->addWidget() below hands it to the picker, which then owns
    // it.
    m_errorLine = new QWidget;
    m_errorLine->setObjectName(QStringLiteral("IntervalDatePicker__error"));
    auto* errorLayout = new QVBoxLayout(m_errorLine);
    errorLayout->setContentsMargins(0, 8, 0, 8);
    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName(QStringLiteral("IntervalDatePicker__errorText"));
    // Keeps Qt from reading markup in the message.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setFont(kit.theme().text(TextRole::bodyLarge).font());
    QPalette palette = m_errorLabel->palette();
    palette.setColor(QPalette::WindowText, qcolor(kit.theme().colors().errorText));
    m_errorLabel->setPalette(palette);
    errorLayout->addWidget(m_errorLabel);
    column->addWidget(m_errorLine);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    zanth::bind(this, state.bindableError(), [this](const std::optional<QString>& error) {
        m_errorLabel->setText(error.value_or(QString()));
        m_errorLabel->setVisible(error.has_value());
        if (error) {
            // setFixedHeight() in the other branch pins both the minimum and the maximum, so both
            // are released here, or the message would stay squeezed into kEmptyErrorHeight.
            m_errorLine->setMinimumHeight(0);
            m_errorLine->setMaximumHeight(QWIDGETSIZE_MAX);
            m_errorLine->layout()->setContentsMargins(0, 8, 0, 8);
        } else {
            m_errorLine->layout()->setContentsMargins(0, 0, 0, 0);
            m_errorLine->setFixedHeight(kEmptyErrorHeight);
        }
    });
}

} // namespace zanth
