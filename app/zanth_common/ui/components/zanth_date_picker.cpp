/*
 * Shows a date as text in a read-only outlined field and opens a picker modal supplied by the
 * caller. A click or an opening key leads to tap, which awaits the modal and passes its result to
 * handlePick; the clear button goes straight to handlePick. A pick is only reported through
 * onChanged and is not stored: the shown value changes when the owner calls setValue, and
 * updateText then rewrites both the text and the buttons at the field's end.
 */
#include "zanth_date_picker.h"

#include "controller_link.h"
#include "field_style.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zanth {

ZanthDatePicker::ZanthDatePicker(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_controller = new TextEditingController(QString(), this);
    m_edit = new QLineEdit;
    m_edit->setReadOnly(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    m_field = new OutlinedField(m_edit, this);
    new ControllerLink(m_edit, m_controller, m_edit);
    m_field->setLabel(m_settings.label);
    m_field->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
    OutlinedFieldStyle style = textFieldStyle(kit.theme(), FieldOutline::light);
    style.contentPadding = centredPadding(m_edit, 48, 16, 16);
    m_field->setStyle(style);
    m_icon = m_settings.icon;
    // The edit would otherwise handle clicks and keys itself; the filter sees them first.
    m_edit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because it uses the controller, the field and the icon set above.
    updateText();
}

ZanthDatePicker::~ZanthDatePicker() = default;

// No value gives an empty text, which leaves the field blank.
QString ZanthDatePicker::formatText(const std::optional<QDateTime>& value, ExtWheelDatePickerMode mode) {
    if (!value)
        return {};
    // The day is that of the local zone: 22:30 UTC on the 5th shows as the 6th at UTC+3.
    const QDateTime local = value->toLocalTime();
    switch (mode) {
    case ExtWheelDatePickerMode::date:
        return icu_format::formatPattern(local, QStringLiteral("dd.MM.yyyy"));
    case ExtWheelDatePickerMode::month:
        // The format form of the month's name is the genitive ("марта").
        return icu_format::formatPattern(local, QStringLiteral("MMMM"));
    case ExtWheelDatePickerMode::monthYear:
        // A skeleton names only the parts wanted; their order and form come from the locale,
        // unlike the fixed patterns above.
        return icu_format::formatSkeleton(local, QStringLiteral("yMMMM"));
    case ExtWheelDatePickerMode::timeOnly:
    case ExtWheelDatePickerMode::dateAndTime:
    case ExtWheelDatePickerMode::year:
        break;
    }
    // Reached by the modes that break out of the switch: 14:07 on 5 March ends in "05.03" plus the
    // year and "14:07".
    return icu_format::formatPattern(local, QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Does not call onChanged, so an owner can answer onChanged with setValue without starting a loop.
void ZanthDatePicker::setValue(std::optional<QDateTime> value) {
    m_settings.value = std::move(value);
    updateText();
}

QString ZanthDatePicker::shownText() const {
    return m_edit->text();
}

// Builds the end row anew on each call, since the clear button comes and goes with the value. With
// neither an icon nor a value to clear, the suffix is removed.
void ZanthDatePicker::updateText() {
    m_controller->setText(formatText(m_settings.value, m_settings.mode));
    const bool clearable = m_settings.isClearable && m_settings.value.has_value();
    if (!m_icon && !clearable) {
        m_clear = nullptr;
        m_field->setSuffix(nullptr);
        return;
    }
    auto* end = new QWidget;
    auto* row = new QHBoxLayout(end);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_icon)
        row->addWidget(m_icon);
    // The former button belongs to the old row; the pointer must not keep naming it when no new
    // one is made.
    m_clear = nullptr;
    if (clearable) {
        ZanthIconButton::Settings s;
        QPointer<ZanthDatePicker> self(this);
        s.onTap = [self] {
            // Clearing is reported as a pick of no date, so the text stays until the owner sets
            // the new value.
            if (self)
                self->handlePick(std::nullopt);
        };
        s.icon = kClearGlyph;
        s.size = 20;
        s.iconSize = 16;
        s.padding = QMargins(8, 8, 8, 8);
        m_clear = new ZanthIconButton(m_kit, std::move(s));
        m_clear->setObjectName(QStringLiteral("ZanthDatePickerClear"));
        row->addWidget(m_clear);
    }
    // The size is fixed only after the icon and the button are in the row, because the hint
    // depends on them.
    end->setFixedSize(end->sizeHint());
    // The icon moves into the new row before the old one goes.
    m_field->setSuffix(end);
}

void ZanthDatePicker::tap(bool byKeyboard) {
    // A keyboard user stays on the field: the focus comes back to it when the sheet closes.
    m_keepFocus = byKeyboard;
    if (!byKeyboard)
        m_edit->clearFocus();
    // Without a modal a click still drops the focus, and nothing else happens.
    if (!m_settings.showDatePickerModal)
        return;
    QPointer<ZanthDatePicker> self(this);
    auto showing =
        m_settings.showDatePickerModal(this, m_settings.value, m_settings.minimumDate, m_settings.mode);
    spawn(
        this,
        [self, showing = std::move(showing)]() mutable -> QCoro::Task<void> {
            const std::optional<QDateTime> picked = co_await std::move(showing);
            // The widget may be destroyed while the modal is open; the result is then dropped.
            if (self)
                self->handlePick(picked);
        },
        "ZanthDatePicker::tap");
}

// The date may be empty, and onChanged receives it like any other result.
void ZanthDatePicker::handlePick(std::optional<QDateTime> date) {
    if (m_settings.onChanged) {
        const auto onChanged = m_settings.onChanged;
        // The callback may call setValue, in which case the text and the end row have already been
        // rebuilt when it returns.
        onChanged(date);
    }
    // The flag was set by the last tap, so a pick begun from the keyboard leaves the focus on the
    // field.
    if (!m_keepFocus)
        m_edit->clearFocus();
}

bool ZanthDatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        tap();
        return true;
    }
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Other keys fall through to the read-only edit, so moving on with Tab or copying the text
        // still works.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Down ||
            key == Qt::Key_F4) {
            tap(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zanth
