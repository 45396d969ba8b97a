/*
 * Paints a rounded background and fits the content, or a scroll area holding it, exactly over it.
 * surfaceRect() is the shared measure: painting, placing and clipping all use it, so the overhang
 * above stays transparent. The height comes either from a fixed setting or from the content, and
 * the overhang is added in both cases. Colours are read from the theme at each paint, so a theme
 * change needs no more than a repaint.
 */
#include "zanth_sheet_surface.h"

#include "zanth_common/ui/primitives/decoration.h"

#include <QLayout>
#include <QPainter>
#include <QScrollArea>

namespace zanth {

ZanthSheetSurface::ZanthSheetSurface(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The size methods and resizeEvent() use the content without a check, so an empty widget
    // stands in for null.
    if (!m_settings.content)
        m_settings.content = new QWidget;
    if (m_settings.scrolls) {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_settings.content->setAutoFillBackground(false);
        m_scroll->setWidget(m_settings.content);
        // The surface paints the background.
        m_settings.content->setAutoFillBackground(false);
    } else {
        m_settings.content->setParent(this);
    }
    // The fixed height counts the surface alone: 300 with an overhang of 20 makes a widget 320
    // high.
    if (m_settings.fixedHeight > 0)
        setFixedHeight(m_settings.fixedHeight + m_settings.topOverhang);
    // update() has several overloads; qOverload<> picks the one without arguments.
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QRect ZanthSheetSurface::surfaceRect() const {
    return rect().adjusted(0, m_settings.topOverhang, 0, 0);
}

QSize ZanthSheetSurface::sizeHint() const {
    const QSize content = m_settings.content->sizeHint();
    // A widget without a layout may report a size hint of -1 x -1; the width is held at 0 then.
    const int width = std::max(content.width(), 0);
    return QSize(width, m_settings.fixedHeight > 0 ? m_settings.fixedHeight + m_settings.topOverhang
                                                   : heightForWidth(width));
}

// Lets a parent make the surface smaller than its content.
QSize ZanthSheetSurface::minimumSizeHint() const {
    return QSize(0, 0);
}

int ZanthSheetSurface::heightForWidth(int width) const {
    if (m_settings.fixedHeight > 0)
        return m_settings.fixedHeight + m_settings.topOverhang;
    const QWidget* content = m_settings.content;
    // Content that wraps is measured at the given width; other content gives its plain hint.
    const int height =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // The minimum height also lifts an invalid hint: -1 becomes 0, so with an overhang of 20 the
    // result is 20.
    return std::max(height, content->minimumHeight()) + m_settings.topOverhang;
}

void ZanthSheetSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration surface;
    surface.fill = m_settings.colour.value_or(qcolor(m_kit.theme().colors().background));
    surface.radii = m_settings.shape == Shape::card ? CornerRadii::all(kRadius) : CornerRadii::top(kRadius);
    decoration::paint(painter, surfaceRect(), surface);
}

void ZanthSheetSurface::resizeEvent(QResizeEvent*) {
    const QRect area = surfaceRect();
    QWidget* inner = m_scroll ? static_cast<QWidget*>(m_scroll) : m_settings.content;
    inner->setGeometry(area);
    // Must match the radii in paintEvent(), or the content would cover the painted corners or be
    // cut inside them. The mask is relative to the inner widget, so it starts at (0, 0) whatever
    // the overhang.
    const CornerRadii radii =
        m_settings.shape == Shape::card ? CornerRadii::all(kRadius) : CornerRadii::top(kRadius);
    const QPainterPath shape = decoration::shape(QRectF(QPointF(0, 0), area.size()), radii);
    inner->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace zanth
