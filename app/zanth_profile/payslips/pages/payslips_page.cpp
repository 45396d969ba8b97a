#include "payslips_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/text_tones.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/payslips/stores/payslips_state_local.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

constexpr int kInset = 24;
constexpr char32_t kInfoGlyph = 59754;

// The chosen month's PDF: the picture on grey in a rounded square, then the month's name.
QWidget* payslipTile(KitContext& kit, const QString& name, std::function<void()> open) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    UIImageView::Settings picture;
    picture.source = QStringLiteral("packages/zanth_common/assets/images/your_ideas/pdf_icon.png");
    picture.fit = BoxFit::contain;
    picture.width = 72;
    picture.height = 72;
    picture.cornerRadius = CornerRadii::all(14);
    picture.backgroundColour = qcolor(kit.theme().colors().grayButtonFill);
    auto* icon = new UIImageView(kit, picture, content);
    icon->setFixedSize(72, 72);
    row->addWidget(icon);
    auto* title = themedText(
        kit, name, [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium); }, content);
    title->setObjectName(QStringLiteral("PayslipTileTitle"));
    row->addWidget(title, 1, Qt::AlignVCenter);
    ZanthClickable::Settings tap;
    tap.onTap = std::move(open);
    tap.border = ZanthClickableBorder{CornerRadii::all(20), QColor(Qt::transparent), 0};
    // The page builds the tile again when the theme changes.
    tap.background = qcolor(kit.theme().colors().background);
    auto* card = new ZanthClickable(kit, content, tap);
    card->setObjectName(QStringLiteral("PayslipTile"));
    // The ink surface under the content is the Tab stop: Enter and Space press it.
    if (InkSurface* ink = card->inkSurface()) {
        ink->setObjectName(QStringLiteral("PayslipTileButton"));
        ink->setAccessibleName(name);
        FocusRing::attach(ink);
    }
    return card;
}

} // namespace

PayslipsPage::PayslipsPage(PayslipsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("PayslipsPage"));
    KitContext& kit = *m_context.kit;
    m_context.state->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Расчетный лист");
    bar.onBack = m_context.close;
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("PayslipsAppBar"));
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    layout->addWidget(body, 1);

    m_loading = new QWidget(body);
    m_loading->setObjectName(QStringLiteral("PayslipsLoading"));
    auto* placeholders = new QVBoxLayout(m_loading);
    placeholders->setContentsMargins(kInset, kInset, kInset, kInset);
    placeholders->setSpacing(12);
    for (const int height : {56, 56, 28})
        placeholders->addWidget(new BoxSkeleton(kit, 0, height, 12, m_loading));
    placeholders->addStretch();
    m_stack->addWidget(m_loading);

    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("Нет доступных расчетных листов");
    empty.semanticLabel = QStringLiteral("@idPayslipsEmpty");
    m_empty = new ZanthEmptyResult(kit, empty, body);
    m_empty->setObjectName(QStringLiteral("PayslipsEmpty"));
    m_stack->addWidget(m_empty);

    auto* periods = new QWidget;
    periods->setObjectName(QStringLiteral("PayslipsPeriods"));
    m_column = new QVBoxLayout(periods);
    m_column->setContentsMargins(kInset, kInset, kInset, kInset);
    m_column->setSpacing(0);
    m_periods = layout::transparentScrollArea(periods, body);
    m_stack->addWidget(m_periods);

    PayslipsStateLocal* store = m_context.state;
    // Loading first: the page never shows "no months" for a load not yet begun.
    spawn(store, store->initialize(), "PayslipsStateLocal::initialize");
    bindAll(this,
            {store->bindableIsLoading(), store->bindablePayslipPeriods(), store->bindableSelectedPeriod()},
            [this] { refresh(); });
    bind(this, store->bindableError(), [this](const QString& error) {
        if (!error.isEmpty())
            showErrorLater();
    });
    connect(&kit, &KitContext::themeChanged, this, [this] {
        if (m_shows == Shows::periods)
            rebuildPeriods();
    });
}

PayslipsPage::~PayslipsPage() {
    PayslipsStateLocal* store = m_context.state;
    store->setParent(nullptr);
    disposeThenDelete(store, "PayslipsStateLocal::dispose");
}

void PayslipsPage::refresh() {
    PayslipsStateLocal* store = m_context.state;
    if (store->isLoading()) {
        m_shows = Shows::loading;
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (!store->error().isEmpty())
        showErrorLater();
    if (store->payslipPeriods().isEmpty()) {
        m_shows = Shows::empty;
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    m_shows = Shows::periods;
    rebuildPeriods();
    m_stack->setCurrentWidget(m_periods);
}

void PayslipsPage::rebuildPeriods() {
    KitContext& kit = *m_context.kit;
    PayslipsStateLocal* store = m_context.state;
    const bool hadFocus = m_dropdown && m_dropdown->hasFocus();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    ZanthAlert::Settings note;
    note.text = QStringLiteral("Расчетные листы будут доступны начиная с\u00A0октября 2023 г.");
    note.icon = kInfoGlyph;
    note.accent = QColor::fromRgba(kit.theme().pick(infoBlueText));
    note.background = QColor::fromRgba(app_colors::blueColorDull);
    auto* alert = new ZanthAlert(kit, note);
    alert->setObjectName(QStringLiteral("PayslipsNote"));
    alert->setAccessibleName(note.text);
    m_column->addWidget(alert);
    m_column->addSpacing(16);

    ZanthDropdown::Settings drop;
    QList<PayslipPeriodDropdownOption> options = store->options();
    for (const PayslipPeriodDropdownOption& option : options)
        drop.items << option;
    const std::optional<PayslipPeriodDropdownOption> selected = store->selectedPeriod();
    if (selected)
        drop.value = *selected;
    drop.hint = QStringLiteral("Выберите месяц");
    QPointer<PayslipsStateLocal> guard(store);
    drop.onChanged = [guard, options](const ZanthDropdownOption& picked) {
        if (!guard)
            return;
        // The dropdown reports the plain option: the period is the first of that key and title.
        for (const PayslipPeriodDropdownOption& option : options) {
            if (static_cast<const ZanthDropdownOption&>(option) == picked) {
                guard->onSelectPeriod(option);
                return;
            }
        }
    };
    m_dropdown = new ZanthDropdown(kit, drop);
    m_dropdown->setObjectName(QStringLiteral("PayslipsDropdown"));
    m_column->addWidget(m_dropdown);
    if (hadFocus)
        m_dropdown->setFocus();

    if (!selected) {
        m_column->addSpacing(8);
        auto* hint = themedText(
            kit,
            QStringLiteral(
                "Для просмотра вашего расчетного листа выберите любой месяц начиная с октября 2023 года."),
            [](const ZanthTheme& theme) {
                return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText));
            },
            nullptr);
        hint->setObjectName(QStringLiteral("PayslipsHint"));
        m_hint = hint;
        m_tile = nullptr;
        m_column->addWidget(hint);
    } else {
        m_column->addSpacing(16);
        const PayslipPeriod period = selected->period;
        const QString name = period.name();
        const QString url = store->downloadUri().toString();
        m_tile = payslipTile(kit, name, [open = m_context.openPdf, name, url] {
            if (open)
                open(Attachment{name, url});
        });
        m_hint = nullptr;
        m_column->addWidget(m_tile);
    }
    m_column->addStretch();
}

void PayslipsPage::showErrorLater() {
    if (m_errorPending)
        return;
    m_errorPending = true;
    QPointer<PayslipsPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_errorPending = false;
        PayslipsStateLocal* store = self->m_context.state;
        if (store->isLoading() || store->error().isEmpty())
            return;
        const QString error = store->error();
        const QString requestId = store->requestId();
        store->clearError();
        if (!self->m_context.showError)
            return;
        spawn(
            self,
            [self, show = self->m_context.showError, error, requestId]() -> QCoro::Task<void> {
                auto showing = show(error, requestId);
                co_await std::move(showing);
                if (self && self->m_context.close)
                    self->m_context.close();
            },
            "the payslips' error");
    });
}

} // namespace zanth::profile
