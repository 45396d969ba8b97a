/*
 * Lets the user choose a square part of a picture and hands it to a callback once. The dialog owns
 * the picture and a CropGeometry, which keeps the scale and offset; the inner frame holds
 * references to both, turns mouse, wheel and key input into pans and zooms, and repaints.
 * Accepting maps the visible square back to picture pixels and copies them at the picture's own
 * resolution. The circle is only drawn on top: the result stays square.
 */
#include "image_crop_dialog.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_media/camera/camera_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zanth {

CropGeometry::CropGeometry(QSize image, double side) : m_image(image), m_side(side) {
    // The shorter side has to fill the frame. A 1200x800 picture in a frame of 360 gets the scale
    // 0.45, is shown as 540x360 and starts at the offset (-90, 0). At least 1 is used, so an empty
    // picture does not divide by zero.
    const double shorter = std::max(1, std::min(image.width(), image.height()));
    m_cover = side / shorter;
    m_scale = m_cover;
    // Centred.
    m_offset = QPointF((side - image.width() * m_scale) / 2, (side - image.height() * m_scale) / 2);
    clamp();
}

void CropGeometry::clamp() {
    const double width = m_image.width() * m_scale;
    const double height = m_image.height() * m_scale;
    // Neither edge may come inside the frame: a shown width of 540 in a frame of 360 allows x from
    // -180 to 0. The min keeps the lower bound from passing 0 when the picture is narrower than
    // the frame, even by rounding, as std::clamp needs ordered bounds.
    m_offset.setX(std::clamp(m_offset.x(), std::min(0.0, m_side - width), 0.0));
    m_offset.setY(std::clamp(m_offset.y(), std::min(0.0, m_side - height), 0.0));
}

void CropGeometry::panBy(QPointF delta) {
    m_offset += delta;
    clamp();
}

void CropGeometry::zoomBy(double factor, QPointF anchor) {
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const double next = std::clamp(m_scale * factor, m_cover, m_cover * kMaxZoom);
    // The picture's point under the anchor stays under it.
    const QPointF picturePoint = (anchor - m_offset) / m_scale;
    // The picture point above needs the old scale, so the scale changes only now. From scale 0.45
    // and offset (-90, 0), the anchor (180, 180) is picture point (600, 400); doubling gives scale
    // 0.9 and offset (-360, -180).
    m_scale = next;
    m_offset = anchor - picturePoint * m_scale;
    // Near an edge this may move the anchored point, since covering the frame comes first.
    clamp();
}

QRectF CropGeometry::sourceRect() const {
    // The inverse of the drawing: offset (-90, 0) at scale 0.45 gives the 800x800 square that
    // starts at (200, 0).
    const QRectF shown(-m_offset / m_scale, QSizeF(m_side / m_scale, m_side / m_scale));
    return shown.intersected(QRectF(QPointF(0, 0), QSizeF(m_image)));
}

namespace {

// The square the picture shows in, with the round frame over it; it takes the drags, the wheel
// and the keys.
class CropFrame : public QWidget {
public:
    CropFrame(const QImage& image, CropGeometry& geometry, QWidget* parent)
        : QWidget(parent), m_image(image), m_geometry(geometry) {
        setObjectName(QStringLiteral("ImageCropFrame"));
        // The same side the geometry was made with, so mouse positions serve as its frame
        // coordinates without conversion.
        setFixedSize(ImageCropDialog::kSide, ImageCropDialog::kSide);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(QStringLiteral("Область кадрирования"));
        accessible::setRole(this, QAccessible::Graphic);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF shown = QSizeF(m_image.size()) * m_geometry.scale();
        painter.drawImage(QRectF(m_geometry.offset(), shown), m_image);
        // Outside the circle the picture is dimmed: what stays is what the round avatar shows.
        QPainterPath outside;
        outside.addRect(rect());
        QPainterPath circle;
        // The pen is 2 pixels wide and reaches 1 pixel to either side of the line, so this inset
        // keeps the ring inside the widget.
        circle.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.fillPath(outside.subtracted(circle), qcolor(kCropperStyle.scrim));
        painter.setPen(QPen(qcolor(kCropperStyle.frame), 2));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (hasFocus()) {
            painter.setPen(QPen(qcolor(kCropperStyle.focus), 1, Qt::DashLine));
            painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_last = event->position();
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_dragging)
            return;
        // The step since the last event, not since the press. The last position advances even
        // while the picture is held at an edge, so turning back moves it at once.
        m_geometry.panBy(event->position() - m_last);
        m_last = event->position();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
    void wheelEvent(QWheelEvent* event) override {
        // One notch of a common wheel is 120. Finer devices send fractions, and the power makes
        // them add up: two half steps zoom as much as one whole step, 1.15.
        const double steps = event->angleDelta().y() / 120.0;
        if (steps != 0) {
            m_geometry.zoomBy(std::pow(1.15, steps), event->position());
            update();
        }
        // Accepted even without a vertical step, so the wheel does not go on to a parent widget.
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QPointF centre(width() / 2.0, height() / 2.0);
        switch (event->key()) {
        case Qt::Key_Plus:
        // On many keyboards plus shares this key, so it zooms in without Shift.
        case Qt::Key_Equal:
            m_geometry.zoomBy(1.15, centre);
            break;
        case Qt::Key_Minus:
            m_geometry.zoomBy(1 / 1.15, centre);
            break;
        // The arrows move the view, so the picture goes the opposite way: Left shifts it 16 pixels
        // right and uncovers more of its left side.
        case Qt::Key_Left:
            m_geometry.panBy({16, 0});
            break;
        case Qt::Key_Right:
            m_geometry.panBy({-16, 0});
            break;
        case Qt::Key_Up:
            m_geometry.panBy({0, 16});
            break;
        case Qt::Key_Down:
            m_geometry.panBy({0, -16});
            break;
        default:
            // Other keys go to the base class, which lets them reach the parent; returning skips
            // the repaint.
            QWidget::keyPressEvent(event);
            return;
        }
        update();
    }

private:
    const QImage& m_image;
    CropGeometry& m_geometry;
    QPointF m_last;
    bool m_dragging = false;
};

} // namespace

// The geometry reads the size from the member, as the argument has been moved from by then. This
// relies on m_image being declared before m_geometry.
ImageCropDialog::ImageCropDialog(KitContext& kit, QImage image, std::function<void(QImage)> onDone, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_image(std::move(image)), m_onDone(std::move(onDone)),
      m_geometry(m_image.size(), kSide) {
    setObjectName(QStringLiteral("ImageCropDialog"));
    setAccessibleName(QStringLiteral("Кадрирование фото"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    m_frame = new CropFrame(m_image, m_geometry, this);
    column->addWidget(m_frame, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(48);
    m_refuse = new CameraPageButton(kit, QStringLiteral("@idCancelBtn"), CameraPage::kCrossGlyph, 56, false,
                                    [this] { refuse(); }, this);
    m_refuse->setSpokenName(QStringLiteral("Отмена"));
    m_accept = new CameraPageButton(kit, QStringLiteral("@idAcceptBtn"), CameraPage::kCheckGlyph, 56, false,
                                    [this] { accept(); }, this);
    m_accept->setSpokenName(QStringLiteral("Готово"));
    row->addStretch();
    row->addWidget(m_refuse);
    row->addWidget(m_accept);
    row->addStretch();
    column->addLayout(row);
    // Focus given to the dialog lands on the frame, where the keys are handled.
    setFocusProxy(m_frame);
}

QImage ImageCropDialog::cropped() const {
    if (m_image.isNull())
        return {};
    // Rounding goes outward to whole pixels, so the result can be a pixel off square: 100 pixels
    // from 10.3 become 10 to 111. The intersection keeps the copy within the picture, because
    // QImage::copy would fill the outside with blank pixels.
    return m_image.copy(m_geometry.sourceRect().toAlignedRect().intersected(m_image.rect()));
}

void ImageCropDialog::accept() {
    // The callback is taken out before it is called, so a second tap or a call from inside it
    // finds nothing. Accept and refuse share it, so at most one of them answers.
    if (auto done = std::exchange(m_onDone, {}))
        done(cropped());
}

void ImageCropDialog::refuse() {
    if (auto done = std::exchange(m_onDone, {}))
        done(QImage());
}

void ImageCropDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(rect(), 16, 16);
    // The camera page's ground: the white buttons read on it in both themes.
    painter.fillPath(box, qcolor(kCropperStyle.ground));
}

} // namespace zanth
