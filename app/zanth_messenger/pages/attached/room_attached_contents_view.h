#pragma once

#include "zanth_common/ui/components/quick_actions/zanth_quick_action_data.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/ui/messages/message_text_view.h"

#include <QCache>
#include <QMap>
#include <QPointer>
#include <QImage>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <functional>
#include <vector>

class QAbstractScrollArea;
class QStackedWidget;

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::messenger {

class RoomAttachedContentsState;
class RoomAttachedMediaState;
class MessengerMediasState;

// Photo columns by the window's width: 3 below 640, 4 from 640 to just under 767, 5 from 767 on.
int attachedPhotoColumns(int windowWidth);

// Where the grid's pictures come from: asked once per photo and cell size, answered with the
// picture (null on failure), at once or later. Without one the kit's network image loader.
using AttachedPhotoSource =
    std::function<void(const PhotoMessage& photo, QSize pixels, std::function<void(QImage)> done)>;

// The square photo cells of the photos tab, spacing 1, painted: only the cells under the region a
// paint asks for are drawn, and a picture is asked for only once its cell is first painted, so
// thousands of photos cost no more per frame than a screenful.
class AttachedPhotoGrid : public QWidget {
    Q_OBJECT
public:
    // The cell after the photos while more may come.
    enum class Trailing { none, placeholder, retry };

    AttachedPhotoGrid(KitContext& kit, std::function<void(int index)> onTap, QWidget* parent = nullptr);

    void setPhotos(const QList<PhotoMessage>& photos);
    const QList<PhotoMessage>& photos() const { return m_photos; }
    // Placeholder cells shown in place of photos while the first page loads (0: none).
    void setPlaceholderCount(int count);
    void setTrailing(Trailing trailing);
    Trailing trailing() const { return m_trailing; }
    // The trailing placeholder, once drawn, asks for the next page after the frame, once per
    // count of photos; the retry cell runs onRetry when tapped.
    void setOnNeedMore(std::function<void()> onNeedMore) { m_onNeedMore = std::move(onNeedMore); }
    void setOnRetry(std::function<void()> onRetry) { m_onRetry = std::move(onRetry); }
    void setPhotoSource(AttachedPhotoSource source) { m_source = std::move(source); }
    // The quick actions of a photo, opened by a right click, a long press or the Menu key on its
    // cell; none: the cell has no actions.
    void setActionsFor(std::function<QList<ZanthQuickActionData>(int index)> actionsFor) {
        m_actionsFor = std::move(actionsFor);
    }
    // The wrap lifted over a cell for its actions; null before any opened.
    ZanthQuickActionsWrap* actionsWrap() const { return m_wrap; }
    // Opens the actions of the photo; false when it has none.
    bool openActions(int index);
    // The width the columns follow (the window's, not the grid's own).
    void setWindowWidth(int width);
    int columns() const { return m_columns; }
    int cellCount() const;
    int cellSize() const;
    QRect cellRect(int index) const;
    // The cell under a point of the grid, -1 for none.
    int cellAt(const QPoint& point) const;
    // What the last paint drew, and how many pictures were asked for so far.
    int lastPaintedCells() const { return m_lastPainted; }
    int requestedPictures() const { return m_requested; }
    // The cell the keyboard stands on, -1 before any.
    int currentCell() const { return m_current; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString keyOf(const PhotoMessage& photo) const;
    void request(int index);
    void activate(int index);
    void moveCurrent(int to);

    KitContext& m_kit;
    std::function<void(int index)> m_onTap;
    std::function<void()> m_onNeedMore;
    std::function<void()> m_onRetry;
    AttachedPhotoSource m_source;
    std::function<QList<ZanthQuickActionData>(int index)> m_actionsFor;
    QPointer<ZanthQuickActionsWrap> m_wrap;
    QPointer<QWidget> m_wrapCell;
    QTimer* m_longPress = nullptr;
    int m_pressed = -1;
    QList<PhotoMessage> m_photos;
    // Pictures by photo at the cell size they were asked for; kept while their photo stays.
    QCache<QString, QImage> m_images;
    QSet<QString> m_pending;
    QSize m_imagesSize;
    int m_placeholders = 0;
    Trailing m_trailing = Trailing::none;
    int m_askedAtCount = -1;
    int m_columns = 3;
    int m_lastPainted = 0;
    int m_requested = 0;
    int m_current = -1;
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

// The rows of a list tab inside the details page's scrolling column: as high as all its rows
// together, it builds only the rows under the part of it that the column shows (and a margin),
// again as the column scrolls.
class AttachedListColumn : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget*(int index)>;
    // The height of row `index` at the column's width; without one every row is rowHeight high.
    using Measure = std::function<int(int index, int width)>;

    AttachedListColumn(int rowHeight, Build build, QWidget* parent = nullptr);

    // Rows of their own heights (a link row holds the whole message): each is measured at the
    // column's width, again whenever the width or the count changes.
    void setMeasure(Measure measure);

    // Drops the built rows: the next layout builds the shown ones from the new items.
    void setCount(int count);
    int count() const { return m_count; }
    int rowHeight() const { return m_rowHeight; }
    // Where row `index` starts and how high it is at the current width.
    int rowTop(int index) const;
    int rowHeightAt(int index) const { return rowTop(index + 1) - rowTop(index); }
    // The rows that have a widget now, in order.
    QList<int> builtRows() const { return m_rows.keys(); }
    QWidget* rowWidget(int index) const { return m_rows.value(index); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Builds what shows now; runs by itself on scrolls, resizes and shows.
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void follow();
    QRect shownPart() const;
    // The tops of the rows and the end of the last, measured at `width` (the count's tops + 1).
    void measure(int width) const;
    int total() const { return rowTop(m_count); }
    // The first row whose bottom lies below y.
    int rowAt(int y) const;

    int m_rowHeight;
    Build m_build;
    Measure m_measure;
    mutable std::vector<int> m_tops;
    mutable int m_measuredWidth = -1;
    int m_count = 0;
    QMap<int, QWidget*> m_rows;
    QPointer<QAbstractScrollArea> m_area;
    bool m_laying = false;
};

// The attached content of one room by tab: photos, music, links and voice messages; each tab
// shows its first load's skeleton, its error, the lighthouse when empty, or its items.
class RoomAttachedContentsView : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QList<PhotoMessage>& photos, int index)> openGallery;
        // The quick actions' way out (the module gives the program's own routines); each not
        // given does nothing.
        std::function<void(const QString& roomId, const QString& eventId)> goToMessage;
        std::function<void(const QList<PhotoMessage>& photos)> sharePhotos;
        std::function<void(const Event& event)> forwardEvent;
        std::function<void(const Event& event)> showSource;
        std::function<bool()> canShowSource;
        // The app-wide player the music and voice rows play through.
        std::function<MessengerMediasState*()> medias;
        // What a tap on a link, a mention or a code span in a link row's text does.
        TextRunActions textActions;
    };

    RoomAttachedContentsView(KitContext& kit, RoomAttachedContentsState& contents, Hooks hooks,
                             QWidget* parent = nullptr);

    // "Медиа", "Аудио", "Ссылки", "Голос".
    static QStringList tabTitles();
    int currentIndex() const;
    AttachedPhotoGrid* photoGrid() const { return m_grid; }
    // The quick actions of photo `index` of the grid: none when its event is not held.
    QList<ZanthQuickActionData> photoActions(int index) const;
    // The quick actions of row `index` of a list tab (1 music, 2 links, 3 voices): none when its
    // event is not held.
    QList<ZanthQuickActionData> rowActions(int tab, int index) const;
    // The lists of the music, link and voice tabs.
    AttachedListColumn* list(int index) const;
    // What the tab shows now: "loading", "error", "empty" or "items".
    QString tabMode(int index) const;
    void setWindowWidth(int width);

private:
    QWidget* makeTab(int index, RoomAttachedMediaState& media, QWidget* items);
    QList<ZanthQuickActionData> eventActions(const Event& event, std::function<void()> forward) const;
    // The row under its quick actions when it has any, its copy lifted on a card.
    QWidget* withActions(int tab, int index, QWidget* row, const std::function<QWidget*()>& copy);
    QWidget* musicRow(const AudioMessage& audio, const QList<AudioMessage>& audios);
    QWidget* voiceRow(const VoiceMessage& voice, const QList<VoiceMessage>& voices);
    QWidget* linkRow(const Event& event);
    // The height of a link row at the list's width, remembered by event and width.
    int linkRowHeight(const Event& event, int width);
    // One list tab: its rows, the trailing row while more may come, and the rule that a list
    // with nothing to show asks for the next page at once.
    AttachedListColumn* makeList(RoomAttachedMediaState& media, int rowHeight,
                                 std::function<int()> itemCount, std::function<QWidget*(int index)> buildItem);
    QWidget* trailingRow(RoomAttachedMediaState& media, int count);

    KitContext& m_kit;
    RoomAttachedContentsState& m_contents;
    Hooks m_hooks;
    QStackedWidget* m_stack = nullptr;
    QList<QStackedWidget*> m_tabs;
    AttachedPhotoGrid* m_grid = nullptr;
    AttachedPhotoGrid* m_loadingGrid = nullptr;
    int m_windowWidth = 0;
    AttachedListColumn* m_audios = nullptr;
    AttachedListColumn* m_links = nullptr;
    AttachedListColumn* m_voices = nullptr;
    // The count of items each list's trailing row last asked more for.
    QHash<RoomAttachedMediaState*, int> m_askedAt;
    QHash<QString, QPair<int, int>> m_linkHeights;
    int m_senderLine = -1;
};

} // namespace zanth::messenger
