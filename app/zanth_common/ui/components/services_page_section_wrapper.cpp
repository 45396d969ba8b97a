/*
 * Stacks a section's title row over its optional child widget, with no outer margins and a
 * configurable gap.
 */
#include "services_page_section_wrapper.h"

#include "zanth_common/ui/primitives/text_view.h"

#include <QVBoxLayout>

#include <cmath>

namespace zanth {

ServicesPageSectionWrapper::ServicesPageSectionWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : SectionWrapper(kit, settings, parent) {
    TextStyle style = kit.theme().text(TextRole::headlineSmall).withWeight(400).withLineHeight(1.2);
    style.colour = qcolor(kit.theme().colors().strongText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Fractional spacing is rounded to whole pixels: 12.5 gives 13, and an unset value gives 20.
    column->setSpacing(int(std::lround(settings.spacing.value_or(kDefaultSpacing))));
    column->addWidget(titleRow(kit, settings, style, QMargins()));
    if (m_child)
        column->addWidget(m_child);
}

} // namespace zanth
