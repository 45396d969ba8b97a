#pragma once

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class GrowingTextEdit;
class KitContext;
class TextView;
class ZanthIconButton;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class ThreadState;
class TimelineRowFactory;

struct ThreadPageContext {
    KitContext* kit = nullptr;
    MessengerState* messenger = nullptr;
    std::shared_ptr<TimelineRowFactory> rows; // none: the plain-text stand-ins
    std::function<void()> close;
    // Asks before a comment is deleted; true for yes. None: the answer is yes.
    std::function<QCoro::Task<bool>()> confirmDelete;
};

// The comments of one post: the post on top, the divider line, the comments, and the comment
// field while comments are allowed. All of it lives in the thread's store.
class ThreadPage : public QWidget {
    Q_OBJECT
public:
    ThreadPage(ThreadPageContext context, QString roomId, QString eventId, QWidget* parent = nullptr);

    ThreadState& state() const;
    GrowingTextEdit* field() const { return m_field; }
    QWidget* inputBar() const { return m_inputBar; }
    ZanthIconButton* sendButton() const { return m_send; }
    TextView* divider() const { return m_divider; }
    int commentRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply();

    ThreadPageContext m_context;
    QPointer<ThreadState> m_state;
    std::shared_ptr<TimelineRowFactory> m_rows;
    TextView* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_post = nullptr;
    TextView* m_divider = nullptr;
    QWidget* m_comments = nullptr;
    QWidget* m_inputBar = nullptr;
    GrowingTextEdit* m_field = nullptr;
    ZanthIconButton* m_send = nullptr;
};

} // namespace zanth::messenger
