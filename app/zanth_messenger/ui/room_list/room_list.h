#pragma once

#include "room_list_tile.h"

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap_state_local.h"

#include <QWidget>

namespace zanth {
class VirtualList;
class ZanthQuickActionsWrap;
class SkeletonShapes;
class SwipePanes;
} // namespace zanth

namespace zanth::messenger {

using RoomsModel = ListModel<RoomPtr, QString>;

// One row of a room list: the tile, inside its long-press actions when the list has them. The
// actions are made anew whenever what they offer changes (another room, a new last message,
// pinned, muted or read state); the row's widgets stay, so a recycled row costs a rebind.
class RoomListRow : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool withActions = true;
        RoomListTile::Settings tile;
        RoomTileLinks links;
        std::function<ZanthQuickActionsWrapStateLocal::Environment()> environment;
        // The swipe panes' handlers; a row without either does not swipe. The invite pane shows
        // only where the user may invite, never in a direct chat.
        std::function<void(const RoomPtr& room)> onInvite;
        std::function<void(const RoomPtr& room)> onLeave;
    };

    static constexpr char32_t kInviteGlyph = 0xE8B1;
    static constexpr char32_t kLeaveGlyph = 0xE85E;

    RoomListRow(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~RoomListRow() override;

    void setRoom(RoomPtr room);
    void setSeparatorAbove(bool on);
    RoomListTile* tile() const { return m_tile; }
    ZanthQuickActionsWrap* wrap() const { return m_wrap; }
    // Null when the row has no swipe handlers.
    SwipePanes* panes() const { return m_panes; }
    QSize sizeHint() const override { return {360, RoomListTile::kHeight}; }
    // What a screen reader reads of the row.
    Q_INVOKABLE QString readerText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString actionsKey() const;

    void rebuild();
    void applyPanes();
    QWidget* outer() const;

    KitContext& m_kit;
    Settings m_settings;
    RoomPtr m_room;
    Binding m_watch;
    Binding m_panesWatch;
    QString m_key;
    bool m_separator = false;
    RoomListTile* m_tile = nullptr;
    ZanthQuickActionsWrap* m_wrap = nullptr;
    SwipePanes* m_panes = nullptr;
};

// Rooms as a scrolling list that builds only the rows in view, recycled as they scroll; it
// follows a store's list of rooms, so a reorder reaches it as moves.
class RoomList : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        RoomListRow::Settings row;
        QWidget* header = nullptr;           // taken; above the rooms
        QWidget* emptyPlaceholder = nullptr; // taken; instead of the rows while there are none
        int topPadding = 0;
    };

    RoomList(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~RoomList() override;

    // Shows the property's list now and each new one.
    void follow(QBindable<QList<RoomPtr>> rooms);
    void setRooms(QList<RoomPtr> rooms);

    RoomsModel& model() { return *m_model; }
    VirtualList* list() const { return m_list; }
    QWidget* header() const { return m_header; }
    QWidget* emptyPlaceholder() const { return m_empty; }
    // The row widget showing the room, or null when it has none now.
    RoomListRow* rowOf(const QString& roomId) const;
    QList<RoomListRow*> builtRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void countChanged();

    KitContext& m_kit;
    Settings m_settings;
    RoomsModel* m_model = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_empty = nullptr;
};

// Ten tile-shaped placeholders under the kit's shimmer, while the rooms load.
class RoomListSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    explicit RoomListSkeleton(KitContext& kit, int rows = kRows, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QList<SkeletonShapes*> tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QList<SkeletonShapes*> m_tiles;
};

} // namespace zanth::messenger
