#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class InkSurface;
} // namespace zanth

namespace zanth::score {

// The OPP and KPR figures of the small business: two columns apart by a divider.
QWidget* makeMsbIndicators(KitContext& kit, qint64 kpr, qint64 opp, qint64 kprNorm, qint64 oppNorm, bool showStatuses,
                           bool showNorms, int dividerHeight, QWidget* parent);

// The retail summary of the month (compact: the figures only).
struct SummaryCardSettings {
    int height = 226;
    bool compact = false;
    qint64 points = 0;
    qint64 sales = 0;
    std::optional<bool> thresholdAchieved;
    QString period;
    std::function<void()> onThresholds;
    bool showThresholds = false;
};
QWidget* makeSummaryCard(KitContext& kit, const SummaryCardSettings& settings, QWidget* parent);

struct SummaryMsbCardSettings {
    int height = 174;
    bool compact = false;
    QString period;
    qint64 kpr = 0;
    qint64 opp = 0;
    qint64 kprNorm = 0;
    qint64 oppNorm = 0;
};
QWidget* makeSummaryMsbCard(KitContext& kit, const SummaryMsbCardSettings& settings, QWidget* parent);

// One retail position, collapsed to its title until tapped.
class SummaryCardExp : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        qint64 points = 0;
        std::optional<bool> thresholdAchieved;
        qint64 sales = 0;
        QString title;
        QString subtitle;
        std::function<void()> onThresholds;
        // After the card opened or closed.
        std::function<void(SummaryCardExp*)> onToggled;
    };
    static constexpr int kCollapsed = 52;
    static constexpr int kExpanded = 228;
    SummaryCardExp(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    InkSurface* header() const { return m_header; }

private:
    void toggle();

    QWidget* m_body = nullptr;
    QWidget* m_box = nullptr;
    InkSurface* m_header = nullptr;
    bool m_expanded = false;
    std::function<void(SummaryCardExp*)> m_onToggled;
};

// The tappable row "Пороги по группе продуктов".
QWidget* makeThresholdsLink(KitContext& kit, std::function<void()> onTap, QWidget* parent);
// A white card of corner radius 20 in the theme's background.
QWidget* makeCardBox(KitContext& kit, int height, QWidget* parent);

} // namespace zanth::score
