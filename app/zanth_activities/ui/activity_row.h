#pragma once

#include "zanth_common/models/content/cms_activity.h"

#include <QScrollArea>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::activities {

// An event's row in the poster's lists: its picture as a square at the left when it has one and
// the title on up to three lines, 88 high with corners of 20; a tap opens it.
QWidget* activityRow(KitContext& kit, const BaseCmsActivity& activity, std::function<void()> onTap,
                     QWidget* parent = nullptr);

// The kit's controls take the focus on an inner surface: the stop is named by the control's text.
void nameStops(QWidget* control, const QString& name);

} // namespace zanth::activities

namespace zanth::activities {

// Runs `ask` whenever the row at a list's end stands in the scroll area's view, and `left` when it
// is scrolled out of it: once the list is laid out, and on each scroll. The callers ask once for
// each count of items, and anew once the row has left the view.
void whenInView(QScrollArea* area, QWidget* row, std::function<void()> ask, std::function<void()> left);

} // namespace zanth::activities
