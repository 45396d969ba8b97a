/*
 * Draws a row of digit cells over a TextEditingController, which alone holds the text. Keys,
 * pastes and input method commits all end in write, which caps the text and sets it on the
 * controller; the controller's valueChanged then brings back the repaint and the new accessible
 * description. There is no movable cursor: digits are added and removed at the end. Without a
 * controller the field reads as empty and ignores input.
 */
#include "code_cells_field.h"

#include "code_key.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/primitives/accessible_role.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zanth {

namespace {

constexpr int kCellWidth = 40;
constexpr int kCellHeight = 52;
constexpr int kMinCellWidth = 28;
constexpr int kGap = 8;
constexpr double kRadius = 8;

// Compares with ASCII 0 to 9 on purpose of the range: QChar::isDigit would also let in the digits
// of other scripts.
QString codeDigitsOnly(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

} // namespace

CodeCellsField::CodeCellsField(KitContext& kit, TextEditingController* controller, Settings settings,
                               QWidget* parent)
    : QWidget(parent), m_kit(kit), m_controller(controller), m_settings(std::move(settings)) {
    // cellRect divides by the count and painting uses cells - 1 as the last index, so there has to
    // be at least one cell.
    m_settings.cells = std::max(1, m_settings.cells);
    // A reader hears a text field of its label and how many digits are in: the cells are painted,
    // so nothing else tells. Set before the name: naming makes the reader's interface, which keeps
    // the role it found then.
    accessible::setRole(this, QAccessible::EditableText);
    if (!m_settings.label.isEmpty())
        accessible::setLabel(this, m_settings.label);
    if (!m_settings.key.isEmpty()) {
        setObjectName(m_settings.key);
        setAccessibleName(m_settings.key);
    }
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events.
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Called once by hand, since valueChanged reports only later changes.
    describeCount();
    if (m_controller)
        connect(m_controller, &TextEditingController::valueChanged, this, [this] {
            describeCount();
            update();
        });
    // Colours and fonts are read from the theme at each paint, so a repaint is enough.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void CodeCellsField::describeCount() {
    setAccessibleDescription(QStringLiteral("Введено цифр: %1 из %2")
                                 .arg(codeDigitsOnly(text()).size())
                                 .arg(m_settings.cells));
}

QString CodeCellsField::text() const {
    return m_controller ? m_controller->text() : QString();
}

void CodeCellsField::write(const QString& text) {
    if (!m_controller)
        return;
    // Cutting from the right makes input into a full field a no-op: with 6 cells, 123456 plus 7 is
    // cut back to 123456, equals the current text and isn't set again.
    const QString capped = text.left(m_settings.cells);
    if (capped != m_controller->text())
        m_controller->setText(capped);
}

void CodeCellsField::paste(const QString& text) {
    // The present text is filtered as well: 12 in the field and a pasted "3-4 5" give 12345.
    write(codeDigitsOnly(this->text()) + codeDigitsOnly(text));
}

QSize CodeCellsField::sizeHint() const {
    const int n = m_settings.cells;
    // Six cells ask for 6 * 40 + 5 * 8 = 280 px; their minimum is 6 * 28 + 40 = 208.
    return {n * kCellWidth + (n - 1) * kGap, kCellHeight};
}

QSize CodeCellsField::minimumSizeHint() const {
    const int n = m_settings.cells;
    return {n * kMinCellWidth + (n - 1) * kGap, kCellHeight};
}

QRect CodeCellsField::cellRect(int index) const {
    const int n = m_settings.cells;
    // Cells share the width left by the gaps, within 28 to 40 px, and the row is centred. Six
    // cells in 250 px get (250 - 40) / 6 = 35 each and start at 0; in 400 px they stop at 40, and
    // the 280 px row starts at 60.
    const int cell = std::clamp((width() - (n - 1) * kGap) / n, kMinCellWidth, kCellWidth);
    const int total = n * cell + (n - 1) * kGap;
    const int left = (width() - total) / 2;
    const int top = (height() - kCellHeight) / 2;
    return {left + index * (cell + kGap), top, cell, kCellHeight};
}

void CodeCellsField::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    const ThemeColors& colours = theme.colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The controller can be given a longer text from elsewhere, so painting caps it too.
    const QString digits = text().left(m_settings.cells);
    const QColor background =
        qcolor(m_settings.background ? m_settings.background : colours.scaffoldBackground);
    const TextStyle style = theme.text(TextRole::headlineSmall).withWeight(500);
    p.setFont(style.font());
    for (int i = 0; i < m_settings.cells; ++i) {
        // A 2 px border reaches 1 px outside its path; the inset keeps it within the cell.
        const QRectF r = QRectF(cellRect(i)).adjusted(1, 1, -1, -1);
        const bool filled = i < digits.size();
        // The current cell is the next one to fill: index 2 after two digits, and the last cell,
        // index 5 of six, once all are full.
        const bool current = hasFocus() && i == std::min<int>(digits.size(), m_settings.cells - 1);
        QColor border = qcolor(colours.controlOutline);
        double borderWidth = 1;
        if (current) {
            border = qcolor(colours.brandGreen);
            borderWidth = 2;
        } else if (filled) {
            border = qcolor(colours.brandGreen);
        }
        QPainterPath path;
        path.addRoundedRect(r, kRadius, kRadius);
        p.fillPath(path, background);
        p.setPen(QPen(border, borderWidth));
        p.drawPath(path);
        if (filled) {
            p.setPen(qcolor(colours.bodyText));
            p.drawText(r, Qt::AlignCenter, digits.mid(i, 1));
        }
    }
}

void CodeCellsField::keyPressEvent(QKeyEvent* event) {
    // Key events arrive accepted. Ignoring this one first covers each way out below and lets it go
    // on to the parent widget.
    event->ignore();
    if (event->matches(QKeySequence::Paste)) {
        // A held shortcut would otherwise append the clipboard again with each repeat.
        if (!event->isAutoRepeat())
            paste(QApplication::clipboard()->text());
        return;
    }
    const CodeKey key = readCodeKey(*event);
    const QString current = text();
    if (key.kind == CodeKey::digit)
        write(current + QChar(u'0' + key.value));
    else if (key.kind == CodeKey::backspace && !current.isEmpty())
        write(current.left(current.size() - 1));
}

void CodeCellsField::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text counts, filtered and capped like a paste; text still being composed
    // isn't shown.
    if (!event->commitString().isEmpty())
        paste(event->commitString());
    event->accept();
}

QVariant CodeCellsField::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImHints:
        return int(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    case Qt::ImEnterKeyType:
        return int(Qt::EnterKeyDone);
    case Qt::ImCursorRectangle:
        // Points the input method at the cell the next digit goes to, or at the last cell when the
        // row is full.
        return QRect(cellRect(std::min<int>(text().size(), m_settings.cells - 1)));
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void CodeCellsField::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// Focus decides whether a cell gets the current border, so both gaining and losing it repaint.
void CodeCellsField::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void CodeCellsField::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace zanth
