#pragma once

#include "kit_context.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <functional>
#include <memory>

namespace zanth {

// An app-wide layer for the overlay store: its element is built when the host inserts it.
class WidgetOverlayEntry : public OverlayEntry {
public:
    using Builder = std::function<QWidget*()>;

    // By default the element fills the window above everything, without a barrier of its own.
    explicit WidgetOverlayEntry(Builder builder, std::optional<OverlayRoute::Options> options = std::nullopt);

    void remove() override;
    bool isShown() const;
    QWidget* content() const;

private:
    friend class ZanthOverlayHost;
    Builder m_builder;
    OverlayRoute::Options m_options;
    std::weak_ptr<OverlayRoute> m_route;
};

// The one overlay layer of the main window, in the kit's colours: dialogs and sheets on the
// theme's barrier over the page blurred with sigma 10 (none in the optimized mode, where slides
// also end at once), and the overlay store's entries.
class ZanthOverlayHost : public OverlayLayer, public OverlayHost {
    Q_OBJECT
public:
    static constexpr double kDialogSigma = 10;

    ZanthOverlayHost(KitContext& kit, QWidget* window);

    void insert(OverlayEntry& entry) override;

    OverlayRoute::Options dialogOptions() const;
    OverlayRoute::Options sheetOptions() const;

private:
    KitContext& m_kit;
};

// Closes the overlay layer holding the widget with the result; a widget on no layer hands over to
// the router's pop (the kit hooks).
void modalPop(const KitContext& kit, QWidget* from, const QVariant& result = {});

} // namespace zanth
