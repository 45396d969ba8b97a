/*
 * Ties overlay store entries and the kit's dialogs and sheets to one overlay layer. Inserting an
 * entry runs its builder, shows the widget as a route and leaves the entry a weak reference,
 * through which it later closes or queries that route. Closing from inside content goes the other
 * way, up the parent chain to the layer.
 */
#include "zanth_overlay_host.h"

#include "zanth_kit_hooks.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOverlayHost, "lumo.kit.overlay")

namespace zanth {

namespace {

OverlayRoute::Options entryOptions() {
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.dismissOnBarrier = false;
    return options;
}

} // namespace

WidgetOverlayEntry::WidgetOverlayEntry(Builder builder, std::optional<OverlayRoute::Options> options)
    : m_builder(std::move(builder)), m_options(options.value_or(entryOptions())) {
    // The overlay store's entries belong to the window: they stay until they are removed.
    m_options.outlivesPage = true;
}

// Resetting the reference makes a second call do nothing, and content() returns null from then on.
void WidgetOverlayEntry::remove() {
    if (const auto route = m_route.lock())
        route->close();
    m_route.reset();
}

bool WidgetOverlayEntry::isShown() const {
    const auto route = m_route.lock();
    return route && route->isOpen();
}

QWidget* WidgetOverlayEntry::content() const {
    const auto route = m_route.lock();
    return route ? route->content() : nullptr;
}

ZanthOverlayHost::ZanthOverlayHost(KitContext& kit, QWidget* window) : OverlayLayer(window), m_kit(kit) {
    setReducedMotion([this] { return m_kit.optimizedGraphics(); });
}

void ZanthOverlayHost::insert(OverlayEntry& entry) {
    auto* widgetEntry = dynamic_cast<WidgetOverlayEntry*>(&entry);
    if (!widgetEntry) {
        qCWarning(lcOverlayHost) << "an overlay entry without an element is not shown";
        return;
    }
    // An entry with an empty builder is treated like one whose builder returned null: a warning,
    // and no route.
    QWidget* content = widgetEntry->m_builder ? widgetEntry->m_builder() : nullptr;
    if (!content) {
        qCWarning(lcOverlayHost) << "an overlay entry built no element";
        return;
    }
    widgetEntry->m_route = show(content, widgetEntry->m_options);
}

OverlayRoute::Options ZanthOverlayHost::dialogOptions() const {
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::dialog;
    options.barrier = qcolor(m_kit.theme().colors().barrier);
    options.blurSigma = kDialogSigma;
    return options;
}

// Starts from the dialog options, so sheets share their barrier colour and blur.
OverlayRoute::Options ZanthOverlayHost::sheetOptions() const {
    OverlayRoute::Options options = dialogOptions();
    options.kind = OverlayRoute::Kind::sheet;
    options.dismissOnEscape = true;
    return options;
}

// The search starts at the widget itself and stops at the nearest layer; a null widget goes
// straight to the kit hooks.
void modalPop(const KitContext& kit, QWidget* from, const QVariant& result) {
    for (QWidget* up = from; up; up = up->parentWidget()) {
        if (auto* layer = qobject_cast<OverlayLayer*>(up)) {
            layer->pop(from, result);
            return;
        }
    }
    kit_hooks::pop(kit, from);
}

} // namespace zanth
