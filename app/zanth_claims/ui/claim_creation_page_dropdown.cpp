/*
 * Wraps a ZanthDropdown in a field of fixed height, handing the settings over once at construction
 * and keeping no copy of them.
 */
#include "claim_creation_page_dropdown.h"

#include "zanth_common/ui/components/zanth_dropdown.h"

#include <QVBoxLayout>

namespace zanth::claims {

ClaimCreationPageDropdown::ClaimCreationPageDropdown(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    // The wrapper's own policy has to follow isExpanded too, since an outer layout sees this
    // widget and not the dropdown inside it.
    setSizePolicy(settings.isExpanded ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ZanthDropdown::Settings drop;
    drop.items = std::move(settings.options);
    drop.value = std::move(settings.value);
    drop.hint = std::move(settings.hint);
    drop.isExpanded = settings.isExpanded;
    drop.isDisabled = settings.isDisabled;
    drop.onChanged = std::move(settings.onChanged);
    m_dropdown = new ZanthDropdown(kit, std::move(drop), this);
    m_dropdown->setFixedHeight(kHeight);
    layout->addWidget(m_dropdown);
    // Focus given to the wrapper goes to the dropdown.
    setFocusProxy(m_dropdown);
}

} // namespace zanth::claims
