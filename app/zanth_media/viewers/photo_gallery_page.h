#pragma once

#include "photo_gallery_state.h"
#include "photo_pager.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zanth {

class KitContext;
class UIImageView;
class ZanthAppBar;
class PhotoGalleryPage;

// The gallery's pager: a tap shows or hides the bars, the fast vertical move closes.
class PhotoGalleryPager : public PhotoPager {
    Q_OBJECT
public:
    PhotoGalleryPager(KitContext& kit, PhotoGalleryPage& page);
    UIImageView* pictureAt(int index) const;

protected:
    QWidget* makePicture(int index) override;
    void tapped(QPointF at) override;
    void closeRequested() override;

private:
    KitContext& m_kit;
    PhotoGalleryPage& m_page;
};

// The thumbnails, one per picture, the chosen one wide: a click chooses its picture. Only the
// thumbnails in view are made, so a long gallery asks for the few previews it shows.
class PhotoGalleryStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    PhotoGalleryStrip(KitContext& kit, PhotoGalleryState& state, QWidget* parent = nullptr);

    // All the thumbnails side by side.
    double contentWidth() const;
    double scrollOffset() const { return m_scroll; }
    double largestOffset() const;
    // The width thumbnail i has now, while it grows or shrinks too.
    double shownWidth(int i) const;
    bool isAnimating() const;
    // The thumbnail made for the picture, if it is in view.
    QWidget* thumbnailAt(int i) const;
    int madeCount() const;
    void scrollTo(double offset);
    // Makes its first thumbnails at this offset: none are made before, so a gallery opened far
    // along never asks for the first previews.
    void start(double offset);
    void layoutThumbnails();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* makeThumbnail(int i);
    // The chosen picture moved: the widths animate from the old one to the new.
    void selectionMoved(int from, int to);
    void setScroll(double offset);

    KitContext& m_kit;
    PhotoGalleryState& m_state;
    QList<QString> m_previews;
    QList<QPointer<QWidget>> m_thumbnails;
    QVariantAnimation* m_widths = nullptr;
    QVariantAnimation* m_scrolling = nullptr;
    int m_from = -1;
    int m_to = -1;
    double m_progress = 1;
    double m_scroll = 0;
    bool m_started = false;
};

// The full-window gallery of a list of pictures on black: one at a time, paged and zoomed, with
// a title bar ("3 из 5", or the given title for one picture) and a strip of thumbnails at the
// bottom; a tap hides and shows both. It loads nothing itself: the kit's image view fetches each
// picture with the gallery's headers.
class PhotoGalleryPage : public QWidget {
    Q_OBJECT
public:
    // The state is made from the parameters; onClose closes the page (without a value).
    PhotoGalleryPage(KitContext& kit, PhotoGalleryState::Params params, std::function<void()> onClose,
                     QWidget* parent = nullptr);
    ~PhotoGalleryPage() override;

    PhotoGalleryState& state() const { return *m_state; }
    PhotoGalleryPager* pager() const { return m_pager; }
    ZanthAppBar* appBar() const { return m_appBar; }
    // Null with fewer than two pictures.
    PhotoGalleryStrip* strip() const { return m_strip; }
    QWidget* stripPanel() const { return m_stripPanel; }
    QString titleText() const;
    void close();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void refresh();

    KitContext& m_kit;
    PhotoGalleryState* m_state = nullptr;
    std::function<void()> m_onClose;
    PhotoGalleryPager* m_pager = nullptr;
    ZanthAppBar* m_appBar = nullptr;
    QWidget* m_stripPanel = nullptr;
    PhotoGalleryStrip* m_strip = nullptr;
    int m_shownIndex = -1;
    bool m_placed = false;
    bool m_closed = false;
};

} // namespace zanth
