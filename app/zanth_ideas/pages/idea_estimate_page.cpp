#include "zanth_ideas/pages/idea_estimate_page.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/visibility_focusing.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/stores/idea_estimate_page_state.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

constexpr char32_t kEstimateWarningGlyph = 0xE96A;
constexpr int kEstimateButtonHeight = 48;

TextView* estimateParagraph(KitContext& kit, const QString& text, bool grey) {
    auto* view = themedText(kit, text, [grey](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::bodyLarge);
        return grey ? style.withColour(qcolor(t.colors().secondaryText)) : style;
    }, nullptr);
    view->setAccessibleName(text);
    return view;
}

TextView* estimateHeading(KitContext& kit, const QString& text) {
    auto* view = themedText(kit, text, [](const ZanthTheme& t) {
        return t.text(TextRole::titleMedium).withColour(qcolor(t.colors().secondaryText));
    }, nullptr);
    view->setAccessibleName(text);
    return view;
}

QVBoxLayout* estimateSlot(QWidget* holder) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

void clearEstimateSlot(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

IdeaEstimatePage::IdeaEstimatePage(IdeaEstimateContext context, IdeaPtr idea, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("IdeaEstimatePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_state = new IdeaEstimatePageState(m_context.repository, m_context.ideasState, std::move(idea), this);
    spawn(this, m_state->initialize(), "IdeaEstimatePage::initialize");
    build();
    // The stars and the hint follow the rating; the button also follows the typed comment.
    bind(this, m_state->bindableRating(), [this](const std::optional<int>&) {
        if (m_closing)
            return;
        rebuildRating();
        if (m_fieldRequired != m_state->isCommentRequired())
            rebuildField();
        rebuildButton();
    });
    bind(this, m_state->commentState().bindableText(), [this](const QString&) {
        if (!m_closing)
            rebuildButton();
    });
    bind(this, m_state->bindableIsLoading(), [this](bool loading) {
        if (!m_closing)
            showLoading(loading);
    });
    // The frame takes the theme's colours when built: a switch builds it again.
    connect(m_context.kit, &KitContext::themeChanged, this, [this] {
        QTimer::singleShot(0, this, [this] { build(); });
    });
}

IdeaEstimatePage::~IdeaEstimatePage() {
    // The store's dispose clears the rating: the page, half gone, no longer follows it.
    m_closing = true;
    // The store goes with the page; its dispose finishes at once.
    spawn(m_state, m_state->dispose(), "IdeaEstimatePage::dispose");
}

void IdeaEstimatePage::build() {
    KitContext& kit = *m_context.kit;
    if (m_frame) {
        m_frame->hide();
        m_frame->deleteLater();
    }
    m_rating = nullptr;
    m_field = nullptr;
    m_send = nullptr;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("IdeaEstimatePage__content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(16);
    column->addWidget(estimateParagraph(kit,
                                QStringLiteral("Мы реализовали вашу идею. Расскажите нам довольны ли вы результатом. Нам "
                                               "нужно ваше мнение, чтобы сделать сервис лучше."),
                                false));
    column->addWidget(estimateParagraph(kit,
                                QStringLiteral("Просьба не позднее 200 рабочих дней оценить качество решения по вашей "
                                               "идее.В случае оценки 1 - 3 необходимо указать комментарий (с чем не "
                                               "согласны и что требуется доработать)."),
                                true));
    column->addSpacing(8);
    column->addWidget(estimateHeading(kit, QStringLiteral("Оценка")));
    // The stars keep together at their size on a wide pane.
    auto* ratingHolder = new QWidget;
    ratingHolder->setFixedWidth(Rating::starCount * 56 + (Rating::starCount - 1) * 12);
    m_ratingSlot = estimateSlot(ratingHolder);
    column->addWidget(ratingHolder, 0, Qt::AlignLeft);
    column->addSpacing(8);
    column->addWidget(estimateHeading(kit, QStringLiteral("Комментарий")));
    auto* fieldHolder = new QWidget;
    m_fieldSlot = estimateSlot(fieldHolder);
    column->addWidget(fieldHolder);
    // Room for the pinned button, so the field can scroll above it.
    auto* room = new QWidget;
    room->setFixedHeight(kEstimateButtonHeight + BottomActionWrapper::calculateBottomPadding(0));
    column->addWidget(room);
    column->addStretch(1);

    auto* buttonHolder = new QWidget;
    m_buttonSlot = estimateSlot(buttonHolder);
    BottomActionWrapper::Settings wrap;
    wrap.child = buttonHolder;

    BottomSheetPageWrapper::Settings page;
    // The arrow closes this page only, whatever the router would pop.
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Оценка реализации");
    bar.onBack = [this] {
        if (m_context.closePage)
            m_context.closePage();
    };
    page.appBar = new ZanthAppBar(kit, std::move(bar));
    page.children = {content};
    page.bottomAction = new BottomActionWrapper(kit, std::move(wrap));
    page.loading = m_state->isLoading();
    // Its ground is the theme's, whatever the pane under it draws.
    page.contentColour = qcolor(kit.theme().colors().background);
    m_frame = new BottomSheetPageWrapper(kit, std::move(page), this);
    m_frame->setObjectName(QStringLiteral("IdeaEstimatePage__frame"));
    layout()->addWidget(m_frame);
    m_frame->show();

    rebuildRating();
    rebuildField();
    rebuildButton();
}

void IdeaEstimatePage::rebuildRating() {
    clearEstimateSlot(m_ratingSlot);
    QPointer<IdeaEstimatePageState> store(m_state);
    m_rating = new Rating(*m_context.kit, m_state->rating().value_or(0), [store](int stars) {
        if (store)
            store->setRating(stars);
    });
    m_rating->setObjectName(QStringLiteral("IdeaEstimatePage__rating"));
    m_ratingSlot->addWidget(m_rating);
}

void IdeaEstimatePage::rebuildField() {
    clearEstimateSlot(m_fieldSlot);
    m_fieldRequired = m_state->isCommentRequired();
    ZanthTextField_long::Settings s;
    s.hint = QStringLiteral("Опишите ваши впечатления") + (m_fieldRequired ? QStringLiteral(" (обязательно)") : QString());
    s.minLines = 5;
    s.maxLines = 5;
    ZanthTextFieldStateLocal& comment = m_state->commentState();
    s.focusNode = comment.focusNode();
    m_field = new ZanthTextField_long(*m_context.kit, comment, s);
    m_field->setObjectName(QStringLiteral("IdeaEstimatePage__comment"));
    m_field->setAccessibleName(QStringLiteral("Комментарий"));
    VisibilityFocusing::Settings v;
    v.focusNode = comment.focusNode();
    v.curve = QEasingCurve(QEasingCurve::OutCubic);
    v.durationMs = 150;
    ZanthTextField_long* field = m_field;
    m_fieldSlot->addWidget(new VisibilityFocusing(v, [field](FocusNode&) { return field; }));
}

void IdeaEstimatePage::rebuildButton() {
    if (!m_buttonSlot)
        return;
    const bool enabled = m_state->isValidated();
    if (m_send && m_send->showsEnabled() == enabled)
        return;
    clearEstimateSlot(m_buttonSlot);
    ZanthActionButton::Settings s;
    s.text = QStringLiteral("Отправить оценку");
    s.semanticLabel = s.text;
    s.height = kEstimateButtonHeight;
    if (enabled)
        s.onTap = [this] { spawn(this, showSendRating(), "IdeaEstimatePage::send"); };
    m_send = new ZanthActionButton(*m_context.kit, std::move(s));
    m_send->setObjectName(QStringLiteral("IdeaEstimatePage__send"));
    m_buttonSlot->addWidget(m_send);
}

void IdeaEstimatePage::showLoading(bool loading) {
    // The veil belongs to the frame: it is built anew with or without it.
    if (!m_frame || (m_frame->loadingVeil() != nullptr) == loading)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_frame && (m_frame->loadingVeil() != nullptr) != m_state->isLoading())
            build();
    });
}

YourIdeasDialogsContext IdeaEstimatePage::dialogs() const {
    YourIdeasDialogsContext dialogs;
    dialogs.kit = m_context.kit;
    dialogs.modals = m_context.modals;
    dialogs.firstName = m_context.firstName;
    return dialogs;
}

QCoro::Task<void> IdeaEstimatePage::showSendRating() {
    // One question at a time: a press under the open question asks nothing more.
    if (m_asking)
        co_return;
    QPointer<IdeaEstimatePage> self(this);
    m_asking = true;
    auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::sendRatingQuestion());
    const IdeaDialogAnswer answer = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    if (answer != IdeaDialogAnswer::confirm)
        co_return;
    auto sending = m_state->estimate();
    co_await std::move(sending);
    if (!self)
        co_return;
    if (m_state->isAccepted()) {
        const QString name = m_context.firstName ? m_context.firstName() : QString();
        auto thanking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::estimatedThanks(name));
        const IdeaDialogAnswer closed = co_await std::move(thanking);
        if (!self || closed != IdeaDialogAnswer::confirm)
            co_return;
        const auto popToIdeas = m_context.popToIdeas;
        if (m_context.closePage)
            m_context.closePage();
        if (popToIdeas)
            popToIdeas();
        co_return;
    }
    // A lost connection has its own page; a refusal is told here, and what was entered stays.
    if (!m_state->error().isEmpty() && m_context.modals) {
        ZanthModals::SnackBarOptions options;
        options.iconData = kEstimateWarningGlyph;
        m_context.modals->showZanthSnackBar(m_state->error(), options);
        m_state->clearError();
    }
}

} // namespace zanth::ideas
