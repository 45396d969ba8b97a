/*
 * Places a collapsing header, pinned bands and content by hand, with the vertical scroll bar's
 * value as the scroll position. Scrolling, resizing, a layout request from the content, new
 * extents and a changed pull all lead to relayout(), which sets the scroll range and then the
 * geometry of the children. The slot holds the header and asks the view for its extents, so
 * elements in the header can follow the collapse. A pull past the top makes the slot taller and
 * moves everything below it down.
 */
#include "collapsing_scroll_view.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zanth {

CollapsingHeaderSlot::CollapsingHeaderSlot(CollapsingScrollView* view, QWidget* header)
    : QWidget(view->viewport()), m_view(view), m_header(header ? header : new QWidget) {
    m_header->setParent(this);
}

double CollapsingHeaderSlot::currentExtent() const {
    return m_view->headerExtent();
}

double CollapsingHeaderSlot::minExtent() const {
    return m_view->minExtent();
}

double CollapsingHeaderSlot::maxExtent() const {
    return m_view->maxExtent();
}

// A scale of 1 ends the zoom and shows the real header again; with another scale the header is
// hidden and paintEvent() draws the picture.
void CollapsingHeaderSlot::setZoom(const QPixmap& picture, double scale) {
    m_picture = picture;
    m_zoom = scale;
    m_header->setVisible(m_zoom == 1.0);
    update();
}

void CollapsingHeaderSlot::paintEvent(QPaintEvent*) {
    if (m_zoom == 1.0 || m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Sizes are in logical units: a picture 720 pixels wide at ratio 2 counts as 360, and at zoom
    // 1.5 is drawn 540 wide. In a 360 wide slot it starts at x = -90, overflowing both sides
    // equally while its top edge stays put.
    const QSizeF size = QSizeF(m_picture.size()) / m_picture.devicePixelRatio() * m_zoom;
    painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, 0), size), m_picture,
                       QRectF(QPointF(0, 0), m_picture.size()));
}

void CollapsingHeaderSlot::resizeEvent(QResizeEvent*) {
    // While zoomed the header keeps its old geometry. pulled() resets the zoom before it calls
    // relayout(), so the slot's return to its normal height reaches the header again.
    if (m_zoom == 1.0)
        m_header->setGeometry(rect());
}

CollapsingScrollView::CollapsingScrollView(Settings settings, QWidget* parent)
    : QAbstractScrollArea(parent), m_settings(std::move(settings)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // relayout() uses the content and the slot without a null check, so both must exist before the
    // first call at the end of the constructor.
    if (!m_settings.content)
        m_settings.content = new QWidget;
    m_settings.content->setParent(viewport());
    m_settings.content->installEventFilter(this);
    // A pinned band (a tab bar) stays while the content scrolls on under it: it fills its ground
    // with the palette's, which follows the theme, or the content would show through its texts.
    for (QWidget* band : m_settings.pinned) {
        band->setParent(viewport());
        band->setAutoFillBackground(true);
    }
    m_slot = new CollapsingHeaderSlot(this, m_settings.header);
    verticalScrollBar()->setSingleStep(20);
    if (m_settings.onRefresh) {
        m_refresh = new PullToRefresh(this, m_settings.onRefresh, m_settings.refreshColour);
        connect(m_refresh, &PullToRefresh::pullChanged, this, &CollapsingScrollView::pulled);
    }
    relayout();
}

double CollapsingScrollView::offset() const {
    return verticalScrollBar()->value();
}

void CollapsingScrollView::setOffset(double offset) {
    // The bar limits the value to its range, and a change comes back through scrollContentsBy().
    verticalScrollBar()->setValue(static_cast<int>(std::lround(offset)));
}

double CollapsingScrollView::headerExtent() const {
    // With extents 164 and 56, offset 50 gives 114, and from offset 108 on the result stays 56.
    // The minimum must not exceed the maximum, or std::clamp is undefined.
    return std::clamp(m_settings.maxExtent - offset(), m_settings.minExtent, m_settings.maxExtent);
}

int CollapsingScrollView::contentHeight() const {
    QWidget* content = m_settings.content;
    const int width = viewport()->width();
    const int wanted =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    int pinned = 0;
    for (QWidget* band : m_settings.pinned)
        pinned += band->height();
    const int viewportHeight = viewport()->height();
    // By default the content fills what the collapsed header and the bands leave free. A 640 high
    // viewport with one 48 high band gives 640 - 56 - 48 = 536, and relayout() then gets a range
    // of 164 + 48 + 536 - 640 = 108, just the distance the header collapses.
    const int least = m_settings.minContentHeight
                          ? m_settings.minContentHeight(viewportHeight)
                          : viewportHeight - static_cast<int>(std::ceil(m_settings.minExtent)) - pinned;
    return std::max({wanted, least, content->minimumHeight()});
}

void CollapsingScrollView::setExtents(double maxExtent, double minExtent) {
    // Repeating the same extents costs nothing, so a header may report its height after each of
    // its layouts.
    if (m_settings.maxExtent == maxExtent && m_settings.minExtent == minExtent)
        return;
    m_settings.maxExtent = maxExtent;
    m_settings.minExtent = minExtent;
    relayout();
}

void CollapsingScrollView::setRefreshEnabled(bool on) {
    if (m_refresh)
        m_refresh->setEnabled(on);
}

QSize CollapsingScrollView::sizeHint() const {
    return QSize(360, 640);
}

void CollapsingScrollView::relayout() {
    const int width = viewport()->width();
    int pinned = 0;
    for (QWidget* band : m_settings.pinned)
        pinned += band->height() > 0 ? band->height() : band->sizeHint().height();
    const int content = contentHeight();
    const int range = std::max(0, static_cast<int>(std::ceil(m_settings.maxExtent)) + pinned + content -
                                      viewport()->height());
    QScrollBar* bar = verticalScrollBar();
    // A smaller range can lower the bar's value, so the header extent and the value are read after
    // this call.
    bar->setRange(0, range);
    bar->setPageStep(viewport()->height());
    const int pull = static_cast<int>(std::lround(m_pull));
    const int extent = static_cast<int>(std::lround(headerExtent()));
    m_slot->setGeometry(0, 0, width, extent + pull);
    int y = extent + pull;
    for (QWidget* band : m_settings.pinned) {
        const int h = band->height() > 0 ? band->height() : band->sizeHint().height();
        band->setGeometry(0, y, width, h);
        band->raise();
        y += h;
    }
    // Measured from the full header height, so the content moves one pixel per pixel scrolled. It
    // follows the bands during the collapse and then slides under them: at offset 200 with a 48
    // high band its top is 164 + 48 - 200 = 12, while the bands end at 56 + 48 = 104.
    const int top = static_cast<int>(std::lround(m_settings.maxExtent)) + pinned - bar->value() + pull;
    m_settings.content->setGeometry(0, top, width, content);
    m_slot->raise();
    for (QWidget* band : m_settings.pinned)
        band->raise();
}

void CollapsingScrollView::pulled(double pull) {
    if (m_settings.zoomOnOverscroll && m_settings.maxExtent > 0) {
        // The picture is taken at the first step of a pull, while the header is still visible;
        // m_pull must therefore be updated after this test. A pull of 41 on 164 gives a zoom of
        // 205 / 164 = 1.25, so the picture grows as much as the slot does.
        if (pull > 0 && m_pull == 0)
            m_zoomPicture = m_slot->header()->grab();
        if (pull > 0)
            m_slot->setZoom(m_zoomPicture, (m_settings.maxExtent + pull) / m_settings.maxExtent);
        else
            m_slot->setZoom({}, 1.0);
    }
    m_pull = pull;
    relayout();
}

void CollapsingScrollView::scrollContentsBy(int, int) {
    relayout();
}

void CollapsingScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

bool CollapsingScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The content sits in no layout that would react to its new size hint, so the range and
    // geometry are renewed here.
    if (watched == m_settings.content && event->type() == QEvent::LayoutRequest)
        relayout();
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace zanth
