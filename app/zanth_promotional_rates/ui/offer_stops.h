#pragma once

#include <QString>

class QScrollArea;
class QWidget;

namespace zanth::promotional_rates {

// The kit's rows and links take the focus on a surface inside them: a screen reader reads that
// surface, so it carries the row's name. Stops that already have a name keep it.
void nameStops(QWidget* control, const QString& name);

// A page's scroll area keeps its stop, so the keys scroll a long text; it is named like the page
// and rings like the other stops.
void ringScroll(QScrollArea* scroll, const QString& name);

} // namespace zanth::promotional_rates
