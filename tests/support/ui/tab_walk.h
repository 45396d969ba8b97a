#pragma once

// Walking a page with Tab the way a keyboard user does, to see every stop and what a screen
// reader calls it.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Tab from the focused widget round the page once (at most `limit` stops): the name of every
// stop, in order, an unnamed one as its class in angle brackets.
inline QStringList tabStops(int limit = 120) {
    QWidget* start = QApplication::focusWidget();
    QStringList names;
    for (int i = 0; i < limit && QApplication::focusWidget(); ++i) {
        QWidget* at = QApplication::focusWidget();
        names << (at->accessibleName().isEmpty() ? QStringLiteral("<%1>").arg(at->metaObject()->className())
                                                 : at->accessibleName());
        QTest::keyClick(at, Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
    }
    return names;
}

} // namespace testsupport
