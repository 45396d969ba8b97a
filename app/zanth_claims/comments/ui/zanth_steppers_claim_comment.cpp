/*
 * Lays out and paints a comment thread as a column of steps, with photos and tap blocks as child
 * widgets over the painted text. Setting the items drops the cached layout, recreates the children
 * and places them; a resize only places them again. Placing, painting and size queries read one
 * layout made for a width, so drawn text, connectors and child geometry agree. That layout
 * remembers a single width, and asking for another replaces it. The connector length is summed
 * apart from the layout walk, so the gaps used in both must stay equal.
 */
#include "zanth_steppers_claim_comment.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace zanth::claims {

namespace {

// The style's line height is a factor of the pixel size, rounded up: 14 px at 1.2 gives 16.8, so
// 17. Without a factor the font's own height is used.
int lineHeightOf(const TextStyle& style) {
    if (style.lineHeight > 0)
        return int(std::ceil(style.sizePx * style.lineHeight));
    return QFontMetrics(style.font()).height();
}

// The text broken into the lines it takes at the width, the last one elided when the limit cuts it.
QStringList breakLines(const QString& text, const TextStyle& style, int width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    const QFont font = style.font();
    QString flat = text;
    // QTextLayout takes a line separator as a forced break but not a plain newline. The line
    // positions read below refer to this changed copy.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool cut = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's length is read, since this call is what fills
        // the line with text.
        line.setLineWidth(width);
        // One line past the limit is begun just to learn whether text remains. With a limit of 2,
        // a valid third line sets the cut and is not kept, while a text of exactly two lines ends
        // the loop uncut.
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        QString part = flat.mid(line.textStart(), line.textLength());
        if (part.endsWith(QChar::LineSeparator))
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    if (cut && !lines.isEmpty()) {
        const QFontMetrics metrics(font);
        // The ellipsis is added before eliding because the last line may already fit, and
        // elidedText would then return it unmarked. If the added character overflows, the end is
        // trimmed to make room for one.
        lines.last() = metrics.elidedText(lines.last() + QStringLiteral("…"), Qt::ElideRight, width);
    }
    return lines;
}

// A block answering a tap, a Tab stop named by its texts.
class TapArea : public QWidget {
public:
    TapArea(KitContext& kit, std::function<void()> onTap, const QString& name, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_onTap(std::move(onTap)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(name);
        accessible::setRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(qcolor(m_kit.theme().colors().focusRing), 2));
        // The inset of 1 keeps the whole 2 px pen inside the widget; a stroke centred on the edge
        // would lose its outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Handled keys stop here. The rest go to QWidget, which leaves them unaccepted so that a
        // parent can use them.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    KitContext& m_kit;
    std::function<void()> m_onTap;
};

} // namespace

ZanthSteppersClaimComment::Measure ZanthSteppersClaimComment::fontMeasure() {
    return [](const QString& text, const TextStyle& style, int width, int maxLines) {
        // Counts lines with the same breaking that painting uses, so measured and drawn heights
        // agree: three lines of 17 px give 51.
        return int(breakLines(text, style, width, maxLines).size()) * lineHeightOf(style);
    };
}

// Sums the blocks with the gaps layoutFor puts between them, then takes off what lies above the
// line: the dot's offset, 4 with a title and 8 without, and the 8 px of a default dot. In a middle
// item a 20 px title and a 20 px text give 20 + 4 + 20 + 4 + 16 = 64, less 4 and 8, so 52. The dot
// ends at 12, and 12 + 52 reaches the next item's top at 64.
int ZanthSteppersClaimComment::connectorHeight(const ZanthSteppersClaimCommentItem& item, int w, bool isLast,
                                               const Measure& measure) {
    int height = 0;
    if (!item.text.isEmpty())
        height += measure(item.text, item.textStyle, w, item.textMaxLines) + 4;
    if (item.title)
        height += measure(*item.title, item.titleStyle, item.titleIcon ? w - kIconRoom : w, item.titleMaxLines) + 4;
    if (!item.subtitle.isEmpty())
        height += measure(item.subtitle, item.subtitleStyle, w, item.subtitleMaxLines) + 4;
    if (item.caption)
        height += measure(*item.caption, item.captionStyle, item.captionIcon ? w - kIconRoom : w, item.captionMaxLines);
    if (item.attachments)
        height += item.attachmentsHeight + 4 + 8;
    // The line bridges the gap to the next step; the last item's line ends with its contents.
    if (!isLast)
        height += 16;
    return height - (item.title ? 4 : 8) - 8;
}

ZanthSteppersClaimComment::ZanthSteppersClaimComment(KitContext& kit, QList<ZanthSteppersClaimCommentItem> items,
                                                     QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("ZanthSteppersClaimComment"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&kit, &KitContext::themeChanged, this, [this] { update(); });
    setItems(std::move(items));
}

void ZanthSteppersClaimComment::setItems(QList<ZanthSteppersClaimCommentItem> items) {
    m_items = std::move(items);
    // The layout is keyed by width alone, so without this reset new items at the same width would
    // be drawn with the old lines.
    m_layout = Layout{};
    rebuildChildren();
    updateGeometry();
    placeChildren();
    update();
}

void ZanthSteppersClaimComment::rebuildChildren() {
    // Both child lists stay parallel to m_items: an item without photos adds an empty row and one
    // without a tap a null, which qDeleteAll accepts.
    for (const QList<UIImageView*>& row : m_thumbs)
        qDeleteAll(row);
    m_thumbs.clear();
    qDeleteAll(m_taps);
    m_taps.clear();
    for (const ZanthSteppersClaimCommentItem& item : m_items) {
        QList<UIImageView*> row;
        if (item.attachments) {
            for (const QString& source : *item.attachments) {
                UIImageView::Settings thumb;
                thumb.source = source;
                thumb.width = item.attachmentsHeight;
                thumb.height = item.attachmentsHeight;
                thumb.cornerRadius = CornerRadii::all(8);
                thumb.errorIcon = true;
                auto* view = new UIImageView(m_kit, thumb, this);
                view->setObjectName(QStringLiteral("ClaimCommentPhoto"));
                view->setAttribute(Qt::WA_TransparentForMouseEvents);
                row << view;
            }
        }
        m_thumbs << row;
        QWidget* tap = nullptr;
        if (item.onTap) {
            QStringList name;
            if (item.title)
                name << *item.title;
            name << item.subtitle << item.text;
            name.removeAll(QString());
            tap = new TapArea(m_kit, item.onTap, name.join(QStringLiteral(", ")), this);
            tap->setObjectName(QStringLiteral("ClaimCommentStepTap"));
        }
        m_taps << tap;
    }
}

// Walks the items from top to bottom with a running y, unless the cached layout already has this
// width. The reference is to m_layout itself, so a call with another width overwrites what an
// earlier caller still holds.
const ZanthSteppersClaimComment::Layout& ZanthSteppersClaimComment::layoutFor(int width) const {
    if (m_layout.width == width)
        return m_layout;
    ++m_layoutCount;
    Layout layout;
    layout.width = width;
    // At a width of 320 the contents get 320 - 8 - 12 = 300.
    const int w = width - kMarkerColumn - kColumnGap;
    const Measure measure = fontMeasure();
    int top = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const ZanthSteppersClaimCommentItem& item = m_items[i];
        ItemLayout own;
        own.top = top;
        int y = top;
        auto add = [&own, &y](const QString& text, const TextStyle& style, int width, int maxLines) {
            Block block;
            block.lines = breakLines(text, style, width, maxLines);
            block.style = style;
            block.top = y;
            block.lineHeight = lineHeightOf(style);
            y += block.height();
            own.blocks.push_back(std::move(block));
        };
        // A title that is present but empty still adds its block and its gap, so the title stays
        // at the front of the blocks, where painting looks for it.
        if (item.title) {
            own.titleWidth = item.titleIcon ? w - kIconRoom : w;
            add(*item.title, item.titleStyle, own.titleWidth, item.titleMaxLines);
            y += 4;
        }
        if (!item.subtitle.isEmpty()) {
            add(item.subtitle, item.subtitleStyle, w, item.subtitleMaxLines);
            y += 4;
        }
        if (!item.text.isEmpty()) {
            add(item.text, item.textStyle, w, item.textMaxLines);
            y += 4;
        }
        // The tap block ends here, leaving photos and caption outside it.
        own.tapBottom = y;
        // Takes 4 + 52 + 8 = 64 at the default photo height. A present but empty list still
        // reserves the row, as it does in connectorHeight.
        if (item.attachments) {
            y += 4;
            own.attachmentsTop = y;
            y += item.attachmentsHeight + 8;
        }
        // The caption goes in last because painting takes it from the back of the blocks. Skipping
        // an empty one matches its measured height of zero.
        if (item.caption && !item.caption->isEmpty()) {
            own.captionTop = y;
            own.captionWidth = item.captionIcon ? w - kIconRoom : w;
            add(*item.caption, item.captionStyle, own.captionWidth, item.captionMaxLines);
        }
        y += 16;
        own.height = y - top;
        own.dotTop = top + (item.title ? 4 : 8);
        // Clamped because a last item with no contents gives 0 - 8 - 8 = -16.
        own.connector = std::max(0, connectorHeight(item, w, i == m_items.size() - 1, measure));
        layout.items.push_back(std::move(own));
        top = y;
    }
    layout.height = top;
    m_layout = std::move(layout);
    return m_layout;
}

int ZanthSteppersClaimComment::heightForWidth(int width) const { return layoutFor(width).height; }

QSize ZanthSteppersClaimComment::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 320;
    return QSize(width, heightForWidth(width));
}

int ZanthSteppersClaimComment::itemTop(int index) const {
    const Layout& layout = layoutFor(width());
    return index >= 0 && index < int(layout.items.size()) ? layout.items[size_t(index)].top : 0;
}

int ZanthSteppersClaimComment::itemConnector(int index) const {
    const Layout& layout = layoutFor(width());
    return index >= 0 && index < int(layout.items.size()) ? layout.items[size_t(index)].connector : 0;
}

QList<QWidget*> ZanthSteppersClaimComment::tapAreas() const {
    QList<QWidget*> taps;
    // Items without a tap are skipped, so positions in the result need not match item indexes.
    for (QWidget* tap : m_taps) {
        if (tap)
            taps << tap;
    }
    return taps;
}

void ZanthSteppersClaimComment::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void ZanthSteppersClaimComment::placeChildren() {
    if (width() <= 0)
        return;
    const Layout& layout = layoutFor(width());
    const int left = kMarkerColumn + kColumnGap;
    const int w = width() - left;
    for (int i = 0; i < m_items.size() && i < int(layout.items.size()); ++i) {
        const ItemLayout& own = layout.items[size_t(i)];
        if (own.attachmentsTop >= 0) {
            // At a width of 320 with 52 px photos, x runs 20, 84, 148, 212, 276. The fifth would
            // end at 328 and is hidden.
            int x = left;
            const int size = m_items[i].attachmentsHeight;
            for (UIImageView* thumb : m_thumbs.value(i)) {
                // The row is as wide as the column: thumbnails beyond it are not shown.
                thumb->setVisible(x + size <= left + w);
                thumb->setGeometry(x, own.attachmentsTop, size, size);
                x += size + kThumbGap;
            }
        }
        // The block starts 4 px left of the text, which gives the focus ring room, and is at least
        // 8 px tall so a step without texts can still be focused.
        if (QWidget* tap = m_taps.value(i))
            tap->setGeometry(left - 4, own.top, w + 4, std::max(8, own.tapBottom - own.top));
    }
}

void ZanthSteppersClaimComment::paintEvent(QPaintEvent* event) {
    const Layout& layout = layoutFor(width());
    const ZanthTheme& theme = m_kit.theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect dirty = event->rect();
    const QColor dash = qcolor(theme.pick(kClaimsStyle.stepDash));
    const int left = kMarkerColumn + kColumnGap;
    for (int i = 0; i < m_items.size() && i < int(layout.items.size()); ++i) {
        const ItemLayout& own = layout.items[size_t(i)];
        if (own.top > dirty.bottom() || own.top + own.height < dirty.top())
            continue;
        const ZanthSteppersClaimCommentItem& item = m_items[i];
        const double size = item.markerSize;
        p.setPen(Qt::NoPen);
        p.setBrush(item.markerColor);
        p.drawEllipse(QRectF((kMarkerColumn - size) / 2.0, own.dotTop, size, size));
        // Dashes of 8 every 16, down the middle of the dot's column.
        const double x = kMarkerColumn / 2.0;
        const double from = own.dotTop + size;
        p.setPen(QPen(dash, 1));
        // A connector of 52 gives dashes at 0, 16, 32 and 48, the last one cut to 4 px.
        for (double y = from; y < from + own.connector; y += 16)
            p.drawLine(QPointF(x, y), QPointF(x, std::min(y + 8, from + own.connector)));
        for (const Block& block : own.blocks) {
            p.setFont(block.style.font());
            p.setPen(block.style.colour);
            const QFontMetrics metrics(block.style.font());
            int y = block.top;
            for (const QString& line : block.lines) {
                // Centres the font's height in the line: a 20 px line with a 16 px font and an
                // ascent of 12 puts the baseline at y + 2 + 12.
                const int baseline = y + (block.lineHeight - metrics.height()) / 2 + metrics.ascent();
                p.drawText(left, baseline, line);
                y += block.lineHeight;
            }
        }
        auto glyph = [&p](char32_t code, double px, const QColor& colour, QPointF at) {
            QFont font(ZanthTheme::iconFamily());
            font.setPixelSize(int(px));
            p.setFont(font);
            p.setPen(colour);
            p.drawText(QRectF(at, QSizeF(px + 2, px + 2)), Qt::AlignCenter, QString::fromUcs4(&code, 1));
        };
        if (item.titleIcon && item.title && !own.blocks.empty()) {
            const Block& title = own.blocks.front();
            glyph(*item.titleIcon, item.titleIconSize, item.titleIconColour,
                  QPointF(width() - item.titleIconSize - 2, title.top + (title.lineHeight - item.titleIconSize) / 2.0));
        }
        if (item.captionIcon && own.captionTop >= 0) {
            const Block& caption = own.blocks.back();
            const QFontMetrics metrics(caption.style.font());
            // The icon follows the measured end of the first caption line, so it moves with the
            // text instead of standing at the right edge like the title's.
            const int textWidth = caption.lines.isEmpty() ? 0 : metrics.horizontalAdvance(caption.lines.front());
            glyph(*item.captionIcon, item.captionIconSize, item.captionIconColour,
                  QPointF(left + textWidth + 4, caption.top + (caption.lineHeight - item.captionIconSize) / 2.0));
        }
    }
}

} // namespace zanth::claims
