/*
 * Keeps the current theme, the optimized-graphics flag and the copy hook that kit elements read,
 * and signals when the theme changes. While a followed store exists, its flag wins over the fixed
 * one.
 */
#include "kit_context.h"

#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zanth {

KitContext::KitContext(Brightness brightness, QObject* parent)
    : QObject(parent), m_theme(&ZanthTheme::of(brightness)) {}

KitContext::~KitContext() = default;

void KitContext::setBrightness(Brightness brightness) {
    const ZanthTheme* theme = &ZanthTheme::of(brightness);
    // Themes are compared by address, so no signal goes out when of() returns the one already
    // held.
    if (theme == m_theme)
        return;
    m_theme = theme;
    Q_EMIT themeChanged();
}

bool KitContext::optimizedGraphics() const {
    if (m_optimizedState)
        return m_optimizedState->enable();
    return m_optimized;
}

void KitContext::followOptimizedGraphics(WindowsOptimizedGraphicsModeState* state) {
    m_optimizedState = state;
}

void KitContext::setOptimizedGraphics(bool on) {
    // A store still followed would win in optimizedGraphics() and hide the fixed flag.
    m_optimizedState = nullptr;
    m_optimized = on;
}

void KitContext::copyToClipboard(const QString& text) const {
    if (m_copy) {
        m_copy(text);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace zanth
