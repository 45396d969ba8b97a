/*
 * Wraps a line or multi-line editor in an outlined box with a label that moves from the text's
 * place up to the border, or to the top of the box, plus optional parts beside the editor and a
 * line below for helper or error text and a counter. The editor keeps the text and the focus; its
 * signals and filtered events lead to refreshState, which decides where the label belongs and
 * animates it there. The room methods give the heights that the size hint, layoutParts and
 * paintEvent share, so a change to one of them moves all three together.
 */
#include "outlined_field.h"

#include "focus_order.h"
#include "focus_ring.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

constexpr int kFloatMs = 150;

qreal lerp(qreal a, qreal b, qreal t) {
    return a + (b - a) * t;
}

// All three groups are set, so that the colours stay the same when the window loses the focus or
// the editor is disabled. The transparent base lets the fill painted by the field show through.
QPalette editorPalette(QPalette palette, const QColor& text, const QColor& hint) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, hint);
    }
    return palette;
}

} // namespace

// This constructor sets m_line and the other one m_plain; later code tests these pointers to tell
// which kind of editor it has.
OutlinedField::OutlinedField(QLineEdit* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_line(editor) {
    editor->setFrame(false);
    connect(editor, &QLineEdit::textChanged, this, &OutlinedField::refreshState);
    init();
}

OutlinedField::OutlinedField(QPlainTextEdit* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_plain(editor) {
    editor->setFrameShape(QFrame::NoFrame);
    // The text is trimmed first, so that the label and the counter are worked out from what is
    // really kept.
    connect(editor, &QPlainTextEdit::textChanged, this, [this] {
        enforceMaxLength();
        refreshState();
    });
    init();
}

OutlinedField::~OutlinedField() = default;

// Shared end of both constructors. The animation has to exist before refreshState runs, since that
// method asks for its state or stops it.
void OutlinedField::init() {
    m_editor->setParent(this);
    m_editor->installEventFilter(this);
    // The editor holds the focus; the field draws its ring along the outline.
    FocusRing::attach(m_editor);
    m_editor->setAutoFillBackground(false);
    m_editor->setAttribute(Qt::WA_TranslucentBackground);
    if (m_plain)
        m_plain->viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to the field as a whole goes on to the editor.
    setFocusProxy(m_editor);
    m_floatAnimation = new QVariantAnimation(this);
    m_floatAnimation->setDuration(kFloatMs);
    m_floatAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_floatAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_float = value.toDouble();
        update();
    });
    applyEditorLook();
    refreshState();
    layoutParts();
}

QString OutlinedField::text() const {
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void OutlinedField::setStyle(const OutlinedFieldStyle& style) {
    m_style = style;
    applyEditorLook();
    layoutParts();
    updateGeometry();
    update();
}

void OutlinedField::setLabel(const QString& label) {
    m_label = label;
    refreshState();
    layoutParts();
    updateGeometry();
}

void OutlinedField::setHint(const QString& hint) {
    m_hint = hint;
    refreshState();
}

// The helper line lies below the box, so a new text can change the field's height but does not
// move the editor or the parts beside it: layoutParts is not needed.
void OutlinedField::setHelperText(const QString& helper) {
    m_helper = helper;
    updateGeometry();
    update();
}

void OutlinedField::setErrorText(const QString& error) {
    m_error = error;
    updateGeometry();
    update();
}

// Makes the focus ring follow another widget than the editor. While no owner is set, paintEvent
// falls back to the editor.
void OutlinedField::setFocusOwner(QWidget* owner) {
    m_focusOwner = owner;
    FocusRing::attach(owner);
    update();
}

void OutlinedField::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_plain->setReadOnly(readOnly);
    applyEditorLook();
    update();
}

// A maximum of 0 or less means no limit. A line edit enforces the limit itself, with 32767, its
// default, standing for none; a plain text editor has no such setting, so its present text is
// trimmed here and later text on each change.
void OutlinedField::setMaxLength(int maxLength, bool showCounter) {
    m_maxLength = std::max(0, maxLength);
    m_showCounter = showCounter;
    if (m_line)
        m_line->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
    else
        enforceMaxLength();
    updateGeometry();
    update();
}

// The field becomes the parent of the new part and deletes the old one. Null removes the part, and
// giving the same widget again keeps it.
void OutlinedField::setPrefix(QWidget* prefix) {
    if (m_prefix && m_prefix != prefix) {
        // Gone at once, not beside the new one until the event loop deletes it.
        m_prefix->hide();
        m_prefix->deleteLater();
    }
    m_prefix = prefix;
    if (prefix) {
        prefix->setParent(this);
        prefix->show();
    }
    layoutParts();
    // Set after the editor, a part would come after it on Tab, wherever it sits.
    chainTabOrder({m_prefix, m_editor, m_suffix});
}

void OutlinedField::setSuffix(QWidget* suffix) {
    if (m_suffix && m_suffix != suffix) {
        // Gone at once, not beside the new one until the event loop deletes it.
        m_suffix->hide();
        m_suffix->deleteLater();
    }
    m_suffix = suffix;
    if (suffix) {
        suffix->setParent(this);
        suffix->show();
    }
    layoutParts();
    // Set after the editor, a part would come after it on Tab, wherever it sits.
    chainTabOrder({m_prefix, m_editor, m_suffix});
}

void OutlinedField::setCounterOverride(std::optional<QString> counter) {
    m_counterOverride = std::move(counter);
    updateGeometry();
    update();
}

// An override wins even when there is no maximum or the counter is switched off. Otherwise 12
// characters of 200 read "12/200", counted in UTF-16 units, so an emoji outside the basic plane
// counts as two or more.
QString OutlinedField::counterText() const {
    if (m_counterOverride)
        return *m_counterOverride;
    if (m_maxLength <= 0 || !m_showCounter)
        return {};
    return QStringLiteral("%1/%2").arg(text().length()).arg(m_maxLength);
}

// An error outranks the focus: a faulty field keeps the error colour while it is being edited.
QColor OutlinedField::currentBorderColour() const {
    if (hasError())
        return m_style.error;
    return m_editor && m_editor->hasFocus() ? m_style.focusedBorder : m_style.border;
}

// Height kept free above the editor, within the box, for a label that floats inside. It is
// reserved even while the label rests, so the box does not grow when the label moves.
int OutlinedField::labelInsideRoom() const {
    if (!m_style.labelInside || m_label.isEmpty())
        return 0;
    return static_cast<int>(std::ceil(QFontMetricsF(m_style.smallFont).height()));
}

// The counterpart for a label that floats on the border: its upper half sticks out above the box.
// A small font 15 high needs ceil(7.5) = 8 here. At most one of the two rooms is above zero.
int OutlinedField::topRoom() const {
    if (m_label.isEmpty() || m_style.labelInside)
        return 0;
    return static_cast<int>(std::ceil(QFontMetricsF(m_style.smallFont).height() / 2));
}

// The tallest of the editor and the parts beside it sets the inner height, and layoutParts centres
// the others in it.
int OutlinedField::boxHeight() const {
    int inner = m_editor ? m_editor->sizeHint().height() : 0;
    for (const QWidget* slot : {m_prefix.data(), m_suffix.data()}) {
        if (slot)
            inner = std::max(inner, slot->sizeHint().height());
    }
    return m_style.contentPadding.top() + labelInsideRoom() + inner + m_style.contentPadding.bottom();
}

// Includes the gap above the line, and is 0 when there is nothing to show, so an empty line takes
// no space.
int OutlinedField::bottomLineHeight() const {
    if (helperLineText().isEmpty() && counterText().isEmpty())
        return 0;
    return m_style.helperGap + static_cast<int>(std::ceil(QFontMetricsF(m_style.smallFont).height()));
}

// A pen paints half its width on either side of the path, so the rectangle is inset by that half.
// In a field 300 wide with a border of 2 it runs from 1 to 299, and the stroke fills 0 to 300
// without being cut off.
QRectF OutlinedField::borderRect() const {
    const qreal half = m_style.borderWidth / 2;
    return QRectF(half, topRoom() + half, width() - m_style.borderWidth, boxHeight() - m_style.borderWidth);
}

// Where the label lies in place of the text, in the large font. The height used for centring is
// capped at one line plus 8, so in a tall editor the label stays at the first line: with a line of
// 16, an editor 24 or 100 high both put it 4 below the editor's top.
QRectF OutlinedField::restingLabelRect() const {
    const QFontMetricsF metrics(m_style.font);
    const qreal left = m_editor ? m_editor->x() : m_style.contentPadding.left();
    const qreal top =
        m_editor ? m_editor->y() +
                       (std::min<qreal>(m_editor->height(), metrics.height() + 8) - metrics.height()) / 2
                 : topRoom() + m_style.contentPadding.top();
    return QRectF(left, top, metrics.horizontalAdvance(m_label), metrics.height());
}

QRectF OutlinedField::floatingLabelRect() const {
    const QFontMetricsF metrics(m_style.smallFont);
    const qreal height = metrics.height();
    if (m_style.labelInside)
        return QRectF(m_style.contentPadding.left(), m_style.contentPadding.top(),
                      metrics.horizontalAdvance(m_label), height);
    // The label's middle falls on the centre of the top border stroke.
    return QRectF(m_style.contentPadding.left(), topRoom() + m_style.borderWidth / 2 - height / 2,
                  metrics.horizontalAdvance(m_label), height);
}

// The opening in the top border behind a floating label. It widens from the label's centre with
// the animation: a label 40 wide with 4 of padding on each side gives (40 + 8) * 0.5 = 24 at half
// way. It is empty while the label rests or when it floats inside the box.
QRectF OutlinedField::notchRect() const {
    if (m_label.isEmpty() || m_float <= 0 || m_style.labelInside)
        return {};
    const QRectF label = floatingLabelRect();
    const qreal width = (label.width() + 2 * m_style.gapPadding) * m_float;
    const qreal centre = label.left() + label.width() / 2;
    return QRectF(centre - width / 2, label.top(), width, label.height());
}

QSize OutlinedField::sizeHint() const {
    const int editorWidth = m_editor ? m_editor->sizeHint().width() : 0;
    return QSize(m_style.contentPadding.left() + editorWidth + m_style.contentPadding.right(),
                 topRoom() + boxHeight() + bottomLineHeight());
}

// The width may shrink until nothing is left for the editor, but the height may not, as the field
// does not scroll.
QSize OutlinedField::minimumSizeHint() const {
    return QSize(m_style.contentPadding.left() + m_style.contentPadding.right(), sizeHint().height());
}

bool OutlinedField::event(QEvent* event) {
    // A child of a fixed size that changes it (the growing editor) asks this way, not through
    // its own events.
    if (event->type() == QEvent::LayoutRequest) {
        layoutParts();
        updateGeometry();
    }
    return QWidget::event(event);
}

bool OutlinedField::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches: the events still reach the editor, since the base class does not
    // consume them.
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            refreshState();
            update();
            break;
        case QEvent::LayoutRequest:
            // A growing editor changed its height.
            layoutParts();
            updateGeometry();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = borderRect();
    QPainterPath outline;
    outline.addRoundedRect(box, m_style.radius, m_style.radius);
    // A disabled field looks as a read-only one: grey, so that it does not invite typing.
    const bool grey = m_readOnly || !isEnabled();
    painter.fillPath(outline, grey ? m_style.readOnlyFill : m_style.fill);

    painter.save();
    const QRectF notch = notchRect();
    if (!notch.isEmpty()) {
        // The notch is cut out of the clip for the outline alone. The restore below lifts the clip
        // again, or the label drawn in that same place would vanish.
        QRegion open(rect());
        open -= QRegion(notch.toAlignedRect());
        painter.setClipRegion(open);
    }
    painter.setPen(QPen(currentBorderColour(), m_style.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
    // The focus ring follows the border, and leaves the floating label's notch open as it does.
    if (QWidget* owner = m_focusOwner ? m_focusOwner.data() : m_editor.data())
        FocusRing::paint(painter, owner, outline, notch);

    if (!m_label.isEmpty()) {
        const QRectF from = restingLabelRect();
        const QRectF to = floatingLabelRect();
        // The label is drawn in the large font throughout and scaled down, so its size changes
        // smoothly instead of jumping between two fonts. With heights of 20 and 15 the scale runs
        // from 1 to 0.75 and is 0.875 half way.
        const qreal scale = lerp(1.0,
                                 QFontMetricsF(m_style.smallFont).height() /
                                     std::max<qreal>(1, QFontMetricsF(m_style.font).height()),
                                 m_float);
        painter.save();
        painter.translate(lerp(from.left(), to.left(), m_float), lerp(from.top(), to.top(), m_float));
        painter.scale(scale, scale);
        painter.setFont(m_style.font);
        painter.setPen(hasError() ? m_style.error : m_style.label);
        // The text is clipped to its rectangle; the 2 extra units, which are scaled too, leave
        // some slack at the right end.
        painter.drawText(QRectF(0, 0, from.width() + 2, from.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_label);
        painter.restore();
    }

    const int lineTop = topRoom() + boxHeight() + m_style.helperGap;
    // With nothing to show, bottomLineHeight is 0 and this comes out at 0 or below, which skips
    // the block.
    const int lineHeight = bottomLineHeight() - m_style.helperGap;
    if (lineHeight > 0) {
        painter.setFont(m_style.smallFont);
        const QRect line(m_style.contentPadding.left(), lineTop,
                         width() - m_style.contentPadding.left() - m_style.contentPadding.right(),
                         lineHeight);
        const QString counter = counterText();
        // The counter's width and a gap are taken off the helper text's room. A long helper text
        // then ends in an ellipsis before the counter instead of running under it.
        const int counterWidth =
            counter.isEmpty()
                ? 0
                : QFontMetrics(m_style.smallFont).horizontalAdvance(counter) + m_style.prefixGap;
        painter.setPen(hasError() ? m_style.error : m_style.helper);
        const QRect helperRect = line.adjusted(0, 0, -counterWidth, 0);
        painter.drawText(
            helperRect, Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(m_style.smallFont).elidedText(helperLineText(), Qt::ElideRight, helperRect.width()));
        if (!counter.isEmpty()) {
            painter.setPen(m_style.helper);
            painter.drawText(line, Qt::AlignRight | Qt::AlignTop, counter);
        }
    }
}

void OutlinedField::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void OutlinedField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        applyEditorLook();
        update();
    }
    QWidget::changeEvent(event);
}

// Places the prefix from the left and the suffix from the right, then gives the editor what
// remains. In a field 300 wide with padding 12, a prefix of 20, a suffix of 24 and gaps of 8, the
// editor runs from 40 to 256. The parts must be placed first, because each one moves the edge the
// editor is measured from.
void OutlinedField::layoutParts() {
    if (!m_editor)
        return;
    const QMargins& padding = m_style.contentPadding;
    const int top = topRoom() + padding.top() + labelInsideRoom();
    const int inner = boxHeight() - padding.top() - padding.bottom() - labelInsideRoom();
    int left = padding.left();
    int right = width() - padding.right();
    auto place = [&](QWidget* slot, bool atStart) {
        if (!slot)
            return;
        const QSize hint = slot->sizeHint();
        const int y = top + (inner - hint.height()) / 2;
        if (atStart) {
            slot->setGeometry(left, y, hint.width(), hint.height());
            left += hint.width() + m_style.prefixGap;
        } else {
            right -= hint.width();
            slot->setGeometry(right, y, hint.width(), hint.height());
            right -= m_style.prefixGap;
        }
    };
    place(m_prefix, true);
    place(m_suffix, false);
    const int editorHeight = m_editor->sizeHint().height();
    // In a field too narrow for its parts the edges cross; the width then stops at 0 instead of
    // going negative.
    m_editor->setGeometry(left, top + (inner - editorHeight) / 2, std::max(0, right - left), editorHeight);
    update();
}

// Brings everything that depends on the text, label, hint or focus up to date. It runs on each
// keystroke, so it compares with what was last laid out and drawn, and asks for a layout or
// repaint only on a difference.
void OutlinedField::refreshState() {
    // A screen reader names the field by its label (else its hint); the hint then describes it.
    if (m_editor) {
        m_editor->setAccessibleName(m_label.isEmpty() ? m_hint : m_label);
        m_editor->setAccessibleDescription(m_label.isEmpty() ? QString() : m_hint);
    }
    // The label floats while the editor has the focus or holds text; without a label there is
    // nothing to float.
    const bool floating = !m_label.isEmpty() && ((m_editor && m_editor->hasFocus()) || !text().isEmpty());
    // The hint shares the label's place: it shows only while the label is out of its way.
    const QString hint = m_label.isEmpty() || floating ? m_hint : QString();
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_plain->setPlaceholderText(hint);
    if (floating != m_floatTarget) {
        m_floatTarget = floating;
        const double end = floating ? 1.0 : 0.0;
        m_floatAnimation->stop();
        // With reduced motion, or before the field is shown, the label jumps to its end. The
        // repaint then comes from the comparison with m_drawnFloating below, as no animation step
        // asks for it.
        if ((m_reducedMotion && m_reducedMotion()) || !isVisible()) {
            m_float = end;
        } else {
            // Starting from the present position lets a label turned round in mid-flight go back
            // from where it is, without a jump.
            m_floatAnimation->setStartValue(m_float);
            m_floatAnimation->setEndValue(end);
            m_floatAnimation->start();
        }
    } else if (!m_floatAnimation->state()) {
        m_float = floating ? 1.0 : 0.0;
    }
    // A keystroke rarely changes the size: the form is laid out again only when it does.
    const QSize size = sizeHint();
    if (size != m_lastHint) {
        m_lastHint = size;
        updateGeometry();
    }
    // The editor draws the text itself: the frame is drawn again only for what a keystroke can
    // change in it, the label's place and the counter under the box.
    const QString counter = counterText();
    if (floating != m_drawnFloating) {
        m_drawnFloating = floating;
        m_drawnCounter = counter;
        update();
    } else if (counter != m_drawnCounter) {
        m_drawnCounter = counter;
        // A changed counter repaints only the strip from the helper line down, not the box with
        // its outline and label.
        const int lineTop = topRoom() + boxHeight() + m_style.helperGap;
        update(QRect(0, lineTop, width(), std::max(0, height() - lineTop)));
    }
}

void OutlinedField::applyEditorLook() {
    if (!m_editor)
        return;
    m_editor->setFont(m_style.font);
    m_editor->setPalette(
        editorPalette(m_editor->palette(), m_readOnly || !isEnabled() ? m_style.readOnlyText : m_style.text,
                      m_style.hint));
    // A plain text editor paints its text on its viewport, so that widget gets the same palette.
    if (m_plain)
        m_plain->viewport()->setPalette(m_editor->palette());
    // A new font can change the editor's size hint, on which the box height rests.
    m_editor->updateGeometry();
}

void OutlinedField::enforceMaxLength() {
    if (!m_plain || m_maxLength <= 0)
        return;
    const QString all = m_plain->toPlainText();
    if (all.length() <= m_maxLength)
        return;
    // What was typed beyond the maximum goes; the cursor stays where typing left it.
    const int excess = all.length() - m_maxLength;
    // A text set whole leaves the cursor at its start: then the end goes.
    const int typedUpTo = m_plain->textCursor().position();
    // The excess is taken from just before the cursor, where typing or pasting put it. With a
    // maximum of 10, two letters typed into a full text leave 12 with the cursor at, say, 5: cut
    // is 3, and the characters at 3 and 4 go. With the cursor at 0, cut is 10 and the last two go.
    const int cut = typedUpTo >= excess ? typedUpTo - excess : m_maxLength;
    QString kept = all;
    kept.remove(cut, excess);
    m_plain->setPlainText(kept); // comes back here once, within the maximum
    // Setting the whole text sends the cursor to the start, so it is put back at the cut, where
    // the removed characters began.
    QTextCursor cursor = m_plain->textCursor();
    cursor.setPosition(std::min(cut, static_cast<int>(kept.length())));
    m_plain->setTextCursor(cursor);
}

} // namespace zanth
