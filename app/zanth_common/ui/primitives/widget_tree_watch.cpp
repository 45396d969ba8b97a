#include "widget_tree_watch.h"

#include <QChildEvent>
#include <QObject>

namespace zanth {

void watchWidgetTree(QObject* root, QObject* filter) {
    root->installEventFilter(filter);
    for (QObject* child : root->children())
        if (child->isWidgetType())
            watchWidgetTree(child, filter);
}

void followAddedWidgets(QEvent* event, QObject* filter) {
    if (event->type() != QEvent::ChildAdded)
        return;
    if (QObject* added = static_cast<QChildEvent*>(event)->child(); added && added->isWidgetType())
        watchWidgetTree(added, filter);
}

} // namespace zanth
