/*
 * Picks a wrap mode by counting characters since the last white space, stopping at the first run
 * long enough: 2047 letters keep word wrapping, 2048 do not.
 */
#include "text_wrap.h"

namespace zanth {

bool hasUnbrokenRun(QStringView text, qsizetype longest) {
    if (text.size() < longest)
        return false;
    qsizetype run = 0;
    for (const QChar ch : text) {
        if (ch.isSpace())
            run = 0;
        else if (++run >= longest)
            return true;
    }
    return false;
}

QTextOption::WrapMode softWrapModeFor(QStringView text) {
    return hasUnbrokenRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace zanth
