#pragma once

#include "zanth_messenger/models/event_views.h"

#include <QWidget>

#include <functional>

class QStackedWidget;

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class RoomAttachedContentsState;
class RoomAttachedMediaState;

// Photo columns by the window's width: 3 below 640, 4 up to 767, 5 from 768.
int attachedPhotoColumns(int windowWidth);

// The square photo cells of the photos tab, spacing 1; a cell fetches its picture only once it
// is first painted, so thousands of photos cost nothing until they scroll into view.
class AttachedPhotoGrid : public QWidget {
    Q_OBJECT
public:
    AttachedPhotoGrid(KitContext& kit, std::function<void(int index)> onTap, QWidget* parent = nullptr);

    void setPhotos(const QList<PhotoMessage>& photos);
    // The width the columns follow (the window's, not the grid's own).
    void setWindowWidth(int width);
    int columns() const { return m_columns; }
    int cellCount() const { return int(m_cells.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    KitContext& m_kit;
    std::function<void(int index)> m_onTap;
    QList<QWidget*> m_cells;
    int m_columns = 3;
};

// The attached content of one room by tab: photos, music, links and voice messages; each tab
// shows its first load's skeleton, its error, the lighthouse when empty, or its items.
class RoomAttachedContentsView : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QList<PhotoMessage>& photos, int index)> openGallery;
    };

    RoomAttachedContentsView(KitContext& kit, RoomAttachedContentsState& contents, Hooks hooks,
                             QWidget* parent = nullptr);

    // "Медиа", "Аудио", "Ссылки", "Голос".
    static QStringList tabTitles();
    int currentIndex() const;
    AttachedPhotoGrid* photoGrid() const { return m_grid; }
    // What the tab shows now: "loading", "error", "empty" or "items".
    QString tabMode(int index) const;
    void setWindowWidth(int width);

private:
    QWidget* makeTab(int index, RoomAttachedMediaState& media, QWidget* items);
    void rebuildAudios();
    void rebuildLinks();
    void rebuildVoices();

    KitContext& m_kit;
    RoomAttachedContentsState& m_contents;
    Hooks m_hooks;
    QStackedWidget* m_stack = nullptr;
    QList<QStackedWidget*> m_tabs;
    AttachedPhotoGrid* m_grid = nullptr;
    QWidget* m_audios = nullptr;
    QWidget* m_links = nullptr;
    QWidget* m_voices = nullptr;
};

} // namespace zanth::messenger
