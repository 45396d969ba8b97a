/*
 * Shows picked files or network pictures in a pager below an app bar. The viewer holds the lists
 * and the index; the pager asks it for the source of each page and reports turns through
 * currentChanged, which renews the title and the accessible name. The back arrow and the pager's
 * close request both end in close, which calls onClose at most once and itself neither hides nor
 * deletes the viewer.
 */
#include "zanth_image_viewer.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QPainter>
#include <QUrl>

namespace zanth {

ZanthImageViewerPager::ZanthImageViewerPager(KitContext& kit, ZanthImageViewer& viewer)
    : PhotoPager(kit, &viewer), m_kit(kit), m_viewer(viewer) {}

QWidget* ZanthImageViewerPager::makePicture(int index) {
    UIImageView::Settings s;
    if (const std::optional<QString> file = m_viewer.fileAt(index)) {
        const QUrl asUrl(*file);
        s.source = asUrl.isLocalFile() ? *file : QUrl::fromLocalFile(*file).toString();
        s.userPickedFile = true;
    } else if (const std::optional<QString> url = m_viewer.urlAt(index)) {
        s.source = *url;
    } else {
        // Nothing to show on this page.
        return new QWidget;
    }
    s.fit = BoxFit::contain;
    s.backgroundColour = QColor::fromRgba(kViewerStyle.ground);
    // Decoded for zooming and not for the size on screen, since PhotoPager paints a zoomed page
    // from these pixels.
    s.decodeSize = kZoomDecodeSize;
    return new UIImageView(m_kit, std::move(s));
}

QRectF ZanthImageViewerPager::pageRect(int) const {
    // The viewer's width and its height less 224, centred above a free band of 56.
    const double h = std::max(1.0, double(m_viewer.height() - ZanthImageViewer::kHeightLess));
    const double area = std::max(1.0, double(height() - ZanthImageViewer::kBottomRoom));
    return QRectF(0, (area - h) / 2, width(), h);
}

void ZanthImageViewerPager::closeRequested() {
    m_viewer.dismiss();
}

ZanthImageViewer::ZanthImageViewer(KitContext& kit, std::optional<QList<QString>> files,
                                   std::optional<QList<QString>> urls, int initialIndex,
                                   std::function<void(QVariant result)> onClose, QWidget* parent)
    : QWidget(parent), m_files(std::move(files)), m_urls(std::move(urls)), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("ZanthImageViewer"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    const int total = count();
    // Set before the first title() below, which reads it. setPages applies the same rule, so the
    // viewer and the pager start on the same page.
    m_currentIndex = initialIndex >= 0 && initialIndex < total ? initialIndex : 0;

    ZanthAppBar::Settings bar;
    bar.title = title();
    TextStyle titleStyle = kit.theme().text(TextRole::headlineSmall);
    titleStyle.colour = QColor::fromRgba(kViewerStyle.foreground);
    bar.titleStyle = titleStyle;
    bar.foreground = QColor::fromRgba(kViewerStyle.foreground);
    bar.background = QColor::fromRgba(kViewerStyle.ground);
    bar.shadow = false;
    bar.elevation = 0;
    bar.onBack = [this] { back(); };
    m_appBar = new ZanthAppBar(kit, std::move(bar), this);
    m_appBar->setObjectName(QStringLiteral("ZanthImageViewerAppBar"));

    m_pager = new ZanthImageViewerPager(kit, *this);
    m_pager->setObjectName(QStringLiteral("ZanthImageViewerPager"));
    // This calls makePicture, which reads the viewer's lists, so they have to be in place. It
    // cannot move into the base pager's constructor, where the override is not reached yet.
    m_pager->setPages(total, m_currentIndex);
    m_pager->setAccessibleName(title().isEmpty() ? QStringLiteral("Фото") : QStringLiteral("Фото ") + title());
    connect(m_pager, &PhotoPager::currentChanged, this, [this](int index) {
        m_currentIndex = index;
        // Without a title view only the accessible name is renewed.
        if (TextView* text = m_appBar->titleView())
            text->setText(title());
        m_pager->setAccessibleName(QStringLiteral("Фото ") + title());
    });
    // The arrow, zoom and Escape keys are handled by the pager, so it needs the focus from the
    // start.
    m_pager->setFocus();
}

int ZanthImageViewer::count() const {
    if (m_files)
        return int(m_files->size());
    return m_urls ? int(m_urls->size()) : 0;
}

QString ZanthImageViewer::title() const {
    const int total = count();
    if (total <= 1)
        return {};
    return QString::number(m_currentIndex + 1) + QStringLiteral(" из ") + QString::number(total);
}

std::optional<QString> ZanthImageViewer::fileAt(int i) const {
    if (m_files && i >= 0 && i < m_files->size())
        return m_files->at(i);
    return std::nullopt;
}

std::optional<QString> ZanthImageViewer::urlAt(int i) const {
    // An empty list of files shows nothing, whatever the addresses.
    if (!m_files && m_urls && i >= 0 && i < m_urls->size())
        return m_urls->at(i);
    return std::nullopt;
}

void ZanthImageViewer::back() {
    close(m_currentIndex);
}

void ZanthImageViewer::dismiss() {
    close(QVariant());
}

void ZanthImageViewer::close(QVariant result) {
    if (m_closed)
        return;
    // Set before the callback runs, so a callback that leads back to back() or dismiss() does not
    // report a second result.
    m_closed = true;
    if (m_onClose)
        m_onClose(std::move(result));
}

void ZanthImageViewer::resizeEvent(QResizeEvent*) {
    const int bar = m_appBar->preferredHeight();
    m_appBar->setGeometry(0, 0, width(), bar);
    m_pager->setGeometry(0, bar, width(), std::max(0, height() - bar));
    // The page rectangles depend on the viewer's height too, and setGeometry sends no resize event
    // when the pager's own size is unchanged.
    m_pager->relayout();
}

void ZanthImageViewer::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), QColor::fromRgba(kViewerStyle.ground));
}

} // namespace zanth
