/*
 * Draws an icon button with a count beside it and keeps both in step with a LikeStateLocal. A tap
 * asks the store to toggle, the store's properties change, and the bindings made in the
 * constructor rebuild the icon or rewrite the count. The two children are placed by hand, so both
 * paths end in a direct call of resizeEvent(). A failure in the store goes through errorChanged(),
 * which lets one dialog run at a time.
 */
#include "like_button.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/screen_hooks.h"

#include <QTimer>

namespace zanth {

LikeButton::LikeButton(KitContext& kit, LikeStateLocal& state, double size, ShowError showError,
                       QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(&state), m_size(size), m_showError(std::move(showError)) {
    // Created before rebuildIcon() runs, because that method restyles the count as well as the
    // icon.
    m_countView = new TextView(QString(),
                               kit.theme().text(TextRole::titleSmall).withSize(12).withLineHeight(1.0), this);
    m_countView->setObjectName(QStringLiteral("likesCount"));
    rebuildIcon();
    bind(this, state.bindableIsLiked(), [this](bool) { rebuildIcon(); });
    bind(this, state.bindableCount(), [this](qint64 count) {
        m_countView->setText(QString::number(count));
        updateGeometry();
        resizeEvent(nullptr);
    });
    bind(this, state.bindableHasNetworkError(), [this](bool error) { errorChanged(error); });
}

QColor LikeButton::shownColour() const {
    // Once the store is destroyed the pointer is null and the neutral icon colour is used.
    if (m_state && m_state->isLiked())
        return qcolor(m_kit.theme().colors().brandGreen);
    return qcolor(m_kit.theme().colors().icon);
}

void LikeButton::rebuildIcon() {
    delete m_icon;
    ZanthIconButton::Settings settings;
    settings.icon = glyph;
    settings.iconSize = 20;
    settings.size = m_size;
    settings.padding = QMargins(0, 8, 8, 8);
    settings.iconColour = shownColour();
    settings.semanticLabel = QStringLiteral("like");
    QPointer<LikeStateLocal> state = m_state;
    // The handler holds a weak pointer to the store and nothing of the button, so a tap after the
    // store is gone does nothing.
    settings.onTap = [state] {
        if (state)
            spawn(state, state->toggleLike(), "LikeButton::toggleLike");
    };
    m_icon = new ZanthIconButton(m_kit, settings, this);
    m_icon->show();
    TextStyle style = m_countView->style();
    style.colour = shownColour();
    m_countView->setStyle(style);
    updateGeometry();
    // updateGeometry() reports the new hint to an enclosing layout, but no resize event follows if
    // the size stays the same, so the children are placed here.
    resizeEvent(nullptr);
}

QSize LikeButton::sizeHint() const {
    const QSize icon = m_icon ? m_icon->sizeHint() : QSize();
    const QSize text = m_countView->sizeHint();
    return QSize(icon.width() + text.width(), std::max(icon.height(), text.height()));
}

void LikeButton::resizeEvent(QResizeEvent*) {
    if (!m_icon)
        return;
    const QSize icon = m_icon->sizeHint();
    const QSize text = m_countView->sizeHint();
    // Centring within the tallest of the three keeps the offsets from going negative in a low row.
    // With a height of 40, an icon of 36 and a text of 12, the icon starts at 2 and the text at
    // 14.
    const int h = std::max(height(), std::max(icon.height(), text.height()));
    m_icon->setGeometry(0, (h - icon.height()) / 2, icon.width(), icon.height());
    m_countView->setGeometry(icon.width(), (h - text.height()) / 2, text.width(), text.height());
}

void LikeButton::errorChanged(bool hasError) {
    if (!hasError || m_dialogOpen)
        return;
    // Raised when the dialog is scheduled, not when it opens, so a second error signal in between
    // cannot queue another.
    m_dialogOpen = true;
    QPointer<LikeButton> self(this);
    // After the frame, so that the restored count is on screen under the dialog.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_state || !self->m_state->hasNetworkError()) {
            if (self)
                self->m_dialogOpen = false;
            return;
        }
        LikeErrorDialog dialog;
        dialog.text = self->m_state->error();
        dialog.requestId = self->m_state->requestId();
        ShowError show = self->m_showError;
        QPointer<ZanthKitHooks> hooks = ZanthKitHooks::of(self->m_kit);
        spawn(
            self,
            [self, show, hooks, dialog]() -> QCoro::Task<void> {
                if (show) {
                    auto showing = show(dialog);
                    co_await std::move(showing);
                } else if (hooks && hooks->modalService()) {
                    // The kit's failure dialog, with the request id to copy.
                    auto showing = hooks->modalService()->showFailureDialog(dialog.text, dialog.requestId);
                    co_await std::move(showing);
                } else if (helpers::screenHooks().showAlertDialog) {
                    helpers::AlertDialogRequest request;
                    request.title = dialog.title;
                    request.text = dialog.text;
                    request.confirmText = dialog.confirmText;
                    request.level = helpers::AlertLevel::error;
                    auto showing = helpers::screenHooks().showAlertDialog(request);
                    co_await std::move(showing);
                }
                // The button may be deleted while the dialog is open, so its members are not
                // touched before this check.
                if (!self)
                    co_return;
                self->m_dialogOpen = false;
                if (self->m_state)
                    self->m_state->clearError();
            },
            "LikeButton::errorDialog");
    });
}

} // namespace zanth
