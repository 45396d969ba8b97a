/*
 * Ties one line or plain-text editor to a text controller and, optionally, a focus node. Signals
 * from either side end in a comparison before any write, which is what stops the two from calling
 * each other forever. Text typed by the user passes through the filter first; text from the
 * controller does not.
 */
#include "controller_link.h"

#include "zanth_common/stores/text_field/focus_node.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace zanth {

// The controller's text wins at the start. Without a parent the link belongs to the editor and
// goes with it.
ControllerLink::ControllerLink(QLineEdit* editor, TextEditingController* controller, QObject* parent)
    : QObject(parent ? parent : editor), m_widget(editor), m_line(editor), m_controller(controller) {
    if (m_controller)
        setEditorText(m_controller->text());
    connect(editor, &QLineEdit::textChanged, this, &ControllerLink::fromEditor);
    if (m_controller)
        connect(m_controller, &TextEditingController::valueChanged, this, &ControllerLink::fromController);
    editor->installEventFilter(this);
}

ControllerLink::ControllerLink(QPlainTextEdit* editor, TextEditingController* controller, QObject* parent)
    : QObject(parent ? parent : editor), m_widget(editor), m_plain(editor), m_controller(controller) {
    if (m_controller)
        setEditorText(m_controller->text());
    connect(editor, &QPlainTextEdit::textChanged, this, &ControllerLink::fromEditor);
    if (m_controller)
        connect(m_controller, &TextEditingController::valueChanged, this, &ControllerLink::fromController);
    editor->installEventFilter(this);
}

// Drops the previous node's connection first, so an old node can't move the focus any more.
void ControllerLink::setFocusNode(FocusNode* node) {
    disconnect(m_nodeConnection);
    m_node = node;
    if (node)
        m_nodeConnection = connect(node, &FocusNode::hasFocusChanged, this, &ControllerLink::fromNode);
}

QString ControllerLink::editorText() const {
    if (m_line)
        return m_line->text();
    return m_plain ? m_plain->toPlainText() : QString();
}

// The flag keeps fromEditor quiet during the write. With a maximum length of 5, a controller
// holding "1234567" is set back to "12345"; its change signal returns here, finds equal text and
// stops.
void ControllerLink::setEditorText(const QString& text) {
    if (!m_widget || editorText() == text)
        return;
    m_writing = true;
    if (m_line) {
        m_line->setText(text);
    } else if (m_plain) {
        m_plain->setPlainText(text);
        // setPlainText leaves the cursor at the start.
        m_plain->moveCursor(QTextCursor::End);
    }
    m_writing = false;
    // The editor may refuse part of it (its maximum): the controller follows what is shown.
    if (m_controller && editorText() != m_controller->text())
        m_controller->setText(editorText());
}

void ControllerLink::fromEditor() {
    if (m_writing || !m_widget)
        return;
    if (m_filter) {
        const QString filtered = m_filter(editorText());
        if (filtered != editorText()) {
            // With a digits-only filter, "12a" is replaced by "12", and setEditorText itself
            // passes that on to the controller.
            setEditorText(filtered);
            return;
        }
    }
    if (m_controller && m_controller->text() != editorText())
        m_controller->setText(editorText());
}

void ControllerLink::fromController() {
    if (m_controller)
        setEditorText(m_controller->text());
}

void ControllerLink::fromNode() {
    if (!m_node || !m_widget)
        return;
    if (m_node->hasFocus() && !m_widget->hasFocus())
        m_widget->setFocus(Qt::OtherFocusReason);
    else if (!m_node->hasFocus() && m_widget->hasFocus())
        m_widget->clearFocus();
}

// Mirrors the editor's focus into the node. The event is only observed, so the editor still
// handles it.
bool ControllerLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget && m_node) {
        if (event->type() == QEvent::FocusIn && !m_node->hasFocus())
            m_node->requestFocus();
        else if (event->type() == QEvent::FocusOut && m_node->hasFocus())
            m_node->unfocus();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zanth
