#pragma once

#include <QCoroTask>
#include <QObject>
#include <QProperty>

namespace zanth {

class StorageSettings;

// The one switch of full crash-report coverage; the request client reads the stored flag for
// every request, so a change holds from the next request on.
class SentrySettingsState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isFullDataOn READ isFullDataOn WRITE setFullDataOn NOTIFY isFullDataOnChanged BINDABLE
                   bindableIsFullDataOn)
public:
    explicit SentrySettingsState(StorageSettings& settings, QObject* parent = nullptr);

    bool isFullDataOn() const { return m_isFullDataOn; }
    void setFullDataOn(bool on) { m_isFullDataOn = on; }
    QBindable<bool> bindableIsFullDataOn() { return &m_isFullDataOn; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> triggerSentrySettings();
    void dispose() {}

Q_SIGNALS:
    void isFullDataOnChanged();

private:
    StorageSettings& m_settings;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SentrySettingsState, bool, m_isFullDataOn, false,
                                         &SentrySettingsState::isFullDataOnChanged)
};

} // namespace zanth
