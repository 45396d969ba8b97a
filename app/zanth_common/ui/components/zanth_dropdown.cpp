/*
 * Paints a single-choice field and runs its menu. A tap or key leads to open(), which builds a
 * card of items inside a full layer, places it with menuPlace and hands the layer to the overlay
 * as a route. The layer owns the keyboard highlight and the fade, and reports back through two
 * callbacks, one to dismiss and one to pick an index. Picking closes the menu first and then tells
 * the caller; the field's own value changes through setValue alone. m_isOpen guards against a
 * second menu and drives the arrow, while the route may also be closed from outside and then
 * reports through its closed callback.
 */
#include "zanth_dropdown.h"

#include "field_style.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace zanth {

namespace {

// The card's shadow around its body; the body lines up with the field.
constexpr QMargins kShadow(4, 2, 4, 6);
// Room kept between the menu and the window's edges, and between the field and the menu.
constexpr int kWindowMargin = 8;
constexpr int kFieldGap = 4;
constexpr int kTitleLines = 4;
constexpr Argb kLightHighlight = kDropdownStyle.highlight.light;
constexpr Argb kDarkHighlight = kDropdownStyle.highlight.dark;

// One option of the open menu: its title on up to four lines.
class DropdownItem : public QWidget {
public:
    DropdownItem(const QString& title, const QFont& font, const QColor& colour, const QColor& highlight,
                 std::function<void()> onTap)
        : m_title(title), m_font(font), m_colour(colour), m_highlight(highlight), m_onTap(std::move(onTap)) {
        // Makes Qt repaint the item when the pointer enters or leaves, which paintEvent needs
        // because it reads underMouse().
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    void setHighlighted(bool on) {
        m_highlighted = on;
        update();
    }
    void setOpacity(double opacity) {
        if (qFuzzyCompare(opacity, m_opacity))
            return;
        m_opacity = opacity;
        update();
    }
    // Wraps the title in the width left by 16 on each side, in a box tall enough not to limit it,
    // and counts the lines. With a line spacing of 20, three lines give 60 + 16 = 76, while one
    // line gives 36 and is raised to kItemHeight, 48. An empty title counts as one line, and a
    // longer one stops at kTitleLines.
    int heightForWidth(int width) const override {
        const QFontMetrics metrics(m_font);
        const QRect text =
            metrics.boundingRect(QRect(0, 0, std::max(1, width - 32), 100000), Qt::TextWordWrap, m_title);
        const int lines = std::clamp(text.height() / std::max(1, metrics.lineSpacing()), 1, kTitleLines);
        return std::max(ZanthDropdown::kItemHeight, lines * metrics.lineSpacing() + 16);
    }
    // The column layout asks heightForWidth only of widgets that answer true here; otherwise long
    // titles would get the one-line height of sizeHint.
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return QSize(200, ZanthDropdown::kItemHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_opacity <= 0)
            return;
        QPainter p(this);
        p.setOpacity(m_opacity);
        if (m_highlighted || underMouse())
            p.fillRect(rect(), m_highlight);
        p.setFont(m_font);
        p.setPen(m_colour);
        const QFontMetrics metrics(m_font);
        // The same insets as in heightForWidth: 16 at the sides and 8 above and below. Changing
        // one without the other would make the text miss its room.
        const QRect box = rect().adjusted(16, 8, -16, -8);
        // Up to four lines; the last one is cut with an ellipsis.
        QTextLayout layout(m_title, m_font);
        layout.beginLayout();
        QStringList lines;
        int start = 0;
        while (lines.size() < kTitleLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(box.width());
            lines << m_title.mid(line.textStart(), line.textLength());
            // Marks where the laid out text ends, so that after the loop a value short of the
            // title's length means some text did not fit.
            start = line.textStart() + line.textLength();
        }
        layout.endLayout();
        // The last line is joined with all the text left over and then elided, so the ellipsis
        // appears even when that line alone would fit the width.
        if (start < m_title.size() && !lines.isEmpty())
            lines.last() = metrics.elidedText(lines.last() + m_title.mid(start), Qt::ElideRight, box.width());
        const int total = static_cast<int>(lines.size()) * metrics.lineSpacing();
        // Centres the block of lines: in an item 48 high, one line of 20 has a box of 32 and
        // starts at 8 + 6 = 14.
        int y = box.top() + (box.height() - total) / 2;
        for (const QString& text : lines) {
            p.drawText(QRect(box.left(), y, box.width(), metrics.lineSpacing()),
                       Qt::AlignLeft | Qt::AlignVCenter, text.trimmed());
            y += metrics.lineSpacing();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            // Runs a copy, since the tap closes the menu and may destroy this item together with
            // m_onTap while the call is still running.
            const auto tap = m_onTap;
            tap();
        }
    }

private:
    QString m_title;
    QFont m_font;
    QColor m_colour;
    QColor m_highlight;
    std::function<void()> m_onTap;
    bool m_highlighted = false;
    double m_opacity = 1;
};

// The layer of an open menu: the card under the field, and the free space around it, which
// closes the menu when pressed.
class DropdownMenuLayer : public QWidget {
public:
    DropdownMenuLayer(std::function<void()> dismiss, std::function<void(int)> pick)
        : m_dismiss(std::move(dismiss)), m_pick(std::move(pick)) {
        setObjectName(QStringLiteral("DropdownMenuLayer"));
        setFocusPolicy(Qt::StrongFocus);
    }

    // Must come before open(), which sets the opacity of the items it finds here. The items stay
    // owned by the card's widgets; highlighted is an index into them, or -1 for none.
    void setCard(QWidget* card, QList<DropdownItem*> items, int highlighted) {
        m_card = card;
        m_items = std::move(items);
        m_highlighted = highlighted;
        showHighlight();
    }
    QWidget* card() const { return m_card; }

    // The items come in during the second quarter of the opening.
    void open(bool animated) {
        if (!animated) {
            showOpening(1);
            return;
        }
        // Hides the items at once, so that they do not flash at full opacity before the first step
        // of the animation.
        showOpening(0);
        m_opening = new QVariantAnimation(this);
        m_opening->setDuration(ZanthDropdown::kOpenMs);
        m_opening->setStartValue(0.0);
        m_opening->setEndValue(1.0);
        connect(m_opening, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { showOpening(value.toDouble()); });
        m_opening->start(QAbstractAnimation::DeleteWhenStopped);
    }
    double itemsOpacity() const { return m_itemsOpacity; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The card's geometry takes in its shadow margins, so a press on the shadow leaves the
        // menu open.
        if (m_card && !m_card->geometry().contains(event->position().toPoint())) {
            event->accept();
            // A copy, because closing the menu may destroy this layer and its m_dismiss during the
            // call. The pick and Escape branches below do the same.
            const auto dismiss = m_dismiss;
            dismiss();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int count = static_cast<int>(m_items.size());
        switch (event->key()) {
        case Qt::Key_Down:
            // Wraps around at the end. With three items, 2 goes to 0, and -1 (nothing highlighted)
            // goes to (-1 + 1 + 3) % 3 = 0, the first one.
            m_highlighted = count ? (m_highlighted + 1 + count) % count : -1;
            showHighlight();
            break;
        case Qt::Key_Up:
            // Nothing highlighted needs its own case: the formula would turn -1 into 1 with three
            // items, where the last one, 2, is wanted.
            m_highlighted =
                count ? (m_highlighted < 0 ? count - 1 : (m_highlighted - 1 + count) % count) : -1;
            showHighlight();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_highlighted >= 0) {
                const auto pick = m_pick;
                pick(m_highlighted);
            }
            break;
        case Qt::Key_Escape: {
            const auto dismiss = m_dismiss;
            dismiss();
            break;
        }
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    }

private:
    void showHighlight() {
        for (int i = 0; i < m_items.size(); ++i)
            m_items[i]->setHighlighted(i == m_highlighted);
    }
    void showOpening(double progress) {
        // Maps the part of the opening between the two bounds to 0..1 and holds it outside them:
        // progress 0.25 gives 0, 0.375 gives 0.5, and 0.5 or more gives 1. Over kOpenMs that is
        // the time from 75 to 150 ms.
        m_itemsOpacity = std::clamp((progress - kItemsFadeFrom) / (kItemsFadeTo - kItemsFadeFrom), 0.0, 1.0);
        for (DropdownItem* item : m_items)
            item->setOpacity(m_itemsOpacity);
    }

    static constexpr double kItemsFadeFrom = 0.25;
    static constexpr double kItemsFadeTo = 0.5;

    std::function<void()> m_dismiss;
    std::function<void(int)> m_pick;
    QWidget* m_card = nullptr;
    QList<DropdownItem*> m_items;
    int m_highlighted = -1;
    // Becomes null by itself when the animation stops, as it is started with DeleteWhenStopped.
    QPointer<QVariantAnimation> m_opening;
    double m_itemsOpacity = 1;
};

// The card's rounded body with the depth-8 shadow.
class DropdownCard : public QWidget {
public:
    explicit DropdownCard(QColor fill) : m_fill(std::move(fill)) {
        setObjectName(QStringLiteral("DropdownMenu"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Decoration d;
        d.fill = m_fill;
        d.radii = CornerRadii::all(8);
        d.shadows = {BoxShadow{QColor(0, 0, 0, 60), QPointF(0, 4), 8, 0}};
        // The body is inset by kShadow because a widget cannot paint outside its own rectangle;
        // the margins are the room for the shadow.
        decoration::paint(p, QRectF(rect().marginsRemoved(kShadow)), d);
    }

private:
    QColor m_fill;
};

} // namespace

ZanthDropdown::ZanthDropdown(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setSizePolicy(m_settings.isExpanded ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                  QSizePolicy::Fixed);
    // A disabled field also leaves the tab order, so the keys that open the menu do not reach it.
    setFocusPolicy(m_settings.isDisabled ? Qt::NoFocus : Qt::StrongFocus);
    accessible::setRole(this, QAccessible::ComboBox);
    accessible::setExpanded(this, false);
    nameForReader();
    FocusRing::attach(this);
    setCursor(m_settings.isDisabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_arrow = new GlyphIcon(ZanthTheme::iconFamily(), kArrowGlyph, 16,
                            qcolor(ZanthTheme::light().colors().mutedGrey), this);
    m_arrow->setFixedSize(24, 24);
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(kArrowMs);
    connect(m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_arrow->setTurns(v.toDouble()); });
    // A repaint is enough for the field itself, as paintEvent reads the theme's colours and fonts
    // anew each time.
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

ZanthDropdown::~ZanthDropdown() {
    // The menu lives in the overlay layer, not under this widget, so it would stay on screen after
    // the field unless closed here.
    if (m_route)
        m_route->close();
}

// Does not call onChanged, and a menu that is already open keeps the highlight it was built with.
// A value equal to no item is kept, but the field then paints as if nothing were chosen.
void ZanthDropdown::setValue(std::optional<ZanthDropdownOption> value) {
    m_settings.value = std::move(value);
    nameForReader();
    update();
}

// Joins the parts that are present: hint "City" and choice "Paris" read as "City: Paris", and one
// part alone reads without the colon.
void ZanthDropdown::nameForReader() {
    // The value is painted, not shown by a text: a screen reader reads the hint and the choice.
    QStringList parts;
    if (!m_settings.hint.isEmpty())
        parts << m_settings.hint;
    if (m_settings.value && !m_settings.value->title.isEmpty())
        parts << m_settings.value->title;
    accessible::setLabel(this, parts.join(QStringLiteral(": ")));
}

// Searches by equality, so of several equal items the first one counts.
std::optional<int> ZanthDropdown::chosenIndex() const {
    if (!m_settings.value)
        return std::nullopt;
    const auto index = m_settings.items.indexOf(*m_settings.value);
    return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
}

QSize ZanthDropdown::sizeHint() const {
    const QFontMetrics metrics(m_kit.theme().text(TextRole::bodyLarge).font());
    int widest = metrics.horizontalAdvance(m_settings.hint);
    for (const auto& item : m_settings.items)
        widest = std::max(widest, metrics.horizontalAdvance(item.title));
    // Left padding, the widest text, a gap, the arrow and right padding: a widest text of 100
    // gives 156. All the items are measured, so the hint does not change with the choice.
    return QSize(12 + widest + 8 + 24 + 12, kBoxHeight);
}

// The title's line inside the padding and left of the arrow. In a field 56 high with a title of
// 20, it starts at 4 + (48 - 20) / 2 = 18 when alone. Under a caption of 12 the pair is centred
// together: it starts at 12 and the title at 24.
QRect ZanthDropdown::titleRect() const {
    const QRect inner = rect().adjusted(12, 4, -12 - 24 - 8, -4);
    const int titleHeight = QFontMetrics(m_kit.theme().text(TextRole::bodyLarge).font()).height();
    // Without a hint there is no caption above the choice to make room for.
    if (!chosenIndex() || m_settings.hint.isEmpty())
        return QRect(inner.left(), inner.top() + (inner.height() - titleHeight) / 2, inner.width(),
                     titleHeight);
    const int captionHeight =
        QFontMetrics(m_kit.theme().text(TextRole::bodyLarge).withSize(10).font()).height();
    const int top = inner.top() + (inner.height() - captionHeight - titleHeight) / 2;
    return QRect(inner.left(), top + captionHeight, inner.width(), titleHeight);
}

QRect ZanthDropdown::captionRect() const {
    if (!chosenIndex() || m_settings.hint.isEmpty())
        return {};
    // Placed from titleRect, so the caption ends exactly where the title begins.
    const QRect title = titleRect();
    const int captionHeight =
        QFontMetrics(m_kit.theme().text(TextRole::bodyLarge).withSize(10).font()).height();
    return QRect(title.left(), title.top() - captionHeight, title.width(), captionHeight);
}

void ZanthDropdown::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    const OutlinedFieldStyle look = textFieldStyle(theme);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel, so that the 1 wide outline fills whole pixels and is not cut at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, look.radius, look.radius);
    p.fillPath(outline, m_settings.isDisabled ? look.readOnlyFill : look.fill);
    p.setPen(QPen(look.border, 1));
    p.drawPath(outline);
    FocusRing::paint(p, this, outline);

    const TextStyle body = theme.text(TextRole::bodyLarge);
    const auto chosen = chosenIndex();
    if (!chosen) {
        p.setFont(body.font());
        p.setPen(look.hint);
        const QRect r = titleRect();
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(body.font()).elidedText(m_settings.hint, Qt::ElideRight, r.width()));
        return;
    }
    const QFont caption = body.withSize(10).font();
    p.setFont(caption);
    p.setPen(qcolor(theme.colors().mutedOrLight));
    // With an empty hint this rectangle is empty too, and nothing is drawn above the title.
    const QRect c = captionRect();
    p.drawText(c, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(caption).elidedText(m_settings.hint, Qt::ElideRight, c.width()));
    p.setFont(body.font());
    p.setPen(body.colour);
    const QRect t = titleRect();
    p.drawText(
        t, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(body.font()).elidedText(m_settings.items.at(*chosen).title, Qt::ElideRight, t.width()));
}

void ZanthDropdown::resizeEvent(QResizeEvent*) {
    // Sits 12 from the right edge, in the strip of 12 + 24 + 8 that titleRect leaves free: at 200
    // by 56 it goes to (164, 16).
    m_arrow->move(width() - 12 - 24, (height() - 24) / 2);
}

void ZanthDropdown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
}

void ZanthDropdown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space ||
        event->key() == Qt::Key_Down) {
        open();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

OverlayLayer* ZanthDropdown::overlay() const {
    if (m_settings.overlay)
        return m_settings.overlay;
    // Searched for on each call, so a field moved to another window finds that window's layer.
    // With none there the result is null and open() does nothing.
    return window()->findChild<OverlayLayer*>();
}

double ZanthDropdown::itemsOpacity() const {
    if (!m_route || !m_route->isOpen())
        return 0;
    // The cast holds because open() is the one place that sets m_route, with a DropdownMenuLayer
    // as its content.
    auto* layer = static_cast<DropdownMenuLayer*>(m_route->content());
    return layer ? layer->itemsOpacity() : 0;
}

QWidget* ZanthDropdown::menu() const {
    if (!m_route || !m_route->isOpen())
        return nullptr;
    auto* layer = static_cast<DropdownMenuLayer*>(m_route->content());
    return layer ? layer->card() : nullptr;
}

void ZanthDropdown::open() {
    // A field without onChanged does not open, as a pick could not be reported.
    if (m_settings.isDisabled || !m_settings.onChanged || m_isOpen)
        return;
    OverlayLayer* layer = overlay();
    if (!layer)
        return;
    const ZanthTheme& theme = m_kit.theme();
    // The callbacks below are kept by the menu's widgets and the route, which are not children of
    // this field; the guarded pointer turns them into no-ops once it is gone.
    QPointer<ZanthDropdown> self(this);
    auto* content = new DropdownMenuLayer(
        [self] {
            if (self)
                self->close();
        },
        [self](int index) {
            if (self)
                self->pick(index);
        });
    auto* card = new DropdownCard(qcolor(theme.colors().background));
    card->setParent(content);
    auto* scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    QList<DropdownItem*> items;
    const TextStyle body = theme.text(TextRole::bodyLarge);
    // A shade of the text's own colour: darker on the light card, lighter on the dark one.
    const QColor highlight = qcolor(theme.pick(kLightHighlight, kDarkHighlight));
    for (int i = 0; i < m_settings.items.size(); ++i) {
        const ZanthDropdownOption& option = m_settings.items.at(i);
        auto* item = new DropdownItem(option.title, body.font(), body.colour, highlight, [self, i] {
            if (self)
                self->pick(i);
        });
        const QString label = QStringLiteral("DropdownItem-%1").arg(i);
        item->setObjectName(label);
        item->setAccessibleName(label);
        if (option.key)
            item->setProperty("key", *option.key);
        column->addWidget(item);
        items << item;
    }
    scroll->setWidget(list);
    // The scroll area turns the list's own filling on, in the window's colour, which hid the
    // card's colour and, in the dark theme, the highlight on it.
    list->setAutoFillBackground(false);

    // The field's corner goes through global coordinates into the layer's, since the two need not
    // share a parent.
    const QRect place = menuPlace(layer->rect(), QRect(layer->mapFromGlobal(mapToGlobal(QPoint(0, 0))), size()),
                                  [&](int width) {
                                      // The column's top and bottom margins, 8 each; three
                                      // one-line items make 16 + 3 * 48 = 160.
                                      int total = 16;
                                      for (DropdownItem* item : items)
                                          total += item->heightForWidth(width);
                                      return total;
                                  },
                                  widestTitle(body.font()));
    card->setGeometry(place);
    // Covers just the card's body, in the card's own coordinates, and leaves the shadow margins
    // free.
    scroll->setGeometry(kShadow.left(), kShadow.top(), place.width() - kShadow.left() - kShadow.right(),
                        place.height() - kShadow.top() - kShadow.bottom());
    content->setCard(card, items, chosenIndex().value_or(-1));
    content->open(!m_kit.optimizedGraphics());

    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.modal = true;
    options.barrier = Qt::transparent;
    // The content closes the menu itself when pressed beside the card, so the barrier must not do
    // it as well.
    options.dismissOnBarrier = false;
    m_route = layer->show(content, options);
    // Covers closings that do not come through close(): the arrow and the expanded state still go
    // back.
    m_route->setOnClosed([self](const QVariant&) {
        if (self)
            self->setOpen(false);
    });
    // Without the focus the arrow keys, Enter and Escape would not reach the layer's
    // keyPressEvent.
    content->setFocus(Qt::PopupFocusReason);
    setOpen(true);
}

int ZanthDropdown::widestTitle(const QFont& font) const {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const auto& item : m_settings.items)
        widest = std::max(widest, metrics.horizontalAdvance(item.title));
    // An item's text has 16 on each side.
    return widest + 32;
}

QRect ZanthDropdown::menuPlace(const QRect& window, const QRect& field, const std::function<int(int)>& listHeight,
                               int widestItem) {
    const QRect inside = window.adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
    // As wide as the field, wider only for the longest item, never wider than the window.
    const int body = std::min(std::max(field.width(), widestItem), std::max(1, inside.width()));
    // QRect::right() is the last column inside, hence the + 1. In a window 400 wide, a body of 200
    // under a field at 250 moves left to 392 - 200 = 192. The max keeps clamp's upper bound from
    // falling below its lower one.
    const int x = std::clamp(field.left(), inside.left(), std::max(inside.left(), inside.right() + 1 - body));
    const int wanted = listHeight(body);
    // Under the field; above it when the room below is too small for the list and there is more above.
    const int below = inside.bottom() + 1 - (field.bottom() + 1 + kFieldGap);
    const int above = field.top() - kFieldGap - inside.top();
    const bool up = wanted > below && above > below;
    // Takes the list's height or the room on the chosen side, whichever is less, but not under one
    // item with its padding (64) unless the list itself is shorter. The rest scrolls.
    const int height = std::max(1, std::min(wanted, std::max(std::min(kItemHeight + 16, wanted), up ? above : below)));
    int top = up ? field.top() - kFieldGap - height : field.bottom() + 1 + kFieldGap;
    // When that least height exceeds the room, the card is pushed back inside the window and may
    // cover the field.
    top = std::clamp(top, inside.top(), std::max(inside.top(), inside.bottom() + 1 - height));
    return QRect(x, top, body, height).marginsAdded(kShadow);
}

void ZanthDropdown::close() {
    if (m_route)
        m_route->close();
    m_route.reset();
    // Changes nothing if the route's closed callback has already run setOpen(false).
    setOpen(false);
}

void ZanthDropdown::pick(int index) {
    if (index < 0 || index >= m_settings.items.size())
        return;
    // Copied before closing, as is the handler below: either call may lead to this field being
    // destroyed. The menu is closed by the time the caller hears of the pick.
    const ZanthDropdownOption option = m_settings.items.at(index);
    QPointer<ZanthDropdown> self(this);
    close();
    if (self && m_settings.onChanged) {
        const auto onChanged = m_settings.onChanged;
        onChanged(option);
    }
}

void ZanthDropdown::setOpen(bool open) {
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    accessible::setExpanded(this, open);
    const double end = open ? 0.5 : 0.0;
    m_turn->stop();
    // Without motion, or while hidden, the arrow jumps straight to its end position.
    if (m_kit.optimizedGraphics() || !isVisible()) {
        m_arrow->setTurns(end);
        return;
    }
    // Starts from where the arrow is now, so closing halfway through the opening runs from about
    // 0.25 back to 0 without a jump.
    m_turn->setStartValue(m_arrow->turns());
    m_turn->setEndValue(end);
    m_turn->start();
}

} // namespace zanth
