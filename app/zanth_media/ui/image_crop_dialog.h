#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <functional>

namespace zanth {

class CameraPageButton;
class KitContext;

// Where a picture lies under a square frame of `side` pixels: at least covering it, panned and
// zoomed without ever uncovering part of the frame.
class CropGeometry {
public:
    static constexpr double kMaxZoom = 8.0;

    CropGeometry() = default;
    CropGeometry(QSize image, double side);

    // Screen pixels per picture pixel.
    double scale() const { return m_scale; }
    double coverScale() const { return m_cover; }
    // The picture's top left corner relative to the frame's.
    QPointF offset() const { return m_offset; }
    void panBy(QPointF delta);
    // Zooms by factor about the frame's point `anchor`, between covering and kMaxZoom times that.
    void zoomBy(double factor, QPointF anchor);
    // The part of the picture under the frame, in picture pixels.
    QRectF sourceRect() const;

private:
    void clamp();

    QSize m_image;
    double m_side = 0;
    double m_cover = 1;
    double m_scale = 1;
    QPointF m_offset;
};

// The cropper: the picture under a round frame in a square, dragged to pan and wheeled to zoom
// (the arrow keys and +/- as well), the check to take the square, the cross to refuse.
class ImageCropDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 360;

    // onDone gets the square (null: refused).
    ImageCropDialog(KitContext& kit, QImage image, std::function<void(QImage)> onDone, QWidget* parent = nullptr);

    const CropGeometry& geometry() const { return m_geometry; }
    CropGeometry& geometry() { return m_geometry; }
    QImage cropped() const;
    void accept();
    void refuse();
    QWidget* frame() const { return m_frame; }
    CameraPageButton* acceptButton() const { return m_accept; }
    CameraPageButton* refuseButton() const { return m_refuse; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QImage m_image;
    std::function<void(QImage)> m_onDone;
    CropGeometry m_geometry;
    QWidget* m_frame = nullptr;
    CameraPageButton* m_accept = nullptr;
    CameraPageButton* m_refuse = nullptr;
};

} // namespace zanth
