/*
 * Lays out one finished attempt as a scrolling page that is thrown away and made again whenever
 * its state changes. The constructor creates the state object, ties its initialised and loading
 * flags to a rebuild posted to the event loop, and only then starts the state with whatever item
 * the caller had. Each rebuild renews the app bar and puts a failure view, a skeleton or the
 * loaded blocks under it. The block builders read the loader through m_state and keep nothing
 * themselves, so a change in the data shows only after another rebuild. The two small widgets at
 * the top paint the score bar and the marked options from colours of the quiz style.
 */
#include "quiz_v2_results_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/quiz_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_quiz_v2/stores/quiz_v2_results_page_state_local.h"
#include "zanth_quiz_v2/ui/quiz_grey_picture.h"
#include "zanth_quiz_v2/ui/quiz_page_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::quiz {

namespace {

const QString kResultsBun = QStringLiteral("packages/zanth_common/assets/images/motivation/bun.png");

// The share of right answers as a bar.
class QuizProgressBar : public QWidget {
public:
    QuizProgressBar(double share, QWidget* parent) : QWidget(parent), m_share(share) {
        setObjectName(QStringLiteral("QuizV2ResultsPageBar"));
        setFixedHeight(8);
        // The bar is only painted, so a screen reader gets the share as a rounded percentage: 2
        // right of 3 is 0.667, read as "67%".
        setAccessibleName(QString::number(int(std::lround(share * 100))) + QLatin1Char('%'));
    }

protected:
    // Paints the track over the whole width first and the fill on top of it, so the uncovered rest
    // of the track is the missing share. At 300 px wide and a share of 0.5 the fill ends at 150.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(kQuizStyle.progressTrack));
        p.drawRoundedRect(rect(), 4, 4);
        p.setBrush(qcolor(kQuizStyle.progressFill));
        p.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 4, 4);
    }

private:
    // A fraction, where 1 is a full bar; it is multiplied by 100 for the accessible name and by
    // the width for the fill.
    double m_share;
};

// One option's entry, outlined and filled by its mark.
class QuizMarkedAnswer : public QWidget {
public:
    // The text's colour is set from a theme callback, while the frame's colours are looked up on
    // each paint. Both depend on the mark, which never changes after construction: another mark
    // needs another widget.
    QuizMarkedAnswer(KitContext& kit, const QString& text, QuizV2ResultsPageStateLocal::Mark mark, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_mark(mark) {
        setObjectName(QStringLiteral("QuizV2ResultsAnswer"));
        setAccessibleName(text);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        m_text = new TextView(text, kit.theme().text(TextRole::bodyMedium), this);
        row->addWidget(m_text, 1);
        // Dark text on the light marks in both themes; on the neutral grey the theme's own.
        followTheme(kit, this, [this](const ZanthTheme& theme) {
            // The three marks left out are those colours() fills with the neutral grey. A new mark
            // has to be placed in both spots, or its text may not contrast with its fill.
            const bool light = m_mark != QuizV2ResultsPageStateLocal::Mark::unchosen &&
                               m_mark != QuizV2ResultsPageStateLocal::Mark::neutral &&
                               m_mark != QuizV2ResultsPageStateLocal::Mark::rightMissed;
            m_text->setStyle(theme.text(TextRole::bodyMedium)
                                 .withColour(light ? qcolor(kQuizStyle.answerText) : qcolor(theme.colors().strongText)));
            // The neutral grey differs by theme and is read while painting, so the frame needs a
            // repaint of its own besides the text's new style.
            update();
        });
    }
    // Gives the outline first and the fill second. A chosen option without a verdict is green all
    // over, a right one has a stronger green outline, and a right one the user missed keeps that
    // outline on a grey fill, which tells it from a right choice.
    std::pair<QColor, QColor> colours() const {
        using M = QuizV2ResultsPageStateLocal::Mark;
        const QColor grey = qcolor(m_kit.theme().pick(kQuizStyle.markNeutral));
        switch (m_mark) {
        case M::chosen:
            return {qcolor(kQuizStyle.markGreenFill), qcolor(kQuizStyle.markGreenFill)};
        case M::right:
            return {qcolor(kQuizStyle.markGreen), qcolor(kQuizStyle.markGreenFill)};
        case M::rightMissed:
            return {qcolor(kQuizStyle.markGreen), grey};
        case M::wrong:
            return {qcolor(kQuizStyle.markRed), qcolor(kQuizStyle.markRedFill)};
        case M::unchosen:
        // Both leave the switch for the plain grey pair below. With no default label, the compiler
        // can warn when a new mark is not handled here.
        case M::neutral:
            break;
        }
        return {grey, grey};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto [outline, fill] = colours();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(outline, 0.5));
        p.setBrush(fill);
        // Drawn half a pixel inside the widget on each side, so the thin outline is not cut off at
        // the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    KitContext& m_kit;
    QuizV2ResultsPageStateLocal::Mark m_mark;
    TextView* m_text = nullptr;
};

} // namespace

QuizV2ResultsPage::QuizV2ResultsPage(QuizPagesContext context, std::int64_t id, std::optional<QuizV2Item> item,
                                     bool byQuiz, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("QuizV2ResultsPage"));
    // The page is the state's parent, so the state lives as long as the page and the raw pointer
    // needs no delete.
    m_state = new QuizV2ResultsPageStateLocal(m_context.repository, id, byQuiz, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    // This title stands only until the rebuild() that ends the constructor; the bar has to exist
    // by then, because rebuild() hands the old one to renewAppBar.
    bar.title = QStringLiteral("Загрузка...");
    m_bar = new ZanthAppBar(*m_context.kit, bar, this);
    layout->addWidget(m_bar);
    // Holds the one replaceable content widget; the stretch gives it all the height under the bar.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    // Folds several changes in one turn of the event loop into a single rebuild: if both flags
    // change together, the second call finds m_pending set and returns. Being posted, the rebuild
    // also never deletes widgets in the middle of a property notification. The timer has the page
    // as its context, so nothing runs once the page is gone.
    const auto later = [this] {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so a change that arrives while it runs can post another
            // one.
            m_pending = false;
            rebuild();
        });
    };
    bind(this, m_state->bindableIsInitialized(), [later](bool) { later(); });
    bind(this, m_state->loader().networkState().bindableIsLoading(), [later](bool) { later(); });
    // Comes after the bindings, so changes made from here on are seen. The direct rebuild() that
    // follows gives the page content at once instead of waiting for the event loop.
    m_state->initialize(std::move(item));
    rebuild();
}

// Returns a box without a parent; the caller must add it to a layout, which takes it over. The
// same goes for the other two block builders.
QWidget* QuizV2ResultsPage::progressBlock() {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("QuizV2ResultsPage__progressBar"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(themedText(kit, QStringLiteral("Результаты"), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(t.colors().strongText)); }, box), 1);
    // The count of right answers and the total are separate labels because they differ in size and
    // colour; 7 of 10 reads as "7" followed by "/10".
    auto* right = new TextView(QString::number(m_state->correctAnswers()), kit.theme().text(TextRole::bodyMedium).withSize(14).withColour(qcolor(kit.theme().pick(kQuizStyle.correctCount))), box);
    right->setObjectName(QStringLiteral("QuizV2ResultsPageCorrect"));
    row->addWidget(right);
    auto* total = themedText(kit, QStringLiteral("/") + QString::number(m_state->totalAnswers()), [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withSize(12); }, box);
    total->setObjectName(QStringLiteral("QuizV2ResultsPageTotal"));
    row->addWidget(total);
    column->addLayout(row);
    column->addWidget(new QuizProgressBar(m_state->progress(), box));
    const auto& item = m_state->loader().quizItem();
    // Without an item or an update date the line keeps its lead-in and shows no date after it.
    const QString date = item && item->updatedDate ? ExtDateTime::ruDayMonthYearDotDelimeter(*item->updatedDate) : QString();
    column->addWidget(themedText(kit, QStringLiteral("Данные на ") + date, [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withSize(12); }, box));
    return box;
}

// Needs a loaded item, since it dereferences the loader's optional unchecked; rebuild() calls it
// only in the branch that has tested for one. Points and badge can both appear, side by side in
// one row.
QWidget* QuizV2ResultsPage::rewardBlock() {
    KitContext& kit = *m_context.kit;
    QuizItemLoaderState& loader = m_state->loader();
    const QuizV2Item& item = *loader.quizItem();
    // Decides the look of the whole block: a passed attempt shows the pictures in colour and names
    // the badge, a failed one greys the pictures and adds the regret line.
    const bool passed = loader.isPassed();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("QuizV2ResultsPage__reward"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(themedText(kit,
                                 loader.itemType() == QuizV2Type::questionaire ? QStringLiteral("Награда")
                                                                               : QStringLiteral("Награда за успешное прохождение тестирования"),
                                 [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withSize(12); }, box));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    if (loader.hasRewardPoints()) {
        row->addWidget(new TextView(QStringLiteral("+") + QString::number(item.rewardPoints),
                                    kit.theme().text(TextRole::bodyLarge).withSize(16).withColour(qcolor(kit.theme().pick(kQuizStyle.correctCount))), box));
        UIImageView::Settings bun;
        bun.source = kResultsBun;
        bun.fit = BoxFit::contain;
        auto* picture = new QuizGreyPicture(new UIImageView(kit, bun), !passed, QSize(48, 48), box);
        picture->setObjectName(QStringLiteral("QuizV2ResultsPagePoints"));
        row->addWidget(picture);
    }
    if (loader.hasBadgeReward()) {
        UIImageView::Settings badge;
        // The badge's address is built from the storage base, so without a file or a base the
        // source stays unset and the picture is made without one. The badge itself is dereferenced
        // on the strength of hasBadgeReward().
        if (item.quiz->badge->fileInfo && !m_context.storageBase.isEmpty())
            badge.source = item.quiz->badge->fileInfo->url(m_context.storageBase).toString();
        badge.shape = UIImageView::Shape::circle;
        auto* picture = new QuizGreyPicture(new UIImageView(kit, badge), !passed, QSize(48, 48), box);
        picture->setObjectName(QStringLiteral("QuizV2ResultsPageBadge"));
        row->addWidget(picture);
        if (passed)
            row->addWidget(themedText(kit, item.quiz->badge->name(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16); }, box));
    }
    if (!passed) {
        auto* regret = themedText(kit, QStringLiteral("К сожалению, вы не небрали нужного количества баллов"),
                                  [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium).withSize(14); }, box);
        regret->setObjectName(QStringLiteral("QuizV2ResultsPageRegret"));
        regret->setMaxLines(2);
        // The stretch gives the sentence the width left by the pictures, up to two lines; in the
        // passed case a plain stretch takes that room and keeps the row to the left.
        row->addWidget(regret, 1);
    } else {
        row->addStretch(1);
    }
    column->addLayout(row);
    return box;
}

QWidget* QuizV2ResultsPage::questionsBlock() {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("QuizV2ResultsPage__questions"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto& item = m_state->loader().quizItem();
    // The box comes back empty rather than null, so the caller can add it to its layout without a
    // check.
    if (!item || !item->quiz)
        return box;
    for (const QuestionPtr& question : item->quiz->questions) {
        auto* text = themedText(kit, question->text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(t.colors().strongText)); }, box);
        text->setAccessibleName(question->text);
        column->addSpacing(16);
        column->addWidget(text);
        // A question without a list of options shows just its text. value_or returns a copy, which
        // the loop keeps alive until it ends.
        for (const AnswerOptionPtr& option : question->answerOptions.value_or(QList<AnswerOptionPtr>())) {
            const auto mark = m_state->markOf(*question, *option);
            // No mark means the option is not to be shown at all, which is different from the
            // neutral mark, drawn in grey.
            if (!mark)
                continue;
            // For a free-text option the entry shows what the user wrote, not the option's own
            // label.
            const QString shown = option->type == AnswerType::text ? m_state->writtenText(*question, *option) : option->text;
            column->addWidget(new QuizMarkedAnswer(kit, shown, *mark, box));
        }
    }
    return box;
}

// Builds everything anew instead of updating in place, so no widget pointer from an earlier
// content may be kept across a call.
void QuizV2ResultsPage::rebuild() {
    KitContext& kit = *m_context.kit;
    {
        ZanthAppBar::Settings bar;
        bar.title = m_state->title();
        m_bar = renewAppBar(kit, this, m_bar, std::move(bar));
    }
    // Goes before the new content is added, so the body never holds two. Deleting the widget also
    // takes it out of the layout, and on the first call the pointer is null, which delete accepts.
    delete m_content;
    QuizItemLoaderState& loader = m_state->loader();
    // Tested before loading, so an error wins over the skeleton, and the early return leaves the
    // failure view outside the scroll area.
    if (loader.networkState().hasNetworkError()) {
        auto* view = quizFailureView(kit, QStringLiteral("packages/zanth_common/assets/images/common/light_house.png"), loader.networkState().error(),
                                     QStringLiteral("QuizV2ResultsPageError"), this);
        m_content = view;
        m_body->addWidget(view, 1);
        return;
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 26, 24, 16);
    layout->setSpacing(24);
    if (m_state->isLoading()) {
        auto* skeleton = new QWidget(column);
        skeleton->setObjectName(QStringLiteral("QuizV2ResultsPage__skeleton"));
        auto* cards = new QVBoxLayout(skeleton);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(24);
        // The heights stand in for the blocks to come: a low card for the title row and taller
        // ones below it.
        for (int h : {36, 56, 72, 72})
            cards->addWidget(new InfoCardSkeleton(kit, h, 12));
        layout->addWidget(skeleton);
    } else if (loader.quizItem()) {
        auto* info = new QWidget(column);
        info->setObjectName(QStringLiteral("QuizV2ResultsPage__quizInfo"));
        auto* row = new QHBoxLayout(info);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        UIImageView::Settings picture;
        picture.source = loader.imagePathByQuizType();
        picture.fit = BoxFit::contain;
        auto* image = new UIImageView(kit, picture, info);
        image->setFixedSize(36, 36);
        row->addWidget(image);
        row->addWidget(themedText(kit, loader.name(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16); }, info), 1);
        if (loader.isTest()) {
            ZanthTag::Settings tag;
            tag.text = QStringLiteral("Отладка");
            tag.background = qcolor(kQuizStyle.trialBackground);
            tag.foreground = qcolor(kit.theme().pick(kQuizStyle.trialText));
            row->addWidget(new ZanthTag(kit, tag, info));
        }
        layout->addWidget(info);
        // Only a test has a share of right answers to show; a survey goes straight on to its
        // reward and questions.
        if (loader.itemType() == QuizV2Type::test)
            layout->addWidget(progressBlock());
        if (loader.hasReward())
            layout->addWidget(rewardBlock());
        layout->addWidget(questionsBlock());
    }
    // Takes the spare height, so short content stays at the top instead of spreading over the
    // page.
    layout->addStretch(1);
    QScrollArea* area = layout::transparentScrollArea(column, this);
    area->setObjectName(QStringLiteral("QuizV2ResultsPageScroll"));
    // The scroll area is what the next rebuild deletes, and the column goes with it.
    m_content = area;
    m_body->addWidget(area, 1);
}

} // namespace zanth::quiz
