/*
 * Builds two pages, a menu of employee privileges and a donors page, each an app bar over a body.
 * The menu's rows are made once in the constructor, while its bar is made again by placeAppBar
 * when a new width changes the height the title needs. The donors page owns its state and replaces
 * its body whenever the loading flag or the error changes.
 */
#include "for_homies_pages.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_workspace/for_homies/stores/donors_state_local.h"

#include <QVBoxLayout>

#include <cmath>

namespace zanth::workspace {

namespace {

// The content's bottom margin: 16 and the window's bottom inset, which a desktop window has none of.
constexpr int kBottomPadding = 16;

} // namespace

// The kit pointer in the context is dereferenced at once, so it must not be null.
ForHomiesPrivilegesMain::ForHomiesPrivilegesMain(ForHomiesPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ForHomiesPrivilegesMain"));
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar goes in at index 0 before the scroll area is appended, which leaves it on top.
    placeAppBar();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, kBottomPadding);
    column->setSpacing(16);
    struct Row {
        const char* title;
        const char* icon;
        std::function<void()> tap;
        bool shown;
    };
    const ForHomiesNavigation& nav = m_context.navigation;
    // Only the insurance row depends on the user: it is hidden for a marketPlaceUser, and the
    // other three rows are shown to everyone.
    const Row rows[] = {
        {"Личное страхование", "guard.png", nav.insurance, !m_context.marketPlaceUser},
        {"Материальная помощь", "money_help.png", nav.materialAid, true},
        {"Скидки и льготы", "percent.png", nav.discounts, true},
        {"Предложения для сотрудников", "diamond.png", nav.promotionalRates, true},
    };
    for (const Row& row : rows) {
        if (!row.shown)
            continue;
        ZanthMenuListTile::Settings s;
        s.title = QString::fromUtf8(row.title);
        s.picture = QStringLiteral("packages/zanth_common/assets/images/menu/") + QString::fromUtf8(row.icon);
        s.semanticLabel = QStringLiteral("@idForHomiesMenuTile");
        // A row without a handler leaves onTap unset, because calling an empty std::function would
        // throw.
        if (row.tap)
            s.onTap = [tap = row.tap] { tap(); };
        auto* tile = new ZanthMenuListTile(kit, std::move(s), content);
        // Read out by its title where Tab stops.
        ZanthClickable* clickable = tile->clickable();
        QWidget* stop = clickable->scaleTap() ? static_cast<QWidget*>(clickable->scaleTap())
                                              : static_cast<QWidget*>(clickable->inkSurface());
        if (stop)
            stop->setAccessibleName(tile->titleView()->text());
        m_rows << tile;
        column->addWidget(tile);
    }
    column->addStretch(1);
    layout->addWidget(layout::transparentScrollArea(content, this), 1);
}

// Until the page is visible its width is not the final one, so 1280 stands in for it. If the page
// then appears at 1280, the first check finds nothing to do.
void ForHomiesPrivilegesMain::placeAppBar() {
    const int w = width() > 0 && isVisible() ? width() : 1280;
    if (m_appBar && w == m_barWidth)
        return;
    KitContext& kit = *m_context.kit;
    const QString title = QString::fromUtf8(kTitle);
    // Measured for two lines, matching titleMaxLines below, and rounded to a whole number so it
    // can be compared with the present bar's height.
    const int toolbar =
        static_cast<int>(std::lround(ZanthAppBar::calculateToolbarHeight(kit.theme(), w, title, 2)));
    // A new width with the same height keeps the bar and only records the width. Going from 1280
    // to 1000 with the title still on one line therefore builds nothing.
    if (m_appBar && m_appBar->preferredHeight() == toolbar) {
        m_barWidth = w;
        return;
    }
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.titleMaxLines = 2;
    bar.toolbarHeight = toolbar;
    auto* made = new ZanthAppBar(kit, bar, this);
    made->setObjectName(QStringLiteral("ForHomiesPrivilegesMainAppBar"));
    made->setFixedHeight(toolbar);
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_appBar) {
        // The new bar takes the old one's slot first; deleting the old one before that would
        // remove the slot from the layout.
        column->replaceWidget(m_appBar, made);
        delete m_appBar;
    } else {
        column->insertWidget(0, made);
    }
    m_appBar = made;
    m_barWidth = w;
}

// Called for each resize step, which stays cheap because placeAppBar returns early while the
// height holds.
void ForHomiesPrivilegesMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAppBar();
}

ForHomiesDonorsPage::ForHomiesDonorsPage(KitContext& kit, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(std::make_unique<DonorsStateLocal>()) {
    setObjectName(QStringLiteral("ForHomiesDonorsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("День донора");
    m_appBar = new ZanthAppBar(kit, bar, this);
    m_appBar->setObjectName(QStringLiteral("ForHomiesDonorsPageAppBar"));
    m_appBar->setFixedHeight(m_appBar->preferredHeight());
    layout->addWidget(m_appBar);
    DonorsStateLocal* state = m_state.get();
    bindAll(this, {state->bindableIsLoading(), state->bindableError()}, [this] { showBody(); });
}

// The state is disposed of while it still exists; the unique_ptr frees it after this body has run.
ForHomiesDonorsPage::~ForHomiesDonorsPage() {
    m_state->dispose();
}

// Makes a complete new body each time instead of updating the old one, so nothing kept inside the
// body survives a change of the loading flag or the error.
void ForHomiesDonorsPage::showBody() {
    DonorsStateLocal* state = m_state.get();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The content is only blank space, 24 and 60 making 84 pixels.
    column->addSpacing(24);
    column->addSpacing(60);
    ForHomiesContentWrapper::Settings s;
    s.loading = state->isLoading();
    // The error text is left unset when there is no error, rather than set to an empty string.
    if (!state->error().isEmpty())
        s.errorText = state->error();
    s.onRefresh = [state] { state->refresh(); };
    s.content = content;
    auto* body = new ForHomiesContentWrapper(m_kit, std::move(s), this);
    body->setObjectName(QStringLiteral("ForHomiesDonorsPageBody"));
    auto* column0 = static_cast<QVBoxLayout*>(layout());
    if (m_body) {
        column0->replaceWidget(m_body, body);
        delete m_body;
    } else {
        // The stretch gives the body the height left under the fixed app bar; later bodies take
        // over this slot.
        column0->addWidget(body, 1);
    }
    m_body = body;
}

} // namespace zanth::workspace
