#pragma once

#include <QCoroTask>
#include <QObject>
#include <QProperty>
#include <QString>

namespace zanth {

// Whether a long content block is shown whole: decided once, from the text's length.
class ZanthReadMoreStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWholeLength = 360;

    using QObject::QObject;

    bool isShow() const { return m_isShow.value(); }
    QBindable<bool> bindableIsShow() { return &m_isShow; }
    bool isInitialized() const { return m_isInitialized.value(); }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }

    bool showSet(bool value);
    // Up to 360 UTF-16 code units are shown whole; longer texts are cut.
    QCoro::Task<void> initialize(QString text);

private:
    QProperty<bool> m_isShow{false};
    QProperty<bool> m_isInitialized{false};
};

} // namespace zanth
