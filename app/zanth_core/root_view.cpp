/*
 * Builds a widget that fills its own background with white through its palette.
 */
#include "root_view.h"

namespace zanth {

RootView::RootView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rootView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

} // namespace zanth
