/*
 * Opens the kit's sheets, popups, dialogs and snack bars through the overlay host. The show
 * methods build a content widget, pass it to the host with route options and return a task that
 * completes with the route's result once it closes. install() makes the object reachable from the
 * kit hooks, the screen hooks and the link hooks. Snack bars stand apart: they are not awaited,
 * and m_snack and m_snackTimer track the current one so that a new bar replaces it. Callbacks that
 * may run late hold a QPointer or weak_ptr and check it first.
 */
#include "zanth_modals.h"

#include "bottom_action_wrapper.h"
#include "bottom_sheet_swiper.h"
#include "copy_to_clipboard_button.h"
#include "zanth_action_button.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_kit_hooks.h"
#include "zanth_list_tile.h"
#include "zanth_modal_bottom_sheet_info.h"
#include "zanth_overlay_host.h"
#include "zanth_scroll_dialog.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/ui/theme/text_tones.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcModals, "lumo.kit.modals")

namespace zanth {

namespace {

constexpr QRgb kDividerColour = kModalsStyle.divider;
constexpr QRgb kLinkGrey = kModalsStyle.linkGrey;
constexpr QRgb kSuccessGreen = kModalsStyle.successGreen;
constexpr char32_t kCheckGlyph = 0xE87C;
constexpr int kSwiperGap = 8;
constexpr int kLinkButtonHeight = 56;
constexpr int kSnackBarFadeMs = 250;

// A line of one pixel, indented at both ends.
class Divider : public QWidget {
public:
    Divider(QColor colour, int indent) : m_colour(colour), m_indent(indent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The line is shortened on both sides: with an indent of 24 in a width of 360 it runs from
        // 24 to 336.
        painter.fillRect(rect().adjusted(m_indent, 0, -m_indent, 0), m_colour);
    }

private:
    QColor m_colour;
    int m_indent;
};

// The sheet's column: the drag handle centred with its gaps above and below.
QWidget* swiperRow(KitContext& kit) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, kSwiperGap, 0, kSwiperGap);
    layout->addWidget(new BottomSheetSwiper(kit), 0, Qt::AlignHCenter);
    return row;
}

// A text button of the link sheet: full width, 56 high, the large body style at weight 500.
InkSurface* linkButton(KitContext& kit, const QString& text, std::function<void()> onTap) {
    auto* button = new InkSurface;
    button->setObjectName(QStringLiteral("@idLinkAction"));
    button->setAccessibleName(text);
    button->setFixedHeight(kLinkButtonHeight);
    button->setOnTap(std::move(onTap));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(16, 0, 16, 0);
    auto* label = new TextView(text, kit.theme().text(TextRole::bodyLarge).withWeight(500));
    label->setAlignment(Qt::AlignHCenter);
    // The label covers most of the button, so it lets mouse events through; otherwise presses on
    // the text would not go straight to the InkSurface that carries the tap.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return button;
}

// The popup's box: the child on the sheet shape, with the handle above its edge when asked.
class PopupBox : public QWidget {
public:
    PopupBox(KitContext& kit, QWidget* child, bool swiper) {
        auto* layout = new QVBoxLayout(this);
        // With a handle, the surface starts 8 px lower, and resizeEvent puts the handle at the
        // very top, so it begins above the surface's edge.
        layout->setContentsMargins(0, swiper ? kSwiperGap : 0, 0, 0);
        ZanthSheetSurface::Settings surface;
        surface.content = child;
        surface.scrolls = false;
        m_surface = new ZanthSheetSurface(kit, surface);
        layout->addWidget(m_surface);
        if (swiper) {
            m_swiper = new BottomSheetSwiper(kit, this);
            m_swiper->raise();
        }
    }
    // Fills what the layer gives it (the part of the window's height).
    QSize sizeHint() const override { return QSize(0, QWIDGETSIZE_MAX / 2); }
    bool hasHeightForWidth() const override { return false; }

protected:
    // The handle is outside the layout and has to be centred again at each resize; without
    // showSwiper the pointer is null.
    void resizeEvent(QResizeEvent*) override {
        if (m_swiper)
            m_swiper->move((width() - m_swiper->width()) / 2, 0);
    }

private:
    ZanthSheetSurface* m_surface = nullptr;
    BottomSheetSwiper* m_swiper = nullptr;
};

} // namespace

// Only stores its arguments; nothing is reachable through the hooks until install() runs. links
// may be null, and copyLink, openLink and showLinkActions each have a fallback for that.
ZanthModals::ZanthModals(KitContext& kit, ZanthOverlayHost& host, helpers::LinkHelpers* links,
                         QObject* parent)
    : QObject(parent), m_kit(kit), m_host(host), m_links(links) {}

// Unregisters only if this object is still the registered service, so that a successor installed
// in the meantime stays in place.
ZanthModals::~ZanthModals() {
    if (ZanthKitHooks* hooks = ZanthKitHooks::of(m_kit); hooks && hooks->modalService() == this)
        hooks->setModalService(nullptr);
}

void ZanthModals::install(helpers::ScreenHooks& screen, helpers::LinkHooks& links) {
    if (ZanthKitHooks* hooks = ZanthKitHooks::of(m_kit))
        hooks->setModalService(this);
    // The lambdas below stay in the hook objects and may be called after this object is gone. They
    // then do nothing, and the alert's task completes at once.
    QPointer<ZanthModals> self(this);
    screen.showAlertDialog = [self](helpers::AlertDialogRequest request) -> QCoro::Task<void> {
        if (!self)
            co_return;
        ZanthAlertDialog::Settings settings;
        settings.title = request.title;
        settings.description = request.text;
        settings.confirmText = request.confirmText;
        settings.level = request.level;
        settings.format = request.format;
        auto showing = self->showAlertDialog(std::move(settings));
        co_await std::move(showing);
    };
    links.showSnackBar = [self](const QString& text, bool success) {
        if (!self)
            return;
        if (success)
            self->showZanthSuccessSnackBar(text);
        else
            self->showZanthSnackBar(text);
    };
    // The context is null because the method called ignores it; the sheet goes to the host held by
    // this object.
    links.offerCopy = [self](const QString& text, const QString& link) {
        if (self)
            self->showModalBottomSheetCopyToClipboard(nullptr, text, link, QStringLiteral("Ссылка не открылась"));
    };
}

// A QCoro task starts running when called, so the sheet is handed to the host before the caller
// awaits anything. Awaiting the task waits for the route to close and gives its result.
QCoro::Task<QVariant> ZanthModals::showSheet(ZanthSheetSurface::Settings surface, double maxHeightFactor) {
    OverlayRoute::Options options = m_host.sheetOptions();
    options.maxHeightFactor = maxHeightFactor;
    auto* content = new ZanthSheetSurface(m_kit, std::move(surface));
    const std::shared_ptr<OverlayRoute> route = m_host.show(content, options);
    auto waiting = route->result();
    co_return co_await std::move(waiting);
}

// Unlike showSheet, this lets the caller decide whether a tap on the barrier closes it, and wraps
// the child in a PopupBox that fills the allowed height instead of fitting the content.
QCoro::Task<QVariant> ZanthModals::showPopup(QWidget* child, PopupOptions options) {
    OverlayRoute::Options route = m_host.sheetOptions();
    route.maxHeightFactor = options.heightFactor;
    route.dismissOnBarrier = options.dismissOnBarrier;
    auto* box = new PopupBox(m_kit, child, options.showSwiper);
    const std::shared_ptr<OverlayRoute> shown = m_host.show(box, route);
    auto waiting = shown->result();
    co_return co_await std::move(waiting);
}

QCoro::Task<QVariant> ZanthModals::showZanthBottomSheet(QWidget* child) {
    ZanthSheetSurface::Settings surface;
    surface.content = child;
    return showSheet(std::move(surface));
}

QCoro::Task<void> ZanthModals::showActionsPopup(QList<ActionData> actions, ActionsOptions options) {
    // The list was taken by value, so the critical action can be appended without changing the
    // caller's copy. Being last, it gets the highest entry number: after two ordinary actions it
    // is ActionsPopupEntry-2.
    if (options.hasCritical)
        actions.push_back(ActionData{options.onCriticalTap, options.criticalText,
                                     QColor::fromRgba(m_kit.theme().pick(criticalText)), std::nullopt, std::nullopt});
    const ZanthTheme& theme = m_kit.theme();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(swiperRow(m_kit));
    // Dividers go between entries only: three actions get two lines.
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (i > 0)
            layout->addWidget(new Divider(QColor::fromRgba(kDividerColour), 24));
        const ActionData& action = actions[i];
        ZanthListTile::Settings tile;
        tile.value = action.title;
        TextStyle style = theme.text(TextRole::bodyLarge);
        if (action.color)
            style = style.withColour(*action.color);
        tile.valueTextStyle = style;
        tile.valueMaxLines = 2;
        tile.padding = QMargins(24, 16, 24, 16);
        tile.semanticLabelValue = action.semanticLabel;
        if (action.icon && !action.icon->isEmpty()) {
            const QColor colour = action.color.value_or(qcolor(theme.colors().icon));
            // The icon is text, of which the first code point is used. Converting to UCS-4 first
            // keeps a glyph outside the basic plane whole, where a single QChar would be half a
            // surrogate pair.
            tile.leading =
                new GlyphIcon(ZanthTheme::iconFamily(), action.icon->toUcs4().value(0), 18, colour);
            tile.indentLeading = 8;
        }
        // The tap handler has to be in the settings before the tile exists, yet it needs the tile
        // to find its sheet. The shared holder bridges that: it is empty when captured and filled
        // right after construction, and the QPointer inside turns null if the tile is destroyed.
        auto holder = std::make_shared<QPointer<QWidget>>();
        // Captured by reference in place of this, so the handler does not depend on the
        // ZanthModals object. The KitContext itself must outlive the sheet.
        KitContext& kit = m_kit;
        tile.onTap = [&kit, holder, onTap = action.onTap] {
            // The sheet goes first; the action runs on the page beneath.
            if (*holder)
                modalPop(kit, *holder);
            if (onTap)
                onTap();
        };
        auto* entry = new ZanthListTile(m_kit, tile);
        entry->setObjectName(QStringLiteral("ActionsPopupEntry-%1").arg(i));
        *holder = entry;
        layout->addWidget(entry);
    }
    ZanthSheetSurface::Settings surface;
    surface.content = column;
    auto showing = showSheet(std::move(surface));
    co_await std::move(showing);
}

// The synchronous entry for kit elements, which cannot await: it starts the coroutine overload
// below and returns.
void ZanthModals::showLinkActions(QWidget* context, const QString& link) {
    Q_UNUSED(context);
    spawn(this, showLinkActions(link), "ZanthModals::showLinkActions");
}

// The link is taken by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<void> ZanthModals::showLinkActions(QString link) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* shown =
        new TextView(link, m_kit.theme().text(TextRole::bodyLarge).withColour(QColor::fromRgba(kLinkGrey)));
    shown->setAlignment(Qt::AlignHCenter);
    shown->setMaxLines(2);
    shown->setEllipsis(true);
    shown->setObjectName(QStringLiteral("LinkActionsLink"));
    auto* linkBox = new QVBoxLayout;
    linkBox->setContentsMargins(24, 24, 24, 24);
    linkBox->addWidget(shown);
    layout->addLayout(linkBox);

    // Both buttons use the column to find the sheet they close. It may already have been dismissed
    // while the question about an external link was open, hence the QPointer.
    QPointer<QWidget> sheet(column);
    QPointer<ZanthModals> self(this);
    const QColor divider = qcolor(m_kit.theme().colors().divider);
    // A link that cannot be opened (the page's own, a "javascript:" one) is offered for copying
    // only: "Открыть" would ask to go to it and then do nothing.
    const bool openable = m_links ? m_links->canOpen(link) : helpers::hasSystemScheme(link);
    // A link to the current location is not offered for opening either, provided the
    // equalsToCurrentLocation callback is set. Copying is offered in all cases.
    if (openable && !(equalsToCurrentLocation && equalsToCurrentLocation(link))) {
        layout->addWidget(new Divider(divider, 0));
        layout->addWidget(linkButton(m_kit, QStringLiteral("Открыть"), [self, sheet, link] {
            if (!self)
                return;
            // The tap callback is synchronous, but an external link needs an answer from a dialog
            // first, so the work goes into a spawned task.
            spawn(
                self,
                [self, sheet, link]() -> QCoro::Task<void> {
                    // Internal links count as confirmed and skip the question. Without m_links no
                    // link is known to be internal, so the user is asked.
                    bool confirmed = self->m_links && self->m_links->isInternalLink(link);
                    if (!confirmed) {
                        auto asking = self->openExternalLink(QUrl(link.trimmed()));
                        confirmed = co_await std::move(asking);
                        // This object may have been destroyed while the dialog was open, so the
                        // pointer is checked again before any further use.
                        if (!self)
                            co_return;
                    }
                    if (confirmed)
                        self->openLink(link);
                    // Reached after a refusal as well: the link sheet closes whichever way the
                    // question was answered.
                    if (sheet)
                        modalPop(self->m_kit, sheet);
                },
                "ZanthModals::showLinkActions open");
        }));
    }
    layout->addWidget(new Divider(divider, 0));
    layout->addWidget(linkButton(m_kit, QStringLiteral("Скопировать ссылку"), [self, sheet, link] {
        if (!self)
            return;
        if (sheet)
            modalPop(self->m_kit, sheet);
        self->copyLink(link);
    }));
    layout->addSpacing(BottomActionWrapper::calculateBottomPadding(0));
    auto showing = showZanthBottomSheet(column);
    co_await std::move(showing);
}

// Asks before leaving for another site and names just the host, in capitals, not the path or
// query. Yields true only after confirmation.
QCoro::Task<bool> ZanthModals::openExternalLink(QUrl uri) {
    ZanthAlertDialog::Settings settings;
    settings.level = AlertLevel::attention;
    settings.format = AlertFormat::doubleButton;
    settings.title = QStringLiteral("Внимание!");
    settings.description = QStringLiteral("Вы уверенны, что хотите выполнить переход на внешний ресурс «") +
                           uri.host().toUpper() + QStringLiteral("»?");
    settings.confirmText = QStringLiteral("Перейти");
    settings.cancelText = QStringLiteral("Отмена");
    auto holder = std::make_shared<QPointer<QWidget>>();
    KitContext& kit = m_kit;
    // The third argument of modalPop becomes the route's result, which the awaiting code below
    // reads. The holder is filled once the dialog exists, as in showActionsPopup.
    settings.onConfirm = [&kit, holder] {
        if (*holder)
            modalPop(kit, *holder, true);
    };
    auto* dialog = new ZanthAlertDialog(m_kit, settings);
    *holder = dialog;
    auto showing = showDialog(dialog);
    const QVariant result = co_await std::move(showing);
    // A dialog closed without a result gives an invalid QVariant, which counts as a refusal.
    co_return result.isValid() && result.toBool();
}

void ZanthModals::showModalBottomSheetCopyToClipboard(QWidget* context, const QString& description,
                                                      const QString& url, const QString& title) {
    Q_UNUSED(context);
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Скопировать ссылку");
    button.height = 48;
    ZanthModalBottomSheetInfo::Settings info;
    info.title = title;
    info.text = description;
    // The address appears in the note row, which the info sheet leaves out when the string is
    // empty.
    info.note = url;
    info.ellipsisTitle = true;
    info.backButton = true;
    info.centredTitle = true;
    info.colour = qcolor(m_kit.theme().colors().background);
    info.roundedAction = true;
    info.actionTopPadding = 24;
    info.actionShadows = QList<BoxShadow>{boxShadow(kSheetStyle.infoActionShadow)};
    QPointer<ZanthModals> self(this);
    auto holder = std::make_shared<QPointer<QWidget>>();
    button.onTap = [self, holder, url] {
        if (!self)
            return;
        self->copyLink(url);
        if (*holder)
            modalPop(self->m_kit, *holder);
    };
    // The button has to exist before the sheet, since it is passed in through the settings; that
    // is why its tap handler reaches the sheet through the holder.
    info.actionButton = new ZanthActionButton(m_kit, button);
    auto* sheet = new ZanthModalBottomSheetInfo(m_kit, info);
    *holder = sheet;
    ZanthSheetSurface::Settings surface;
    surface.content = sheet;
    surface.colour = info.colour;
    auto showing = showSheet(std::move(surface));
    // The sheet is already on its way here; the spawned coroutine just waits for its end and drops
    // the result. A task can be moved but not copied, so it is moved into the lambda, which must
    // be mutable to move it out again.
    spawn(
        this, [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
        "ZanthModals::showModalBottomSheetCopyToClipboard");
}

QCoro::Task<QVariant> ZanthModals::showDialog(QWidget* content) {
    return showDialogOf(content, false);
}

QCoro::Task<QVariant> ZanthModals::showWindowDialog(QWidget* content) {
    return showDialogOf(content, true);
}

// Shared by showDialog and showWindowDialog, which differ only in outlivesPage. Escape closes the
// dialog by default, but a ZanthAlertDialog overrides that, the barrier behaviour and the backdrop
// with its own settings, so these must be applied after the defaults and before show().
QCoro::Task<QVariant> ZanthModals::showDialogOf(QWidget* content, bool forWindow) {
    OverlayRoute::Options options = m_host.dialogOptions();
    options.outlivesPage = forWindow;
    // As the toolkit's dialog route: Escape that the dialog leaves alone closes it.
    options.dismissOnEscape = true;
    if (const auto* alert = qobject_cast<const ZanthAlertDialog*>(content)) {
        options.backdrop = alert->settings().backdropDecoration;
        if (const QString& picture = alert->settings().backdropPicture; !picture.isEmpty())
            options.backdropPicture = QImage(QStringLiteral(":/") + picture);
        options.dismissOnEscape = alert->settings().closeOnEscape;
        options.dismissOnBarrier = alert->settings().barrierDismissible;
    }
    const std::shared_ptr<OverlayRoute> route = m_host.show(content, options);
    // Moved after show() so that key presses go to the dialog and not to the page beneath.
    content->setFocus(Qt::OtherFocusReason);
    auto waiting = route->result();
    co_return co_await std::move(waiting);
}

QCoro::Task<QVariant> ZanthModals::showAlertDialog(ZanthAlertDialog::Settings settings) {
    return showDialog(new ZanthAlertDialog(m_kit, std::move(settings)));
}

QCoro::Task<QVariant> ZanthModals::showScrollDialog(QList<QWidget*> children) {
    OverlayRoute::Options options = m_host.dialogOptions();
    // The dialog places itself within the window's insets.
    options.kind = OverlayRoute::Kind::free;
    options.dismissOnEscape = true;
    const std::shared_ptr<OverlayRoute> route =
        m_host.show(new ZanthScrollDialog(m_kit, std::move(children)), options);
    auto waiting = route->result();
    co_return co_await std::move(waiting);
}

// Builds the settings without showing anything, so callers can still adjust them, as
// failureDialogAction does with the button text. The copy button is a new widget on each call, so
// one result serves one dialog.
ZanthAlertDialog::Settings ZanthModals::failureDialog(const QString& error, const QString& requestId) {
    ZanthAlertDialog::Settings settings;
    settings.title = QStringLiteral("Произошла ошибка");
    settings.description = error;
    settings.copyButton = new CopyToClipboardButton(m_kit, requestId, QStringLiteral("x-request-id"));
    settings.confirmText = QStringLiteral("Хорошо");
    settings.level = AlertLevel::error;
    settings.format = AlertFormat::singleButton;
    return settings;
}

QCoro::Task<void> ZanthModals::showFailureDialog(QString error, QString requestId) {
    auto showing = showAlertDialog(failureDialog(error, requestId));
    co_await std::move(showing);
}

namespace {
constexpr char32_t kErrorSnackGlyph = 0xE801;
} // namespace

void ZanthModals::showZanthSnackBar(const QString& text, SnackBarOptions options) {
    // Has to come first: m_snack is overwritten further down, and the old bar could then no longer
    // be reached from here.
    removeCurrentSnackBar();
    QPointer<ZanthModals> self(this);
    ZanthSnackBar::Settings bar;
    bar.text = text;
    bar.backgroundColour = options.backgroundColour;
    bar.borderRadius = options.borderRadius;
    bar.duration = std::chrono::duration_cast<std::chrono::milliseconds>(showTime(options.delay));
    // Kept unless the check below finds both the long display time and the default icon; an error
    // bar with an icon of its own keeps it.
    bar.iconData = options.iconData;
    // Error texts come with the long display time; the default thumbs-up would cheer them on.
    if (options.delay == SnackbarDuration::debugMode && options.iconData == SnackBarOptions{}.iconData)
        bar.iconData = kErrorSnackGlyph;
    bar.leading = options.leading;
    // Asked anew for each bar, so the distance fits the moment it is shown; without the callback
    // the bar's own default applies.
    if (m_snackBottomDistance)
        bar.bottomDistance = m_snackBottomDistance();
    bar.padding = options.padding;
    bar.showCloseButton = options.showCloseButton;
    bar.textStyle = m_kit.theme().text(TextRole::bodyLarge).withColour(qcolor(m_kit.theme().colors().white));
    bar.onClose = [self] {
        if (self)
            self->removeCurrentSnackBar();
    };
    // The bar goes before the action runs, so a bar opened by the action is not the one removed.
    // The action runs even if this object is gone, since it was copied into the handler.
    if (options.onPressed) {
        auto onPressed = options.onPressed;
        bar.onTap = [self, onPressed] {
            if (self)
                self->removeCurrentSnackBar();
            onPressed();
        };
    }
    auto* widget = new ZanthSnackBar(m_kit, bar);
    // Starts from fresh options, not the host's sheet or dialog ones: the bar is not modal,
    // ignores the barrier and spans the bottom edge, leaving the page usable.
    OverlayRoute::Options route;
    route.kind = OverlayRoute::Kind::free;
    route.modal = false;
    route.dismissOnBarrier = false;
    route.placement = Qt::AlignBottom | Qt::AlignJustify;
    route.fadeMs = kSnackBarFadeMs;
    const std::shared_ptr<OverlayRoute> shown = m_host.show(widget, route);
    m_snack = shown;
    // The timer is tied to this very bar through a weak pointer, so it can't close a later one,
    // nor does it keep a removed route alive. It uses close(), where removeCurrentSnackBar uses
    // closeNow() to skip the fade.
    std::weak_ptr<OverlayRoute> weak = shown;
    m_snackTimer = timers::singleShot(widget->duration(), [weak] {
        if (const auto open = weak.lock())
            open->close();
    });
}

void ZanthModals::showZanthSuccessSnackBar(const QString& text) {
    auto* box = new QWidget;
    box->setFixedSize(28, 28);
    box->setContentsMargins(0, 0, 3, 0);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* mark = new InkSurface;
    Decoration white;
    white.fill = qcolor(m_kit.theme().colors().white);
    white.radii = CornerRadii::all(8);
    mark->setDecoration(white);
    auto* markLayout = new QHBoxLayout(mark);
    markLayout->setContentsMargins(8, 8, 8, 8);
    // The glyph of 12 px with 8 px margins above and below adds up to the 28 px height of the box.
    markLayout->addWidget(
        new GlyphIcon(ZanthTheme::iconFamily(), kCheckGlyph, 12, qcolor(m_kit.theme().colors().brandGreen)));
    layout->addWidget(mark);
    SnackBarOptions options;
    options.backgroundColour = QColor::fromRgba(kSuccessGreen);
    options.padding = 16;
    options.borderRadius = CornerRadii::all(12);
    options.showCloseButton = true;
    options.leading = box;
    // Handing over to the general method keeps the one-bar rule and the timer the same for success
    // messages; only the look differs.
    showZanthSnackBar(text, options);
}

// May be called with no bar on screen: the timer and the route are both allowed to be empty. It
// also serves the close button and the tap handler.
void ZanthModals::removeCurrentSnackBar() {
    m_snackTimer.reset();
    // Removed, not hidden: the bar goes without fading, also one that is fading out.
    if (const auto open = m_snack.lock())
        open->closeNow();
    m_snack.reset();
}

// Null when there is no bar, and also when its route still exists but is no longer open.
ZanthSnackBar* ZanthModals::currentSnackBar() const {
    const auto open = m_snack.lock();
    return open && open->isOpen() ? qobject_cast<ZanthSnackBar*>(open->content()) : nullptr;
}

// With LinkHelpers present the copying is left wholly to it; the message below belongs to the
// fallback.
void ZanthModals::copyLink(const QString& link) {
    if (m_links) {
        m_links->copyToClipboard(link);
        return;
    }
    m_kit.copyToClipboard(link);
    showZanthSnackBar(QStringLiteral("Скопировано в буфер обмена"));
}

// Opens without asking. Confirmation for external links is the caller's duty, as in
// showLinkActions.
void ZanthModals::openLink(const QString& link) {
    if (m_links)
        m_links->launchUrl(link, std::nullopt, true);
    else
        kit_hooks::launchUrl(m_kit, link);
}

// Returns an action that can outlive the modals object: it holds a QPointer and completes without
// a dialog once that is null. Fresh settings are built per call, with confirmText replacing the
// default button text.
std::function<QCoro::Task<void>(QString, QString)> failureDialogAction(ZanthModals* modals, QString confirmText) {
    return [modals = QPointer<ZanthModals>(modals), confirmText](QString error, QString requestId) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog = modals->failureDialog(error, requestId);
        dialog.confirmText = confirmText;
        auto showing = modals->showAlertDialog(dialog);
        co_await std::move(showing);
    };
}

} // namespace zanth
