#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include "zanth_common/models/version.h"
#include "zanth_common/stores/desktop/desktop_update_state.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <vector>

namespace zanth {

class InkSurface;
class TextView;

// The banner at the foot of the desktop layout: a new version on offer, the download's progress,
// the installation once the file is there, or a retry after a failure. It takes no space while
// no update is available. The store is not owned.
class DesktopUpdateButton : public QWidget {
    Q_OBJECT
public:
    enum class Part { none, availableUpdate, downloadingFile, fileDownloaded, error };
    static constexpr int kHeight = 82;

    // What the banner reads and calls; of() takes them from the app-wide update store.
    struct Source {
        QBindable<bool> isUpdateAvailable;
        QBindable<std::optional<UpdateStatus>> updateStatus;
        QBindable<std::optional<Version>> updateVersion;
        QBindable<int> fileDownloadProgress;
        QBindable<QString> errorMessage;
        std::function<void()> startDownloading;
        std::function<void()> startInstalling;
        static Source of(WindowsUpdateState& state);
    };

    DesktopUpdateButton(KitContext& kit, WindowsUpdateState& state, QWidget* parent = nullptr);
    DesktopUpdateButton(KitContext& kit, Source source, QWidget* parent = nullptr);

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
    Source m_source;
    Part m_part = Part::none;
    InkSurface* m_surface = nullptr;
    TextView* m_title = nullptr;
    TextView* m_subtitle = nullptr;
};

} // namespace zanth
