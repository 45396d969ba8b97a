/*
 * Turns the load state of one quiz into a cover screen and redraws that screen when the item, the
 * loading flag or the error changes. The constructor sets up the state, binds those three values
 * to scheduleRebuild, hands over any item it was given and draws once straight away. Changes
 * arriving close together are folded into one rebuild, which throws away the body and the bottom
 * button and makes them anew from the state. The button leads to goToQuizItemPage, which opens the
 * results of a completed quiz or the questions of an open one through callbacks in the context.
 */
#include "quiz_v2_cover_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/quiz_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_quiz_v2/stores/quiz_cover_state_local.h"
#include "zanth_quiz_v2/ui/quiz_page_parts.h"
#include "zanth_quiz_v2/ui/quiz_v2_cover_skeleton.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::quiz {

namespace {

constexpr char32_t kDeadlineGlyph = 59754;
const QString kBun = QStringLiteral("packages/zanth_common/assets/images/motivation/bun.png");

// Handed to themedText as a function of the theme rather than as a finished style, so colour and
// font are worked out from the theme it is called with.
TextStyle secondary(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().secondaryText));
}

TextStyle plain16(const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge).withSize(16); }

} // namespace

QuizV2CoverPage::QuizV2CoverPage(QuizPagesContext context, std::int64_t id, std::optional<QuizV2Item> item,
                                 std::optional<QString> motivationCampaignId, bool byQuiz, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_campaignId(std::move(motivationCampaignId)) {
    setObjectName(QStringLiteral("QuizV2CoverPage"));
    KitContext& kit = *m_context.kit;
    // Has to exist before the bindings below and before the first rebuild(), since title() and
    // rebuild() dereference m_state unchecked.
    m_state = new QuizCoverStateLocal(m_context.repository, id, byQuiz, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Загрузка...");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    m_bar = new ZanthAppBar(kit, bar, this);
    layout->addWidget(m_bar);
    // Content and button go into this nested layout, apart from the app bar, so a rebuild can
    // replace them without disturbing the bar's place at the top.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    layout->addLayout(m_body, 1);

    QuizItemLoaderState& loader = m_state->loader();
    // The new values are ignored in all three handlers: they only ask for a redraw, and rebuild()
    // reads the state afresh.
    bind(this, loader.bindableQuizItem(), [this](const std::optional<QuizV2Item>&) { scheduleRebuild(); });
    bind(this, loader.networkState().bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    bind(this, loader.networkState().bindableError(), [this](const QString&) { scheduleRebuild(); });
    // Runs after the bindings so that changes it makes are noticed. The direct rebuild() then
    // draws the first view without waiting for the timer.
    m_state->initialize(std::move(item));
    rebuild();
}

QuizV2CoverPage::~QuizV2CoverPage() = default;

// An error ends the loading title even if the loading flag is still set. A quiz already held keeps
// its name despite an error; the error title needs both no loading in progress, or a failure, and
// no quiz.
QString QuizV2CoverPage::title() const {
    if (m_state->isLoading() && !m_state->hasNetworkError())
        return QStringLiteral("Загрузка...");
    const QuizV2* quiz = m_state->quiz();
    return quiz ? quiz->name : QStringLiteral("Ошибка");
}

// Folds several changes into one redraw: if the item and the loading flag change in the same turn
// of the event loop, the first call starts the timer and the second returns at the flag.
void QuizV2CoverPage::scheduleRebuild() {
    if (m_pending)
        return;
    m_pending = true;
    // With the page as context object, Qt drops the call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the redraw, so a change raised during rebuild() can schedule another one.
        m_pending = false;
        rebuild();
    });
}

void QuizV2CoverPage::rebuild() {
    KitContext& kit = *m_context.kit;
    {
        ZanthAppBar::Settings bar;
        bar.title = title();
        m_bar = renewAppBar(kit, this, m_bar, std::move(bar));
    }
    // Deleting a widget also takes it out of m_body and nulls its QPointer, so the first run and a
    // run after the error view, which has no button, simply delete null. m_button is a plain
    // pointer to the button inside the old wrapper and must be reset by hand.
    delete m_content;
    delete m_bottom;
    m_button = nullptr;
    // An error takes precedence over loading and over a quiz already held, and leaves the page
    // without a bottom button.
    if (m_state->hasNetworkError()) {
        auto* view = quizFailureView(kit, QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png"),
                                     m_state->error().isEmpty() ? QStringLiteral("Не удалось загрузить данные") : m_state->error(),
                                     QStringLiteral("QuizV2CoverPageError"), this);
        m_content = view;
        m_body->addWidget(view, 1);
        return;
    }
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 24, 24, 24);
    columnLayout->setSpacing(0);
    // While loading, the skeleton shows even if a quiz is held; with neither loading nor quiz the
    // column gets an empty widget. infoColumn() dereferences the quiz, so it may run only in the
    // last branch. The casts give both arms of the conditional one type.
    if (m_state->isLoading() || !m_state->quiz())
        columnLayout->addWidget(m_state->isLoading() ? static_cast<QWidget*>(new QuizV2CoverSkeleton(kit, column))
                                                     : static_cast<QWidget*>(new QWidget(column)));
    else
        columnLayout->addWidget(infoColumn());
    columnLayout->addStretch(1);
    QScrollArea* area = layout::transparentScrollArea(column, this);
    area->setObjectName(QStringLiteral("QuizV2CoverPageScroll"));
    m_content = area;
    m_body->addWidget(area, 1);

    // No text means no button at all, and m_button stays null for callers of button().
    if (const std::optional<QString> text = m_state->buttonText()) {
        ZanthActionButton::Settings button;
        button.text = *text;
        button.onTap = [this] { goToQuizItemPage(); };
        m_button = new ZanthActionButton(kit, button);
        m_button->setObjectName(QStringLiteral("QuizV2CoverPageButton"));
        m_button->setAccessibleName(*text);
        BottomActionWrapper::Settings wrapper;
        wrapper.child = m_button;
        wrapper.positioned = false;
        auto* bottom = new BottomActionWrapper(kit, wrapper, this);
        m_bottom = bottom;
        m_body->addWidget(bottom);
        QWidget::setTabOrder(area, m_button);
    }
}

// Returns a box without a parent; the caller must add it to a layout, which takes it over. The
// bottom margin of 12 is the gap between entries, because the column in infoColumn() has zero
// spacing.
QWidget* QuizV2CoverPage::entry(const QString& label, const QString& markdown) {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(4);
    auto* caption = themedText(kit, label, secondary, box);
    caption->setAccessibleName(label);
    column->addWidget(caption);
    ZanthMarkdownContent::Settings text;
    text.text = markdown;
    // Outside content: it fetches nothing and opens only web links, on a click.
    text.loadPictures = false;
    text.allowedLinkSchemes = QStringList{QStringLiteral("http"), QStringLiteral("https")};
    auto* content = new ZanthMarkdownContent(kit, text, box);
    content->setAccessibleName(markdown);
    column->addWidget(content);
    return box;
}

// Needs a loaded quiz, which infoColumn() has already relied on. Points and badge are independent,
// so either row can appear without the other.
QWidget* QuizV2CoverPage::rewardBlock() {
    KitContext& kit = *m_context.kit;
    const QuizV2& quiz = *m_state->quiz();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("QuizV2CoverPage__reward"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(themedText(kit, QStringLiteral("Вознаграждение"), secondary, box));
    const auto row = [&](UIImageView* picture, const QString& text) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        picture->setFixedSize(48, 48);
        line->addWidget(picture);
        auto* label = themedText(kit, text, plain16, box);
        label->setAccessibleName(text);
        line->addWidget(label, 1);
        column->addLayout(line);
    };
    if (m_state->hasRewardPoints()) {
        UIImageView::Settings bun;
        bun.source = kBun;
        bun.fit = BoxFit::contain;
        // A reward of 50 points reads "+50 плюшек".
        row(new UIImageView(kit, bun, box), QStringLiteral("+") + QString::number(quiz.rewardPoints) + QStringLiteral(" плюшек"));
    }
    if (quiz.badge) {
        UIImageView::Settings badge;
        // Without file information or a storage base the picture gets no source, but the row with
        // the badge's name is still added.
        if (quiz.badge->fileInfo && !m_context.storageBase.isEmpty())
            badge.source = quiz.badge->fileInfo->url(m_context.storageBase).toString();
        badge.shape = UIImageView::Shape::circle;
        row(new UIImageView(kit, badge, box), quiz.badge->name());
    }
    // Unlike the boxes from entry(), this one has no bottom margin, so it adds its own gap before
    // whatever follows.
    column->addSpacing(12);
    return box;
}

// Call only with a loaded quiz. Category and privacy are shown unconditionally; the other entries
// depend on checks in the state, so their rules live there and not here.
QWidget* QuizV2CoverPage::infoColumn() {
    KitContext& kit = *m_context.kit;
    const QuizV2& quiz = *m_state->quiz();
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("QuizV2CoverPage__info"));
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Names come as written: plain text, never markup.
    auto* name = themedText(kit, quiz.name, [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, info);
    name->setObjectName(QStringLiteral("QuizV2CoverPageName"));
    name->setAccessibleName(quiz.name);
    column->addWidget(name);
    column->addSpacing(24);
    if (m_state->showsDeadline()) {
        ZanthAlert::Settings alert;
        alert.text = m_state->deadlineText();
        alert.icon = kDeadlineGlyph;
        alert.accent = qcolor(kit.theme().pick(kQuizStyle.deadline));
        alert.background = qcolor(kit.theme().colors().orangeBackground);
        auto* deadline = new ZanthAlert(kit, alert, info);
        deadline->setObjectName(QStringLiteral("QuizV2CoverPage__deadline"));
        deadline->setAccessibleName(alert.text);
        column->addWidget(deadline);
        column->addSpacing(24);
    }
    if (m_state->isComplited())
        column->addWidget(entry(QStringLiteral("Статус:"), QStringLiteral("Опрос пройден")));
    if (m_state->hasDescription())
        column->addWidget(entry(QStringLiteral("Описание"), quiz.description));
    column->addWidget(entry(QStringLiteral("Категория"), quizTopicLabel(quiz.topic)));
    // The number is wrapped as minutes, so 90 reaches the formatter as 90 minutes and not as a
    // bare count.
    if (m_state->hasDuration())
        column->addWidget(entry(QStringLiteral("Длительность прохождения"),
                                helpers::formatDuration(std::chrono::minutes(quiz.durationMinutes))));
    column->addWidget(entry(QStringLiteral("Приватность опроса"),
                            quiz.anonymous ? QStringLiteral("Анонимный") : QStringLiteral("Не анонимный")));
    if (m_state->hasReward())
        column->addWidget(rewardBlock());
    if (m_state->hasMinPoints())
        column->addWidget(entry(QStringLiteral("Минимальное кол-во правильных ответов"), QString::number(quiz.minPoints)));
    if (m_state->hasNote())
        column->addWidget(entry(QStringLiteral("Вступительное слово"), quiz.notes));
    return info;
}

void QuizV2CoverPage::goToQuizItemPage() {
    const std::optional<QuizV2Item>& item = m_state->quizItem();
    // m_opening turns away further taps while the questions are open.
    if (!item || m_opening)
        return;
    if (item->completed) {
        if (m_context.openResults)
            spawn(this, [open = m_context.openResults, id = item->id]() -> QCoro::Task<void> {
                auto opening = open(id);
                co_await std::move(opening);
            }, "QuizV2CoverPage::openResults");
        return;
    }
    if (!m_context.openQuestions)
        return;
    // Set only once the callback is known to exist; otherwise the flag would stay set with no task
    // to clear it.
    m_opening = true;
    QPointer<QuizV2CoverPage> self(this);
    spawn(this, [self, open = m_context.openQuestions, id = item->id, campaign = m_campaignId]() -> QCoro::Task<void> {
        auto opening = open(id, campaign);
        const QVariant result = co_await std::move(opening);
        // The page may be destroyed while the questions are open, so members are touched only
        // after this check.
        if (!self)
            co_return;
        self->m_opening = false;
        // Only a real bool holding true closes the cover. An integer 1 would pass toBool() but
        // fails the type check, and an empty QVariant leaves the cover open.
        if (result.metaType() == QMetaType::fromType<bool>() && result.toBool() && self->m_context.close)
            self->m_context.close(QVariant(true));
    }, "QuizV2CoverPage::openQuestions");
}

} // namespace zanth::quiz
