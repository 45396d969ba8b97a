/*
 * Wraps a read-only line edit in an outlined field and drives it from the date store. A click or
 * an opening key leads to tap, which shows the calendar through the store's overlay controller or
 * runs the wheel opener. Either picker writes its date into the store, never into the field: the
 * text returns through the controller link, and the value binding updates the calendar and swaps
 * the glyph for the reset button. Callbacks that may outlive the store hold it through a QPointer.
 */
#include "date_input.h"

#include "controller_link.h"
#include "date_input_state_local.h"
#include "date_picker.h"
#include "field_style.h"
#include "zanth_calendar_date_picker.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/utils/async/spawn.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zanth {

DateInput::DateInput(KitContext& kit, DateInputStateLocal& state, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_settings(std::move(settings)) {
    m_edit = new QLineEdit;
    m_edit->setReadOnly(true);
    m_edit->setFocusPolicy(Qt::NoFocus);
    m_edit->setCursor(Qt::PointingHandCursor);
    auto* field = new OutlinedField(m_edit);
    m_field = field;
    // The link is a child of the editor, so it needs no member here.
    new ControllerLink(m_edit, &state.controller(), m_edit);
    m_field->setLabel(m_settings.label);
    m_field->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
    m_glyph = new GlyphIcon(ZanthTheme::iconFamily(), kCalendarGlyph, 16, QColor());
    // Clicks on the glyph fall through to the field beneath it, which opens the picker.
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_field->setSuffix(m_glyph);
    // A click may land on the text or on the frame around it, so both are watched.
    m_edit->installEventFilter(this);
    m_field->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_settings.type == DateInputType::calendar) {
        ZanthCalendarDatePicker::Settings picker;
        picker.value =
            state.value() ? std::optional<QDate>(state.value()->toLocalTime().date()) : std::nullopt;
        // The same controller that tap() shows, so the field and the picker agree on whether the
        // calendar is open.
        picker.overlayController = &state.overlayController();
        picker.overlay = m_settings.overlay;
        QPointer<DateInputStateLocal> guarded(&state);
        picker.onSelected = [guarded](std::optional<QDate> date) {
            // The calendar yields a bare day, stored as local midnight; no date clears the value.
            if (guarded)
                guarded->saveDate(date ? std::optional<QDateTime>(QDateTime(*date, QTime(0, 0)))
                                       : std::nullopt);
        };
        m_calendar = new ZanthCalendarDatePicker(m_kit, field, std::move(picker));
        layout->addWidget(m_calendar);
    } else {
        layout->addWidget(field);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field as a whole takes Tab (its text is never typed into); Enter, Space, Down or F4
    // opens what a click opens, and the outline shows the ring.
    setFocusPolicy(Qt::StrongFocus);
    m_field->setFocusOwner(this);
    setAccessibleName(m_settings.label);
    applyStyle();
    connect(&m_kit, &KitContext::themeChanged, this, &DateInput::applyStyle);
    zanth::bind(this, state.bindableValue(), [this](const OptionalDateTime& value) {
        // Converted to local time before the day is taken: 23:30 UTC on the 5th is already the 6th
        // at UTC+2.
        if (m_calendar)
            m_calendar->setValue(value ? std::optional<QDate>(value->toLocalTime().date()) : std::nullopt);
        showValue(value.has_value());
    });
}

// The returned function keeps references to the kit and the modals, so both must outlive it. The
// store is passed in on each call.
DateInput::OpenWheel DateInput::wheelSheet(KitContext& kit, ZanthModals& modals) {
    return [&kit, &modals](QWidget*, DateInputStateLocal& state) {
        QPointer<DateInputStateLocal> guarded(&state);
        DatePicker::Settings picker;
        picker.initialDate = state.value();
        // Turning the wheel only records the passing date; the field's text and value stay as they
        // are until onConfirm.
        picker.onChanged = [guarded](const QDateTime& date) {
            if (guarded)
                guarded->changeTime(date);
        };
        picker.onConfirm = [guarded](const QDateTime& date) {
            if (guarded)
                guarded->saveDate(date);
        };
        ZanthSheetSurface::Settings surface;
        surface.content = new DatePicker(kit, std::move(picker));
        surface.scrolls = false;
        // The sheet's result is dropped, because the date has already arrived through the
        // callbacks above.
        spawn(&state, modals.showSheet(std::move(surface)).then([](const QVariant&) {}),
              "DateInput::wheelSheet");
    };
}

// Run at construction and again on each theme change, since the style and glyph colour are taken
// from the theme's current values.
void DateInput::applyStyle() {
    OutlinedFieldStyle style = textFieldStyle(m_kit.theme(), FieldOutline::light);
    // A 48 high box; with the label inside it takes the room above the text.
    style.contentPadding =
        m_settings.isLabelInside ? QMargins(16, 8, 8, 4) : centredPadding(m_edit, 48, 16, 8);
    style.labelInside = m_settings.isLabelInside;
    m_field->setStyle(style);
    m_glyph->setColour(qcolor(m_kit.theme().colors().icon));
}

// Glyph and reset button exclude each other. Going from one date to another keeps the existing
// button.
void DateInput::showValue(bool set) {
    m_glyph->setVisible(!set);
    if (set && !m_reset) {
        ZanthIconButton::Settings s;
        QPointer<DateInputStateLocal> guarded(&m_state);
        s.onTap = [guarded] {
            if (guarded)
                guarded->reset();
        };
        s.icon = kResetGlyph;
        s.size = 16;
        s.iconSize = 20;
        s.padding = QMargins(8, 8, 8, 8);
        m_reset = new ZanthIconButton(m_kit, std::move(s), this);
        m_reset->setObjectName(QStringLiteral("DateInputReset"));
        // Made after the fields beside it, it still comes right after its own field in Tab order.
        QWidget::setTabOrder(this, m_reset->surface());
        m_reset->show();
        m_reset->raise();
        // No resize follows the button's creation, so it is placed by hand.
        resizeEvent(nullptr);
    } else if (!set && m_reset) {
        // This can run inside the button's own tap, through reset() and the value binding, so
        // deletion waits for the event loop. Hiding removes it from view at once, and the null
        // pointer lets the next date build a new one.
        m_reset->hide();
        m_reset->deleteLater();
        m_reset = nullptr;
    }
}

// Keeps the button at the right edge: 36 px wide in a 300 px field, it starts at x = 264.
void DateInput::resizeEvent(QResizeEvent*) {
    if (m_reset) {
        const QSize size = m_reset->sizeHint();
        m_reset->setGeometry(width() - size.width(), 4, size.width(), size.height());
    }
}

// onTap runs for both types, after the picker was asked to open, even when the wheel variant has
// no opener.
void DateInput::tap() {
    m_state.focusNode().unfocus();
    if (m_settings.type == DateInputType::calendar) {
        m_state.overlayController().show();
    } else if (m_settings.openWheel) {
        m_settings.openWheel(this, m_state);
    }
    if (m_settings.onTap) {
        // A local copy keeps the function alive should it destroy this widget while running.
        const auto onTap = m_settings.onTap;
        onTap();
    }
}

bool DateInput::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_edit || watched == m_field) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        tap();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DateInput::keyPressEvent(QKeyEvent* event) {
    const int code = event->key();
    // Auto-repeat is left out, so holding a key down opens the picker once.
    if (!event->isAutoRepeat() && (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space ||
                                   code == Qt::Key_Down || code == Qt::Key_F4)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The focus belongs to this widget but the field draws the ring, so the field has to be repainted
// here and on focus out.
void DateInput::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_field->update();
}

void DateInput::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_field->update();
}

} // namespace zanth
