/*
 * Shows a set of photos in a pager, under a painted layer of bars, caption, counter and arrows.
 * The state object holds the index and the visibility flags, the pager supplies the movement, and
 * its currentChanged signal carries a new index back to the state. The layer has no child buttons:
 * paintChrome() draws the controls and tapped() finds them again by position. Sizes used in both,
 * such as the bar height and the 64-pixel button columns, must therefore be changed together.
 */
#include "matrix_photo_gallery_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/ui/messages/message_paint.h"

#include <QFontMetricsF>
#include <QPainter>

namespace zanth::messenger {

namespace {

constexpr char32_t kDeleteGlyph = 59486;
constexpr char32_t kShareGlyph = 59485;
constexpr char32_t kZoomOutGlyph = 59413;
constexpr char32_t kZoomInGlyph = 59435;
constexpr char32_t kNextGlyph = 59730;
constexpr char32_t kPrevGlyph = 59734;
constexpr char32_t kCloseGlyph = 59397;

// Black at an alpha of 178 out of 255, about 70 percent opaque, so the picture still shows through
// the bars.
QColor veil() {
    return QColor(0, 0, 0, 178);
}

} // namespace

// Lies over the pictures, so the bars stay on top of whatever a picture draws.
class GalleryChrome : public QWidget {
public:
    explicit GalleryChrome(MatrixPhotoGalleryPage* page) : QWidget(page), m_page(page) {
        // The layer covers the whole page, so without this it would take the mouse events meant
        // for the pager beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_page->paintChrome(p);
    }

private:
    MatrixPhotoGalleryPage* m_page;
};

MatrixPhotoGalleryPage::MatrixPhotoGalleryPage(KitContext& kit, MatrixPhotoGalleryStateLocal::Params params,
                                               std::function<void()> onClose, QWidget* parent)
    : PhotoPager(kit, parent), m_kit(kit), m_onClose(std::move(onClose)) {
    m_state = new MatrixPhotoGalleryStateLocal(std::move(params), this);
    m_state->initialize();
    shareZoom(m_state->zoom());
    m_chrome = new GalleryChrome(this);
    // The arrows in tapped() only call goTo(). The state's index is moved here, and the repaint
    // then picks up the new sender, date, counter and arrows.
    connect(this, &PhotoPager::currentChanged, this, [this](int index) {
        m_state->changeIndex(index);
        m_chrome->update();
    });
    // Comes after the state and the layer exist, because makePicture() and pageRect() read m_state
    // and the handler above uses both.
    setPages(m_state->imagesLength(), m_state->index());
    setAccessibleName(QStringLiteral("MatrixPhotoGalleryPage"));
}

MatrixPhotoGalleryPage::~MatrixPhotoGalleryPage() = default;

// Null when the pager has no picture at this index or it is of another type, so callers must
// check.
UIImageView* MatrixPhotoGalleryPage::pictureAt(int index) const {
    return qobject_cast<UIImageView*>(PhotoPager::pictureAt(index));
}

QString MatrixPhotoGalleryPage::counterText() const {
    return m_state->showEventInfo() ? m_state->counterText(isNarrow()) : QString();
}

bool MatrixPhotoGalleryPage::showsArrows() const {
    return m_state->showPrevButton() || m_state->showNextButton();
}

// A 48-pixel square centred vertically: on a page 800 high it spans 376 to 424. Painting and hit
// testing share this rectangle.
QRectF MatrixPhotoGalleryPage::prevRect() const {
    const double inset = isNarrow() ? 12 : 40;
    return QRectF(inset, height() / 2.0 - 24, 48, 48);
}

QRectF MatrixPhotoGalleryPage::nextRect() const {
    const double inset = isNarrow() ? 12 : 40;
    return QRectF(width() - inset - 48, height() / 2.0 - 24, 48, 48);
}

// The narrow layout has a 56-pixel square in the top left corner. The wide one has a 48-pixel
// square 40 from the top and right edges, in the same column as the next arrow: both start at x
// 912 on a page 1000 wide.
QRectF MatrixPhotoGalleryPage::closeRect() const {
    if (isNarrow())
        return QRectF(0, 0, 56, 56);
    return QRectF(width() - 40 - 48, 40, 48, 48);
}

QWidget* MatrixPhotoGalleryPage::makePicture(int index) {
    // The full picture, its blur while it comes.
    const PhotoMessage& photo = m_state->params().images.at(index);
    UIImageView::Settings s;
    const QString address = photo.getAttachmentUrl(false).toString();
    // Without an address the source stays unset, and the view gets only the blur data.
    if (!address.isEmpty())
        s.source = address;
    s.fit = BoxFit::contain;
    s.blurHash = photo.blurhash;
    if (photo.computedBlurBytes)
        s.blurHashPixels = *photo.computedBlurBytes;
    s.backgroundColour = Qt::black;
    s.decodeSize = kZoomDecodeSize;
    auto* picture = new UIImageView(m_kit, std::move(s));
    picture->setObjectName(QStringLiteral("galleryPicture"));
    return picture;
}

QRectF MatrixPhotoGalleryPage::pageRect(int index) const {
    const PhotoMessage& photo = m_state->params().images.at(index);
    // Kept at the photo's aspect (1 without a height), fitted whole. The picture itself, once it
    // came, outranks the size its message announced: a sender may state another one.
    QSizeF size(photo.width, photo.height);
    if (auto* view = qobject_cast<UIImageView*>(pictureAt(index))) {
        const QImage loaded = view->loadedImage();
        if (!loaded.isNull())
            size = loaded.deviceIndependentSize();
    }
    // Only the ratio matters below, so pixel and device-independent sizes can stand in for each
    // other. A missing width or height falls back to a square instead of dividing by zero.
    const double aspect = size.height() > 0 && size.width() > 0 ? size.width() / size.height() : 1.0;
    // Fits the width first, then the height if that overflows. On an 800 by 1000 page, a 1600 by
    // 900 photo becomes 800 by 450 with its top at 275; a 900 by 1600 one would be about 1422
    // high, so it becomes 562.5 by 1000.
    double w = width(), h = w / aspect;
    if (h > height()) {
        h = height();
        w = h * aspect;
    }
    return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

void MatrixPhotoGalleryPage::resizeEvent(QResizeEvent* event) {
    m_state->setConstraints(QSizeF(size()));
    if (m_chrome) {
        // The layer isn't in a layout, so it is resized by hand, and raised again to stay above
        // pictures added since.
        m_chrome->setGeometry(rect());
        m_chrome->raise();
        m_chrome->update();
    }
    PhotoPager::resizeEvent(event);
}

void MatrixPhotoGalleryPage::paintChrome(QPainter& p) {
    if (!m_state->showEventInfo())
        return;
    const bool narrow = isNarrow();
    const QString family = ZanthTheme::iconFamily();
    const auto photo = m_state->photo();
    const MatrixPhotoGalleryStateLocal::Params& params = m_state->params();
    QString sender, date;
    if (photo) {
        sender = roomSenderName(photo->roomId, photo->senderId).value_or(QString());
        date = ExtDateTime::ruFormatAt(photo->dateTime.toLocalTime()).toLower();
    }
    const QFont body = messageFont(MessengerScale::regular, 500);
    const QFont small = secondaryFont(MessengerScale::medium);

    if (m_state->showCaption()) {
        // Equal to the bar height below, so the caption panel rests directly on the bottom bar.
        const double bottomGap = narrow ? 80 : 72;
        const double side = narrow ? 24 : 40;
        const QFontMetricsF fm(body);
        const QRectF text = fm.boundingRect(QRectF(0, 0, width() - 2 * side, 1e6), Qt::TextWordWrap, m_state->caption());
        // The text is measured with practically unlimited height, then capped at three lines plus
        // 12 of padding above and below. With a line spacing of 20, five lines measuring 100 give
        // 60 + 24 = 84.
        const double h = std::min(text.height(), fm.lineSpacing() * 3) + 24;
        const QRectF panel(0, height() - bottomGap - h, width(), h);
        p.fillRect(panel, veil());
        p.setFont(body);
        p.setPen(Qt::white);
        p.drawText(panel.adjusted(side, 12, -side, -12), Qt::TextWordWrap, m_state->caption());
    }
    const double barH = narrow ? 80 : 72;
    const QRectF bar(0, height() - barH, width(), barH);
    p.fillRect(bar, veil());
    // left and right close in as buttons are drawn, and what remains goes to the sender and date.
    // On a wide page of 1000 with delete and share, left is 64 and right goes from 936 to 808
    // after the zoom icons, so the text runs from 72 to 800.
    double left = 0, right = width();
    if (params.onDelete) {
        glyph::paint(p, QRectF(20, bar.top() + 12, 24, 24), kDeleteGlyph, 24, Qt::white, family);
        if (narrow) {
            p.setFont(small);
            p.setPen(Qt::white);
            p.drawText(QRectF(0, bar.top() + 40, 64, 24), Qt::AlignCenter, QStringLiteral("Удалить"));
        }
        left = 64;
    } else if (!narrow) {
        left = 12;
    }
    if (params.onShare) {
        glyph::paint(p, QRectF(width() - 44, bar.top() + 12, 24, 24), kShareGlyph, 24, Qt::white, family);
        if (narrow) {
            p.setFont(small);
            p.setPen(Qt::white);
            p.drawText(QRectF(width() - 64, bar.top() + 40, 64, 24), Qt::AlignCenter, QStringLiteral("Переслать"));
        }
        right -= 64;
    }
    if (!narrow) {
        glyph::paint(p, QRectF(right - 44, bar.top() + 24, 24, 24), kZoomInGlyph, 24, Qt::white, family);
        glyph::paint(p, QRectF(right - 108, bar.top() + 24, 24, 24), kZoomOutGlyph, 24, Qt::white, family);
        right -= 128;
    }
    const QRectF middle(left + 8, bar.top() + 12, right - left - 16, barH - 24);
    p.setPen(Qt::white);
    p.setFont(body);
    const Qt::Alignment align = narrow ? Qt::AlignHCenter : Qt::AlignLeft;
    // The sender takes the upper half of the middle area and the date the lower half. A long name
    // is elided so that it doesn't run under the buttons.
    if (!sender.isEmpty())
        p.drawText(middle.adjusted(0, 0, 0, -middle.height() / 2), align | Qt::AlignVCenter,
                   QFontMetricsF(body).elidedText(sender, Qt::ElideRight, middle.width()));
    p.setFont(small);
    p.drawText(middle.adjusted(0, middle.height() / 2, 0, 0), align | Qt::AlignVCenter, date);

    if (narrow) {
        p.fillRect(QRectF(0, 0, width(), 56), veil());
        glyph::paint(p, closeRect().adjusted(16, 16, -16, -16), kPrevGlyph, 24, Qt::white, family);
        const QString counter = m_state->counterText(true);
        if (!counter.isEmpty()) {
            p.setFont(body);
            p.drawText(QRectF(56, 0, width() - 112, 56), Qt::AlignCenter, counter);
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(veil());
        p.drawEllipse(closeRect());
        glyph::paint(p, closeRect().adjusted(12, 12, -12, -12), kCloseGlyph, 24, Qt::white, family);
        const QString counter = m_state->counterText(false);
        if (!counter.isEmpty()) {
            p.setFont(body);
            // The label is the text's width plus 12 on each side, and its lower edge lies 112
            // above the bottom of the page, 40 above the wide bar.
            const double w = QFontMetricsF(body).horizontalAdvance(counter) + 24;
            const QRectF label((width() - w) / 2, height() - 112 - 32, w, 32);
            p.setBrush(veil());
            p.drawRoundedRect(label, 20, 20);
            p.setPen(Qt::white);
            p.drawText(label, Qt::AlignCenter, counter);
        }
    }
    // Drawing the counter leaves a white pen, which would otherwise outline the arrow circles.
    p.setPen(Qt::NoPen);
    if (m_state->showPrevButton()) {
        p.setBrush(veil());
        p.drawEllipse(prevRect());
        glyph::paint(p, prevRect().adjusted(12, 12, -12, -12), kPrevGlyph, 24, Qt::white, family);
    }
    if (m_state->showNextButton()) {
        p.setBrush(veil());
        p.drawEllipse(nextRect());
        glyph::paint(p, nextRect().adjusted(12, 12, -12, -12), kNextGlyph, 24, Qt::white, family);
    }
}

void MatrixPhotoGalleryPage::tapped(QPointF at) {
    const bool narrow = isNarrow();
    const double barH = narrow ? 80 : 72;
    // The controls react only while they are shown. With them hidden, a tap anywhere falls through
    // to the toggle and brings them back.
    if (m_state->showEventInfo()) {
        if (closeRect().contains(at))
            return close();
        if (m_state->showPrevButton() && prevRect().contains(at)) {
            goTo(m_state->index() - 1);
            return;
        }
        if (m_state->showNextButton() && nextRect().contains(at)) {
            goTo(m_state->index() + 1);
            return;
        }
        if (at.y() >= height() - barH) {
            const auto& params = m_state->params();
            // The same 64-pixel column that paintChrome() reserves on the left. After the callback
            // the narrow layout closes the gallery, while the wide one stays open.
            if (params.onDelete && at.x() < 64) {
                params.onDelete();
                if (narrow)
                    close();
                return;
            }
            double right = width();
            if (params.onShare) {
                if (at.x() >= width() - 64)
                    return m_state->handleShare();
                right -= 64;
            }
            // Repeats the painted layout: on a page of 1000 with share, zoom in covers 872 to 936
            // and zoom out 808 to 872, each centred on its icon. Without share, both move 64 to
            // the right.
            if (!narrow && at.x() >= right - 64 && at.x() < right) {
                zoomBy(1.1);
                return;
            }
            if (!narrow && at.x() >= right - 128 && at.x() < right - 64) {
                zoomBy(0.9);
                return;
            }
            // Taps on the rest of the bar, such as the sender's name, end here so that they don't
            // hide the controls.
            return;
        }
    }
    m_state->toggleShowEventInfo();
    m_chrome->update();
}

void MatrixPhotoGalleryPage::close() {
    if (m_closed)
        return;
    // Set before the callback runs, so a nested or repeated close() does nothing and m_onClose is
    // called at most once.
    m_closed = true;
    if (m_onClose)
        m_onClose();
}

} // namespace zanth::messenger
