/*
 * Assembles the page around a claim form and keeps its submit button and loading veil in step with
 * the form's state. The constructor gathers headline, sections and bottom room into one list for
 * the sheet frame, and hands it a separate holder as the bottom action. The button is not altered
 * in place: rebuildButton() makes a new one from the title, the submit action and the loading
 * flag, and both setters go through it. The veil lies over the whole page, outside any layout.
 */
#include "claim_creation_page_wrapper.h"

#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QVBoxLayout>

namespace zanth::claims {

ClaimCreationPageWrapper::ClaimCreationPageWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_buttonTitle(settings.buttonTitle), m_onSubmit(std::move(settings.onSubmit)) {
    setObjectName(QStringLiteral("ClaimCreationPageWrapper"));
    QList<QWidget*> children;
    if (settings.headline && !settings.headline->isEmpty()) {
        // The headline gets a box of its own so that headlinePadding applies to it alone and not
        // to the sections below.
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(settings.headlinePadding);
        TextView* headline = ZanthHeadlineSmallText(kit, *settings.headline);
        headline->setObjectName(QStringLiteral("ClaimCreationHeadline"));
        layout->addWidget(headline);
        children << box;
    }
    children << settings.children;
    auto* room = new QWidget;
    // 80 is the height of the button area: the button's 48 plus the holder's margins of 16 above
    // and 16 below.
    room->setFixedHeight(80);
    children << room;
    m_buttonHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_buttonHolder);
    holder->setContentsMargins(24, 16, 24, 16);
    BottomSheetPageWrapper::Settings frame;
    frame.title = settings.title;
    frame.contentColour = settings.backgroundColor ? *settings.backgroundColor : qcolor(kit.theme().colors().scaffoldBackground);
    frame.contentPadding = settings.padding;
    frame.children = children;
    frame.bottomAction = m_buttonHolder;
    frame.bottomActionShadow = settings.showBottomShadow;
    m_frame = new BottomSheetPageWrapper(kit, std::move(frame), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Set before the first rebuildButton(), so that a page created loading starts with a button
    // that has no tap action. The setLoading() below then finds the flag already equal and only
    // adds the veil, without building the button twice.
    m_loading = settings.isLoading;
    rebuildButton();
    setLoading(settings.isLoading);
}

void ClaimCreationPageWrapper::setOnSubmit(std::function<void()> onSubmit) {
    // An action set while loading is only stored; the button gets it at the rebuild that ends the
    // loading.
    m_onSubmit = std::move(onSubmit);
    rebuildButton();
}

void ClaimCreationPageWrapper::setLoading(bool loading) {
    if (loading && !m_veil) {
        ZanthCircularProgressIndicator::Settings spinner;
        m_veil = new ZanthCircularProgressIndicator(m_kit, spinner, this);
        // No layout manages the veil, so it is sized by hand here and again in resizeEvent(). It
        // also needs show(), as a child added to a visible parent stays hidden, and raise() to lie
        // above the frame.
        m_veil->setGeometry(rect());
        m_veil->show();
        m_veil->raise();
    } else if (!loading && m_veil) {
        m_veil->deleteLater();
        // Cleared at once, so that resizeEvent() leaves the dying veil alone and the next loading
        // makes a new one.
        m_veil = nullptr;
    }
    if (m_loading != loading) {
        m_loading = loading;
        rebuildButton();
    }
}

void ClaimCreationPageWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
}

void ClaimCreationPageWrapper::rebuildButton() {
    ZanthActionButton::Settings button;
    button.text = m_buttonTitle;
    button.semanticLabel = m_buttonTitle;
    button.height = 48;
    if (!m_loading)
        button.onTap = m_onSubmit;
    // Asked before the swap, because hiding the old button takes the focus away from it.
    const bool hadFocus = m_button && m_button->hasFocus();
    auto* next = new ZanthActionButton(m_kit, button, m_buttonHolder);
    next->setObjectName(QStringLiteral("ClaimCreationSubmit"));
    if (m_button) {
        m_buttonHolder->layout()->replaceWidget(m_button, next);
        m_button->hide();
        // Deleted later because the rebuild can start inside this button's own tap, when the
        // submit action calls setLoading().
        m_button->deleteLater();
    } else {
        m_buttonHolder->layout()->addWidget(next);
    }
    m_button = next;
    if (hadFocus)
        next->setFocus();
}

ClaimCreationPageWrapper* replaceClaimFrame(QLayout* layout, ClaimCreationPageWrapper* shown, ClaimCreationPageWrapper* next) {
    if (shown) {
        layout->replaceWidget(shown, next);
        shown->hide();
        shown->deleteLater();
    } else {
        layout->addWidget(next);
    }
    return next;
}

QWidget* claimCreationSkeleton(KitContext& kit, QMargins padding) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(padding);
    layout->setSpacing(12);
    ZanthSkeletonCards::Settings small;
    small.count = 3;
    small.cardHeight = 48;
    small.radius = 16;
    small.spacing = 12;
    // No gap after the last card: the layout's 12 already parts the two groups, the same distance
    // as between the small cards.
    small.spacingAfterLast = false;
    layout->addWidget(new ZanthSkeletonCards(kit, small));
    ZanthSkeletonCards::Settings large;
    large.count = 1;
    large.cardHeight = 120;
    large.radius = 16;
    large.spacingAfterLast = false;
    layout->addWidget(new ZanthSkeletonCards(kit, large));
    box->setObjectName(QStringLiteral("ClaimCreationSkeleton"));
    box->setAccessibleName(QStringLiteral("Загрузка"));
    return box;
}

} // namespace zanth::claims
