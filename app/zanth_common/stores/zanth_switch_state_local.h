#pragma once

#include "zanth_common/stores/base/lifecycle.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

namespace zanth {

// The state of one switch that a screen store keeps (the calendar's alert dialog keeps two).
class ZanthSwitchStateLocal : public QObject, public Initializable {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged BINDABLE bindableValue)
public:
    explicit ZanthSwitchStateLocal(QObject* parent = nullptr);

    // Turns the switch off; completes at once.
    QCoro::Task<void> initialize() override;

    bool value() const { return m_value; }
    void setValue(bool value) { m_value = value; }
    QBindable<bool> bindableValue() { return &m_value; }

Q_SIGNALS:
    void valueChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ZanthSwitchStateLocal, bool, m_value, false,
                                         &ZanthSwitchStateLocal::valueChanged)
};

} // namespace zanth
