#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zanth {

class FocusNode;
class TextEditingController;

// Keeps an editor on screen and a headless controller (and focus node) in step, both ways. Each
// side is written only when its value differs, so an edit never comes back as an echo.
class ControllerLink : public QObject {
    Q_OBJECT
public:
    // A filter rewrites the editor's new text (digits only, for example); it gets the new text.
    using Filter = std::function<QString(const QString&)>;

    ControllerLink(QLineEdit* editor, TextEditingController* controller, QObject* parent = nullptr);
    ControllerLink(QPlainTextEdit* editor, TextEditingController* controller, QObject* parent = nullptr);

    // Null: none.
    void setFocusNode(FocusNode* node);
    void setFilter(Filter filter) { m_filter = std::move(filter); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString editorText() const;
    void setEditorText(const QString& text);
    void fromEditor();
    void fromController();
    void fromNode();

    QPointer<QWidget> m_widget;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QPointer<TextEditingController> m_controller;
    QPointer<FocusNode> m_node;
    QMetaObject::Connection m_nodeConnection;
    Filter m_filter;
    bool m_writing = false;
};

} // namespace zanth
