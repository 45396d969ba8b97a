/*
 * Shows one layer at a time: showOverlay() first sends the old layer through removeOverlay(), then
 * records the new one and asks the source for a host to insert it into.
 */
#include "zanth_overlay_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <stdexcept>

namespace zanth {

ZanthOverlayStateBase::ZanthOverlayStateBase(HostSource host) : m_host(std::move(host)) {
    if (!m_host)
        throw std::invalid_argument("ZanthOverlayState needs the source of its overlay host");
}

void ZanthOverlayStateBase::showOverlay(std::shared_ptr<OverlayEntry> entry, OnRemove onRemove) {
    // Observers see a replaced layer as one change.
    PropertyBatch batch;
    if (currentEntry())
        removeOverlay();
    // Stored only after removeOverlay(), which would otherwise run the new layer's callback for
    // the old one.
    m_onRemove = std::move(onRemove);
    setCurrentEntry(entry);
    // Without a host the entry is still recorded and counts as open, but m_inserted stays false.
    OverlayHost* host = m_host();
    if (entry && host) {
        host->insert(*entry);
        m_inserted = true;
    }
}

void ZanthOverlayStateBase::removeOverlay() {
    if (const auto entry = currentEntry(); entry && m_inserted)
        entry->remove();
    m_inserted = false;
    setCurrentEntry(nullptr);
    // Dropped before it runs, so that it runs once even if it opens another layer.
    if (OnRemove callback = std::exchange(m_onRemove, {}))
        callback();
}

ZanthOverlayState::ZanthOverlayState(HostSource host, QObject* parent)
    : QObject(parent), ZanthOverlayStateBase(std::move(host)) {
    reserveBindingStorage(this, m_currentOverlayEntry, m_isOverlayOpen);
    // A direct write to m_isOverlayOpen would drop this binding, and the flag would stop following
    // the entry.
    m_isOverlayOpen.setBinding([this] { return m_currentOverlayEntry.value() != nullptr; });
}

} // namespace zanth
