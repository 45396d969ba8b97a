/*
 * Filters clipboard keys, the middle button, drags and the context menu out of an editor, and
 * undoes selections as they are made. The guard is the editor's child, so it is deleted with it.
 */
#include "editor_guard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace zanth {

namespace {

bool isClipboardKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
           key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll);
}

} // namespace

EditorGuard::EditorGuard(QWidget* editor) : QObject(editor) {
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->setAcceptDrops(false);
    editor->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setDragEnabled(false);
        connect(line, &QLineEdit::selectionChanged, line, [line] {
            if (line->hasSelectedText())
                line->deselect();
        });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        // A plain text edit gets its mouse and drop events on the viewport, so a filter on the
        // editor alone would miss them.
        plain->viewport()->setAcceptDrops(false);
        plain->viewport()->installEventFilter(this);
        connect(plain, &QPlainTextEdit::selectionChanged, plain, [plain] {
            QTextCursor cursor = plain->textCursor();
            // Setting the cleared cursor can raise selectionChanged again; this test then ends the
            // recursion.
            if (cursor.hasSelection()) {
                cursor.clearSelection();
                plain->setTextCursor(cursor);
            }
        });
    }
}

bool EditorGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (isClipboardKey(static_cast<QKeyEvent*>(event))) {
            // An accepted override keeps the key from running a shortcut elsewhere; Qt then sends
            // it as a KeyPress, which is swallowed here too.
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        // Ignoring refuses the drag, while returning true keeps the event from the editor.
        event->ignore();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zanth
