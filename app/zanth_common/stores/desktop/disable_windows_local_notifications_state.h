#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QProperty>

namespace zanth {

class StorageSettings;

// The user's choice to switch off desktop notifications for new messages (true: none shown).
class DisableWindowsLocalNotificationsState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable NOTIFY enableChanged BINDABLE bindableEnable)
public:
    // Starts from the stored preference and follows it whenever it is written.
    explicit DisableWindowsLocalNotificationsState(const StorageSettings& settings,
                                                   QObject* parent = nullptr);

    bool enable() const { return m_enable; }
    QBindable<bool> bindableEnable() { return &m_enable; }
    // Does not write the preference: the caller does.
    void setEnable(bool value) { m_enable = value; }

Q_SIGNALS:
    void enableChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DisableWindowsLocalNotificationsState, bool, m_enable, false,
                                         &DisableWindowsLocalNotificationsState::enableChanged)

    Lifetime m_lifetime;
};

} // namespace zanth
