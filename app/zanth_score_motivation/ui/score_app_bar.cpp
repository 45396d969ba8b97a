/*
 * Builds the module's top bar with a user line beneath it, along with the round glyph buttons that
 * go into the bar. The user line's texts are derived by userLineOf from the store's current
 * position and rewritten whenever the store's revision moves, so the widgets keep no user data of
 * their own beyond what they display. Buttons and bindings hold plain pointers to the kit and the
 * store, which therefore have to outlive the widgets.
 */
#include "score_app_bar.h"

#include "score_elements.h"
#include "score_painters.h"

#include "zanth_score_motivation/ui/score_glyphs.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/text_utils.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zanth::score {

namespace {


// A rounded square in the position's own pastel with the user picture.
class PositionAvatar : public QWidget {
public:
    explicit PositionAvatar(QWidget* parent) : QWidget(parent) { setFixedSize(36, 36); }
    // The text itself is not drawn or kept, only the colour derived from it.
    void setText(const QString& text) {
        m_colour = QColor::fromRgba(text::stringLightColor(text));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(box, m_colour);
        // The clip is set before the picture is drawn, since the picture covers the full rectangle
        // and would otherwise paint over the rounded corners.
        p.setClipPath(box);
        drawCovering(p, scoreAsset(QStringLiteral("packages/zanth_common/assets/images/common/user.png")), QRectF(rect()));
    }

private:
    QColor m_colour;
};

} // namespace

UserLine userLineOf(const ScoreMotivationState& appState) {
    const QString none = QStringLiteral("Нет значения");
    // Both values come from the same entry, so without a current position all three texts fall
    // back. An empty position type falls back too, whereas an empty number or role is passed on as
    // it is.
    const auto position = appState.currentUserPosition();
    const auto type = appState.currentPositionType();
    return {type && !type->isEmpty() ? *type : none, position ? position->personnelNumber : none,
            position ? position->motivationRole : none};
}

InkSurface* makeBarButton(KitContext& kit, char32_t glyph, const QString& name, std::function<void()> onTap,
                          QWidget* parent) {
    auto* button = new InkSurface(parent);
    button->setAccessibleName(name);
    button->setFixedSize(36, 36);
    Decoration round;
    round.circle = true;
    button->setDecoration(round);
    auto* layout = new QHBoxLayout(button);
    // Margins of 8 on each side of the 36-pixel button leave exactly 20 for the glyph.
    layout->setContentsMargins(8, 8, 8, 8);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 20, qcolor(kit.theme().colors().icon), button);
    // The constructor's colour holds for the present theme only. This keeps the icon in step when
    // the theme changes.
    followThemeColour(kit, icon, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
    layout->addWidget(icon);
    // Calling an empty std::function throws, so a missing handler becomes one that does nothing.
    button->setOnTap(onTap ? std::move(onTap) : [] {});
    return button;
}

InkSurface* makeInfoButton(KitContext& kit, ScoreMotivationState& appState, const ScoreSupportMailboxes& mailboxes,
                           std::function<void(QWidget*)> showSheet, QWidget* parent) {
    // The lambda outlives this call, so it captures pointers to the kit and the store but copies
    // of the mailboxes and the callback.
    KitContext* k = &kit;
    ScoreMotivationState* state = &appState;
    auto* button = makeBarButton(
        kit, glyphs::info, QStringLiteral("О балльной мотивации"),
        [k, state, mailboxes, showSheet] {
            // The mailbox is worked out at the tap, so a scheme changed after the button was made
            // is respected. Without a callback no panel is built, as nobody would receive it.
            if (showSheet)
                showSheet(makeInfoPanel(*k, mailboxes.of(state->motivationType())));
        },
        parent);
    button->setObjectName(QStringLiteral("ScoreMotivationMainPage__infoButton"));
    return button;
}

QWidget* makeScoreAppBar(KitContext& kit, ScoreMotivationState& appState, int height, const QString& title,
                         QList<QWidget*> actions, std::function<void()> onBack, QWidget* parent) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("ScoreMotivationMainPage__appBarBottomView"));
    // The user line gets what the requested height leaves beyond 56: 120 gives 64, and anything up
    // to 56 gives 0 instead of a negative height.
    line->setFixedHeight(std::max(0, height - 56));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->setSpacing(12);
    auto* avatar = new PositionAvatar(line);
    layout->addWidget(avatar);
    QWidget* texts = column(line, 2);
    auto* position = scoreLabel(kit, {}, 16, 500, texts);
    position->setObjectName(QStringLiteral("ScoreMotivationMainPage__appBarBottomView__position"));
    position->setMaxLines(1);
    position->setEllipsis(true);
    texts->layout()->addWidget(position);
    auto* details = greyLabel(kit, {}, 12, 400, texts);
    details->setObjectName(QStringLiteral("ScoreMotivationMainPage__appBarBottomView__details"));
    texts->layout()->addWidget(details);
    // The stretch gives the texts all the width beside the avatar.
    layout->addWidget(texts, 1);
    ScoreMotivationState* state = &appState;
    // The captured labels and avatar are descendants of the line, so they live as long as it does.
    // The labels are created empty and get their texts only here.
    bind(line, appState.bindableRevision(), [state, avatar, position, details, line](int) {
        const UserLine user = userLineOf(*state);
        avatar->setText(user.position);
        position->setText(user.position);
        details->setText(user.personnelNumber + QStringLiteral(" • ") + user.role);
        line->setAccessibleName(user.position + QStringLiteral(", ") + user.personnelNumber + QStringLiteral(", ") +
                                user.role);
    });
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.actions = std::move(actions);
    // The line was created without a parent and is handed to the bar through its settings.
    bar.bottom = line;
    bar.onBack = std::move(onBack);
    auto* appBar = new ZanthAppBar(kit, bar, parent);
    appBar->setObjectName(QStringLiteral("ScoreMotivationMainPage__appBar"));
    return appBar;
}

} // namespace zanth::score
