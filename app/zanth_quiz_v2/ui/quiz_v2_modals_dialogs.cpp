/*
 * Builds the quiz dialogs from a shared frame and shows them as coroutines. The survey dialogs go
 * through showPlain(), which only waits for the closing; the test dialogs go through
 * showOutcome(), which adds a second button and turns the closing value into a bool. The public
 * functions are not coroutines themselves: they fill in the settings and return the helper's task.
 * The kit and the modals are passed on by reference, so both must outlive the returned task.
 */
#include "quiz_v2_modals_dialogs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QPointer>

#include <memory>

namespace zanth::quiz::QuizV2ModalsDialogs {

namespace {

ZanthAlertDialog::Settings frame(const QString& picture, const QString& title) {
    ZanthAlertDialog::Settings s;
    s.title = title;
    s.level = AlertLevel::info;
    ZanthAlertDialogCustomImage image;
    image.assetPath = picture;
    image.size = QSizeF(100, 100);
    image.rounded = true;
    s.customImage = image;
    s.confirmText = QStringLiteral("Хорошо");
    s.showCloseButton = true;
    s.barrierDismissible = true;
    return s;
}

// The settings are taken by value, so they live in the coroutine's own frame and not in the
// caller, which has returned by the time the dialog closes.
QCoro::Task<void> showPlain(ZanthModals& modals, ZanthAlertDialog::Settings settings) {
    auto showing = modals.showAlertDialog(std::move(settings));
    co_await std::move(showing);
}

// The two dialogs of a finished test: "Результаты" on the left, "Хорошо" on the right.
QCoro::Task<bool> showOutcome(KitContext& kit, ZanthModals& modals, ZanthAlertDialog::Settings s,
                              std::function<void()> onResults, bool resultsFirst) {
    s.format = AlertFormat::doubleButton;
    s.cancelText = QStringLiteral("Результаты");
    // The cancel handler needs the dialog, but it must be in the settings before the dialog is
    // built from them. Both sides therefore share this cell, which is empty now and filled right
    // after the card is created.
    auto dialog = std::make_shared<QPointer<QWidget>>();
    s.onCancel = [&kit, dialog, onResults = std::move(onResults), resultsFirst] {
        if (resultsFirst && onResults)
            onResults();
        // When onResults runs first it may already have destroyed the dialog. The QPointer is null
        // then, and the pop is skipped.
        if (*dialog)
            modalPop(kit, *dialog, QVariant(true));
        if (!resultsFirst && onResults)
            onResults();
    };
    auto* card = new ZanthAlertDialog(kit, std::move(s));
    *dialog = card;
    auto showing = modals.showDialog(card);
    const QVariant result = co_await std::move(showing);
    // Only a real bool counts. Closing without a value gives an invalid QVariant and so false, and
    // a value of another type, such as the number 1, is false too and not converted.
    co_return result.metaType() == QMetaType::fromType<bool>() && result.toBool();
}

} // namespace

QCoro::Task<void> showQuizCompletedDialog(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s =
        frame(QStringLiteral("packages/zanth_common/assets/images/quiz/completed.png"), QStringLiteral("Опрос завершен"));
    s.description = QStringLiteral("Спасибо за Ваш интерес");
    return showPlain(modals, std::move(s));
}

QCoro::Task<void> showQuizThankYouDialog(KitContext&, ZanthModals& modals, QString text) {
    ZanthAlertDialog::Settings s = frame(QStringLiteral("packages/zanth_common/assets/images/quiz/quiz_img.png"),
                                         QStringLiteral("Спасибо за прохождение опроса!"));
    s.description = text;
    return showPlain(modals, std::move(s));
}

QCoro::Task<bool> showQuizNotPassedDialog(KitContext& kit, ZanthModals& modals, std::function<void()> onResults) {
    // No description is set here, so this dialog carries only its title and picture.
    ZanthAlertDialog::Settings s =
        frame(QStringLiteral("packages/zanth_common/assets/images/common/alert_2.png"), QStringLiteral("Тест не пройден"));
    return showOutcome(kit, modals, std::move(s), std::move(onResults), false);
}

QCoro::Task<bool> showTestThankYouDialog(KitContext& kit, ZanthModals& modals, QString text,
                                         std::function<void()> onResults) {
    ZanthAlertDialog::Settings s = frame(QStringLiteral("packages/zanth_common/assets/images/quiz/test_pl_img.png"),
                                         QStringLiteral("Спасибо за прохождение теста!"));
    s.description = text;
    return showOutcome(kit, modals, std::move(s), std::move(onResults), true);
}

} // namespace zanth::quiz::QuizV2ModalsDialogs
