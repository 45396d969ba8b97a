#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>
#include <QDate>
#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class MessengerState;

// The invite links page of one room: a link without an expiry or one valid to the end of a chosen
// day, generated on the server; only the newest link is held.
class RoomInviteLinksState : public NetworkState {
    Q_OBJECT
public:
    // Without `repository` the store reads the root store's.
    RoomInviteLinksState(QString roomId, MessengerState& root,
                         std::function<MessengerRepository*()> repository = {}, QObject* parent = nullptr);

    const QString& roomId() const { return m_roomId; }
    std::optional<QString> linkId() const { return m_linkId; }
    bool isExpiredDateEditing() const { return m_isExpiredDateEditing; }
    QBindable<bool> bindableIsExpiredDateEditing() { return &m_isExpiredDateEditing; }
    std::optional<QDate> expiredDate() const { return m_expiredDate; }
    QBindable<std::optional<QDate>> bindableExpiredDate() { return &m_expiredDate; }
    bool isValidated() const { return m_isValidated; }
    QBindable<bool> bindableIsValidated() { return &m_isValidated; }
    std::optional<QString> generatedLink() const { return m_generatedLink; }
    QBindable<std::optional<QString>> bindableGeneratedLink() { return &m_generatedLink; }
    bool canSendLink() const { return m_generatedLink.value().has_value(); }
    RoomPtr room() const;

    void setExpiredDateEditing(bool value);
    std::optional<QDate> setExpiredDate(std::optional<QDate> date);
    QCoro::Task<void> generateLink();
    QCoro::Task<void> dispose();

    // One value per line, for the logs.
    QString toString() const;

private:
    MessengerRepository* repository() const;

    QString m_roomId;
    MessengerState& m_root;
    std::function<MessengerRepository*()> m_repository;
    QProperty<std::optional<QString>> m_linkId;
    QProperty<bool> m_isExpiredDateEditing{false};
    QProperty<std::optional<QDate>> m_expiredDate;
    QProperty<bool> m_isValidated;
    QProperty<std::optional<QString>> m_generatedLink;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
