#pragma once

class QEvent;
class QObject;

namespace zanth {

// For a widget that reads the input of everything below it (a press anywhere on a card): its
// event filter on the widget and on every widget below it, and on those added later when the
// filter's eventFilter() hands each event to followAddedWidgets().
void watchWidgetTree(QObject* root, QObject* filter);
// Watches a widget added below a watched one; any other event is left alone.
void followAddedWidgets(QEvent* event, QObject* filter);

} // namespace zanth
