#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

// The four dialogs of the quizzes. Each closes without a value on its cross, Escape or a tap beside
// it; the two of a finished test give true when "Результаты" closed them.
namespace zanth::quiz::QuizV2ModalsDialogs {

// A survey that can no longer be taken.
QCoro::Task<void> showQuizCompletedDialog(KitContext& kit, ZanthModals& modals);
QCoro::Task<void> showQuizThankYouDialog(KitContext& kit, ZanthModals& modals, QString text);
// "Результаты" closes the dialog first, then runs onResults.
QCoro::Task<bool> showQuizNotPassedDialog(KitContext& kit, ZanthModals& modals, std::function<void()> onResults);
// "Результаты" runs onResults first, then closes the dialog.
QCoro::Task<bool> showTestThankYouDialog(KitContext& kit, ZanthModals& modals, QString text,
                                         std::function<void()> onResults);

} // namespace zanth::quiz::QuizV2ModalsDialogs
