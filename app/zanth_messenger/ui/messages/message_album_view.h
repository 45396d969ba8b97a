#pragma once

#include "zanth_messenger/models/event_views.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// One tile of an album's collage: where it sits and which photo it shows. The fourth tile of an
// album of more than four photos is the "more" tile, dimmed, with "+" and the photos left.
struct CollageTile {
    QRectF rect;
    int index = 0;
    // -1: an empty space (the album has fewer photos than the layout's tiles).
    bool empty = false;
    int moreCount = 0;
    bool operator==(const CollageTile&) const = default;
};

// 220 for the codes "H", "VV", "VH", "HV", "HHH", "HHV" and "HHHH", 320 for every other.
int collageHeight(const QString& code);
// The tiles of the first four photos in a collage of the size, 1 px between tiles.
QList<CollageTile> collageTiles(const QString& code, int count, const QSizeF& size);

// An album message, or a single photo as an album of one: the collage, the caption under it and
// the time line. A tap on a tile opens the gallery with every photo of the album at that one.
class MessageAlbumView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<PhotoMessage> photos;
        QString caption;
        QString time;
        std::function<void(const QList<PhotoMessage>& photos, int index, const QString& caption)> onOpen;
    };

    MessageAlbumView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    QString code() const { return m_code; }
    const QList<CollageTile>& tiles() const { return m_tiles; }
    // The tile at a point in the view, or -1.
    int tileAt(const QPointF& point) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeTiles();

    KitContext& m_kit;
    Settings m_settings;
    QString m_code;
    QList<CollageTile> m_tiles;
    QList<QWidget*> m_pictures;
    class MessageTextView* m_caption = nullptr;
    QWidget* m_overlay = nullptr;
};

} // namespace zanth::messenger
