#pragma once

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class GrowingTextEdit;
class KitContext;
class TextView;
class ZanthIconButton;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class PinnedEvents;
class ScrollDownFab;
class ThreadState;
class TimelineRowFactory;
class TimelineView;

struct ThreadPageContext {
    KitContext* kit = nullptr;
    MessengerState* messenger = nullptr;
    std::shared_ptr<TimelineRowFactory> rows; // none: the plain-text stand-ins
    std::function<void()> close;
    // Asks before a comment is deleted; true for yes. None: the answer is yes.
    std::function<QCoro::Task<bool>()> confirmDelete;
};

// The comments of one post: the post on top, the divider line, the comments paged both ways
// around the centre, the scroll-down button, and the comment field while comments are allowed.
// All of it lives in the thread's store.
class ThreadPage : public QWidget {
    Q_OBJECT
public:
    ThreadPage(ThreadPageContext context, QString roomId, QString eventId, QWidget* parent = nullptr);
    ~ThreadPage() override;

    ThreadState& state() const;
    GrowingTextEdit* field() const { return m_field; }
    QWidget* inputBar() const { return m_inputBar; }
    ZanthIconButton* sendButton() const { return m_send; }
    TextView* divider() const;
    TimelineView* timeline() const { return m_timeline; }
    ScrollDownFab* scrollDownButton() const { return m_scrollDown; }
    // The post folded into a strip over the comments once it scrolled away.
    QWidget* hiddenPostBar() const { return m_hiddenBar; }
    // The rows on screen other than the post: comments and their day dividers.
    int commentRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    void placeFloating();
    void followRoom();

    ThreadPageContext m_context;
    QString m_roomId;
    QString m_eventId;
    QPointer<ThreadState> m_state;
    std::shared_ptr<TimelineRowFactory> m_rows;
    std::unique_ptr<TimelineRowFactory> m_threadRows;
    TextView* m_title = nullptr;
    QWidget* m_region = nullptr;
    TimelineView* m_timeline = nullptr;
    ScrollDownFab* m_scrollDown = nullptr;
    QWidget* m_hiddenBar = nullptr;
    PinnedEvents* m_hiddenPost = nullptr;
    QWidget* m_inputBar = nullptr;
    GrowingTextEdit* m_field = nullptr;
    ZanthIconButton* m_send = nullptr;
    bool m_scheduled = false;
};

} // namespace zanth::messenger
