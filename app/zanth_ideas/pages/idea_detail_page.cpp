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
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/pages/idea_creation_page.h"
#include "zanth_ideas/ui/idea_effect_statistic.h"
#include "zanth_ideas/ui/your_ideas_dialogs.h"
#include "zanth_ideas/ui/your_ideas_faq_button.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::ideas {

namespace {

constexpr char32_t kHeartGlyph = 59400;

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

QWidget* section(KitContext& kit, const QString& title, QWidget* child) {
    ZanthSectionWrapper::Settings s;
    s.title = title;
    s.child = child;
    s.childPadding = QMargins(24, 8, 24, 0);
    return new ZanthSectionWrapper(kit, std::move(s));
}

QWidget* column(int spacing, const QList<QWidget*>& children) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

QString dayText(const QDateTime& date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QWidget* preliminaryAnswers(KitContext& kit, const Idea& idea) {
    QList<QWidget*> parts;
    if (!idea.preliminaryAnswers.isEmpty()) {
        QList<QWidget*> tiles;
        for (const IdeaPreliminaryAnswer& answer : idea.preliminaryAnswers) {
            QStringList head;
            if (const QString day = dayText(answer.createdDate); !day.isEmpty())
                head << day;
            if (answer.employee && !answer.employee->shortName().isEmpty())
                head << QStringLiteral("от ") + answer.employee->shortName();
            QList<QWidget*> lines;
            if (!head.isEmpty())
                lines << smallGrey(kit, head.join(QLatin1Char(' ')));
            lines << bodyText(kit, QStringLiteral("Предварительный ответ №") + QString::number(answer.id), false);
            if (answer.task && !answer.task->isEmpty())
                lines << bodyText(kit, *answer.task, true);
            lines << smallGrey(kit, QStringLiteral("Предварительный срок реализации"))
                  << bodyText(kit, dayText(answer.plannedResponseDate), false);
            QWidget* tile = column(4, lines);
            tile->setObjectName(QStringLiteral("IdeaDetailPage__preliminaryAnswer"));
            tiles << tile;
        }
        parts << section(kit, QStringLiteral("Предварительные ответы"), column(16, tiles));
    }
    if (idea.finalDecision && !idea.finalDecision->isEmpty())
        parts << section(kit, QStringLiteral("Ответ"),
                         column(4, {bodyText(kit, QStringLiteral("Финальный ответ"), false), bodyText(kit, *idea.finalDecision, true)}));
    QWidget* box = column(24, parts);
    box->setObjectName(QStringLiteral("IdeaDetailPage__preliminaryAnswers"));
    return box;
}

QWidget* ideaProgress(KitContext& kit, const QList<IdeaProgress>& progress) {
    QList<QWidget*> entries;
    for (const IdeaProgress& step : progress) {
        const QString title = step.title && !step.title->isEmpty() ? *step.title : groupedStatusText(step.status);
        QWidget* entry = column(2, {smallGrey(kit, step.date.isValid() ? step.date.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString()),
                                    bodyText(kit, title, false)});
        entry->setObjectName(QStringLiteral("IdeaDetailPage__progressEntry"));
        entries << entry;
    }
    QWidget* box = section(kit, QStringLiteral("История рассмотрения"), column(16, entries));
    box->setObjectName(QStringLiteral("IdeaDetailPage__ideaProgress"));
    return box;
}

} // namespace

IdeaDetailPage::IdeaDetailPage(IdeaDetailContext context, std::int64_t ideaId, IdeaPtr idea, VotePtr vote, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("IdeaDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_state = new IdeaState(m_context.store, std::move(idea), ideaId, std::move(vote), this);
    bindAll(this, {m_state->bindableIdea(), m_state->bindableIsLoading(), m_state->bindableHasJustSuccessfullyCompleted()},
            [this] { scheduleRebuild(); });
    if (const VotePtr shared = m_state->vote())
        bind(this, shared->bindableTotalLikes(), [this](std::int64_t) { scheduleRebuild(); });
    watchErrors();
    // The frame takes the theme's colours when built: a switch builds it again.
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    m_state->initialize();
    rebuild();
}

IdeaDetailPage::~IdeaDetailPage() { m_state->dispose(); }

std::int64_t IdeaDetailPage::parseIdeaId(const QString& text) {
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    return ok ? id : 0;
}

void IdeaDetailPage::watchErrors() {
    // The error shows once, after the frame it came in, and is cleared when read.
    bind(this, m_state->bindableError(), [this](const QString& error) {
        if (error.isEmpty() || m_errorShowing || !m_context.showError)
            return;
        m_errorShowing = true;
        QPointer<IdeaDetailPage> guard(this);
        QTimer::singleShot(0, this, [this, guard] {
            spawn(this, [this, guard]() -> QCoro::Task<void> {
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

void IdeaDetailPage::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void IdeaDetailPage::rebuild() {
    KitContext& kit = *m_context.kit;
    if (m_frame) {
        // A pull may still be finishing inside the old frame.
        m_frame->hide();
        m_frame->deleteLater();
    }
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
    QPointer<IdeaState> store(m_state);
    page.onRefresh = [store]() -> QCoro::Task<void> {
        if (!store)
            co_return;
        auto refreshing = store->refresh();
        co_await std::move(refreshing);
    };
    if (!page.loading) {
        if (m_state->hasNetworkError() && !m_state->idea()) {
            ZanthRetryView::Settings retry;
            retry.errorText = m_state->error();
            retry.onRetry = [this] { spawn(this, m_state->refresh(), "IdeaDetailPage::retry"); };
            page.content = new ZanthRetryView(kit, retry);
        } else if (!m_state->idea()) {
            ZanthEmptyResult::Settings empty;
            empty.semanticLabel = QStringLiteral("Идея не найдена");
            page.content = new ZanthEmptyResult(kit, empty);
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
        return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().brandGreen));
    }, nullptr);
    authorText->setAccessibleName(author);
    authorText->setMaxLines(2);
    authorText->setObjectName(QStringLiteral("IdeaDetailPage__author"));
    parts << section(kit, QStringLiteral("Автор"), authorText);
    if (!idea.files.isEmpty()) {
        const QString base = m_context.storageBase;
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
            const auto tile = [&](const QString& title, std::optional<QString> value, IdeaEffectStatistic::Ground ground) {
                if (value && !value->isEmpty())
                    effect << new IdeaEffectStatistic(kit, title, value, ground, {});
            };
            tile(QStringLiteral("Эффект за счет экономии времени"), economy.prettifyTimeEconomy(), IdeaEffectStatistic::Ground::grey);
            tile(QStringLiteral("Эффект за счет экономии ресурса"), economy.prettifyResourceEconomy(), IdeaEffectStatistic::Ground::grey);
            tile(QStringLiteral("Итог общий"), economy.prettifyTotalEconomy(), IdeaEffectStatistic::Ground::green);
        }
        parts << section(kit, QStringLiteral("Ожидаемый эффект"), column(12, effect));
    }
    if (m_state->showAnswersSection())
        parts << preliminaryAnswers(kit, idea);
    if (!idea.progress.isEmpty() && idea.rawStatus != IdeaStatus::draft)
        parts << ideaProgress(kit, idea.progress);
    if (m_state->showEstimate()) {
        const int stars = int(std::clamp<std::int64_t>(idea.estimateRating.value_or(0), 0, Rating::starCount));
        auto* rating = new Rating(kit, stars, {}, true);
        rating->setObjectName(QStringLiteral("IdeaDetailPage__rating"));
        parts << section(kit, QStringLiteral("Ваша оценка"), rating);
        if (idea.estimateComment && !idea.estimateComment->isEmpty())
            parts << section(kit, QStringLiteral("Комментарий"), bodyText(kit, *idea.estimateComment, true));
    }
    if (m_state->bottomAction() != IdeaBottomAction::none) {
        auto* space = new QWidget;
        space->setFixedHeight(96);
        parts << space;
    }
    QWidget* content = column(24, parts);
    content->setObjectName(QStringLiteral("IdeaDetailPage__content"));
    content->layout()->setContentsMargins(0, 0, 0, 24);
    return content;
}

QWidget* IdeaDetailPage::buildBottomAction() {
    const IdeaBottomAction action = m_state->bottomAction();
    if (action == IdeaBottomAction::none)
        return nullptr;
    KitContext& kit = *m_context.kit;
    ZanthActionButton::Settings s;
    s.text = m_state->bottomActionText();
    s.semanticLabel = s.text;
    s.type = action == IdeaBottomAction::edit ? ZanthActionButtonType::outlined : ZanthActionButtonType::main;
    if (action == IdeaBottomAction::vote) {
        s.icon = kHeartGlyph;
        s.loading = m_state->isLoading();
    }
    s.onTap = [this] { runBottomAction(); };
    m_bottom = new ZanthActionButton(kit, std::move(s));
    m_bottom->setObjectName(QStringLiteral("IdeaDetailPage__bottomAction"));
    BottomActionWrapper::Settings wrap;
    wrap.child = m_bottom;
    return new BottomActionWrapper(kit, std::move(wrap));
}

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
    const bool draft = m_state->isDraft();
    auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::deleteQuestion(draft));
    if (co_await std::move(asking) != IdeaDialogAnswer::confirm || !self)
        co_return;
    auto deleting = m_state->deleteIdea();
    const bool deleted = co_await std::move(deleting);
    // A refusal reaches the user through the store's error.
    if (!self || !deleted)
        co_return;
    auto noticing = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::deleted(draft));
    co_await std::move(noticing);
    if (self && m_context.popToIdeas)
        m_context.popToIdeas();
}

QCoro::Task<void> IdeaDetailPage::vote() {
    QPointer<IdeaDetailPage> self(this);
    auto voting = m_state->supportIdea();
    co_await std::move(voting);
    if (!self || m_state->isLoading() || !m_state->hasJustSuccessfullyCompleted())
        co_return;
    // Cleared before the dialog, so that a rebuild under it cannot show it twice.
    m_state->setHasJustSuccessfullyCompleted(false);
    auto thanking = YourIdeasDialogs::voteSuccessfully(dialogs(), m_context.firstName ? m_context.firstName() : QString());
    co_await std::move(thanking);
}

} // namespace zanth::ideas
