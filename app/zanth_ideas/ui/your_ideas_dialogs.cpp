/*
 * Holds the wording of the ideas dialogs and the flows that show them. The small functions return
 * settings for one dialog each, build turns settings into a widget whose buttons report an
 * IdeaDialogAnswer, and ask shows that widget and waits for the answer. ideaSaveDraftAlert and
 * ideaDeleteDraftAlert chain these steps: question, store operation, error notice, confirmation,
 * then the caller's callbacks. The store can go away during any wait, so the flows hold it in a
 * QPointer and look again before they use it. The information pages are put together by
 * popupContent and shown as a sheet by popupInformation.
 */
#include "zanth_ideas/ui/your_ideas_dialogs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_ideas/stores/idea_create_or_edit_state.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

const QString kStar = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_star.png");
const QString kConfetti = QStringLiteral("packages/zanth_common/assets/images/your_ideas/confetti.png");
const QString kWellDone = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_well_done.png");
const QString kConfirmationAlt = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation_alt.png");
// Shared by the time and the resource page, so the two can't drift apart. The asterisks are
// Markdown for bold, so this text belongs in the markdown argument of popupContent and not in its
// plain text.
const QString kWorkingDays = QStringLiteral("**247** – Количество рабочих дней в году (дополнительно погрешность високосный)");
const QString kFormulaText =
    QStringLiteral("Экономический эффект за год в региональной сети Банка рассчитывается по формуле:");

// The starting point for the dialogs here: a title, a level, an optional text and one button.
// Callers change the remaining fields on the copy they get back.
ZanthAlertDialog::Settings dialog(QString title, AlertLevel level, std::optional<QString> text = std::nullopt) {
    ZanthAlertDialog::Settings s;
    s.title = std::move(title);
    s.level = level;
    s.description = std::move(text);
    s.confirmText = QStringLiteral("Хорошо");
    return s;
}

// Sets the format as well as the two labels, since build connects a cancel answer only for
// doubleButton. The confirm label given here replaces the one from dialog().
ZanthAlertDialog::Settings twoButtons(ZanthAlertDialog::Settings s, QString confirm, QString cancel) {
    s.format = AlertFormat::doubleButton;
    s.confirmText = std::move(confirm);
    s.cancelText = std::move(cancel);
    return s;
}

ZanthAlertDialogCustomImage image(const QString& path) { return ZanthAlertDialogCustomImage{path, {}, {}}; }

// The formula in medium weight on a grey rounded box.
class FormulaBox : public QWidget {
public:
    // Takes no parent; the layout it is added to gives it one. The text follows the theme through
    // themedText, but the painted ground doesn't, hence the update on themeChanged.
    FormulaBox(KitContext& kit, const QString& formula) : m_kit(kit) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto* text = themedText(
            kit, formula, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withWeight(500); }, this);
        text->setAccessibleName(formula);
        layout->addWidget(text, 0, Qt::AlignLeft);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, qcolor(m_kit.theme().pick(kIdeasStyle.storyCard)));
    }

private:
    KitContext& m_kit;
};

} // namespace

ZanthAlertDialog::Settings YourIdeasDialogs::saveDraftQuestion() {
    auto s = twoButtons(dialog(QStringLiteral("Сохранить черновик?"), AlertLevel::attention,
                               QStringLiteral("Он будет доступен в разделе Мои идеи")),
                        QStringLiteral("Да"), QStringLiteral("Нет"));
    // With no close button and no dismissal by the barrier, the question is left to its two
    // buttons, so unsaved input isn't dropped by a stray tap outside.
    s.showCloseButton = false;
    s.barrierDismissible = false;
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::deleteQuestion(bool draft) {
    // The flag changes just the noun: true asks "Удалить черновик?", false "Удалить идею?".
    auto s = twoButtons(dialog(QStringLiteral("Удалить ") + (draft ? QStringLiteral("черновик?") : QStringLiteral("идею?")),
                               AlertLevel::attention, QStringLiteral("Все введенные данные будут удалены")),
                        QStringLiteral("Да"), QStringLiteral("Нет"));
    s.showCloseButton = false;
    s.barrierDismissible = false;
    return s;
}

QString YourIdeasDialogs::createdThanksText(const std::optional<Idea>& idea) {
    // Joining a word list keeps the spacing right with or without a number: idea 12 starts "Идея
    // №12 отправлена", and no idea gives "Идея отправлена".
    QStringList words{QStringLiteral("Идея")};
    if (idea)
        words << QStringLiteral("№") + QString::number(idea->id);
    words << QStringLiteral("отправлена на модерацию. Спасибо за идею и участие в жизни Компании!");
    return words.join(QLatin1Char(' '));
}

ZanthAlertDialog::Settings YourIdeasDialogs::createdThanks(const QString& firstName, const std::optional<Idea>& idea) {
    auto s = dialog(QStringLiteral("Спасибо за идею") + (firstName.isEmpty() ? QString() : QStringLiteral(", ") + firstName + QLatin1Char('!')),
                    AlertLevel::info, createdThanksText(idea));
    s.customImage = image(kStar);
    s.backdropPicture = kConfetti;
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::editedThanks() {
    auto s = dialog(QStringLiteral("Изменения сохранены"), AlertLevel::info, QStringLiteral("Ваш ответ отправлен на проверку."));
    s.customImage = image(kStar);
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::filesScan() {
    return dialog(QStringLiteral("Идея принята, идет проверка на вирусы."), AlertLevel::attention);
}

ZanthAlertDialog::Settings YourIdeasDialogs::virusToLoad(const QString& names) {
    return dialog(QStringLiteral("Файл ") + names + QStringLiteral(" не загружен!"), AlertLevel::attention,
                  QStringLiteral("Обнаружены вирусы, замените подозрительные файлы."));
}

ZanthAlertDialog::Settings YourIdeasDialogs::failedToLoad(const QString& names) {
    // Shares its title with virusToLoad; the text and the second button set them apart. The
    // confirm answer here means going on and cancel means giving up.
    return twoButtons(dialog(QStringLiteral("Файл ") + names + QStringLiteral(" не загружен!"), AlertLevel::attention,
                             QStringLiteral("Загрузка прервана, попробуйте еще раз")),
                      QStringLiteral("Продолжить"), QStringLiteral("Отменить"));
}

ZanthAlertDialog::Settings YourIdeasDialogs::infectedFile() {
    auto s = twoButtons(dialog(QStringLiteral("Обнаружены вирусы"), AlertLevel::attention,
                               QStringLiteral("Обнаружены вирусы, замените подозрительные файлы")),
                        QStringLiteral("Продолжить"), QStringLiteral("Отменить"));
    s.customImage = image(kConfirmationAlt);
    s.showCloseButton = false;
    s.barrierDismissible = false;
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::draftFound() {
    auto s = twoButtons(dialog(QStringLiteral("Обнаружен черновик"), AlertLevel::attention,
                               QStringLiteral("Обнаружен черновик идеи, продолжить его заполнение?")),
                        QStringLiteral("Продолжить"), QStringLiteral("Отменить"));
    // Unlike infectedFile, this leaves the close button and the barrier at their defaults, so a
    // caller should not take the answer to be just confirm or cancel.
    s.customImage = image(kConfirmationAlt);
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::draftSaved() {
    auto s = dialog(QStringLiteral("Черновик сохранен"), AlertLevel::info);
    s.customImage = image(kStar);
    // The way on from this dialog is its button: ideaSaveDraftAlert runs its callbacks after the
    // dialog ends, whatever the answer.
    s.barrierDismissible = false;
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::deleted(bool draft) {
    auto s = dialog(draft ? QStringLiteral("Черновик удален") : QStringLiteral("Идея удалена"), AlertLevel::info);
    s.customImage = image(kStar);
    s.barrierDismissible = false;
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::errorNotice(const QString& error) {
    return dialog(QStringLiteral("Произошла ошибка"), AlertLevel::attention, error);
}

ZanthAlertDialog::Settings YourIdeasDialogs::voteThanks(const QString& firstName) {
    // The exclamation mark stands outside the choice, so an empty first name gives "Спасибо!" and
    // then the second line, with no stray comma.
    auto s = dialog(QStringLiteral("Спасибо") + (firstName.isEmpty() ? QString() : QStringLiteral(", ") + firstName) +
                        QStringLiteral("!\nВаш голос учтен"),
                    AlertLevel::info);
    s.description.reset();
    s.customImage = image(kStar);
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::sendRatingQuestion() {
    auto s = twoButtons(dialog(QStringLiteral("Оценка реализации"), AlertLevel::error,
                               QStringLiteral("Хотите отправить оценку реализации?")),
                        QStringLiteral("Да"), QStringLiteral("Нет"));
    // The close button makes build add a third answer, close, which a caller can tell from cancel.
    s.showCloseButton = true;
    return s;
}

ZanthAlertDialog::Settings YourIdeasDialogs::estimatedThanks(const QString& firstName) {
    auto s = dialog(QStringLiteral("Спасибо за оценку") +
                        (firstName.isEmpty() ? QString() : QStringLiteral(", ") + firstName + QLatin1Char('!')),
                    AlertLevel::info, QStringLiteral("Всё читаем и составляем бэклог."));
    s.customImage = image(kWellDone);
    s.backdropPicture = kConfetti;
    s.showCloseButton = true;
    return s;
}

ZanthAlertDialog* YourIdeasDialogs::build(KitContext& kit, ZanthAlertDialog::Settings settings) {
    // The answers have to be in the settings before the dialog exists, yet they need the dialog to
    // pop it. They share this slot, which is filled once the widget is made, and the QPointer in
    // it turns null if the widget is destroyed first.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The callbacks copy this pointer, so the kit has to outlive the dialog.
    KitContext* context = &kit;
    const auto answer = [context, shown](IdeaDialogAnswer a) {
        return [context, shown, a] { modalPop(*context, *shown, QVariant(int(a))); };
    };
    // Each answer travels as an int in a QVariant, and ask turns it back into the enum. Cancel and
    // close are connected only when the dialog offers them, and all of it has to be done before
    // the settings are moved into the widget.
    settings.onConfirm = answer(IdeaDialogAnswer::confirm);
    if (settings.format == AlertFormat::doubleButton)
        settings.onCancel = answer(IdeaDialogAnswer::cancel);
    if (settings.showCloseButton)
        settings.onClose = answer(IdeaDialogAnswer::close);
    auto* widget = new ZanthAlertDialog(kit, std::move(settings));
    *shown = widget;
    return widget;
}

// The context and the settings are taken by value because a coroutine keeps its parameters across
// waits, while a reference could outlive what it refers to.
QCoro::Task<IdeaDialogAnswer> YourIdeasDialogs::ask(YourIdeasDialogsContext context, ZanthAlertDialog::Settings settings) {
    // Checked before build, so no widget is made that nobody would show. Callers see the same
    // dismissed answer as when a dialog ends without a result.
    if (!context.modals || !context.kit)
        co_return IdeaDialogAnswer::dismissed;
    // Takes the keyboard focus off the field behind the dialog before the dialog appears.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    auto showing = context.modals->showDialog(build(*context.kit, std::move(settings)));
    const QVariant result = co_await std::move(showing);
    // An invalid variant means that no button answered. It has to be caught here, as toInt() would
    // turn it into 0 and so into whichever answer has that number.
    if (!result.isValid())
        co_return IdeaDialogAnswer::dismissed;
    co_return IdeaDialogAnswer(result.toInt());
}

// The store's failure, told and then cleared; false when the operation went through.
QCoro::Task<bool> YourIdeasDialogs::noticedError(YourIdeasDialogsContext context, QPointer<IdeaCreateOrEditState> store) {
    // A store that is already gone also gives false, so false alone doesn't prove that the store
    // still exists.
    if (!store || !store->network().hasNetworkError())
        co_return false;
    auto noticing = ask(context, errorNotice(store->network().error()));
    co_await std::move(noticing);
    // The store may have been destroyed while the notice was open, so it is checked again.
    // Clearing comes after the wait, which keeps the error in the store for as long as the user is
    // reading it.
    if (store)
        store->clearError();
    co_return true;
}

QCoro::Task<void> YourIdeasDialogs::ideaSaveDraftAlert(YourIdeasDialogsContext context, IdeaCreateOrEditState& state,
                                                       std::function<void()> afterSave, std::function<void()> popToIdeas) {
    // The reference is turned into a QPointer before the first wait; from here on the flow uses
    // the pointer and never the reference.
    QPointer<IdeaCreateOrEditState> store(&state);
    auto asking = ask(context, saveDraftQuestion());
    // The store is tested to the right of the wait, so the check sees it as it is after the
    // answer. Close and dismissed end the flow just as cancel does.
    if (co_await std::move(asking) != IdeaDialogAnswer::confirm || !store)
        co_return;
    auto saving = store->saveDraft();
    co_await std::move(saving);
    if (!store)
        co_return;
    auto noticing = noticedError(context, store);
    if (co_await std::move(noticing))
        co_return;
    // The lack of an error isn't taken as success: unless the store reports that it has just
    // completed, the flow ends without a confirmation or callbacks.
    if (!store->hasJustSuccessfullyCompleted())
        co_return;
    auto saved = ask(context, draftSaved());
    co_await std::move(saved);
    // The store isn't touched from here on, so it doesn't matter if it went away during the
    // confirmation. afterSave runs before popToIdeas, and either may be empty.
    if (afterSave)
        afterSave();
    if (popToIdeas)
        popToIdeas();
}

QCoro::Task<void> YourIdeasDialogs::ideaDeleteDraftAlert(YourIdeasDialogsContext context, IdeaCreateOrEditState& state,
                                                         std::function<void()> afterDelete,
                                                         std::function<void()> popToIdeas) {
    QPointer<IdeaCreateOrEditState> store(&state);
    // Read once, before the deletion can change the store's idea, so that the question and the
    // later confirmation use the same noun. A store without an initial idea counts as not a draft.
    const bool draft = store->initialIdea() && store->initialIdea()->rawStatus == IdeaStatus::draft;
    auto asking = ask(context, deleteQuestion(draft));
    if (co_await std::move(asking) != IdeaDialogAnswer::confirm || !store)
        co_return;
    auto deleting = store->deleteIdea();
    co_await std::move(deleting);
    if (!store)
        co_return;
    auto noticing = noticedError(context, store);
    if (co_await std::move(noticing))
        co_return;
    // A lost connection leaves no confirmation: the no-connection page takes over.
    if (!store->network().payload().toBool())
        co_return;
    auto done = ask(context, deleted(draft));
    co_await std::move(done);
    if (afterDelete)
        afterDelete();
    // Runs last, after afterDelete, so the caller's own clean-up is done before the pages are
    // left.
    if (popToIdeas)
        popToIdeas();
}

// The answer is dropped, but the wait stays, so a caller that awaits this goes on only after the
// dialog has ended. The name is taken by value to last through that wait.
QCoro::Task<void> YourIdeasDialogs::voteSuccessfully(YourIdeasDialogsContext context, QString firstName) {
    auto asking = ask(context, voteThanks(firstName));
    co_await std::move(asking);
}

QWidget* YourIdeasDialogs::popupContent(KitContext& kit, const QString& text, const std::optional<QString>& formula,
                                        const Infos& infos, const std::optional<QString>& markdown) {
    // The page is returned without a parent, so it belongs to the caller until it is handed to
    // popupInformation. Its parts come in a fixed order, which are the text, formula, Markdown and
    // pairs; an absent optional or an empty list adds neither a widget nor a gap.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("YourIdeasDialogs__popupInformation"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Информация");
    bar.hideBackButton = true;
    bar.implyLeading = false;
    outer->addWidget(new ZanthAppBar(kit, bar, page));
    auto* column = new QWidget(page);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 8, 24, 24);
    layout->setSpacing(16);
    auto* lead = themedText(kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, column);
    lead->setAccessibleName(text);
    layout->addWidget(lead);
    if (formula)
        layout->addWidget(new FormulaBox(kit, *formula), 0, Qt::AlignLeft);
    if (markdown) {
        ZanthMarkdownContent::Settings md;
        md.text = *markdown;
        layout->addWidget(new ZanthMarkdownContent(kit, md, column));
    }
    for (const auto& [label, value] : infos) {
        // Each pair gets a widget of its own, so the label sits 4 pixels above its value while the
        // pairs stay 16 apart through the outer layout.
        auto* pair = new QWidget(column);
        auto* rows = new QVBoxLayout(pair);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        auto* l = themedText(kit, label, [](const ZanthTheme& t) {
            return t.text(TextRole::titleSmall).withColour(qcolor(t.colors().typographyGrey));
        }, pair);
        auto* v = themedText(kit, value, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, pair);
        l->setAccessibleName(label);
        v->setAccessibleName(value);
        rows->addWidget(l);
        rows->addWidget(v);
        layout->addWidget(pair);
    }
    outer->addWidget(column);
    return page;
}

QWidget* YourIdeasDialogs::timeEconomyInfo(KitContext& kit) {
    const QStringList lines{QStringLiteral("Описание формулы:"), QStringLiteral("**Х1** – Кол-во операций в день"),
                            QStringLiteral("**Х2** – Время на 1 операцию"), kWorkingDays,
                            QStringLiteral("**5** – Указывается сумма в рублях за 1 минуту"),
                            QStringLiteral("**65** – Количество филиалов")};
    // Two spaces before a line break make a hard break in Markdown; with the break alone the lines
    // would run together into one paragraph. The formula goes in as a separate argument, so it
    // gets its grey box.
    return popupContent(kit, kFormulaText, timeFormula(), {}, lines.join(QStringLiteral("  \n")));
}

QWidget* YourIdeasDialogs::resourceEconomyInfo(KitContext& kit) {
    const QStringList lines{QStringLiteral("Описание формулы:"), QStringLiteral("**Х1** – Расход ресурса в день"),
                            QStringLiteral("**Х2** – Стоимость ресурса за 1 штуку"), kWorkingDays,
                            QStringLiteral("**65** – Количество филиалов")};
    return popupContent(kit, kFormulaText, resourceFormula(), {}, lines.join(QStringLiteral("  \n")));
}

QWidget* YourIdeasDialogs::totalInfo(KitContext& kit) {
    // Passes the text alone, so the page has neither a formula box nor Markdown nor pairs.
    return popupContent(kit,
                        QStringLiteral("Итоговый экономический эффект рассчитывается путем сложения двух предыдущих, "
                                       "либо одного из рассчитанных"),
                        std::nullopt, {}, std::nullopt);
}

YourIdeasDialogs::Infos YourIdeasDialogs::effectInfos(const IdeaEconomicEffect& effect, bool time) {
    Infos infos;
    // The test is for a value being present and not for a non-zero one: 0 is listed as "0", while
    // an unset field leaves no row. With time true, 10 operations and no time per operation, the
    // result is the single pair of the first label and "10".
    const auto add = [&infos](const QString& label, const std::optional<std::int64_t>& value) {
        if (value)
            infos.append({label, QString::number(*value)});
    };
    if (time) {
        add(QStringLiteral("Кол-во операций в день"), effect.operationPerDay);
        add(QStringLiteral("Время на одну операцию, мин"), effect.timePerOperation);
        // The two kinds never mix: for a time effect the resource fields are not looked at, even
        // if they are filled in.
        return infos;
    }
    // An empty name is skipped like an unset one, so no label stands over a blank value.
    if (effect.resourceName && !effect.resourceName->isEmpty())
        infos.append({QStringLiteral("Наименование ресурса"), *effect.resourceName});
    add(QStringLiteral("Расход ресурса в день, шт"), effect.consumptionPerDay);
    add(QStringLiteral("Стоимость ресурса, руб"), effect.consumptionPrice);
    return infos;
}

QWidget* YourIdeasDialogs::effectInformation(KitContext& kit, const IdeaEconomicEffect& effect, bool time) {
    // If no field is filled in, effectInfos is empty and the page shows just its bar and this
    // line.
    return popupContent(kit, QStringLiteral("Введенные данные:"), std::nullopt, effectInfos(effect, time), std::nullopt);
}

QCoro::Task<void> YourIdeasDialogs::popupInformation(YourIdeasDialogsContext context, QWidget* content) {
    // The content belongs to this function from the call on, and with no way to show it, it is
    // deleted here so that it doesn't leak. It has to be non-null, since it gets a name below
    // without a check.
    if (!context.modals) {
        delete content;
        co_return;
    }
    // As high as its content, scrolling once that passes nine tenths of the window.
    content->setAccessibleName(QStringLiteral("Информация"));
    ZanthSheetSurface::Settings surface;
    surface.content = content;
    auto showing = context.modals->showSheet(std::move(surface), 0.9);
    co_await std::move(showing);
}

} // namespace zanth::ideas
