#pragma once

#include <QObject>

namespace zanth {

// The focus of one input, for owners that move focus between fields. Once disposed it
// refuses focus for good.
class FocusNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY hasFocusChanged)
public:
    explicit FocusNode(QObject* parent = nullptr);

    bool hasFocus() const { return m_hasFocus; }
    bool isDisposed() const { return m_disposed; }

    // False when the node is disposed.
    bool requestFocus();
    void unfocus();
    void dispose();

Q_SIGNALS:
    void hasFocusChanged();

private:
    void setFocus(bool focus);

    bool m_hasFocus = false;
    bool m_disposed = false;
};

} // namespace zanth
