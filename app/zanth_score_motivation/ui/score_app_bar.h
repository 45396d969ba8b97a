#pragma once

#include "zanth_score_motivation/stores/score_motivation_state.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class InkSurface;
} // namespace zanth

namespace zanth::score {

// The module's bar: the back arrow, the title, the actions and, under them, the user line of the
// program's store (position, personnel number and role, "Нет значения" for what is missing).
QWidget* makeScoreAppBar(KitContext& kit, ScoreMotivationState& appState, int height, const QString& title,
                         QList<QWidget*> actions, std::function<void()> onBack, QWidget* parent);
// The texts of the user line.
struct UserLine {
    QString position;
    QString personnelNumber;
    QString role;
};
UserLine userLineOf(const ScoreMotivationState& appState);
// A 20-px glyph button of the bar, named for the screen reader.
InkSurface* makeBarButton(KitContext& kit, char32_t glyph, const QString& name, std::function<void()> onTap,
                          QWidget* parent);
// The info button: the module's info panel with the mailbox of the program's scheme.
InkSurface* makeInfoButton(KitContext& kit, ScoreMotivationState& appState, const ScoreSupportMailboxes& mailboxes,
                           std::function<void(QWidget*)> showSheet, QWidget* parent);

inline constexpr char32_t kFiltersGlyph = 59407;

} // namespace zanth::score
