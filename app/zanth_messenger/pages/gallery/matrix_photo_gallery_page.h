#pragma once

#include "matrix_photo_gallery_state_local.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;
class QVariantAnimation;

namespace zanth {
class KitContext;
class UIImageView;
} // namespace zanth

namespace zanth::messenger {

// The full-window viewer of messenger photos: one photo at a time on black, paged by the arrows
// and the keys, zoomed by the wheel, +/− and a pinch, the bars shown or hidden by a tap. A fast
// vertical move of one finger closes it; a mouse drag pans the zoomed photo.
class MatrixPhotoGalleryPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = 640;
    static constexpr int kPageMoveMs = 300;

    MatrixPhotoGalleryPage(KitContext& kit, MatrixPhotoGalleryStateLocal::Params params,
                           std::function<void()> onClose, QWidget* parent = nullptr);
    ~MatrixPhotoGalleryPage() override;

    MatrixPhotoGalleryStateLocal& state() { return *m_state; }
    bool isNarrow() const { return width() < kNarrowBelow; }
    // What the bars show now, for a look from outside.
    QString counterText() const;
    bool showsArrows() const;
    // The control rectangles of the current layout.
    QRectF prevRect() const;
    QRectF nextRect() const;
    QRectF closeRect() const;
    // Whether a page move is under way.
    bool isMoving() const;
    // The picture of the photo at the index once it is loaded (the current one and its neighbours).
    UIImageView* pictureAt(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class GalleryChrome;
    // The bars, buttons, counter and caption, drawn over the pictures.
    void paintChrome(QPainter& p);
    void goTo(int index);
    void loadCurrent();
    QRectF photoRect(const PhotoMessage& photo) const;
    void close();

    KitContext& m_kit;
    MatrixPhotoGalleryStateLocal* m_state = nullptr;
    std::function<void()> m_onClose;
    QList<QPointer<UIImageView>> m_pictures;
    QVariantAnimation* m_move = nullptr;
    QWidget* m_chrome = nullptr;
    int m_previous = -1;
    double m_offset = 0;
    QPointF m_pressAt;
    QPointF m_lastAt;
    bool m_dragged = false;
    bool m_closed = false;
};

} // namespace zanth::messenger
