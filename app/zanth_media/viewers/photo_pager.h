#pragma once

#include "zoom_transform.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace zanth {

class KitContext;
class UIImageView;

// One picture at a time on black, across the whole widget: the arrows and a horizontal drag page
// (the next page slides in, or jumps in the optimized graphics), the wheel, + and −, a pinch zoom
// from the fitted picture up to ten times, a drag pans the zoomed picture, and one finger moving
// fast up or down asks to close. Only the current picture and its neighbours exist; a zoomed
// picture is drawn from its decoded pixels, the part in view only.
class PhotoPager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageMoveMs = 300;
    // One finger moving more than this up or down in one update closes the viewer.
    static constexpr double kSwipeClose = 30;
    // A drag farther than this part of the width turns the page.
    static constexpr double kTurnPart = 0.2;
    // The box a picture is decoded into for zooming: its side at most this, within the decoder's
    // memory limit, whatever size it is shown at.
    static constexpr QSize kZoomDecodeSize{4096, 4096};

    // Each page opens fitted, unless a zoom is shared (shareZoom).
    explicit PhotoPager(KitContext& kit, QWidget* parent = nullptr);
    ~PhotoPager() override;

    // Sets the number of pages and the page shown (an index outside them shows the first).
    void setPages(int count, int index);
    int pageCount() const { return int(m_pictures.size()); }
    int currentIndex() const { return m_index; }
    // Shows the page, sliding unless asked to jump or the graphics are optimized. False when it
    // is outside the pages or shown already.
    bool goTo(int index, bool animate = true);
    bool isMoving() const;
    ZoomTransform& zoom() { return *m_zoom; }
    const ZoomTransform& zoom() const { return *m_zoom; }
    // Zooms the current page about the point (the centre without one) and redraws.
    bool zoomBy(double factor, std::optional<QPointF> focal = std::nullopt);
    bool panBy(QPointF delta);
    // The picture of the page once it was made (the current one and its neighbours).
    QWidget* pictureAt(int index) const;
    // Whether the current page is drawn zoomed from its pixels.
    bool drawsZoomed() const { return !m_zoomedImage.isNull(); }
    // Lays the pictures out again after the zoom or the pages' rectangles changed.
    void relayout();

Q_SIGNALS:
    void currentChanged(int index);

protected:
    // The pages share this zoom from now on: turning a page keeps it. It must outlive the pager.
    void shareZoom(ZoomTransform& zoom) {
        m_zoom = &zoom;
        m_sharedZoom = true;
    }
    // The picture element of a page, made the first time the page comes near.
    virtual QWidget* makePicture(int index) = 0;
    // Where the fitted picture of the page lies at scale 1.
    virtual QRectF pageRect(int index) const;
    // A press and release without a drag.
    virtual void tapped(QPointF at);
    // The fast vertical move of one finger, or Escape.
    virtual void closeRequested() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void makeNear();
    void slide(double from, int other);
    // A drag by this much along x: a pan when zoomed, else the page follows it.
    void dragBy(QPointF delta, QPointF total);
    void endDrag(QPointF total);
    QImage imageOf(int index) const;

    KitContext& m_kit;
    ZoomTransform m_ownZoom;
    ZoomTransform* m_zoom;
    bool m_sharedZoom = false;
    QList<QPointer<QWidget>> m_pictures;
    QVariantAnimation* m_move = nullptr;
    int m_index = 0;
    // The page beside the current one while it slides or is dragged (−1: none).
    int m_other = -1;
    double m_offset = 0;
    QImage m_zoomedImage;
    QRectF m_zoomedBase;
    QPointF m_pressAt;
    QPointF m_lastAt;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_paging = false;
    double m_pinchDistance = 0;
};

} // namespace zanth
