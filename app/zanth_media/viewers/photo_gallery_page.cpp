/*
 * Builds a full-window picture gallery from a pager, a title bar and a strip of thumbnails that
 * share one PhotoGalleryState. A page turn and a thumbnail click both end in the state's
 * onPageChanged(); the state moves the pager and the strip through signals, and its bound index
 * and hidden flag run refresh(). The strip places its thumbnails from a scroll offset and a width
 * progress, each driven by its own animation. It stays empty until start(), which place() calls
 * once the strip has its size.
 */
#include "photo_gallery_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

// Black at 45 %: the title bar's and the strip's ground.
QColor veil() {
    // fromRgba() keeps the alpha; building a QColor directly from the number would make it opaque.
    return QColor::fromRgba(kViewerStyle.veil);
}

// Space inside the panel over the thumbnails: the panel is 20 + 50 = 70 high.
constexpr int kStripAbove = 20;
// The least space left free on either side of the strip.
constexpr int kStripSide = 24;

// One thumbnail: a picture with rounded corners, chosen by a click or by Enter and Space.
class GalleryThumbnail : public QWidget {
public:
    GalleryThumbnail(KitContext& kit, UIImageView::Settings picture, std::function<void()> onChoose,
                     QWidget* parent)
        : QWidget(parent), m_onChoose(std::move(onChoose)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        m_picture = new UIImageView(kit, std::move(picture), this);
        // The picture covers the whole thumbnail, so without this it would be the target of the
        // clicks.
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void resizeEvent(QResizeEvent*) override { placePicture(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the thumbnail chooses nothing, so a press can be called off by
        // dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onChoose();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_onChoose();
            return;
        }
        // Other keys are left to the parents.
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // Gaining or losing focus changes the picture's inset, so it is placed again both times.
        placePicture();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        placePicture();
    }
    // The keyboard's place: a white frame around the picture.
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kViewerStyle.focusFrame));
        // Fills the whole widget, but the picture lies on top and leaves only the outer 2 pixels
        // to be seen.
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }

private:
    // With focus a 60 by 50 thumbnail holds its picture at (2, 2) in 56 by 46; without focus the
    // picture fills it. The update() paints or clears the frame.
    void placePicture() {
        const int frame = hasFocus() ? 2 : 0;
        m_picture->setGeometry(rect().adjusted(frame, frame, -frame, -frame));
        update();
    }

    UIImageView* m_picture = nullptr;
    std::function<void()> m_onChoose;
};

} // namespace

// The page is both parent and source of the state. Only the reference is kept here, as the page is
// still being constructed.
PhotoGalleryPager::PhotoGalleryPager(KitContext& kit, PhotoGalleryPage& page)
    : PhotoPager(kit, &page), m_kit(kit), m_page(page) {}

// Null when the pager has no picture at the index.
UIImageView* PhotoGalleryPager::pictureAt(int index) const {
    return qobject_cast<UIImageView*>(PhotoPager::pictureAt(index));
}

QWidget* PhotoGalleryPager::makePicture(int index) {
    const PhotoGalleryState& state = m_page.state();
    // value() gives an empty string for an index outside the list, and the source then stays
    // unset.
    const QString url = state.params().urls.value(index);
    UIImageView::Settings s;
    if (!url.isEmpty())
        s.source = url;
    s.fit = BoxFit::contain;
    s.backgroundColour = QColor::fromRgba(kViewerStyle.ground);
    s.extraHeaders = state.headersFor(url);
    s.userPickedFile = state.params().filesPickedByUser;
    s.decodeSize = kZoomDecodeSize;
    // Returned without a parent; placing and owning it is up to the caller.
    return new UIImageView(m_kit, std::move(s));
}

void PhotoGalleryPager::tapped(QPointF) {
    m_page.state().toggleInfoHidden();
}

void PhotoGalleryPager::closeRequested() {
    // Goes through the page, so a close from here and one from the title bar together call onClose
    // once.
    m_page.close();
}

// The state must be initialised already: its previews are copied and its index becomes m_to, so
// the first layout sees no change of selection.
PhotoGalleryStrip::PhotoGalleryStrip(KitContext& kit, PhotoGalleryState& state, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_previews(state.previews()), m_to(state.index()) {
    setFixedHeight(kHeight);
    setObjectName(QStringLiteral("PhotoGalleryStrip"));
    setAccessibleName(QStringLiteral("Миниатюры"));
    // One null slot per preview; layoutThumbnails() fills a slot when its thumbnail first comes
    // into view.
    m_thumbnails.resize(m_previews.size());
    m_widths = new QVariantAnimation(this);
    m_widths->setDuration(PhotoGalleryState::kAnimationMs);
    // Runs from 0 to 1 as the share of the width already handed from the old thumbnail to the new
    // one. The scroll animation gets its end points in scrollTo() instead, as they differ each
    // time.
    m_widths->setStartValue(0.0);
    m_widths->setEndValue(1.0);
    connect(m_widths, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        layoutThumbnails();
    });
    m_scrolling = new QVariantAnimation(this);
    m_scrolling->setDuration(PhotoGalleryState::kAnimationMs);
    m_scrolling->setEasingCurve(QEasingCurve::InOutBounce);
    connect(m_scrolling, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setScroll(value.toDouble()); });
}

// The growing and the shrinking thumbnail use the same progress, so their sum is constant. If the
// widths were 60 and 100, a progress of 0.25 would give 70 for the new one and 90 for the old.
// With m_from at -1 no thumbnail shrinks.
double PhotoGalleryStrip::shownWidth(int i) const {
    constexpr double grows = PhotoGalleryState::kSelectedWidth - PhotoGalleryState::kThumbnailWidth;
    if (m_progress < 1) {
        if (i == m_to && i != m_from)
            return PhotoGalleryState::kThumbnailWidth + grows * m_progress;
        if (i == m_from && i != m_to)
            return PhotoGalleryState::kSelectedWidth - grows * m_progress;
    }
    return m_state.widthForIndex(i);
}

double PhotoGalleryStrip::contentWidth() const {
    const int count = int(m_previews.size());
    // Without this the formula would still count one wide thumbnail, and a negative number of
    // narrow ones and gaps.
    if (count == 0)
        return 0;
    // One wide thumbnail and the others narrow, also while two of them trade widths.
    return PhotoGalleryState::kSelectedWidth + (count - 1) * PhotoGalleryState::kThumbnailWidth +
           (count - 1) * PhotoGalleryState::kGap;
}

double PhotoGalleryStrip::largestOffset() const {
    // Never below 0, which also keeps the bounds of the std::clamp calls in order when all
    // thumbnails fit.
    return std::max(0.0, contentWidth() - width());
}

bool PhotoGalleryStrip::isAnimating() const {
    return m_widths->state() == QAbstractAnimation::Running || m_scrolling->state() == QAbstractAnimation::Running;
}

// Null for an index out of range or a thumbnail not made yet. One that was made and has since left
// the view is still returned, hidden.
QWidget* PhotoGalleryStrip::thumbnailAt(int i) const {
    return i >= 0 && i < m_thumbnails.size() ? m_thumbnails.at(i).data() : nullptr;
}

// Counts the hidden ones too, because a made thumbnail is kept.
int PhotoGalleryStrip::madeCount() const {
    return int(std::count_if(m_thumbnails.cbegin(), m_thumbnails.cend(),
                             [](const QPointer<QWidget>& made) { return !made.isNull(); }));
}

QWidget* PhotoGalleryStrip::makeThumbnail(int i) {
    UIImageView::Settings s;
    const QString preview = m_previews.at(i);
    if (!preview.isEmpty())
        s.source = preview;
    s.fit = BoxFit::cover;
    s.cornerRadius = CornerRadii::all(4);
    s.extraHeaders = m_state.headersFor(preview);
    s.userPickedFile = m_state.params().filesPickedByUser;
    s.backgroundColour = QColor::fromRgba(kViewerStyle.thumbnailGround);
    // The click only tells the state; the strip learns of the new choice when layoutThumbnails()
    // compares indexes.
    auto* thumbnail = new GalleryThumbnail(
        m_kit, std::move(s), [this, i] { m_state.onPageChanged(i); }, this);
    thumbnail->setObjectName(QStringLiteral("PhotoGalleryThumbnail-%1").arg(i));
    thumbnail->setAccessibleName(QStringLiteral("Фото %1 из %2").arg(i + 1).arg(m_previews.size()));
    // A child added to a parent that is already on screen stays hidden until it is shown.
    thumbnail->show();
    return thumbnail;
}

void PhotoGalleryStrip::layoutThumbnails() {
    // Scroll and resize calls before start() end here, so no preview is asked for at an offset
    // that does not count yet.
    if (!m_started)
        return;
    // selectionMoved() sets m_to and calls back into this method, where the indexes now agree and
    // the layout goes through.
    if (m_state.index() != m_to) {
        // Another picture was chosen: the two thumbnails trade their widths from now.
        selectionMoved(m_to, m_state.index());
        return;
    }
    // In a strip 400 wide, content of 300 starts at 50. Content of 1000 scrolled by 120 starts at
    // -120.
    const double content = contentWidth();
    // Shrunk to its thumbnails and centred when they all fit.
    const double start = content < width() ? (width() - content) / 2 : -m_scroll;
    double x = start;
    for (int i = 0; i < m_previews.size(); ++i) {
        const double w = shownWidth(i);
        // Touching the edge is not enough: with x at -60 and a width of 60 the thumbnail ends at 0
        // and is out of view.
        const bool inView = x + w > 0 && x < width();
        QWidget* made = m_thumbnails[i];
        if (inView && !made) {
            made = makeThumbnail(i);
            m_thumbnails[i] = made;
        }
        if (made) {
            // Rounded outwards to whole pixels, so a fractional width is not cut: 10.4 to 70.7
            // becomes 10 to 71.
            made->setGeometry(QRectF(x, 0, w, kHeight).toAlignedRect());
            made->setVisible(inView);
        }
        x += w + PhotoGalleryState::kGap;
    }
}

void PhotoGalleryStrip::setScroll(double offset) {
    // Each change of the offset passes through here, so m_scroll stays within the range for the
    // width at that moment.
    m_scroll = std::clamp(offset, 0.0, largestOffset());
    layoutThumbnails();
}

// The running animation is stopped before either way, or its next step would overwrite the new
// offset. The new one begins at the present m_scroll, so a scroll broken off midway goes on from
// where it is.
void PhotoGalleryStrip::scrollTo(double offset) {
    m_scrolling->stop();
    const double target = std::clamp(offset, 0.0, largestOffset());
    if (m_kit.optimizedGraphics()) {
        setScroll(target);
        return;
    }
    m_scrolling->setStartValue(m_scroll);
    m_scrolling->setEndValue(target);
    m_scrolling->start();
}

void PhotoGalleryStrip::start(double offset) {
    // Set before setScroll(), whose layout would otherwise return without making a thumbnail.
    m_started = true;
    m_scrolling->stop();
    setScroll(offset);
}

void PhotoGalleryStrip::selectionMoved(int from, int to) {
    m_from = from;
    // Both indexes are stored before the animation starts, since its steps call
    // layoutThumbnails(), which would take an old m_to for another change.
    m_to = to;
    m_widths->stop();
    // Progress 1 means the widths are final at once: with optimized graphics, or when there is no
    // earlier thumbnail to shrink.
    m_progress = m_kit.optimizedGraphics() || from < 0 ? 1 : 0;
    if (m_progress < 1)
        m_widths->start();
    layoutThumbnails();
}

void PhotoGalleryStrip::resizeEvent(QResizeEvent*) {
    // A wider strip has a smaller largest offset. With content of 1000, growing from 300 to 500
    // lowers it from 700 to 500, so an offset of 650 becomes 500.
    setScroll(m_scroll);
}

void PhotoGalleryStrip::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // The stronger axis counts, so a vertical wheel moves the strip sideways too. A delta of -120
    // scrolls 60 pixels on.
    const int along = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    m_scrolling->stop();
    setScroll(m_scroll - along / 2.0);
    event->accept();
}

PhotoGalleryPage::PhotoGalleryPage(KitContext& kit, PhotoGalleryState::Params params, std::function<void()> onClose,
                                   QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("PhotoGalleryPage"));
    // The page paints no ground of its own; place() stretches the pager over all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_state = new PhotoGalleryState(std::move(params), this);
    // Before the pager and the strip, which read the length, index and previews from the state.
    m_state->initialize();

    m_pager = new PhotoGalleryPager(kit, *this);
    m_pager->setObjectName(QStringLiteral("PhotoGalleryPager"));
    m_pager->setPages(m_state->imagesLength(), m_state->initialIndex());

    ZanthAppBar::Settings bar;
    bar.title = m_state->title();
    TextStyle titleStyle = kit.theme().text(TextRole::bodyLarge);
    titleStyle.colour = QColor::fromRgba(kViewerStyle.foreground);
    bar.titleStyle = titleStyle;
    bar.foreground = QColor::fromRgba(kViewerStyle.foreground);
    bar.background = veil();
    bar.shadow = false;
    bar.elevation = 0;
    bar.onBack = [this] { close(); };
    m_appBar = new ZanthAppBar(kit, std::move(bar), this);
    m_appBar->setObjectName(QStringLiteral("PhotoGalleryAppBar"));

    // With one picture or none, both strip pointers stay null, and later code tests them before
    // use.
    if (m_state->imagesLength() >= 2) {
        m_stripPanel = new QWidget(this);
        m_stripPanel->setObjectName(QStringLiteral("PhotoGalleryStripPanel"));
        // A plain child widget paints no background unless told to; the colour comes from the
        // palette's Window role.
        m_stripPanel->setAutoFillBackground(true);
        QPalette palette = m_stripPanel->palette();
        palette.setColor(QPalette::Window, veil());
        m_stripPanel->setPalette(palette);
        m_strip = new PhotoGalleryStrip(kit, *m_state, m_stripPanel);
    }

    connect(m_pager, &PhotoPager::currentChanged, this, [this](int index) { m_state->onPageChanged(index); });
    connect(m_state, &PhotoGalleryState::pagerJumpRequested, this, [this](int index) {
        // Ends the circle: a change reported by the pager can come back from the state as a jump
        // to the page already shown.
        if (m_pager->currentIndex() != index)
            m_pager->goTo(index, false);
    });
    if (m_strip)
        connect(m_state, &PhotoGalleryState::stripScrollRequested, m_strip, &PhotoGalleryStrip::scrollTo);
    // Set before the binding, so a first refresh() does not take the opening picture for a change.
    m_shownIndex = m_state->index();
    bindAll(this, {m_state->bindableIndex(), m_state->bindableIsInfoHidden()}, [this] { refresh(); });
    m_pager->setFocus();
}

PhotoGalleryPage::~PhotoGalleryPage() {
    // The state is only disposed here; as a child of the page it is deleted afterwards.
    m_state->dispose();
}

QString PhotoGalleryPage::titleText() const {
    // isHidden() tells whether the bar itself was hidden, so the title is given even while the
    // window is not on screen yet.
    return m_appBar->isHidden() ? QString() : m_state->title();
}

void PhotoGalleryPage::close() {
    if (m_closed)
        return;
    // Set before the callback, so a close() called from inside it does nothing.
    m_closed = true;
    if (m_onClose)
        m_onClose();
}

void PhotoGalleryPage::refresh() {
    const int index = m_state->index();
    // The strip notices the new index in its own layout and starts the trade of widths there.
    if (index != m_shownIndex && m_strip)
        m_strip->layoutThumbnails();
    m_shownIndex = index;
    if (TextView* title = m_appBar->titleView())
        title->setText(m_state->title());
    const bool hidden = m_state->isInfoHidden();
    m_appBar->setVisible(!hidden);
    if (m_stripPanel)
        m_stripPanel->setVisible(!hidden);
    m_pager->setAccessibleName(m_state->imagesLength() > 1 ? QStringLiteral("Фото ") + m_state->title()
                                                           : m_state->title());
}

void PhotoGalleryPage::place() {
    // The pager keeps the full window, and the bars are raised over it; hiding them therefore
    // never moves the picture.
    m_pager->setGeometry(rect());
    m_appBar->setGeometry(0, 0, width(), m_appBar->preferredHeight());
    m_appBar->raise();
    if (m_stripPanel) {
        const int panelHeight = kStripAbove + PhotoGalleryStrip::kHeight;
        m_stripPanel->setGeometry(0, height() - panelHeight, width(), panelHeight);
        m_stripPanel->raise();
        const int room = std::max(0, width() - 2 * kStripSide);
        // As wide as the thumbnails need, up to the room. In a window 400 wide the room is 352:
        // content of 500 gets 352 and starts at 24, content of 200 starts at 100. Rounding up
        // keeps a fraction of a pixel from making the strip scrollable.
        const int shown = std::min(room, int(std::ceil(m_strip->contentWidth())));
        m_strip->setGeometry((width() - shown) / 2, kStripAbove, shown, PhotoGalleryStrip::kHeight);
        // The state is given the size before it is asked for the scroll target below.
        m_state->setMiniCarouselSize(m_strip->size());
        // Only the first placing sets the offset; a later resize keeps the place the user scrolled
        // to.
        if (!m_placed) {
            // Opened at a picture far along: its thumbnail is in view from the start.
            m_placed = true;
            m_strip->start(m_state->miniCarouselTarget());
        }
        m_strip->layoutThumbnails();
    }
}

void PhotoGalleryPage::resizeEvent(QResizeEvent*) {
    place();
}

} // namespace zanth
