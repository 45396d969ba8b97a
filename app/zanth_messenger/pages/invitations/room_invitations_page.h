#pragma once

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedWidget;
class QVBoxLayout;

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerState;
class Room;

struct RoomInvitationsPageContext {
    KitContext* kit = nullptr;
    MessengerState* state = nullptr;
    std::function<void(const QString& roomId)> openRoom;
    // Runs the decline; the row shows it running until it ends.
    std::function<QCoro::Task<void>(std::shared_ptr<Room> room)> decline;
    std::function<void()> back;
};

// The rooms the user is invited to, each with its decline button.
class RoomInvitationsPage : public QWidget {
    Q_OBJECT
public:
    explicit RoomInvitationsPage(RoomInvitationsPageContext context, QWidget* parent = nullptr);
    // "Вы приглашены в ..." or a channel's topic.
    static QString invitationText(const Room& room);
    QWidget* currentBody() const;
    QList<QWidget*> rows() const { return m_rows; }

private:
    void rebuild();

    RoomInvitationsPageContext m_context;
    QStackedWidget* m_body = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_listHolder = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace zanth::messenger
