#pragma once

#include "collapsing_header.h"
#include "pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPointer>

#include <functional>

namespace zanth {

class CollapsingScrollView;

// The header's place in the view: it tells the elements inside how tall the header is now.
class CollapsingHeaderSlot : public QWidget, public CollapsingHeader {
    Q_OBJECT
public:
    CollapsingHeaderSlot(CollapsingScrollView* view, QWidget* header);

    double currentExtent() const override;
    double minExtent() const override;
    double maxExtent() const override;
    QWidget* header() const { return m_header; }
    // While the page is pulled past its top the header is a picture of itself, zoomed.
    void setZoom(const QPixmap& picture, double scale);
    bool isZoomed() const { return m_zoom != 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CollapsingScrollView* m_view;
    QWidget* m_header;
    QPixmap m_picture;
    double m_zoom = 1.0;
};

// A vertical scroll view whose header shrinks from its maximum to its minimum height as the page
// scrolls, with bands pinned under it and the content below. The content is always high enough
// for the header to collapse, so the view always scrolls. Pulled past the top, the header zooms
// (a picture of it, so that its children are not laid out again on every step) and, with a
// refresh action, pull-to-refresh runs.
class CollapsingScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Settings {
        QWidget* header = nullptr; // taken
        double maxExtent = 164;
        double minExtent = 56;
        QList<QWidget*> pinned;     // taken; each at its fixed height
        QWidget* content = nullptr; // taken
        // The least content height for the viewport's height; none: what lets the header collapse.
        std::function<int(int viewportHeight)> minContentHeight;
        bool zoomOnOverscroll = true;
        PullToRefresh::Action onRefresh;
        QColor refreshColour = QColor(0x42, 0xAB, 0x44);
    };

    explicit CollapsingScrollView(Settings settings, QWidget* parent = nullptr);

    double offset() const;
    void setOffset(double offset);
    double headerExtent() const;
    double minExtent() const { return m_settings.minExtent; }
    double maxExtent() const { return m_settings.maxExtent; }
    // For a header whose height is only known once it has been laid out.
    void setExtents(double maxExtent, double minExtent);
    int contentHeight() const;

    CollapsingHeaderSlot* headerSlot() const { return m_slot; }
    QWidget* content() const { return m_settings.content; }
    QList<QWidget*> pinned() const { return m_settings.pinned; }
    // Null without a refresh action.
    PullToRefresh* pullToRefresh() const { return m_refresh; }
    void setRefreshEnabled(bool on);

    QSize sizeHint() const override;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void pulled(double pull);

    Settings m_settings;
    CollapsingHeaderSlot* m_slot = nullptr;
    PullToRefresh* m_refresh = nullptr;
    double m_pull = 0;
    QPixmap m_zoomPicture;
};

} // namespace zanth
