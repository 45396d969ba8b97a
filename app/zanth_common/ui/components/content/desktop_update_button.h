#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <vector>

namespace zanth {

class InkSurface;
class TextView;
class WindowsUpdateState;

// The banner at the foot of the desktop layout: a new version on offer, the download's progress,
// the installation once the file is there, or a retry after a failure. It takes no space while
// no update is available. The store is not owned.
class DesktopUpdateButton : public QWidget {
    Q_OBJECT
public:
    enum class Part { none, availableUpdate, downloadingFile, fileDownloaded, error };
    static constexpr int kHeight = 82;

    DesktopUpdateButton(KitContext& kit, WindowsUpdateState& state, QWidget* parent = nullptr);

    Part part() const { return m_part; }
    QString title() const;
    QString subtitle() const;
    bool isTappable() const;
    QColor bannerColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void tap();

    KitContext& m_kit;
    QPointer<WindowsUpdateState> m_state;
    Part m_part = Part::none;
    InkSurface* m_surface = nullptr;
    TextView* m_title = nullptr;
    TextView* m_subtitle = nullptr;
    std::vector<QPropertyNotifier> m_notifiers;
};

} // namespace zanth
