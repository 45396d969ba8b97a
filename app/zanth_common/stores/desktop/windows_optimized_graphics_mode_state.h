#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QProperty>

namespace zanth {

class StorageSettings;

// While on, the UI kit drops its costly effects (blurs, shimmer, animations).
class WindowsOptimizedGraphicsModeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enable READ enable NOTIFY enableChanged BINDABLE bindableEnable)
public:
    // Starts from the stored flag and follows it whenever it is written.
    explicit WindowsOptimizedGraphicsModeState(const StorageSettings& settings, QObject* parent = nullptr);

    bool enable() const { return m_enable; }
    QBindable<bool> bindableEnable() { return &m_enable; }
    // The stored flag is its caller's to write.
    void setEnable(bool value) { m_enable = value; }

Q_SIGNALS:
    void enableChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WindowsOptimizedGraphicsModeState, bool, m_enable, false,
                                         &WindowsOptimizedGraphicsModeState::enableChanged)

    Lifetime m_lifetime;
};

} // namespace zanth
