#pragma once

#include "zanth_common/ui/primitives/shimmer_clock.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace zanth {

class WindowsOptimizedGraphicsModeState;

// What every kit element reads besides its own settings: the theme, the optimized-graphics flag
// and the few outward hooks. The composition root makes one and hands it to the screens; tests
// and the gallery make their own. It outlives the elements that hold it.
class KitContext : public QObject {
    Q_OBJECT
public:
    explicit KitContext(Brightness brightness = Brightness::light, QObject* parent = nullptr);
    ~KitContext() override;

    const ZanthTheme& theme() const { return *m_theme; }
    void setBrightness(Brightness brightness);

    // Read when an effect starts: blur, shimmer, press scale and fades are still while it is on.
    bool optimizedGraphics() const;
    // The store's flag from now on (it must outlive this context, or be destroyed first).
    void followOptimizedGraphics(WindowsOptimizedGraphicsModeState* state);
    // A fixed flag, for tests and the gallery; replaces the store.
    void setOptimizedGraphics(bool on);

    // The sheen all skeletons share.
    ShimmerClock& shimmerClock() { return m_shimmer; }

    using CopyText = std::function<void(const QString& text)>;
    // By default the system clipboard.
    void setCopyToClipboard(CopyText copy) { m_copy = std::move(copy); }
    void copyToClipboard(const QString& text) const;

Q_SIGNALS:
    // Elements repaint in the new colours.
    void themeChanged();

private:
    const ZanthTheme* m_theme;
    QPointer<WindowsOptimizedGraphicsModeState> m_optimizedState;
    bool m_optimized = false;
    CopyText m_copy;
    ShimmerClock m_shimmer;
};

} // namespace zanth
