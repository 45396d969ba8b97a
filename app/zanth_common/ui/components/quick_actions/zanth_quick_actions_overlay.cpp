/*
 * Draws and drives a quick-actions overlay: a blurred backdrop with a picture of the activator
 * widget, a box of action rows and, if the state asks for it, a strip of reactions. The parts
 * follow values of one shared state object, which decides where each part sits and whether the box
 * and the strip show; they animate towards what it says. The parts let the mouse through. The
 * overlay takes mouse, wheel and key input, finds the part under the point and calls the state,
 * whose changes then come back to the parts.
 */
#include "zanth_quick_actions_overlay.h"

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/scheme_grounds.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_scale_wrapper.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace zanth {

namespace {

// Parts move and fade for exactly one step of the state, so the two stay in time.
constexpr int kQaPartMs = ZanthQuickActionsWrapStateLocal::kStepMs;
constexpr double kQaRadius = 16;
constexpr double kQaRowInset = 24;
// Pixels one wheel notch moves the content.
constexpr double kQaWheelNotchPx = 40;

// Used for measuring in rebuild() and for drawing in paintEvent(); with two different fonts the
// emoji would not fit their buttons.
QFont qaEmojiFont() {
    QFont font(ZanthTheme::emojiFamily());
    font.setPixelSize(int(ZanthQuickActionsWrap::Reactions::kEmojiPx));
    return font;
}

// Paints a snapshot, and takes no input.
class qaSnapshotView final : public QWidget {
public:
    explicit qaSnapshotView(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setPixmap(const QPixmap& pixmap) {
        m_pixmap = pixmap;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_pixmap.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(QPointF(0, 0), m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace

namespace quick_actions_detail {

// One animation drives the position and another the opacity, so a part can move and fade at once,
// and either can be redirected without touching the other.
Part::Part(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_move.setDuration(kQaPartMs);
    m_move.setEasingCurve(QEasingCurve::Linear);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_at = value.toPointF();
        place();
    });
    m_fade.setDuration(kQaPartMs);
    m_fade.setEasingCurve(QEasingCurve::Linear);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOpacity(value.toDouble()); });
}

void Part::moveBoxTo(QPointF target) {
    // An infinite or NaN coordinate falls back to the origin, since place() could not round it to
    // a meaningful pixel.
    if (!std::isfinite(target.x()) || !std::isfinite(target.y()))
        target = QPointF();
    // The same target set again midway leaves the running animation alone; a restart would give
    // the rest of the way a full duration again.
    if (m_move.state() == QAbstractAnimation::Running && m_move.endValue().toPointF() == target)
        return;
    m_move.stop();
    if (target == m_at)
        return;
    // A hidden part has no motion to show, so it goes to the target at once.
    if (m_kit.optimizedGraphics() || !isVisible()) {
        m_at = target;
        place();
        return;
    }
    // Starting from the present position keeps a move that is redirected halfway from jumping.
    m_move.setStartValue(m_at);
    m_move.setEndValue(target);
    m_move.start();
}

void Part::fadeTo(double opacity) {
    m_fade.stop();
    if (m_kit.optimizedGraphics()) {
        applyOpacity(opacity);
        return;
    }
    if (opacity == m_opacity)
        return;
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(opacity);
    m_fade.start();
}

void Part::applyOpacity(double opacity) {
    m_opacity = opacity;
    // At full opacity the effect is taken off, which saves drawing the part through an off-screen
    // picture. setGraphicsEffect() deletes the old effect, so the pointer is cleared here and the
    // next fade makes a new one.
    if (opacity >= 1) {
        if (m_effect) {
            setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
        return;
    }
    if (!m_effect) {
        m_effect = new QGraphicsOpacityEffect;
        setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(opacity);
}

// m_at is the corner of the visible box; the widget begins further up and left by the shadow's
// room. A box at (100, 50) with 16 of room on both axes puts the widget at (84, 34).
void Part::place() {
    const QPointF topLeft = m_at - shadowRoom();
    move(qRound(topLeft.x()), qRound(topLeft.y()));
}

} // namespace quick_actions_detail

// The copy.

ZanthQuickActionsWrap::Activator::Activator(KitContext& kit, ZanthQuickActionsWrapStateLocal& state,
                                            QWidget* parent)
    : Part(kit, parent), m_state(state) {
    setObjectName(QStringLiteral("quickActionsActivator"));
    auto* view = new qaSnapshotView(nullptr);
    // takeSnapshot() writes to this view, so it has to be set before the follow() calls below.
    m_inner = view;
    auto* scale = new ZanthScaleWrapper(view, state.scaleWrapperState(), false, this);
    scale->setAttribute(Qt::WA_TransparentForMouseEvents);
    follow(state.bindableStartSizeActivator(), [this, scale](const std::optional<QSizeF>& size) {
        // No size yet means an empty copy, and a negative side is raised to 0.
        const QSize s = size ? size->toSize().expandedTo(QSize(0, 0)) : QSize(0, 0);
        resize(s);
        scale->setGeometry(QRect(QPoint(0, 0), s));
    });
    follow(state.bindablePositionActivator(),
           [this](const std::optional<QPointF>& at) { moveBoxTo(at.value_or(QPointF())); });
    follow(state.bindableActivatorReplacement(), [this](const QPointer<QWidget>&) { takeSnapshot(); });
    follow(state.bindableActivatorChild(), [this](const QPointer<QWidget>&) { takeSnapshot(); });
}

// Prefers the replacement and otherwise takes the original child, then keeps a still picture of
// it. The picture is renewed when either pointer in the state changes, not when the widget
// repaints itself, so later changes inside the widget don't show in the copy.
void ZanthQuickActionsWrap::Activator::takeSnapshot() {
    QWidget* shown = m_state.activatorReplacement() ? m_state.activatorReplacement().data()
                                                    : m_state.activatorChild().data();
    if (!shown) {
        if (m_state.activatorChild().isNull() && m_state.activatorReplacement().isNull() &&
            !m_snapshot.isNull()) {
            // Cleared at the end of the closing: the copy keeps its picture while the overlay goes.
        }
        return;
    }
    // A widget that was not yet shown or laid out can be 0 by 0, and grabbing that would give no
    // picture.
    if (!shown->isVisible() && shown->size().isEmpty())
        shown->adjustSize();
    m_snapshot = shown->grab();
    static_cast<qaSnapshotView*>(m_inner)->setPixmap(m_snapshot);
}

// There is nothing to draw at this level: the view inside paints the picture.
void ZanthQuickActionsWrap::Activator::paintEvent(QPaintEvent*) {}

// The actions box.

ZanthQuickActionsWrap::Actions::Actions(KitContext& kit, ZanthQuickActionsWrapStateLocal& state,
                                        QWidget* parent)
    : Part(kit, parent), m_state(state) {
    setObjectName(QStringLiteral("quickActions"));
    fadeTo(0);
    follow(state.bindableCurrentActionsData(), [this](const QList<ZanthQuickActionData>&) { rebuild(); });
    follow(state.bindablePositionActions(),
           [this](const std::optional<QPointF>& at) { moveBoxTo(at.value_or(QPointF())); });
    follow(state.bindableIsShowActions(), [this](bool shown) { fadeTo(shown ? 1 : 0); });
}

// Copies the state's list and rebuilds what hangs on it: the text, one item and one icon slot per
// row, and the size. Old items and icons are deleted, so a pointer to one must not be kept across
// a change of list.
void ZanthQuickActionsWrap::Actions::rebuild() {
    m_rows = m_state.currentActionsData();
    // The rows are painted: their titles, top down, are the box's text for those who read widgets
    // (the widget listing of the flows).
    QStringList titles;
    for (const ZanthQuickActionData& row : m_rows)
        titles << row.title;
    setProperty("text", titles.join(QStringLiteral(" | ")));
    qDeleteAll(m_items);
    m_items.clear();
    qDeleteAll(m_icons);
    m_icons.clear();
    // The old index would point into a list that is gone.
    m_highlight = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Each painted row has an item of its own, where it is drawn: a screen reader reads it by
        // its title and a driver finds it in the widget listing. The overlay still takes the taps.
        auto* item = new QWidget(this);
        // The role before the name: naming it makes its reader's interface, kept from then on.
        accessible::setRole(item, QAccessible::MenuItem);
        item->setObjectName(QStringLiteral("@idQuickAction"));
        item->setAccessibleName(m_rows[i].title);
        item->setProperty("text", m_rows[i].title);
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        item->setFocusPolicy(Qt::NoFocus);
        item->setGeometry(rowRect(i));
        item->show();
        m_items << item;
        QWidget* icon = m_rows[i].icon ? m_rows[i].icon() : nullptr;
        if (icon) {
            icon->setParent(this);
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            // An icon without a valid size hint gets 20 by 20. Its right edge lies 24 in from the
            // edge of the box, and it is centred on the height of its row.
            const QSize s = icon->sizeHint().isValid() ? icon->sizeHint() : QSize(20, 20);
            const QRect row = rowRect(i);
            icon->setGeometry(int(kWidth - kQaRowInset) - s.width(), row.center().y() - s.height() / 2,
                              s.width(), s.height());
            icon->show();
        }
        // A row without an icon adds a null, so that index i means the same row in m_rows, m_items
        // and m_icons.
        m_icons << icon;
    }
    resize(sizeHint());
    update();
}

QString ZanthQuickActionsWrap::Actions::rowTitle(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].title : QString();
}

// Rows repeat every row height plus one divider. The divider's own pixels belong to no row, so
// rowAt() gives -1 there.
QRect ZanthQuickActionsWrap::Actions::rowRect(int row) const {
    return QRect(0, row * (kRowHeight + kDivider), kWidth, kRowHeight);
}

int ZanthQuickActionsWrap::Actions::rowAt(QPoint point) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (rowRect(i).contains(point))
            return i;
    return -1;
}

QColor ZanthQuickActionsWrap::Actions::labelColour(int row) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    const ZanthTheme& theme = m_kit.theme();
    // Destructive is tested first, so a row with both flags is drawn in the critical colour.
    if (m_rows[row].isDestructive)
        return qcolor(kQuickActionsStyle.critical);
    if (m_rows[row].isSecondary)
        return qcolor(theme.colors().secondaryText);
    return qcolor(theme.colors().primaryText);
}

QColor ZanthQuickActionsWrap::Actions::fillColour() const {
    QColor fill = qcolor(m_kit.theme().colors().background);
    // Lets the blurred backdrop show through. With optimized graphics the backdrop isn't blurred,
    // and the theme's colour is used as it is.
    if (!m_kit.optimizedGraphics())
        fill.setAlphaF(0.7f);
    return fill;
}

void ZanthQuickActionsWrap::Actions::setHighlightedRow(int row) {
    if (row == m_highlight)
        return;
    m_highlight = row;
    update();
}

// Pointer taps, drops and the keyboard all end here. A row with two sub-actions replaces the list
// with three rows, the two and a back row; closeOnTap of the opening row is then not looked at.
void ZanthQuickActionsWrap::Actions::tapRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    const ZanthQuickActionData data = m_rows[row]; // the tap may rebuild the rows
    if (data.subActions.isEmpty()) {
        if (data.closeOnTap)
            m_state.dragCompleted();
        if (data.onTap)
            data.onTap();
        return;
    }
    QList<ZanthQuickActionData> list = data.subActions;
    ZanthQuickActionData back;
    back.title = QString::fromUtf8(backTitle);
    back.isSecondary = true;
    // The overlay has to stay open for the earlier list to return.
    back.closeOnTap = false;
    // Copies of the callback can outlive the state, so it is reached through a guarded pointer.
    QPointer<ZanthQuickActionsWrapStateLocal> state(&m_state);
    back.onTap = [state] {
        if (state)
            state->resetCurrentActions();
    };
    list << back;
    m_state.setCurrentActions(std::move(list));
}

// Three rows need two dividers. An empty list is a case of its own because the formula would give
// minus one divider.
QSize ZanthQuickActionsWrap::Actions::sizeHint() const {
    const int n = int(m_rows.size());
    return QSize(kWidth, n == 0 ? 0 : n * kRowHeight + (n - 1) * kDivider);
}

void ZanthQuickActionsWrap::Actions::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = decoration::shape(QRectF(rect()), CornerRadii::all(kQaRadius));
    painter.fillPath(shape, fillColour());
    // Keeps row highlights and dividers inside the rounded corners.
    painter.setClipPath(shape);
    const TextStyle style = m_kit.theme().text(TextRole::bodyLarge);
    painter.setFont(style.font());
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect row = rowRect(i);
        if (i == m_highlight) {
            QColor ink = qcolor(m_kit.theme().colors().background);
            ink.setAlphaF(0.3f);
            painter.fillRect(row, ink);
            // The soft fill alone all but vanishes on the menu's own: a ring marks the row.
            painter.save();
            painter.setPen(QPen(qcolor(m_kit.theme().pick(kQuickActionsStyle.highlightRing)), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(row).adjusted(2, 2, -2, -2), 8, 8);
            painter.restore();
        }
        // An icon 20 wide moves the text's right limit in by 28, so a long title is elided before
        // it meets the icon.
        double right = kWidth - kQaRowInset;
        if (m_icons.value(i))
            right -= m_icons[i]->width() + 8;
        const QRectF textBox(kQaRowInset, row.top() + 8, std::max(0.0, right - kQaRowInset), kRowHeight - 16);
        painter.setPen(labelColour(i));
        painter.drawText(
            textBox, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(m_rows[i].title, Qt::ElideRight, int(textBox.width())));
        // QRect::bottom() is the last pixel inside the row, so adding 1 gives the first one
        // beneath it. The last row has no divider.
        if (i + 1 < m_rows.size())
            painter.fillRect(QRectF(kQaRowInset, row.bottom() + 1, kWidth - 2 * kQaRowInset, kDivider),
                             qcolor(kQuickActionsStyle.disabledGlyph));
    }
}

// The reactions strip.

namespace {
constexpr double kQaStripPadX = 16;
constexpr double kQaStripPadY = 4;
// Room on each side of the strip for its shadow. Button rectangles include this offset, since they
// are in widget coordinates.
constexpr double kQaShadowRoom = 16;
constexpr double kQaExpandPx = 24;
} // namespace

ZanthQuickActionsWrap::Reactions::Reactions(KitContext& kit, ZanthQuickActionsWrapStateLocal& state,
                                            QWidget* parent)
    : Part(kit, parent), m_state(state) {
    setObjectName(QStringLiteral("quickActionsReactions"));
    fadeTo(0);
    follow(state.bindableIsCollapsedReaction(), [this](bool) { rebuild(); });
    // The gap between emoji depends on the screen's width, so a new size needs a new layout.
    follow(state.bindableStartSizeScreen(), [this](const std::optional<QSizeF>&) { rebuild(); });
    follow(state.bindablePositionReactions(),
           [this](const std::optional<QPointF>& at) { moveBoxTo(at.value_or(QPointF())); });
    follow(state.bindableIsShowReactions(), [this](bool shown) { fadeTo(shown ? 1 : 0); });
}

// A width of 400 or more gets 14; a narrower screen, or one whose size isn't known yet, gets 8.
double ZanthQuickActionsWrap::Reactions::spacing() const {
    const auto screen = m_state.startSizeScreen();
    return screen && screen->width() >= 400 ? 14 : 8;
}

QPointF ZanthQuickActionsWrap::Reactions::shadowRoom() const {
    return {kQaShadowRoom, kQaShadowRoom};
}

QRectF ZanthQuickActionsWrap::Reactions::boxRect() const {
    return QRectF(QPointF(kQaShadowRoom, kQaShadowRoom), boxSize());
}

// Lays out the buttons row by row. The first lies at x = 16 + 16 = 32 and y = 16 + 4 = 20. An
// emoji 24 wide with a gap of 8 takes 32, so the next one starts at 64. The gap is part of the
// button, so a tap between two emoji still hits one.
void ZanthQuickActionsWrap::Reactions::rebuild() {
    const QStringList& all = availableReactions();
    QStringList shown;
    if (m_state.isCollapsedReaction()) {
        shown = all.mid(0, kCollapsedReactionCount);
        // An empty string marks the expand button; painting and hit testing recognise it by
        // isEmpty().
        shown << QString();
    } else {
        shown = all;
    }
    const double gap = spacing();
    const QFontMetricsF metrics(qaEmojiFont());
    const double rowHeight = std::max(metrics.height(), kEmojiPx);
    m_buttons.clear();
    double y = kQaShadowRoom + kQaStripPadY;
    for (int start = 0; start < shown.size(); start += kPerRow) {
        double x = kQaShadowRoom + kQaStripPadX;
        for (int i = start; i < std::min<int>(start + kPerRow, int(shown.size())); ++i) {
            const double w = shown[i].isEmpty() ? kQaExpandPx : metrics.horizontalAdvance(shown[i]) + gap;
            m_buttons << Button{shown[i], QRectF(x, y, w, rowHeight)};
            x += w;
        }
        y += rowHeight + kRowGap;
    }
    m_highlight = -1;
    resize(sizeHint());
    update();
}

// Derives the box from the outermost button edges, taking off the shadow's room and adding the
// padding. One button at (32, 20) of 32 by 30 ends at 64 and 50, so the box is 64 - 16 + 16 = 64
// wide and 50 - 16 + 4 = 38 high; sizeHint() adds the room on both sides and gives 96 by 70.
QSizeF ZanthQuickActionsWrap::Reactions::boxSize() const {
    double right = 0;
    double bottom = 0;
    for (const Button& b : m_buttons) {
        right = std::max(right, b.rect.right());
        bottom = std::max(bottom, b.rect.bottom());
    }
    if (m_buttons.isEmpty())
        return {2 * kQaStripPadX, 2 * kQaStripPadY};
    return {right - kQaShadowRoom + kQaStripPadX, bottom - kQaShadowRoom + kQaStripPadY};
}

QSize ZanthQuickActionsWrap::Reactions::sizeHint() const {
    const QSizeF box = boxSize();
    return QSize(int(std::ceil(box.width() + 2 * kQaShadowRoom)),
                 int(std::ceil(box.height() + 2 * kQaShadowRoom)));
}

// Buttons with equal tops form a row. Comparing the doubles exactly works because rebuild() gives
// the buttons of one row the same y. The expand button comes out as an empty string.
QList<QStringList> ZanthQuickActionsWrap::Reactions::rows() const {
    QList<QStringList> out;
    double lastTop = -1;
    for (const Button& b : m_buttons) {
        if (out.isEmpty() || b.rect.top() != lastTop) {
            out << QStringList();
            lastTop = b.rect.top();
        }
        out.last() << b.emoji;
    }
    return out;
}

int ZanthQuickActionsWrap::Reactions::buttonAt(QPointF point) const {
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].rect.contains(point))
            return i;
    return -1;
}

void ZanthQuickActionsWrap::Reactions::setHighlightedButton(int index) {
    if (index == m_highlight)
        return;
    m_highlight = index;
    update();
}

void ZanthQuickActionsWrap::Reactions::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const CornerRadii radii = CornerRadii::all(kQaRadius);
    decoration::paintShadows(painter, box, radii, false, {boxShadow(kQuickActionsStyle.boxShadow)});
    const QPainterPath shape = decoration::shape(box, radii);
    QColor fill = qcolor(m_kit.theme().colors().background);
    fill.setAlphaF(0.7f);
    painter.fillPath(shape, fill);
    painter.fillPath(shape, qcolor(m_kit.theme().colors().scaffoldBackground));
    painter.setClipPath(shape);
    painter.setFont(qaEmojiFont());
    for (int i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        // Handled before the highlight test, so the expand button is not lit up.
        if (b.emoji.isEmpty()) {
            glyph::paint(painter, b.rect, expandGlyph, kQaExpandPx, qcolor(m_kit.theme().colors().icon),
                         ZanthTheme::iconFamily());
            continue;
        }
        if (i == m_highlight) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(qcolor(m_kit.theme().pick(kQuickActionsStyle.reactionsFill)));
            painter.drawRoundedRect(b.rect, 8, 8);
        }
        painter.setPen(qcolor(m_kit.theme().colors().bodyText));
        painter.drawText(b.rect, Qt::AlignCenter, b.emoji);
    }
}

// The overlay.

ZanthQuickActionsWrap::Overlay::Overlay(KitContext& kit, ZanthQuickActionsWrapStateLocal& state,
                                        QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state) {
    setObjectName(QStringLiteral("quickActionsOverlay"));
    setMouseTracking(false);
    // The keyboard's way through the menu: arrows, Enter, Escape (the layer's).
    setFocusPolicy(Qt::StrongFocus);
    // Made first, so it lies beneath the parts. Later siblings lie higher: the copy, then the
    // actions box, then the strip, and targetAt() tests them from the top down.
    m_backdrop = new BackdropBlur(kit.optimizedGraphics() ? 0 : kSigma, this);
    m_backdrop->setCapture(BackdropBlur::Capture::snapshot);
    m_backdrop->setTint(QColor::fromRgba(kit.theme().pick(app_colors::dialogBarrier)));
    m_backdrop->setEffectsOff([&kit] { return kit.optimizedGraphics(); });
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The blurred picture covers the page, so a moving part repaints nothing beneath it.
    // The overlay says so too, so that the layer holding it leaves the page out of its repaints.
    if (!kit.optimizedGraphics()) {
        m_backdrop->setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    m_activator = new Activator(kit, state, this);
    m_actions = new Actions(kit, state, this);
    // Without reactions the pointer stays null, so code that uses the strip either checks it or
    // relies on a hit that targetAt() found in it.
    if (state.isReactions())
        m_reactions = new Reactions(kit, state, this);
}

void ZanthQuickActionsWrap::Overlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the layer's frame took the focus for itself.
    QPointer<Overlay> self(this);
    // This runs once control is back in the event loop. The overlay may be hidden or deleted by
    // then, hence the guard and the visibility test.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->isVisible())
                self->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    setFocus(Qt::OtherFocusReason);
}

void ZanthQuickActionsWrap::Overlay::keyPressEvent(QKeyEvent* event) {
    const int rows = m_actions->rowCount();
    const int at = m_actions->highlightedRow();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (rows > 0) {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            // Wraps at both ends: with 4 rows, Up from row 0 gives (0 - 1 + 4) % 4 = 3 and Down
            // from row 3 gives 8 % 4 = 0. With no row lit, Down starts at the first and Up at the
            // last.
            m_actions->setHighlightedRow(at < 0 ? (step > 0 ? 0 : rows - 1) : (at + step + rows) % rows);
        }
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (rows > 0)
            m_actions->setHighlightedRow(event->key() == Qt::Key_Home ? 0 : rows - 1);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Holding the key must not tap again and again, so repeats are accepted below without
        // acting.
        if (at >= 0 && !event->isAutoRepeat()) {
            m_actions->setHighlightedRow(-1);
            // The row's callback may destroy the overlay, so members are read afterwards only if
            // this guard still holds.
            QPointer<Overlay> self(this);
            m_actions->tapRow(at);
            // A sub-list (or the list it came from) goes on from its first row.
            if (self && m_state && m_state->isShowOverlay() && m_actions->rowCount() > 0)
                m_actions->setHighlightedRow(0);
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ZanthQuickActionsWrap::Overlay::resizeEvent(QResizeEvent*) {
    m_backdrop->setGeometry(rect());
}

// Finds the topmost part under a point given in overlay coordinates. The strip and the box count
// only while their opacity is above 0, so a part that has faded out lets the point through to what
// lies beneath. The index is -1 unless a button or a row was hit.
ZanthQuickActionsWrap::Overlay::Target ZanthQuickActionsWrap::Overlay::targetAt(QPoint local) const {
    if (m_reactions && m_reactions->opacity() > 0) {
        const QPointF inStrip = m_reactions->mapFromParent(QPointF(local));
        // Tested against the visible box, not the widget, so a point in the shadow's margin goes
        // on to the parts below.
        if (m_reactions->boxRect().contains(inStrip)) {
            const int i = m_reactions->buttonAt(inStrip);
            if (i < 0)
                return {Hit::strip, -1};
            return {m_reactions->buttons()[i].emoji.isEmpty() ? Hit::expand : Hit::reaction, i};
        }
    }
    if (m_actions->opacity() > 0 && m_actions->geometry().contains(local)) {
        const int row = m_actions->rowAt(m_actions->mapFromParent(local));
        return row >= 0 ? Target{Hit::row, row} : Target{Hit::actionsBox, -1};
    }
    if (m_activator->geometry().contains(local))
        return {Hit::activator, -1};
    return {};
}

// The index is used on the strip's buttons without a check, so the target must come from
// targetAt() on the current layout. Hits on padding or a divider do nothing, whereas a point
// outside the parts reaches pressEmptiness().
void ZanthQuickActionsWrap::Overlay::tap(const Target& target) {
    if (!m_state)
        return;
    switch (target.hit) {
    case Hit::none:
        m_state->pressEmptiness();
        break;
    case Hit::activator:
        m_state->closeFullReactions();
        break;
    case Hit::row:
        m_actions->tapRow(target.index);
        break;
    case Hit::reaction:
        m_state->selectReaction(m_reactions->buttons()[target.index].emoji);
        break;
    case Hit::expand:
        m_state->openFullReactions();
        break;
    case Hit::actionsBox:
    case Hit::strip:
        break;
    }
}

// Takes a point in window coordinates and lights the row or reaction under it. Until the tracker
// reports its threshold passed, the target stays none, which clears both highlights.
void ZanthQuickActionsWrap::Overlay::hoverAt(QPoint windowPos) {
    if (!m_state || !window())
        return;
    const bool armed = m_state->thresholdTracker().thresholdPassed();
    const Target target = armed ? targetAt(mapFrom(window(), windowPos)) : Target{};
    m_actions->setHighlightedRow(target.hit == Hit::row ? target.index : -1);
    if (m_reactions)
        m_reactions->setHighlightedButton(target.hit == Hit::reaction ? target.index : -1);
}

// Ends such a hover. The highlights go first, whether or not the threshold was passed; after that
// only a row or a reaction acts. A drop on the expand button, the copy or empty space changes
// nothing in the state.
void ZanthQuickActionsWrap::Overlay::dropAt(QPoint windowPos) {
    if (!m_state || !window())
        return;
    m_actions->setHighlightedRow(-1);
    if (m_reactions)
        m_reactions->setHighlightedButton(-1);
    if (!m_state->thresholdTracker().thresholdPassed())
        return;
    const Target target = targetAt(mapFrom(window(), windowPos));
    if (target.hit == Hit::row || target.hit == Hit::reaction)
        tap(target);
}

void ZanthQuickActionsWrap::Overlay::mousePressEvent(QMouseEvent* event) {
    // A press of any button stops the state's animation, though only the left one begins a tap or
    // a pan.
    if (m_state)
        m_state->stopAnimation();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_panned = false;
    m_pressPos = m_lastPos = event->position();
    m_lastMoveMs = qint64(event->timestamp());
    m_velocity = 0;
}

void ZanthQuickActionsWrap::Overlay::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !m_state)
        return;
    const QPointF pos = event->position();
    const double dy = pos.y() - m_lastPos.y();
    // Once set, this holds until the next press, so a drag that returns to its start doesn't count
    // as a tap. Smaller moves scroll as well, through the call at the end.
    if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_panned = true;
    const qint64 now = qint64(event->timestamp());
    // Pixels per second: 6 px in 8 ms give 750. Events with equal timestamps keep the earlier
    // value, which also avoids dividing by zero.
    if (now > m_lastMoveMs)
        m_velocity = dy * 1000.0 / double(now - m_lastMoveMs);
    m_lastMoveMs = now;
    m_lastPos = pos;
    m_state->updateScrollPosition(dy);
}

void ZanthQuickActionsWrap::Overlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (!m_state)
        return;
    if (!m_panned) {
        tap(targetAt(event->position().toPoint()));
        return;
    }
    // A pointer that stood still before lifting flings nothing.
    const bool recent = qint64(event->timestamp()) - m_lastMoveMs < 100;
    // A jump of 12 px in 1 ms would count as 12000 and is held to 8000. After a rest the call is
    // still made, with 0.
    m_state->decelerateScroll(recent ? std::clamp(m_velocity, -8000.0, 8000.0) : 0.0);
}

void ZanthQuickActionsWrap::Overlay::wheelEvent(QWheelEvent* event) {
    if (!m_state)
        return;
    // Exact pixels win where the device reports them. Otherwise an angle of 120 is one notch and
    // moves 40 px, and a finer step of 60 moves 20.
    const double dy = !event->pixelDelta().isNull()
                          ? -double(event->pixelDelta().y())
                          : -double(event->angleDelta().y()) / 120.0 * kQaWheelNotchPx;
    m_state->updateScrollPosition(dy);
    event->accept();
}

} // namespace zanth
