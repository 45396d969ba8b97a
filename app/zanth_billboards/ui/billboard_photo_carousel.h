#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace zanth {
class KitContext;
class TextView;
class ZanthIconButton;
} // namespace zanth

namespace zanth::billboards {

// An ad's photos one at a time at 16:9 with rounded corners, from the first, without wrapping
// round; with two or more a "1/2" counter sits over the bottom. Arrow keys, the side buttons, a
// horizontal wheel and a sideways drag of the mouse move it; a tap opens the photo.
class BillboardPhotoCarousel : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<QString> urls;
        // The urls are files the user picked on this computer.
        bool pickedFiles = false;
        int index = 0;
        std::function<void(int index)> onIndexChanged;
        std::function<void(int index)> onTap;
    };

    BillboardPhotoCarousel(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    int index() const { return m_index; }
    // Jumps without animation; out of range is clamped.
    void setIndex(int index);
    void setOnTap(std::function<void(int index)> tap) { m_settings.onTap = std::move(tap); }
    int count() const { return int(m_settings.urls.size()); }
    // Empty with a single photo.
    QString counterText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return QSize(320, 180); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(int by);
    void place();

    KitContext& m_kit;
    Settings m_settings;
    int m_index = 0;
    QList<QWidget*> m_photos;
    QWidget* m_counterVeil = nullptr;
    TextView* m_counter = nullptr;
    ZanthIconButton* m_previous = nullptr;
    ZanthIconButton* m_next = nullptr;
    // The press a drag may grow from, in global coordinates.
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};

} // namespace zanth::billboards
