/*
 * Shows the state of a desktop update as a banner whose tap downloads, installs or retries. Source
 * bundles the observed values with the two actions, which keeps the widget itself independent of
 * WindowsUpdateState. A change in an observed value leads to refresh, which works out m_part from
 * the source and then restyles and lays out the banner. The texts, the colour, the size hints and
 * the tap all go by m_part, so refresh has to set it before it uses them.
 */
#include "desktop_update_button.h"

#include "zanth_common/stores/desktop/desktop_update_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

// The actions hold a guarded pointer and do nothing once the state is gone. The bindables refer to
// properties inside the state, so it has to outlive a button that reads them.
DesktopUpdateButton::Source DesktopUpdateButton::Source::of(WindowsUpdateState& state) {
    QPointer<WindowsUpdateState> guarded(&state);
    const auto run = [guarded](bool install) {
        if (!guarded)
            return;
        spawn(
            guarded,
            [guarded, install]() -> QCoro::Task<void> {
                // The task checks the pointer for itself, so it doesn't depend on when spawn runs
                // it.
                if (!guarded)
                    co_return;
                if (install) {
                    auto installing = guarded->startInstalling();
                    co_await std::move(installing);
                } else {
                    auto downloading = guarded->startDownloading();
                    co_await std::move(downloading);
                }
            },
            "DesktopUpdateButton::tap");
    };
    // The values go into Source by position, so their order matters.
    return {state.bindableIsUpdateAvailable(),
            state.bindableUpdateStatus(),
            state.bindableUpdateVersion(),
            state.bindableFileDownloadProgress(),
            state.bindableErrorMessage(),
            [run] { run(false); },
            [run] { run(true); }};
}

DesktopUpdateButton::DesktopUpdateButton(KitContext& kit, WindowsUpdateState& state, QWidget* parent)
    : DesktopUpdateButton(kit, Source::of(state), parent) {}

DesktopUpdateButton::DesktopUpdateButton(KitContext& kit, Source source, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_source(std::move(source)) {
    setObjectName(QStringLiteral("desktopUpdateButton"));
    m_surface = new InkSurface(this);
    m_title = new TextView(m_surface);
    m_subtitle = new TextView(m_surface);
    m_title->setAlignment(Qt::AlignHCenter);
    m_subtitle->setAlignment(Qt::AlignHCenter);
    // The texts lie over the surface that handles the tap; without this they would take the clicks
    // made on them.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Drawn at once and again after each change of any of them.
    const auto refreshed = [this](const auto&) { refresh(); };
    // The new value itself is dropped, as refresh reads everything from the source, whichever
    // value changed. The surface and the texts must exist by now because the first draw happens
    // during bind.
    bind(this, m_source.isUpdateAvailable, refreshed);
    bind(this, m_source.updateStatus, refreshed);
    bind(this, m_source.updateVersion, refreshed);
    bind(this, m_source.fileDownloadProgress, refreshed);
    bind(this, m_source.errorMessage, refreshed);
}

QString DesktopUpdateButton::title() const {
    switch (m_part) {
    case Part::none:
        return {};
    case Part::downloadingFile:
        return QStringLiteral("Идет загрузка файла %1%").arg(m_source.fileDownloadProgress.value());
    case Part::error:
        // The server's text is plain and may be long: two lines at most.
        return QStringLiteral("Произошла ошибка. ") + m_source.errorMessage.value();
    case Part::fileDownloaded:
        return QStringLiteral("Обновление загруженно");
    case Part::availableUpdate:
        // The version may be null; the placeholder then becomes an empty string.
        return QStringLiteral("Новая версия %1 доступна")
            .arg(m_source.updateVersion.value() ? m_source.updateVersion.value()->toString() : QString());
    }
    return {};
}

QString DesktopUpdateButton::subtitle() const {
    switch (m_part) {
    case Part::error:
        return QStringLiteral("Нажмите чтобы повторить");
    case Part::fileDownloaded:
        return QStringLiteral("Нажмите чтобы установить");
    case Part::availableUpdate:
        return QStringLiteral("Нажмите чтобы скачать обновление");
    case Part::none:
    case Part::downloadingFile:
        break;
    }
    return {};
}

// Has to agree with subtitle: the parts that can be tapped are just those whose subtitle invites a
// tap.
bool DesktopUpdateButton::isTappable() const {
    return m_part != Part::none && m_part != Part::downloadingFile;
}

QColor DesktopUpdateButton::bannerColour() const {
    return qcolor(m_part == Part::error ? m_kit.theme().colors().errorRed
                                        : m_kit.theme().colors().brandGreen);
}

void DesktopUpdateButton::refresh() {
    Part part = Part::none;
    // Availability comes first: while it is false or has no valid binding, the banner stays hidden
    // whatever the status says.
    if (m_source.isUpdateAvailable.isValid() && m_source.isUpdateAvailable.value()) {
        // A missing status, like one not named below, ends in availableUpdate and so offers the
        // download. Both error statuses share one part, and tap tells them apart.
        const auto status = m_source.updateStatus.isValid() ? m_source.updateStatus.value() : std::nullopt;
        if (status == UpdateStatus::downloadingFile)
            part = Part::downloadingFile;
        else if (status == UpdateStatus::downloadError || status == UpdateStatus::installingError)
            part = Part::error;
        else if (status == UpdateStatus::fileDownloaded)
            part = Part::fileDownloaded;
        else
            part = Part::availableUpdate;
    }
    m_part = part;
    const TextStyle white = m_kit.theme().text(TextRole::bodyLarge).withColour(Qt::white);
    switch (part) {
    case Part::downloadingFile:
        m_title->setStyle(white.withSize(14));
        break;
    case Part::error:
        m_title->setStyle(white.withSize(14).withLineHeight(1.167));
        break;
    default:
        m_title->setStyle(white.withSize(16).withLineHeight(1.5));
        break;
    }
    // Two error lines take about 2 * 14 * 1.167 = 33 px, with a 16 px subtitle line below them.
    m_title->setMaxLines(part == Part::error ? 2 : 1);
    m_title->setEllipsis(true);
    m_subtitle->setStyle(white.withSize(12).withLineHeight(1.333));
    m_title->setText(title());
    m_subtitle->setText(subtitle());
    m_subtitle->setVisible(!subtitle().isEmpty());
    Decoration look;
    look.fill = bannerColour();
    m_surface->setDecoration(look);
    // The surface is kept from state to state, so an earlier handler has to be cleared, or a tap
    // during a download would still run it.
    if (isTappable())
        m_surface->setOnTap([this] { tap(); });
    else
        m_surface->setOnTap({});
    m_surface->setVisible(part != Part::none);
    // Height 0 makes the hidden banner take no room in its layout.
    setFixedHeight(part == Part::none ? 0 : kHeight);
    updateGeometry();
    // Qt sends a resize event only when the size changes, but new texts can need a new layout at
    // the same height. The null is fine because resizeEvent doesn't read its argument.
    resizeEvent(nullptr);
}

void DesktopUpdateButton::tap() {
    // A retry repeats the step that failed: installingError installs again, downloadError
    // downloads again. The status can be read without a validity check, as the error part comes
    // only from a valid one.
    const bool install =
        m_part == Part::fileDownloaded ||
        (m_part == Part::error && m_source.updateStatus.value() == UpdateStatus::installingError);
    // A local copy, so the function stays alive through the call even if the call leads to this
    // button being deleted.
    const auto action = install ? m_source.startInstalling : m_source.startDownloading;
    if (action)
        action();
}

QSize DesktopUpdateButton::sizeHint() const {
    // The 360 px width is only a preference; minimumSizeHint lets the banner shrink to any width.
    return m_part == Part::none ? QSize(0, 0) : QSize(360, kHeight);
}

QSize DesktopUpdateButton::minimumSizeHint() const {
    return m_part == Part::none ? QSize(0, 0) : QSize(0, kHeight);
}

void DesktopUpdateButton::resizeEvent(QResizeEvent*) {
    m_surface->setGeometry(rect());
    const int w = std::max(0, width() - 24);
    const int th = m_title->heightForWidth(w);
    // isHidden reflects the explicit setVisible(false) from refresh. isVisible would also be false
    // before the window is shown, and the subtitle would get no height then.
    const int sh = m_subtitle->isHidden() ? 0 : m_subtitle->heightForWidth(w);
    // Centres the two texts as one block: 24 and 16 px in a height of 60 start at 10. Texts taller
    // than the banner start at 0.
    const int top = std::max(0, (height() - th - sh) / 2);
    m_title->setGeometry(12, top, w, th);
    m_subtitle->setGeometry(12, top + th, w, sh);
}

} // namespace zanth
