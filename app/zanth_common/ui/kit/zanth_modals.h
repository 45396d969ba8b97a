#pragma once

#include "kit_context.h"
#include "zanth_alert_dialog.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/utils/timers.h"
#include "zanth_modal_service.h"
#include "zanth_sheet_surface.h"
#include "zanth_snack_bar.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

namespace zanth {

class OverlayRoute;
class ZanthOverlayHost;

namespace helpers {
class LinkHelpers;
struct LinkHooks;
struct ScreenHooks;
} // namespace helpers

// The routines through which screens show transient surfaces: sheets, the actions sheet, the link
// sheets, dialogs and snack bars, all on the one overlay host of the window. Each returns a task of
// what the surface is closed with; a barrier tap, a drag down or Escape close a sheet without a
// value. Surfaces close from inside with modalPop.
class ZanthModals : public QObject, public ZanthModalService {
    Q_OBJECT
public:
    // The host must outlive this object; links may be null (links then open through the kit hooks
    // and copying uses the kit's clipboard).
    ZanthModals(KitContext& kit, ZanthOverlayHost& host, helpers::LinkHelpers* links = nullptr,
                QObject* parent = nullptr);
    ~ZanthModals() override;

    // Fills the hooks that show dialogs and the copy confirmation with these routines.
    // Also becomes the modal service of the kit's hooks, when the kit has them.
    void install(helpers::ScreenHooks& screen, helpers::LinkHooks& links);

    // Whether the link is the page shown now; the link sheet then offers no "Открыть".
    std::function<bool(const QString& link)> equalsToCurrentLocation;

    struct PopupOptions {
        double heightFactor = 0.9;
        bool showSwiper = false;
        // Off: a tap beside the popup leaves it open.
        bool dismissOnBarrier = true;
    };
    QCoro::Task<QVariant> showPopup(QWidget* child, PopupOptions options);
    QCoro::Task<QVariant> showPopup(QWidget* child) { return showPopup(child, PopupOptions{}); }
    // The child in a scrolling sheet as high as it needs, up to the window.
    QCoro::Task<QVariant> showZanthBottomSheet(QWidget* child);
    // A sheet of the given shape holding the content; the base of the routines' sheets.
    QCoro::Task<QVariant> showSheet(ZanthSheetSurface::Settings surface, double maxHeightFactor = 1.0);

    struct ActionsOptions {
        QString criticalText = QStringLiteral("Отмена");
        bool hasCritical = true;
        std::function<void()> onCriticalTap;
    };
    static constexpr QRgb kCriticalColour = kModalsStyle.critical;
    // Completes when the sheet closed (after the tapped entry's action ran).
    QCoro::Task<void> showActionsPopup(QList<ActionData> actions, ActionsOptions options);
    QCoro::Task<void> showActionsPopup(QList<ActionData> actions) {
        return showActionsPopup(std::move(actions), ActionsOptions{});
    }

    // Offers to open or copy the link; completes when the sheet closed.
    QCoro::Task<void> showLinkActions(QString link);
    void showLinkActions(QWidget* context, const QString& link) override;
    // Asks before an external link is opened: true only on "Перейти".
    QCoro::Task<bool> openExternalLink(QUrl uri);

    void showModalBottomSheetCopyToClipboard(QWidget* context, const QString& description, const QString& url,
                                             const QString& title) override;

    // A dialog layer over the blurred page; the task ends with what it was closed with.
    QCoro::Task<QVariant> showDialog(QWidget* content);
    // As showDialog, for a notice of the window as a whole rather than of the page beneath: it
    // stays when that page goes.
    QCoro::Task<QVariant> showWindowDialog(QWidget* content);
    QCoro::Task<QVariant> showAlertDialog(ZanthAlertDialog::Settings settings);
    // The scrolling dialog of elements over the blurred page; takes the children.
    QCoro::Task<QVariant> showScrollDialog(QList<QWidget*> children);
    // The standard dialog of a failed call: the error and its request id, which the user can copy.
    ZanthAlertDialog::Settings failureDialog(const QString& error, const QString& requestId);
    QCoro::Task<void> showFailureDialog(QString error, QString requestId) override;

    struct SnackBarOptions {
        std::optional<QColor> backgroundColour;
        std::optional<CornerRadii> borderRadius;
        SnackbarDuration delay = SnackbarDuration::primary;
        std::optional<char32_t> iconData = char32_t(0xE808);
        QWidget* leading = nullptr; // taken
        std::function<void()> onPressed;
        std::optional<double> padding;
        bool showCloseButton = false;
    };
    // Replaces the snack bar shown now, at once.
    void showZanthSnackBar(const QString& text, SnackBarOptions options);
    void showZanthSnackBar(const QString& text) { showZanthSnackBar(text, SnackBarOptions{}); }
    void showZanthSuccessSnackBar(const QString& text);
    void removeCurrentSnackBar();
    // Where a new snack bar keeps from the window's bottom edge (none: its own 16).
    void setSnackBottomDistance(std::function<std::optional<int>()> distance) {
        m_snackBottomDistance = std::move(distance);
    }
    ZanthSnackBar* currentSnackBar() const;

    ZanthOverlayHost& host() const { return m_host; }

private:
    QCoro::Task<QVariant> showDialogOf(QWidget* content, bool forWindow);
    std::function<std::optional<int>()> m_snackBottomDistance;
    void copyLink(const QString& link);
    void openLink(const QString& link);

    KitContext& m_kit;
    ZanthOverlayHost& m_host;
    helpers::LinkHelpers* m_links;
    std::weak_ptr<OverlayRoute> m_snack;
    TimerPtr m_snackTimer;
};

// A screen's error callback: the standard failure dialog with the given button; nothing once the
// modals are gone.
std::function<QCoro::Task<void>(QString error, QString requestId)> failureDialogAction(ZanthModals* modals,
                                                                                       QString confirmText);

} // namespace zanth
