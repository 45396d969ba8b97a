#include "focus_node.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFocusNode, "lumo.focus_node")

namespace zanth {

FocusNode::FocusNode(QObject* parent) : QObject(parent) {}

bool FocusNode::requestFocus() {
    if (m_disposed) {
        qCWarning(lcFocusNode) << "focus requested on a disposed focus node; ignored";
        return false;
    }
    setFocus(true);
    return true;
}

void FocusNode::unfocus() {
    setFocus(false);
}

void FocusNode::dispose() {
    setFocus(false);
    m_disposed = true;
}

void FocusNode::setFocus(bool focus) {
    if (m_hasFocus == focus)
        return;
    m_hasFocus = focus;
    Q_EMIT hasFocusChanged();
}

} // namespace zanth
