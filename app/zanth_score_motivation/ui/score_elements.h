#pragma once

#include "zanth_score_motivation/stores/score_motivation_state.h"

#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;

namespace zanth {
class KitContext;
class TextView;
class InkSurface;
class ZanthTheme;
} // namespace zanth

namespace zanth::score {

// "#,##0" in ru_RU with U+00A0 between the groups.
QString points(qint64 value);

// The app's font at a size and weight in a colour.
TextStyle scoreText(const ZanthTheme& theme, double size, int weight, QColor colour);
// A text in a fixed size and weight whose colour the theme gives (the body text's without one).
TextView* scoreLabel(KitContext& kit, const QString& text, double size, int weight, QWidget* parent,
                     std::function<QColor(const ZanthTheme&)> colour = {});
// A grey one.
TextView* greyLabel(KitContext& kit, const QString& text, double size, int weight, QWidget* parent);
// A plain container with a box layout of no margins.
QWidget* row(QWidget* parent, int spacing = 0);
QWidget* column(QWidget* parent, int spacing = 0);
// A scroll area on the page's ground, in the theme's colour after every switch.
void pageGround(KitContext& kit, QAbstractScrollArea* scroll);
// A filled rectangle in a theme's colour (dividers, bands).
QWidget* filled(KitContext& kit, std::function<QColor(const ZanthTheme&)> colour, QWidget* parent);

// The points sign: a rounded square, green when active, with the letter Б.
class ZanthPointIcon : public QWidget {
    Q_OBJECT
public:
    ZanthPointIcon(KitContext& kit, double side, bool active, QWidget* parent = nullptr);
    QColor fill() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_side;
    bool m_active;
};

// "Порог пройден" or, for false or none, "Порог не пройден".
class ZanthStatusThreshold : public QWidget {
    Q_OBJECT
public:
    ZanthStatusThreshold(KitContext& kit, std::optional<bool> achieved, QWidget* parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    bool m_achieved;
};

// The alert naming the support mailbox, as plain text.
QWidget* makeInfoAlertMessage(KitContext& kit, const std::optional<QString>& mailbox, QWidget* parent);
// The module's info sheet.
QWidget* makeInfoPanel(KitContext& kit, const std::optional<QString>& mailbox, QWidget* parent = nullptr);

enum class DashboardCardType { msb, retail };

// The home page's score card: a green card with stars, the title and freshness, and the points
// (retail) or the OPP and KPR figures (small business). A tap runs the action.
class ZanthDashboardScoreMotivation : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        QString subtitle;
        std::function<void()> onTap;
        std::function<void()> onInfo;
        qint64 points = 0;
        qint64 kpr = 0;
        qint64 opp = 0;
        DashboardCardType type = DashboardCardType::retail;
        std::optional<bool> thresholdAchieved;
    };
    static constexpr int kHeight = 118;
    ZanthDashboardScoreMotivation(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    InkSurface* surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    InkSurface* m_surface = nullptr;
};

// The sheet that picks the scheme: the types last to first, the current one checked.
class ScoreMotivationRoleChangeViewBottomSheet : public QWidget {
    Q_OBJECT
public:
    ScoreMotivationRoleChangeViewBottomSheet(KitContext& kit, std::function<void(MotivationType)> onSelect,
                                             OptionalMotivationType current, const QList<MotivationType>& types,
                                             QWidget* parent = nullptr);
};

// The home page's section over the program's store: a placeholder while it loads, the scheme
// switcher when both schemes exist, and the card of the scheme shown.
class HomeScoreMotivationSection : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> openMainPage;
        std::function<void(QWidget*)> showSheet;
        ScoreSupportMailboxes mailboxes;
    };
    HomeScoreMotivationSection(KitContext& kit, ScoreMotivationState& state, Hooks hooks, QWidget* parent = nullptr);

private:
    void rebuild();

    KitContext& m_kit;
    ScoreMotivationState& m_state;
    Hooks m_hooks;
    QWidget* m_content = nullptr;
};

} // namespace zanth::score
