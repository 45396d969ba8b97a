#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_ideas/models/idea.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::ideas {

class IdeaCreateOrEditState;

// Which way a dialog closed: its confirm or cancel button, its cross (or Escape where the dialog
// takes it), or a tap outside.
enum class IdeaDialogAnswer { dismissed, confirm, cancel, close };

struct YourIdeasDialogsContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    // The signed-in user's first name; empty when unknown.
    std::function<QString()> firstName;
};

// The ideas module's dialogs and information popups. The settings are built apart from showing
// them, so that the screens draw each one as the program shows it.
class YourIdeasDialogs {
public:
    static constexpr char32_t kInfoGlyph = 0xE96A;

    static ZanthAlertDialog::Settings saveDraftQuestion();
    // "Удалить черновик?" for a draft, "Удалить идею?" otherwise.
    static ZanthAlertDialog::Settings deleteQuestion(bool draft);
    static ZanthAlertDialog::Settings createdThanks(const QString& firstName, const std::optional<Idea>& idea);
    static ZanthAlertDialog::Settings editedThanks();
    static ZanthAlertDialog::Settings filesScan();
    static ZanthAlertDialog::Settings virusToLoad(const QString& names);
    static ZanthAlertDialog::Settings failedToLoad(const QString& names);
    static ZanthAlertDialog::Settings infectedFile();
    static ZanthAlertDialog::Settings draftFound();
    static ZanthAlertDialog::Settings draftSaved();
    static ZanthAlertDialog::Settings deleted(bool draft);
    static ZanthAlertDialog::Settings errorNotice(const QString& error);
    static ZanthAlertDialog::Settings voteThanks(const QString& firstName);
    // The estimate's question before sending, and its thanks ("Спасибо за оценку, Иван!").
    static ZanthAlertDialog::Settings sendRatingQuestion();
    static ZanthAlertDialog::Settings estimatedThanks(const QString& firstName);
    static QString createdThanksText(const std::optional<Idea>& idea);

    // The dialog whose buttons, cross and outside tap close it with their answer.
    static ZanthAlertDialog* build(KitContext& kit, ZanthAlertDialog::Settings settings);
    static QCoro::Task<IdeaDialogAnswer> ask(YourIdeasDialogsContext context, ZanthAlertDialog::Settings settings);

    // The question, then the store's save or delete, then its notice; the notice's ways out run
    // the action and leave for the user's ideas.
    static QCoro::Task<void> ideaSaveDraftAlert(YourIdeasDialogsContext context, IdeaCreateOrEditState& state,
                                                std::function<void()> afterSave, std::function<void()> popToIdeas);
    static QCoro::Task<void> ideaDeleteDraftAlert(YourIdeasDialogsContext context, IdeaCreateOrEditState& state,
                                                  std::function<void()> afterDelete, std::function<void()> popToIdeas);
    static QCoro::Task<void> voteSuccessfully(YourIdeasDialogsContext context, QString firstName);
    static QCoro::Task<bool> noticedError(YourIdeasDialogsContext context, QPointer<IdeaCreateOrEditState> store);

    using Infos = QList<QPair<QString, QString>>;
    // The popup's column under its bar "Информация": the text, the formula's box, the markdown and
    // the label-value pairs, each only when given.
    static QWidget* popupContent(KitContext& kit, const QString& text, const std::optional<QString>& formula,
                                 const Infos& infos, const std::optional<QString>& markdown);
    static QWidget* timeEconomyInfo(KitContext& kit);
    static QWidget* resourceEconomyInfo(KitContext& kit);
    static QWidget* totalInfo(KitContext& kit);
    static QWidget* effectInformation(KitContext& kit, const IdeaEconomicEffect& effect, bool time);
    static Infos effectInfos(const IdeaEconomicEffect& effect, bool time);
    static QString timeFormula() { return QStringLiteral("Х1 * X2 * 247 * 5 * 65"); }
    static QString resourceFormula() { return QStringLiteral("Х1 * X2 * 247 * 65"); }
    // Shows the popup's content as a sheet of its own height; completes when it closes.
    static QCoro::Task<void> popupInformation(YourIdeasDialogsContext context, QWidget* content);
};

} // namespace zanth::ideas
