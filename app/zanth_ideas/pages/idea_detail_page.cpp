/*
 * Shows one idea with its description, author, files, expected effect, answers, review history and
 * rating, and offers voting, estimating, editing and deleting. IdeaState holds the data that has
 * to last. A change in a bound property or in the theme goes through scheduleRebuild() to
 * rebuild(), which discards the whole frame and builds a new one from the state, so handlers
 * change the state rather than patch the frame. Dialogs and store calls run as coroutines that can
 * still be waiting when the page goes, so code that needs the page after a wait checks a QPointer
 * first.
 */
#include "zanth_ideas/pages/idea_detail_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/pages/idea_creation_page.h"
#include "zanth_ideas/ui/centered_box.h"
#include "zanth_ideas/ui/idea_effect_statistic.h"
#include "zanth_ideas/ui/your_ideas_dialogs.h"
#include "zanth_ideas/ui/your_ideas_faq_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::ideas {

namespace {

constexpr char32_t kHeartGlyph = 59400;

// The text doubles as the accessible name, so assistive tools get the same string that is shown.
// The colour is chosen inside the style callback, from the theme handed to it, and is not fixed at
// the call.
TextView* bodyText(KitContext& kit, const QString& text, bool grey, QWidget* parent = nullptr) {
    auto* view = themedText(kit, text, [grey](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::bodyLarge);
        return grey ? style.withColour(qcolor(t.colors().secondaryText)) : style;
    }, parent);
    view->setAccessibleName(text);
    return view;
}

TextView* smallGrey(KitContext& kit, const QString& text) {
    auto* view = themedText(kit, text, [](const ZanthTheme& t) {
        return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().secondaryText));
    }, nullptr);
    view->setAccessibleName(text);
    return view;
}

// The child gets 24 at the sides, in line with the headline's margins, and 0 below, because the
// gap between sections comes from the spacing of the column they are stacked in.
QWidget* section(KitContext& kit, const QString& title, QWidget* child) {
    ZanthSectionWrapper::Settings s;
    s.title = title;
    s.child = child;
    s.childPadding = QMargins(24, 8, 24, 0);
    return new ZanthSectionWrapper(kit, std::move(s));
}

// Adding a child to the layout makes the box its parent, so the caller has just the returned
// widget to place; it has no parent until then. An empty list gives an empty box, not null.
// Callers that need margins set them on the returned widget's layout().
QWidget* column(int spacing, const QList<QWidget*>& children) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

// An invalid date gives an empty string, which lets a caller test for it and leave the day out; a
// valid one reads like 05.03.2024.
QString dayText(const QDateTime& date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// An answer as a rounded tile that opens on a tap to show its body.
class AnswerTile final : public QWidget {
public:
    AnswerTile(KitContext& kit, QWidget* header, QWidget* body, const QString& name) : m_kit(kit) {
        setObjectName(QStringLiteral("IdeaDetailPage__answerTile"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        ZanthExpandedTileWidget::Settings tile;
        tile.header = header;
        tile.body = body;
        // The tile does not exist yet when this callback is stored, so m_tile is read at the time
        // of the tap, not captured here.
        tile.onTap = [this] {
            if (m_tile)
                m_tile->setExpanded(!m_tile->isExpanded());
        };
        m_tile = new ZanthExpandedTileWidget(kit, tile, this);
        m_tile->setAccessibleName(name);
        column->addWidget(m_tile);
        // paintEvent() asks the kit for the colour on each pass, so a repaint is enough to follow
        // a theme switch.
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, qcolor(m_kit.theme().colors().chipFill));
    }

private:
    KitContext& m_kit;
    QPointer<ZanthExpandedTileWidget> m_tile;
};

// Puts up to two sections into one box: the list of preliminary answers and the final decision.
// With neither, the box is empty, not null. Its spacing of 24 equals that of the page's content
// column, so these sections stand as far apart as the others although they are nested one level
// deeper.
QWidget* preliminaryAnswers(KitContext& kit, const Idea& idea) {
    QList<QWidget*> parts;
    if (!idea.preliminaryAnswers.isEmpty()) {
        QList<QWidget*> tiles;
        for (const IdeaPreliminaryAnswer& answer : idea.preliminaryAnswers) {
            QStringList head;
            // Day and author are independent of each other: with both, the grey line reads
            // "05.03.2024 от" and the short name; with one, just that part; with neither, no grey
            // line is added and the header is the title alone.
            if (const QString day = dayText(answer.createdDate); !day.isEmpty())
                head << day;
            if (answer.employee && !answer.employee->shortName().isEmpty())
                head << QStringLiteral("от ") + answer.employee->shortName();
            QList<QWidget*> lines;
            if (!head.isEmpty())
                lines << smallGrey(kit, head.join(QLatin1Char(' ')));
            // The number is the answer's id, not its place in the list: an answer with id 17 is
            // titled №17 even when it comes first. The same string becomes the tile's accessible
            // name.
            const QString title = QStringLiteral("Предварительный ответ №") + QString::number(answer.id);
            lines << bodyText(kit, title, false);
            QList<QWidget*> body;
            if (answer.task && !answer.task->isEmpty())
                body << bodyText(kit, *answer.task, true);
            body << smallGrey(kit, QStringLiteral("Предварительный срок реализации"))
                 << bodyText(kit, dayText(answer.plannedResponseDate), false);
            QWidget* tile = new AnswerTile(kit, column(4, lines), column(4, body), title);
            // Replaces the object name set in AnswerTile's constructor, so a lookup by
            // "IdeaDetailPage__answerTile" does not find this tile.
            tile->setObjectName(QStringLiteral("IdeaDetailPage__preliminaryAnswer"));
            tiles << tile;
        }
        parts << section(kit, QStringLiteral("Предварительные ответы"), column(12, tiles));
    }
    if (idea.finalDecision && !idea.finalDecision->isEmpty()) {
        QWidget* tile = new AnswerTile(kit, column(0, {bodyText(kit, QStringLiteral("Финальный ответ"), false)}),
                                       column(0, {bodyText(kit, *idea.finalDecision, true)}), QStringLiteral("Финальный ответ"));
        tile->setObjectName(QStringLiteral("IdeaDetailPage__finalAnswer"));
        parts << section(kit, QStringLiteral("Ответ"), tile);
    }
    QWidget* box = column(24, parts);
    box->setObjectName(QStringLiteral("IdeaDetailPage__preliminaryAnswers"));
    return box;
}

// One step's marker of the review history: a circle with its icon at the top and, but for the
// last step, a green line down to the next.
class ProgressMarker final : public QWidget {
public:
    // Ties the marker's parts together: the fixed width, the least height, the circle and the
    // point below which the line starts all derive from it.
    static constexpr int kSide = 32;

    ProgressMarker(KitContext& kit, IdeaGroupedStatus status, bool last) : m_kit(kit), m_status(status), m_last(last) {
        setObjectName(QStringLiteral("IdeaDetailPage__progressMarker"));
        setFixedWidth(kSide);
        setMinimumHeight(kSide);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }
    bool hasLine() const { return !m_last; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = m_kit.theme().colors();
        const QColor green = qcolor(c.brandGreen);
        const bool completed = m_status == IdeaGroupedStatus::completed;
        // Two statuses count as failed and share one look; a status that is neither failed nor
        // completed gets the third glyph in green.
        const bool failed = m_status == IdeaGroupedStatus::rejected || m_status == IdeaGroupedStatus::verificationFailed;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 1 so that the outline is not clipped: a pen 1.5 wide reaches 0.75 past the
        // rectangle, from 0.25 to 31.75 within the 32 available.
        const QRectF circle(1, 1, kSide - 2, kSide - 2);
        p.setPen(QPen(green, 1.5));
        // Completed inverts the colours: a green disc with the icon in the background colour. The
        // other steps keep a background disc with a coloured icon.
        p.setBrush(completed ? green : qcolor(c.background));
        p.drawEllipse(circle);
        const char32_t glyphCode = failed ? char32_t(59541) : completed ? char32_t(59483) : char32_t(59641);
        const QColor icon = failed ? qcolor(c.errorRed) : completed ? qcolor(c.background) : green;
        glyph::paint(p, circle, glyphCode, 16, icon, ZanthTheme::iconFamily());
        if (!m_last) {
            p.setPen(QPen(green, 2));
            // Runs down the middle with a gap of 4 at both ends. In a row 80 high it goes from y =
            // 36 to y = 76 at x = 16.
            p.drawLine(QPointF(kSide / 2.0, kSide + 4), QPointF(kSide / 2.0, height() - 4));
        }
    }

private:
    KitContext& m_kit;
    IdeaGroupedStatus m_status;
    bool m_last;
};

// Rows follow the order of the list as given, with no sorting, and the last element is the one
// drawn without a line. Each row pairs a marker with an entry made of the date and the title.
QWidget* ideaProgress(KitContext& kit, const QList<IdeaProgress>& progress) {
    QList<QWidget*> rows;
    for (qsizetype i = 0; i < progress.size(); ++i) {
        const IdeaProgress& step = progress[i];
        // A step without a title of its own, missing or empty, falls back to the general text of
        // its status.
        const QString title = step.title && !step.title->isEmpty() ? *step.title : groupedStatusText(step.status);
        QWidget* entry = column(2, {smallGrey(kit, step.date.isValid() ? step.date.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString()),
                                    bodyText(kit, title, false)});
        entry->setObjectName(QStringLiteral("IdeaDetailPage__progressEntry"));
        // The next step's marker stands level with its entry: the space below belongs to this row.
        entry->layout()->setContentsMargins(0, 4, 0, i + 1 < progress.size() ? 20 : 0);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        // The row's layout stretches the marker to the height of the entry beside it, so the line
        // grows when a long title wraps. The marker keeps its fixed width and the entry takes the
        // rest.
        line->addWidget(new ProgressMarker(kit, step.status, i + 1 == progress.size()));
        line->addWidget(entry, 1);
        rows << row;
    }
    // Spacing has to stay 0 here: each line ends inside its own row, and a gap between rows would
    // break the chain of markers. The distance between steps comes from the entries' bottom margin
    // of 20 instead.
    QWidget* box = section(kit, QStringLiteral("История рассмотрения"), column(0, rows));
    box->setObjectName(QStringLiteral("IdeaDetailPage__ideaProgress"));
    return box;
}

} // namespace

// The context must carry a kit, since rebuild() dereferences it unchecked. The store is taken from
// m_context, not from the parameter, which has already been moved from by the time the body runs.
IdeaDetailPage::IdeaDetailPage(IdeaDetailContext context, std::int64_t ideaId, IdeaPtr idea, VotePtr vote, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("IdeaDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_state = new IdeaState(m_context.store, std::move(idea), ideaId, std::move(vote), this);
    // Bound before initialize(), so that changes made while the state starts up already lead to a
    // rebuild.
    bindAll(this, {m_state->bindableIdea(), m_state->bindableIsLoading(), m_state->bindableHasJustSuccessfullyCompleted()},
            [this] { scheduleRebuild(); });
    // The vote is optional. Its like count is watched apart from the state's own properties, and
    // the binding is to the vote held at construction.
    if (const VotePtr shared = m_state->vote())
        bind(this, shared->bindableTotalLikes(), [this](std::int64_t) { scheduleRebuild(); });
    watchErrors();
    // The frame takes the theme's colours when built: a switch builds it again.
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    m_state->initialize();
    // The first frame is built at once, without waiting for the event loop, so the page has
    // content as soon as it is constructed.
    rebuild();
}

// The destructor's body runs before QWidget deletes its children, so the state, created with the
// page as parent, still exists here.
IdeaDetailPage::~IdeaDetailPage() { m_state->dispose(); }

// Text that is not a whole number, or does not fit 64 bits, gives 0: "42" becomes 42, while "abc"
// and an empty string become 0. A caller cannot tell a failed parse from the text "0".
std::int64_t IdeaDetailPage::parseIdeaId(const QString& text) {
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    return ok ? id : 0;
}

void IdeaDetailPage::watchErrors() {
    // The error shows once, after the frame it came in, and is cleared when read.
    bind(this, m_state->bindableError(), [this](const QString& error) {
        // The empty case matters because clearError() below changes this same property. The flag
        // is raised before the timer is set, so a second error in the same turn does not open a
        // second dialog.
        if (error.isEmpty() || m_errorShowing || !m_context.showError)
            return;
        m_errorShowing = true;
        QPointer<IdeaDetailPage> guard(this);
        QTimer::singleShot(0, this, [this, guard] {
            spawn(this, [this, guard]() -> QCoro::Task<void> {
                // Error text and request id are read from the state when the dialog opens, not
                // taken from the value that set off the binding.
                auto dialog = m_context.showError(m_state->error(), m_state->requestId());
                co_await std::move(dialog);
                if (!guard)
                    co_return;
                m_errorShowing = false;
                m_state->clearError();
            }, "IdeaDetailPage: error");
        });
    });
}

// Merges a burst of changes into one rebuild: if the idea, the loading flag and the like count
// change in the same turn, the first call sets the timer and the other two return. It also moves
// the rebuild out of the handler that caused it, which may belong to a widget about to be
// replaced.
void IdeaDetailPage::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before rebuild(), so a change that arises during the rebuild can schedule the
        // next one.
        m_rebuildPending = false;
        rebuild();
    });
}

// Replaces the whole frame, so anything kept just in widgets, such as an answer tile the user has
// opened, starts afresh. What must survive belongs in m_state.
void IdeaDetailPage::rebuild() {
    KitContext& kit = *m_context.kit;
    if (m_frame) {
        // A pull may still be finishing inside the old frame.
        m_frame->hide();
        // Deferred deletion lets a handler or coroutine still working in the old frame return
        // first; hiding it takes it out of view and out of the layout's space meanwhile.
        m_frame->deleteLater();
    }
    // The button belonged to the frame just discarded, and the new frame may have none.
    m_bottom = nullptr;
    ZanthCmsContentPageWrapper::Settings page;
    page.title = m_state->pageTitle();
    page.loading = m_state->isSkeletonLoading();
    page.actions = {};
    if (m_state->canEdit()) {
        ZanthIconButton::Settings bin;
        bin.icon = IdeaCreationPage::kDeleteGlyph;
        bin.iconSize = 20;
        bin.semanticLabel = QStringLiteral("Удалить");
        bin.tooltip = QStringLiteral("Удалить");
        bin.onTap = [this] { spawn(this, askToDelete(), "IdeaDetailPage::delete"); };
        auto* button = new ZanthIconButton(kit, bin);
        button->setObjectName(QStringLiteral("IdeaDetailPage__delete"));
        page.actions << button;
    }
    page.actions << yourIdeasFaqButton(kit, m_context.openFaq);
    // The refresh callback holds a guarded pointer to the state and not the page, so a pull that
    // fires after the state is gone ends quietly.
    QPointer<IdeaState> store(m_state);
    page.onRefresh = [store]() -> QCoro::Task<void> {
        if (!store)
            co_return;
        auto refreshing = store->refresh();
        co_await std::move(refreshing);
    };
    if (!page.loading) {
        // The retry view needs both a network error and no idea. When an idea is already loaded, a
        // failed refresh leaves it on screen.
        if (m_state->hasNetworkError() && !m_state->idea()) {
            ZanthRetryView::Settings retry;
            retry.errorText = m_state->error();
            retry.onRetry = [this] { spawn(this, m_state->refresh(), "IdeaDetailPage::retry"); };
            auto* view = new ZanthRetryView(kit, retry);
            view->setObjectName(QStringLiteral("IdeaDetailPage__retry"));
            page.content = centeredBox(view);
        } else if (!m_state->idea()) {
            ZanthEmptyResult::Settings empty;
            empty.semanticLabel = QStringLiteral("Идея не найдена");
            page.content = centeredBox(new ZanthEmptyResult(kit, empty));
        } else {
            page.content = buildContent();
            page.bottomAction = buildBottomAction();
        }
    }
    m_frame = new ZanthCmsContentPageWrapper(kit, std::move(page), this);
    m_frame->setObjectName(QStringLiteral("IdeaDetailPage__frame"));
    layout()->addWidget(m_frame);
    m_frame->show();
}

// Needs a loaded idea: the pointer is dereferenced unchecked, and rebuild() calls this just in the
// branch where one exists. Sections without data are mostly skipped, so the order of the appends
// is the order on screen.
QWidget* IdeaDetailPage::buildContent() {
    KitContext& kit = *m_context.kit;
    const IdeaPtr shown = m_state->idea();
    const Idea& idea = *shown;
    QList<QWidget*> parts;
    auto* name = themedText(kit, idea.name, [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall).withWeight(500); }, nullptr);
    name->setAccessibleName(idea.name);
    auto* headline = column(0, {name});
    headline->layout()->setContentsMargins(24, 16, 24, 0);
    parts << headline;
    parts << section(kit, QStringLiteral("Описание"), bodyText(kit, idea.description, false));
    const QString author = idea.author ? idea.author->shortName() : QStringLiteral("Не удалось найти автора идеи");
    auto* authorText = themedText(kit, author, [](const ZanthTheme& t) {
        return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().accentText));
    }, nullptr);
    authorText->setAccessibleName(author);
    authorText->setMaxLines(2);
    // Text and icon let mouse events through, so a tap anywhere on them reaches the row, which
    // carries the handler.
    authorText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* authorRow = new InkSurface;
    authorRow->setObjectName(QStringLiteral("IdeaDetailPage__author"));
    authorRow->setAccessibleName(author);
    auto* authorLine = new QHBoxLayout(authorRow);
    authorLine->setContentsMargins(0, 4, 0, 4);
    authorLine->setSpacing(12);
    // The colour is read once here; a theme switch reaches it through the rebuild.
    auto* person = new GlyphIcon(ZanthTheme::iconFamily(), char32_t(59427), 24, qcolor(kit.theme().colors().brandGreen));
    person->setAttribute(Qt::WA_TransparentForMouseEvents);
    authorLine->addWidget(person);
    authorLine->addWidget(authorText, 1);
    // Only an author the directory can find is a link to the employee's card.
    const QString upn = idea.author && idea.author->upn ? idea.author->upn->trimmed() : QString();
    // A upn of spaces alone is trimmed to empty and leaves a plain row with no tap, keyboard focus
    // or link role.
    if (!upn.isEmpty() && m_context.openUser) {
        authorRow->setOnTap([open = m_context.openUser, upn] { open(upn); });
        authorRow->setFocusPolicy(Qt::StrongFocus);
        accessible::setRole(authorRow, QAccessible::Link);
    }
    parts << section(kit, QStringLiteral("Автор"), authorRow);
    if (!idea.files.isEmpty()) {
        const QString base = m_context.storageBase;
        // Captures copies of the idea pointer, the base and the hook, and not the page. A tapped
        // image opens all the idea's images at its own index, so list and index must be computed
        // with the same base; another file opens alone at index 0.
        auto open = [shown, base, openFiles = m_context.openFiles](const AttachedFile& file) {
            if (!openFiles)
                return;
            if (file.type == AttachedFileType::image)
                openFiles(shown->attachedImages(base), shown->indexAtImages(file, base));
            else
                openFiles({file}, 0);
        };
        parts << section(kit, QStringLiteral("Прикрепленные файлы"), AttachedFilesView::withStorageFiles(kit, idea.files, base, open));
    }
    if (idea.showEffectSection()) {
        QList<QWidget*> effect;
        if (idea.showExpectedEffect() && idea.expectedEffect)
            effect << bodyText(kit, *idea.expectedEffect, false);
        if (idea.showEconomicEffect() && idea.economicEffect) {
            const IdeaEconomicEffect& economy = *idea.economicEffect;
            // Adds a tile just when there is a value to show. This helper captures by reference
            // because it is used at once within this block.
            const auto tile = [&](const QString& title, std::optional<QString> value, IdeaEffectStatistic::Ground ground,
                                  std::function<QWidget*(KitContext&)> popup) {
                if (!value || value->isEmpty())
                    return;
                // Runs long after this method has returned, so it copies the popup factory and
                // fetches the kit from m_context again instead of using the locals. The factories
                // likewise copy the economy figures.
                auto onTap = [this, popup] {
                    spawn(this, YourIdeasDialogs::popupInformation(dialogs(), popup(*m_context.kit)), "IdeaDetailPage::effect");
                };
                effect << new IdeaEffectStatistic(kit, title, value, ground, onTap);
            };
            tile(QStringLiteral("Эффект за счет экономии времени"), economy.prettifyTimeEconomy(), IdeaEffectStatistic::Ground::grey,
                 [economy](KitContext& k) { return YourIdeasDialogs::effectInformation(k, economy, true); });
            tile(QStringLiteral("Эффект за счет экономии ресурса"), economy.prettifyResourceEconomy(), IdeaEffectStatistic::Ground::grey,
                 [economy](KitContext& k) { return YourIdeasDialogs::effectInformation(k, economy, false); });
            tile(QStringLiteral("Итог общий"), economy.prettifyTotalEconomy(), IdeaEffectStatistic::Ground::green,
                 [](KitContext& k) { return YourIdeasDialogs::totalInfo(k); });
        }
        parts << section(kit, QStringLiteral("Ожидаемый эффект"), column(12, effect));
    }
    if (m_state->showAnswersSection())
        parts << preliminaryAnswers(kit, idea);
    // A draft shows no review history, even if the list holds steps.
    if (!idea.progress.isEmpty() && idea.rawStatus != IdeaStatus::draft)
        parts << ideaProgress(kit, idea.progress);
    if (m_state->showEstimate()) {
        // Clamped in 64 bits before the narrowing to int, so an oversized rating cannot wrap
        // around. A missing or negative rating gives 0 stars.
        const int stars = int(std::clamp<std::int64_t>(idea.estimateRating.value_or(0), 0, Rating::starCount));
        auto* rating = new Rating(kit, stars, {}, true);
        rating->setObjectName(QStringLiteral("IdeaDetailPage__rating"));
        parts << section(kit, QStringLiteral("Ваша оценка"), rating);
        if (idea.estimateComment && !idea.estimateComment->isEmpty())
            parts << section(kit, QStringLiteral("Комментарий"), bodyText(kit, *idea.estimateComment, true));
    }
    if (m_state->bottomAction() != IdeaBottomAction::none) {
        auto* space = new QWidget;
        // Added under the same condition as the button in buildBottomAction(), and the two must
        // stay in step. With the column's spacing of 24 and the bottom margin of 24, the last
        // section ends 144 above the end of the content.
        space->setFixedHeight(96);
        parts << space;
    }
    QWidget* content = column(24, parts);
    content->setObjectName(QStringLiteral("IdeaDetailPage__content"));
    content->layout()->setContentsMargins(0, 0, 0, 24);
    return content;
}

// Returns null when the state offers no action. The result goes into the frame being built, and
// m_bottom keeps hold of the button inside the wrapper.
QWidget* IdeaDetailPage::buildBottomAction() {
    const IdeaBottomAction action = m_state->bottomAction();
    if (action == IdeaBottomAction::none)
        return nullptr;
    KitContext& kit = *m_context.kit;
    ZanthActionButton::Settings s;
    s.text = m_state->bottomActionText();
    s.semanticLabel = s.text;
    s.type = action == IdeaBottomAction::edit ? ZanthActionButtonType::outlined : ZanthActionButtonType::main;
    // An outlined pill on the page's own colour is only its caption without a side that shows.
    if (action == IdeaBottomAction::edit)
        s.borderSide = Border{qcolor(kit.theme().colors().controlOutline), 1};
    if (action == IdeaBottomAction::vote) {
        s.icon = kHeartGlyph;
        // isLoading is one of the bound properties, so the busy look appears and goes through a
        // rebuild with a new button.
        s.loading = m_state->isLoading();
    }
    s.onTap = [this] { runBottomAction(); };
    m_bottom = new ZanthActionButton(kit, std::move(s));
    m_bottom->setObjectName(QStringLiteral("IdeaDetailPage__bottomAction"));
    BottomActionWrapper::Settings wrap;
    wrap.child = m_bottom;
    return new BottomActionWrapper(kit, std::move(wrap));
}

// Asks the state for the action again at the tap instead of relying on the one the button was
// built for. Without the matching callback, estimate and edit do nothing.
void IdeaDetailPage::runBottomAction() {
    const IdeaPtr idea = m_state->idea();
    switch (m_state->bottomAction()) {
    case IdeaBottomAction::estimate:
        if (m_context.openEstimate)
            m_context.openEstimate(idea);
        break;
    case IdeaBottomAction::edit:
        if (m_context.openWizard)
            m_context.openWizard(idea);
        break;
    case IdeaBottomAction::vote:
        spawn(this, vote(), "IdeaDetailPage::vote");
        break;
    case IdeaBottomAction::none:
        break;
    }
}

YourIdeasDialogsContext IdeaDetailPage::dialogs() const {
    YourIdeasDialogsContext dialogs;
    dialogs.kit = m_context.kit;
    dialogs.modals = m_context.modals;
    dialogs.firstName = m_context.firstName;
    return dialogs;
}

QCoro::Task<void> IdeaDetailPage::askToDelete() {
    QPointer<IdeaDetailPage> self(this);
    // Read before the deletion so that the question and the closing notice speak of the same kind
    // of idea, whatever the state holds afterwards.
    const bool draft = m_state->isDraft();
    auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::deleteQuestion(draft));
    // The page may be closed while the question is open, so an answer counts just if the page
    // still exists. Any answer but confirm leaves the idea untouched.
    if (co_await std::move(asking) != IdeaDialogAnswer::confirm || !self)
        co_return;
    auto deleting = m_state->deleteIdea();
    const bool deleted = co_await std::move(deleting);
    // A refusal reaches the user through the store's error.
    if (!self || !deleted)
        co_return;
    auto noticing = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::deleted(draft));
    co_await std::move(noticing);
    // Leaving comes last, after the notice is dismissed, and needs the page check again because
    // that was another wait.
    if (self && m_context.popToIdeas)
        m_context.popToIdeas();
}

QCoro::Task<void> IdeaDetailPage::vote() {
    QPointer<IdeaDetailPage> self(this);
    auto voting = m_state->supportIdea();
    co_await std::move(voting);
    // Thanks are given just when the store has finished loading and reports success; otherwise
    // this ends with no dialog of its own.
    if (!self || m_state->isLoading() || !m_state->hasJustSuccessfullyCompleted())
        co_return;
    // Cleared before the dialog, so that a rebuild under it cannot show it twice.
    m_state->setHasJustSuccessfullyCompleted(false);
    // Without a firstName callback the dialog gets an empty name. Nothing touches the page after
    // this wait, so no further check follows.
    auto thanking = YourIdeasDialogs::voteSuccessfully(dialogs(), m_context.firstName ? m_context.firstName() : QString());
    co_await std::move(thanking);
}

} // namespace zanth::ideas
