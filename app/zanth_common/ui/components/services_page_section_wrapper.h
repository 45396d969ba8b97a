#pragma once

#include "zanth_common/ui/kit/section_wrapper.h"

#include <optional>

namespace zanth {

// The titled frame of a services section, also the frame of the company's information pages: the
// title in the small headline style over the content. The "Все" link shows only with an action.
class ServicesPageSectionWrapper : public SectionWrapper {
    Q_OBJECT
public:
    struct Settings : SectionWrapperSettings {
        // Between the title row and the content; none: 20.
        std::optional<double> spacing;
    };

    ServicesPageSectionWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    static constexpr int kDefaultSpacing = 20;
};

} // namespace zanth
