/*
 * Declares the archive page and the context it is built from: the context brings the kit, the
 * archive store and the ways out, and the page turns the store's state into one of three bodies,
 * which the accessors expose.
 */
#pragma once

#include <QWidget>

#include <functional>

class QStackedWidget;

namespace zanth {
class KitContext;
class SearchInput;
class TextEditingController;
class ZanthRetryView;
} // namespace zanth

namespace zanth::messenger {

class MessengerArchivedState;
class RoomList;
class RoomListSkeleton;

struct ArchivePageContext {
    // The kit and the archive are dereferenced in the constructor and must not be null. The two
    // callbacks may be empty; a tap or a step back then leads nowhere.
    KitContext* kit = nullptr;
    MessengerArchivedState* archive = nullptr;
    std::function<void(const QString& roomId)> openRoom;
    std::function<void()> back;
};

// The rooms the user left, searchable by title, newest first; a failed load offers a retry.
class ArchivePage : public QWidget {
    Q_OBJECT
public:
    explicit ArchivePage(ArchivePageContext context, QWidget* parent = nullptr);

    SearchInput* searchInput() const { return m_search; }
    RoomList* rooms() const { return m_rooms; }
    // Null until a first load fails with nothing to show. After that the last view made stays here
    // even while another body is shown.
    ZanthRetryView* retryView() const { return m_retry; }
    QWidget* currentBody() const;

private:
    void applyState();

    ArchivePageContext m_context;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_search = nullptr;
    QStackedWidget* m_body = nullptr;
    RoomListSkeleton* m_skeleton = nullptr;
    RoomList* m_rooms = nullptr;
    QWidget* m_retryHolder = nullptr;
    ZanthRetryView* m_retry = nullptr;
};

} // namespace zanth::messenger
