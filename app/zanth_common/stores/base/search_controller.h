#pragma once

#include <QObject>
#include <QProperty>
#include <QString>

namespace zanth {

// The text and selection of one search field, without any widget: the screen binds its
// input to it, stores and tests type into it.
class SearchController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged BINDABLE bindableText)
public:
    explicit SearchController(QObject* parent = nullptr);

    QString text() const { return m_text; }
    // The cursor goes to the end of the new text.
    void setText(const QString& text);
    QBindable<QString> bindableText() { return &m_text; }

    int selectionStart() const { return m_selectionStart; }
    int selectionEnd() const { return m_selectionEnd; }
    // Clamped to the text.
    void setSelection(int start, int end);

    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged();
    // The text or the selection changed.
    void valueChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY(SearchController, QString, m_text, &SearchController::textChanged)
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};

} // namespace zanth
