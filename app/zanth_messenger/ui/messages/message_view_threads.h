#pragma once

#include "zanth_messenger/models/event.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

class MessageThreadInfo;

// The post's thread, none when it has none or the server wrote it in another shape.
std::optional<MessageThreadInfo> threadInfoOf(const Event& post);

// The words of a post's thread line: "Комментировать" without a thread, nothing below one
// comment, else the count with its Russian form ("21 комментарий", "22 комментария").
QString threadLineText(const std::optional<MessageThreadInfo>& info);

// The line under a post that opens its comments.
class MessageViewThreads : public QWidget {
    Q_OBJECT
public:
    MessageViewThreads(KitContext& kit, const Event& post, std::function<void()> onTap,
                       QWidget* parent = nullptr);

    TextView* text() const { return m_text; }
    QWidget* participationDot() const { return m_dot; }
    // The latest commenter's picture, none when the thread has no comment with a known sender.
    QWidget* latestAvatar() const { return m_avatar; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
    TextView* m_text = nullptr;
    QWidget* m_dot = nullptr;
    QWidget* m_avatar = nullptr;
};

} // namespace zanth::messenger
