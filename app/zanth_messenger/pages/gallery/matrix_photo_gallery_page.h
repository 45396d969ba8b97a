#pragma once

#include "matrix_photo_gallery_state_local.h"
#include "zanth_media/viewers/photo_pager.h"

#include <functional>

class QPainter;

namespace zanth {
class KitContext;
class UIImageView;
} // namespace zanth

namespace zanth::messenger {

// The full-window viewer of messenger photos: the media layer's pager with the messenger's bars,
// buttons, counter and caption over it. A tap on the photo shows or hides the bars.
class MatrixPhotoGalleryPage : public PhotoPager {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = 640;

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
    // The picture of the photo at the index once it is made (the current one and its neighbours).
    UIImageView* pictureAt(int index) const;

protected:
    QWidget* makePicture(int index) override;
    QRectF pageRect(int index) const override;
    void tapped(QPointF at) override;
    void closeRequested() override { close(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class GalleryChrome;
    // The bars, buttons, counter and caption, drawn over the pictures.
    void paintChrome(QPainter& p);
    void close();

    KitContext& m_kit;
    MatrixPhotoGalleryStateLocal* m_state = nullptr;
    std::function<void()> m_onClose;
    QWidget* m_chrome = nullptr;
    bool m_closed = false;
};

} // namespace zanth::messenger
