#pragma once

#include "zanth_media/viewers/zoom_transform.h"
#include "zanth_messenger/models/event_views.h"

#include <QObject>
#include <QProperty>
#include <QSizeF>

#include <functional>
#include <optional>

namespace zanth::messenger {

// The photo viewer's own store: which photo is on screen, whether the bars show, and the zoom
// that all pages share.
class MatrixPhotoGalleryStateLocal : public QObject {
    Q_OBJECT
public:
    struct Params {
        QList<PhotoMessage> images;
        int initialIndex = 0;
        // The album message's text; it overrides the photos' own captions.
        QString text;
        std::function<void()> onDelete;
        std::function<void(const PhotoMessage& photo)> onShare;
    };

    explicit MatrixPhotoGalleryStateLocal(Params params, QObject* parent = nullptr);

    // An initial index outside the list opens the first photo.
    void initialize();
    void dispose() {}

    int index() const { return m_index; }
    QBindable<int> bindableIndex() { return &m_index; }
    int imagesLength() const { return m_imagesLength; }
    bool showEventInfo() const { return m_showEventInfo; }
    QBindable<bool> bindableShowEventInfo() { return &m_showEventInfo; }
    const Params& params() const { return m_params; }

    std::optional<PhotoMessage> photo() const;
    QString caption() const;
    bool isAlbum() const { return m_params.images.size() > 1; }
    bool isPrevPage() const { return m_index > 0; }
    bool isNextPage() const { return m_index + 1 < m_imagesLength; }
    bool showCaption() const { return m_showEventInfo && !caption().isEmpty() && isAlbum(); }
    bool showPrevButton() const { return m_showEventInfo && isPrevPage(); }
    bool showNextButton() const { return m_showEventInfo && isNextPage(); }
    // "2 из 5" in the narrow layout, "2/5" in the wide one; empty for a single photo.
    QString counterText(bool narrow) const;

    void changeIndex(int index);
    bool toggleShowEventInfo();
    void setConstraints(const QSizeF& size) { m_zoom.setViewport(size); }
    // One zoom step about the centre; false (and nothing changes) when the scale would reach 10.
    bool zoomIn() { return zoomBy(1.1); }
    bool zoomOut() { return zoomBy(0.9); }
    bool zoomBy(double factor) { return m_zoom.zoomBy(factor); }
    const QTransform& transformation() const { return m_zoom.transform(); }
    void setTransformation(const QTransform& transform) { m_zoom.setTransform(transform); }
    // The zoom all the pages share.
    ZoomTransform& zoom() { return m_zoom; }
    void handleShare();

private:
    Params m_params;
    QProperty<int> m_index{0};
    QProperty<int> m_imagesLength{0};
    QProperty<bool> m_showEventInfo{true};
    ZoomTransform m_zoom;
};

} // namespace zanth::messenger
