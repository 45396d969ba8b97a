/*
 * Takes the user through a quiz one question at a time, saves the answers and shows the outcome.
 * The state object holds the current index, the questions and the progress of loading and saving;
 * the page binds to it and redraws on change. Redraws come in two sizes: the whole page for a new
 * question or load state, and the bottom button alone for picks and saving. A tap on the button
 * moves to the next question or, on the last one, runs complete(), which saves and then picks a
 * dialog by quiz type and result. Coroutines here can outlive the page, so they hold a QPointer to
 * it and test it after a wait before acting on the page.
 */
#include "quiz_v2_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/quiz_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_quiz_v2/stores/quiz_v2_page_state_local.h"
#include "zanth_quiz_v2/ui/quiz_page_parts.h"
#include "zanth_quiz_v2/ui/quiz_transition_wrapper.h"
#include "zanth_quiz_v2/ui/quiz_v2_answers.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::quiz {

namespace {
const QString kPageBun = QStringLiteral("packages/zanth_common/assets/images/motivation/bun.png");
constexpr int kPictureHeight = 160;
constexpr int kPictureRadius = 20;
constexpr int kPictureDecodeWidth = 1280;
} // namespace

QuizV2Page::QuizV2Page(QuizPagesContext context, std::int64_t id, bool byQuiz,
                       std::optional<QuizV2ItemShort> quizItemShort, std::optional<QString> motivationCampaignId,
                       QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("QuizV2Page"));
    // Takes over the campaign id and the short item; complete() later reads the campaign back from
    // the state. The title for the first app bar comes from here too, so the state is made before
    // the bar.
    m_state = new QuizV2PageStateLocal(m_context.repository, std::move(motivationCampaignId), byQuiz, id,
                                       std::move(quizItemShort), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = m_state->title();
    m_bar = new ZanthAppBar(*m_context.kit, bar, this);
    layout->addWidget(m_bar);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    layout->addLayout(m_body, 1);
    bind(this, m_state->bindableIsInitialized(), [this](bool) { scheduleRebuild(); });
    bind(this, m_state->bindableCurrentIndex(), [this](int) { scheduleRebuild(); });
    bind(this, m_state->loader().networkState().bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    // Saving affects only the button, so it does not go through rebuild(): the question's widgets
    // and the scroll position stay as they are during a save.
    bind(this, m_state->saveState().bindableIsLoading(), [this](bool) { scheduleButton(); });
    QPointer<QuizV2Page> self(this);
    // The state keeps this callback and may call it later, so it holds a QPointer rather than
    // this. A retry runs the whole of complete() again, dialogs included.
    m_state->setRetryCompletion([self] {
        if (self)
            spawn(self, self->complete(), "QuizV2Page::complete");
    });
    spawn(this, [self, store = m_state]() -> QCoro::Task<void> {
        auto starting = store->initialize();
        const QuizV2PageStateLocal::Start start = co_await std::move(starting);
        // store is a plain pointer to the page's state, so it is used after the wait only once the
        // page is known to be alive.
        if (!self)
            co_return;
        const QuizPagesContext& c = self->m_context;
        // The id is read without a check, so a start of showResults relies on the loader holding
        // an item.
        if (start == QuizV2PageStateLocal::Start::showResults && c.replaceWithResults) {
            c.replaceWithResults(store->loader().quizItem()->id);
        } else if (start == QuizV2PageStateLocal::Start::closeFinished) {
            if (c.close)
                c.close(QVariant());
            if (c.showCompletedDialog) {
                auto showing = c.showCompletedDialog();
                co_await std::move(showing);
            }
        }
    }, "QuizV2Page::initialize");
    // Draws whatever the state holds now, without waiting for the start-up task to finish.
    rebuild();
}

QuizV2Page::~QuizV2Page() = default;

// The delay does more than merge changes. A tap on the bottom button can change the index, and
// rebuild() deletes that same button, so the redraw has to wait until the tap handler has
// returned.
void QuizV2Page::scheduleRebuild() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        rebuild();
    });
}

// On the first question this leaves the quiz with an empty result, which differs from the true
// passed after a finished one. On later questions only the index changes, and its binding redraws
// the page.
void QuizV2Page::back() {
    if (m_state->isFirstQuestion()) {
        if (m_context.close)
            m_context.close(QVariant());
        return;
    }
    m_state->previousQuestion();
}

// Returns a widget without a parent; rebuild() places it in the column.
QWidget* QuizV2Page::infoBlock() {
    KitContext& kit = *m_context.kit;
    QuizItemLoaderState& loader = m_state->loader();
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("QuizV2Page__quizInfo"));
    auto* row = new QHBoxLayout(info);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    UIImageView::Settings picture;
    picture.source = loader.imagePathByQuizType();
    picture.fit = BoxFit::contain;
    auto* image = new UIImageView(kit, picture, info);
    image->setFixedSize(36, 36);
    row->addWidget(image, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = themedText(kit, loader.name(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16); }, info);
    name->setAccessibleName(loader.name());
    column->addWidget(name);
    if (const auto end = loader.endDate()) {
        // The day is taken in local time: an end at 22:00 UTC on the 9th is already the 10th at
        // UTC+3.
        const QString until = QStringLiteral("до ") + ExtDateTime::ruDayMonthNameYear(end->toLocalTime());
        auto* date = themedText(kit, until, [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().secondaryText)); }, info);
        date->setAccessibleName(until);
        column->addWidget(date);
    }
    row->addLayout(column, 1);
    // isTest() decides only whether this tag appears. Whether the quiz is scored is asked
    // separately, by comparing itemType() with QuizV2Type::test.
    if (loader.isTest()) {
        ZanthTag::Settings tag;
        tag.text = QStringLiteral("Отладка");
        tag.background = qcolor(kQuizStyle.trialBackground);
        tag.foreground = qcolor(kit.theme().pick(kQuizStyle.trialText));
        auto* trial = new ZanthTag(kit, tag, info);
        trial->setAccessibleName(QStringLiteral("Отладка"));
        row->addWidget(trial, 0, Qt::AlignTop);
    }
    return info;
}

// Needs a loaded item, which it dereferences unchecked; rebuild() calls it only in the branch that
// has tested for one.
QWidget* QuizV2Page::rewardBlock() {
    KitContext& kit = *m_context.kit;
    QuizItemLoaderState& loader = m_state->loader();
    const QuizV2Item& item = *loader.quizItem();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("QuizV2Page__reward"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString caption = loader.itemType() == QuizV2Type::questionaire
                                ? QStringLiteral("Награда")
                                : QStringLiteral("Награда за успешное прохождение тестирования");
    column->addWidget(themedText(kit, caption, [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().secondaryText)); }, box));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    if (item.rewardPoints > 0) {
        row->addWidget(themedText(kit, QStringLiteral("+") + QString::number(item.rewardPoints),
                                  [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16); }, box));
        UIImageView::Settings bun;
        bun.source = kPageBun;
        bun.fit = BoxFit::contain;
        auto* picture = new UIImageView(kit, bun, box);
        picture->setFixedSize(48, 48);
        row->addWidget(picture);
    }
    // The badge belongs to the nested quiz, which can be absent even when the item is there, so
    // both are checked.
    if (item.quiz && item.quiz->badge) {
        UIImageView::Settings badge;
        if (item.quiz->badge->fileInfo && !m_context.storageBase.isEmpty())
            badge.source = item.quiz->badge->fileInfo->url(m_context.storageBase).toString();
        badge.shape = UIImageView::Shape::circle;
        auto* picture = new UIImageView(kit, badge, box);
        picture->setFixedSize(48, 48);
        row->addWidget(picture);
        row->addWidget(themedText(kit, item.quiz->badge->name(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, box));
    }
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// Builds the picture, title row and answers of the current question. With no question it returns
// an empty block, so the transition wrapper in rebuild() still gets a widget.
QWidget* QuizV2Page::questionBlock() {
    KitContext& kit = *m_context.kit;
    const QuestionPtr question = m_state->currentQuestion();
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!question)
        return block;
    // The question's own picture: the stored file across the width, cropped to its height.
    const auto ownPicture = [&](QWidget* parent) {
        // Dereferences fileInfo without a check when a storage base is set, so both callers test
        // fileInfo first.
        UIImageView::Settings picture;
        if (!m_context.storageBase.isEmpty())
            picture.source = question->fileInfo->url(m_context.storageBase).toString();
        picture.fit = BoxFit::cover;
        picture.cornerRadius = CornerRadii::all(kPictureRadius);
        // Made before the page is laid out: decoded for the widest page, not the first width.
        picture.decodeSize = QSize(kPictureDecodeWidth, kPictureHeight);
        auto* image = new UIImageView(kit, picture, parent);
        image->setObjectName(QStringLiteral("QuizV2PageQuestionPicture"));
        image->setFixedHeight(kPictureHeight);
        image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return image;
    };
    // A matrix question has its picture above the text, and a default one if it has no file. Other
    // types show their own picture below the text, next to the answers, and nothing if there is no
    // file.
    if (question->type == QuestionType::matrix && question->fileInfo) {
        column->addWidget(ownPicture(block));
    } else if (question->type == QuestionType::matrix) {
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/quiz/quiz_default_img.png");
        picture.fit = BoxFit::contain;
        auto* image = new UIImageView(kit, picture, block);
        image->setObjectName(QStringLiteral("QuizV2PageDefaultPicture"));
        image->setFixedSize(264, 264);
        column->addWidget(image, 0, Qt::AlignHCenter);
    }
    auto* titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("QuizV2Page__questionTitle"));
    // Question texts come as written: plain text, never markup.
    auto* text = themedText(kit, question->text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16); }, block);
    text->setObjectName(QStringLiteral("QuizV2PageQuestionText"));
    text->setAccessibleName(question->text);
    titleRow->addWidget(text, 1);
    // Position and total are separate texts so that they can differ in size and colour; with 10
    // questions the second reads "/10".
    auto* number = themedText(kit, m_state->numberCurrentQuestion(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().accentText)); }, block);
    number->setObjectName(QStringLiteral("QuizV2PageQuestionNumber"));
    titleRow->addWidget(number, 0, Qt::AlignTop);
    const QString of = QStringLiteral("/") + QString::number(m_state->questionCount());
    auto* total = themedText(kit, of, [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().typographyGrey)); }, block);
    titleRow->addWidget(total, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    auto* answers = new QWidget(block);
    answers->setObjectName(QStringLiteral("QuizV2Page__question"));
    auto* list = new QVBoxLayout(answers);
    list->setContentsMargins(0, 0, 0, 0);
    // Only single-choice answers are spaced by the layout. The gap of 0 for the other types is why
    // a multiple-choice picture needs explicit spacing below.
    list->setSpacing(question->type == QuestionType::single ? 12 : 0);
    if (question->type != QuestionType::matrix && question->fileInfo) {
        list->addWidget(ownPicture(answers));
        // The picture keeps its distance from the answers whatever their own gaps.
        if (question->type == QuestionType::multiple)
            list->addSpacing(12);
    }
    // A matrix is one widget for the whole question, while other types get one widget per option.
    // Absent options count as an empty list, so the loop adds nothing.
    if (question->type == QuestionType::matrix) {
        list->addWidget(new QuizV2MatrixAnswers(kit, question, answers));
    } else {
        for (const AnswerOptionPtr& option : question->answerOptions.value_or(QList<AnswerOptionPtr>()))
            list->addWidget(new QuizV2Answer(kit, question, option, answers));
    }
    column->addWidget(answers);
    column->addSpacing(72);
    return block;
}

// Redraws the whole page from the state. The order matters: snapshot of the old question, removal
// of the old widgets, new content, then the button.
void QuizV2Page::rebuild() {
    KitContext& kit = *m_context.kit;
    {
        ZanthAppBar::Settings bar;
        bar.title = m_state->title();
        // The bar made in the constructor has no back handler; it is set here on each redraw
        // because the settings are built anew.
        bar.onBack = [this] { back(); };
        m_bar = renewAppBar(kit, this, m_bar, std::move(bar));
    }
    // The question left fades out from its picture, taken before its widgets go.
    QPixmap previous;
    // Taken only when the index has moved. Going from question 2 to 3 gives a picture to fade
    // from, while a redraw on question 2 leaves it null.
    if (m_question && m_shownIndex >= 0 && m_shownIndex != m_state->currentIndex())
        previous = m_question->snapshot();
    delete m_content;
    delete m_bottom;
    m_button = nullptr;
    // Ends the subscriptions to the old question's options. It is needed here as well as in
    // rebuildButton(), because the error branch returns before reaching that method.
    m_watch.clear();
    QuizItemLoaderState& loader = m_state->loader();
    if (loader.networkState().hasNetworkError()) {
        auto* view = quizFailureView(kit, QStringLiteral("packages/zanth_common/assets/images/common/light_house.png"), loader.networkState().error(),
                                     QStringLiteral("QuizV2PageError"), this);
        m_content = view;
        m_body->addWidget(view, 1);
        return;
    }
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 24, 24, 16);
    columnLayout->setSpacing(24);
    if (m_state->isLoading()) {
        auto* placeholders = new QWidget(column);
        placeholders->setObjectName(QStringLiteral("QuizV2Page__skeleton"));
        placeholders->setAccessibleName(QStringLiteral("Загрузка"));
        auto* cards = new QVBoxLayout(placeholders);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(16);
        // One card each for the header and the question, plus one for a test and one for a reward,
        // the last card being the tall one. A test with a reward gives 4 cards with heights 56,
        // 56, 56 and 160; a questionnaire without one gives 56 and 160.
        int count = 2 + (loader.itemType() == QuizV2Type::test ? 1 : 0) + (loader.hasReward() ? 1 : 0);
        for (int i = 0; i < count; ++i)
            cards->addWidget(new InfoCardSkeleton(kit, i == count - 1 ? 160 : 56, 12));
        columnLayout->addWidget(placeholders);
    } else if (loader.quizItem()) {
        columnLayout->addWidget(infoBlock());
        if (loader.hasRewardPoints() || loader.hasBadgeReward())
            columnLayout->addWidget(rewardBlock());
        // A new question cross-fades with the one it replaces; staying on one redraws it plainly.
        m_question = new QuizTransitionWrapper(kit, questionBlock(), m_state->currentIndex(), previous, column);
        columnLayout->addWidget(m_question);
        // Recorded only when a question is really drawn, so the next redraw compares against what
        // was last on screen and not against a loading view.
        m_shownIndex = m_state->currentIndex();
    }
    columnLayout->addStretch(1);
    QScrollArea* area = layout::transparentScrollArea(column, this);
    area->setObjectName(QStringLiteral("QuizV2PageScroll"));
    m_content = area;
    m_body->addWidget(area, 1);

    // Comes last because widgets are appended to m_body, and the button belongs below the scroll
    // area.
    rebuildButton();
}

// Has its own flag, so a button redraw and a page redraw can both be pending. The delay is
// required: the watchers below call this from inside a property change, and rebuildButton() clears
// m_watch, which would destroy the notifier while its callback is running.
void QuizV2Page::scheduleButton() {
    if (m_buttonPending)
        return;
    m_buttonPending = true;
    QTimer::singleShot(0, this, [this] {
        m_buttonPending = false;
        rebuildButton();
    });
}

// Replaces only the button and the watchers and leaves the answer widgets alone, so a custom
// answer being typed keeps its field. rebuild() calls it directly; picks and saving reach it
// through scheduleButton().
void QuizV2Page::rebuildButton() {
    KitContext& kit = *m_context.kit;
    delete m_bottom;
    m_button = nullptr;
    m_watch.clear();
    if (m_state->loader().networkState().hasNetworkError())
        return;
    const QuestionPtr question = m_state->currentQuestion();
    ZanthActionButton::Settings button;
    button.text = m_state->textBottomAction();
    button.semanticLabel = button.text;
    button.loading = m_state->saveState().isLoading();
    // The button is drawn in any case but gets a handler only when the quiz is loaded, the
    // question has an answer and no save is running. If the last pick is removed, the next redraw
    // leaves the handler out.
    if (!m_state->isLoading() && question && question->hasAnsweredOption() && !button.loading)
        button.onTap = [this] { pressed(); };
    m_button = new ZanthActionButton(kit, button);
    m_button->setObjectName(QStringLiteral("QuizV2Page__bottomAction"));
    m_button->setAccessibleName(*button.text);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = m_button;
    wrapper.positioned = false;
    auto* bottom = new BottomActionWrapper(kit, wrapper, this);
    m_bottom = bottom;
    m_body->addWidget(bottom);
    // The button follows the picks of the question shown.
    if (question && question->answerOptions)
        for (const AnswerOptionPtr& option : *question->answerOptions) {
            // A notifier works only as long as the returned object lives, hence m_watch. Picks and
            // custom text are both watched because either can change whether the question counts
            // as answered.
            m_watch.push_back(option->bindableIsSelected().addNotifier([this] { scheduleButton(); }));
            m_watch.push_back(option->bindableCustomAnswer().addNotifier([this] { scheduleButton(); }));
        }
}

// Relies on rebuildButton() to attach it only when the question is answered; it makes no such
// check itself. After nextQuestion() the index binding brings the redraw.
void QuizV2Page::pressed() {
    if (m_state->isLastQuestion()) {
        spawn(this, complete(), "QuizV2Page::complete");
        return;
    }
    m_state->nextQuestion();
}

// Saves the quiz, then shows a failure, a thank-you or a test result, and finally leaves the page.
// It can be started by the button or by a retry from the state.
QCoro::Task<void> QuizV2Page::complete() {
    // A second start while a save is running ends here, so the answers are not sent twice at once.
    if (m_completing)
        co_return;
    m_completing = true;
    QPointer<QuizV2Page> self(this);
    QuizV2PageStateLocal* store = m_state;
    auto saving = store->saveQuiz();
    const std::optional<QuizV2Item> saved = co_await std::move(saving);
    if (!self)
        co_return;
    // Cleared as soon as the save ends and before any dialog, so a retry after a failure can get
    // in.
    m_completing = false;
    // A copy, not a reference: the dialogs awaited below can outlast the page, and their callbacks
    // must stay valid.
    const QuizPagesContext c = m_context;
    if (!saved) {
        const QString error = store->saveState().error();
        // A failed save with an empty error text ends without a dialog, and the page stays open
        // for another try.
        if (!error.isEmpty() && c.showFailure) {
            auto showing = c.showFailure(error, store->saveState().requestId());
            co_await std::move(showing);
        }
        co_return;
    }
    const QString lines = QuizV2PageStateLocal::pointsLine(*saved) + QuizV2PageStateLocal::badgeLine(*saved);
    // Only a quiz known to be a test goes on to the scored outcome. Any other type, or a missing
    // item, gets the thank-you.
    if (!store->loader().quizItem() || store->loader().itemType() != QuizV2Type::test) {
        if (c.showThankYou) {
            auto showing = c.showThankYou(QStringLiteral("Ваш голос очень важен для нас!") + lines);
            co_await std::move(showing);
        }
        // The result true marks the quiz as finished.
        if (self && c.close)
            c.close(QVariant(true));
        co_return;
    }
    // A save without a summary counts as 0 of 0 and not passed. Passing depends on the summary's
    // success flag and not on a comparison of the two counts.
    const std::int64_t correct = saved->summary ? saved->summary->correctAnswers : 0;
    const std::int64_t total = saved->summary ? saved->summary->totalAnswers : 0;
    const bool passed = saved->summary && saved->summary->success;
    // Shared between this coroutine and the dialog's callback, which may be kept longer than the
    // coroutine's frame; a reference to a local could then dangle.
    auto chosen = std::make_shared<bool>(false);
    // Read now, so the callback needs only this number and not the state, which may be gone by
    // then.
    const std::int64_t attemptId = store->loader().quizItem()->id;
    std::function<void()> onResults = [chosen, c, attemptId, self] {
        *chosen = true;
        if (!c.openResults)
            return;
        // Started on the kit and not on the page, because the results can stay open after the page
        // is gone.
        spawn(c.kit, [c, attemptId, self]() -> QCoro::Task<void> {
            auto opening = c.openResults(attemptId);
            co_await std::move(opening);
            // The results closed: the quiz closes behind them, finished. Left elsewhere from the
            // results, the quiz is gone already and the page the user went to stays.
            if (self && c.close)
                c.close(QVariant(true));
        }, "QuizV2Page::openResults");
    };
    if (passed && c.showPassed) {
        // With 7 correct out of 10 the text reads "Вы ответили 7/10", followed by the reward
        // lines. If the matching callback is not set, no dialog appears and the code goes straight
        // on to leaving the page.
        auto showing = c.showPassed(QStringLiteral("Вы ответили ") + QString::number(correct) + QLatin1Char('/') +
                                        QString::number(total) + lines,
                                    onResults);
        co_await std::move(showing);
    } else if (!passed && c.showNotPassed) {
        auto showing = c.showNotPassed(onResults);
        co_await std::move(showing);
    }
    // Once the user has chosen the results, the task above closes the quiz when they end, so
    // closing it here as well would be one close too many.
    if (*chosen || !self)
        co_return;
    // This reference points into the state, so it is taken only after the page is known to be
    // alive. A quiz from a campaign goes there instead of closing; without an id or a callback it
    // closes with true.
    const std::optional<QString>& campaign = store->motivationCampaignId();
    if (campaign && c.goToCampaign)
        c.goToCampaign(*campaign);
    else if (c.close)
        c.close(QVariant(true));
}

} // namespace zanth::quiz
