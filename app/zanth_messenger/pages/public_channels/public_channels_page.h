#pragma once

#include <QWidget>

#include <functional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zanth {
class KitContext;
class ZanthEmptyResult;
class ZanthRetryView;
} // namespace zanth

namespace zanth::messenger {

class PublicChannelListTile;
class PublicChannelsState;
class RoomListSkeleton;

struct PublicChannelsPageContext {
    KitContext* kit = nullptr;
    PublicChannelsState* channels = nullptr;
    // Whether the user is a member of the room.
    std::function<bool(const QString& roomId)> isJoined;
    std::function<void(const QString& roomId, const QString& name)> openRoom;
    std::function<void(const QString& roomId)> openDetails;
    std::function<void()> back;
};

// The homeserver's public rooms, page after page: the next page is asked for when the list's last
// row comes into view; a failed page offers to ask again.
class PublicChannelsPage : public QWidget {
    Q_OBJECT
public:
    explicit PublicChannelsPage(PublicChannelsPageContext context, QWidget* parent = nullptr);

    QWidget* currentBody() const;
    QList<PublicChannelListTile*> entryRows() const { return m_rows; }
    // The row after the entries while more can be loaded: a placeholder or the retry view.
    QWidget* moreRow() const { return m_more; }
    ZanthRetryView* retryView() const { return m_retry; }
    ZanthEmptyResult* emptyView() const { return m_emptyResult; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    void rebuild();
    void fetchWhenMoreRowShows();

    PublicChannelsPageContext m_context;
    QStackedWidget* m_body = nullptr;
    RoomListSkeleton* m_skeleton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<PublicChannelListTile*> m_rows;
    QList<QWidget*> m_separators;
    QWidget* m_more = nullptr;
    ZanthRetryView* m_retry = nullptr;
    QWidget* m_emptyHolder = nullptr;
    ZanthEmptyResult* m_emptyResult = nullptr;
};

} // namespace zanth::messenger
