/*
 * Reports a digit only when key code and typed text agree: Key_7 with the text "7" gives digit 7,
 * with another text it gives none.
 */
#include "code_key.h"

#include <QKeyEvent>

namespace zanth {

CodeKey readCodeKey(const QKeyEvent& event) {
    if (event.isAutoRepeat())
        return {};
    const int key = event.key();
    if (key == Qt::Key_Backspace)
        return {CodeKey::backspace, 0};
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int value = key - Qt::Key_0;
        const QString text = event.text();
        if (text.size() == 1 && text.at(0) == QChar(u'0' + value))
            return {CodeKey::digit, value};
    }
    return {};
}

} // namespace zanth
