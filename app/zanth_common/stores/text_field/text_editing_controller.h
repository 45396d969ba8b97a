#pragma once

#include <QObject>
#include <QString>

namespace zanth {

// The editing buffer a text field on screen is bound to: its text, and a signal on every
// write, typed or programmatic (a write of the same text signals too, as a caret move would).
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(const QString& text = {}, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void valueChanged();

private:
    QString m_text;
};

} // namespace zanth
