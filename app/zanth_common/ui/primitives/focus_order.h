#pragma once

#include <QList>
#include <QStringList>

class QWidget;

namespace zanth {

// The widgets Tab stops at inside root (shown, enabled, taking Tab), in the order Tab visits
// them, starting at the one that reads first.
QList<QWidget*> tabStops(QWidget* root);

// Where Tab goes against the reading order inside root: back up within one column, or leftwards
// within one line. One text per step, naming both widgets; empty when Tab reads like the page.
QStringList tabOrderFaults(QWidget* root);

// A modal layer whose Tab goes round its own controls in reading order and never leaves it:
// while it shows, its controls are the only stops.
void markTabRing(QWidget* widget);

// Qt puts a widget made after its neighbours at the end of the Tab order. A widget rebuilt in
// place (a button made anew when its state changes) calls this to take its place again: after
// the last widget before it in the window's tree that takes the focus.
void keepTabOrderOfTree(QWidget* widget);

// Tab goes through the parts (and what each holds) in the order given, wherever the first one is;
// a missing part is passed over.
void chainTabOrder(const QList<QWidget*>& parts);

} // namespace zanth
