#pragma once

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/models/market_models.h"
#include "zanth_motivation/models/wallet_models.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zanth {
class GlyphIcon;
class KitContext;
class TextView;
class ZanthChoiceChip;
class ZanthSkeletonCards;
} // namespace zanth

namespace zanth::motivation {

inline const QString kBunPicture = QStringLiteral("packages/zanth_common/assets/images/motivation/bun.png");
inline const QString kLightHouse = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
inline const QString kUserPicture = QStringLiteral("packages/zanth_common/assets/images/common/user.png");
inline const QString kMessagePicture = QStringLiteral("packages/zanth_common/assets/images/common/message.png");
inline const QString kPhonePicture = QStringLiteral("packages/zanth_common/assets/images/common/phone.png");
inline const QString kEmptyResults = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");

using ThemedArgb = std::function<Argb(const ZanthTheme&)>;

// A text in the theme's role, recoloured by colour when given; plain text, never markup.
TextView* motivationText(KitContext& kit, const QString& text, TextRole role, QWidget* parent,
                         ThemedArgb colour = {}, double size = 0);

// A rounded card of the module's lists: a leading square, the title and an optional badge line.
// The whole card is one Tab stop named by its title.
class MotivationListTile : public InkSurface {
    Q_OBJECT
public:
    struct Settings {
        QWidget* leading = nullptr; // taken
        QString title;
        std::optional<QString> badgeText;
        std::optional<MotivationBadge> badge;
        bool badgeColoured = true;
        bool bordered = false;
        std::function<void()> onTap;
    };
    static constexpr int kHeight = 72;

    MotivationListTile(KitContext& kit, Settings settings, QWidget* parent = nullptr);
};

// The square of a campaign: its title's colour and the flag or the cup.
QWidget* campaignLeading(KitContext& kit, const MotivationCampaign& campaign, QWidget* parent);
// The square of a task: its reward's colour and the reward with the bun, or the badge's picture.
QWidget* rewardLeading(KitContext& kit, std::int64_t reward, QWidget* parent);
// A product's first picture, or the picture placeholder.
QWidget* productLeading(KitContext& kit, const MotivationProduct& product, const QString& storageBase,
                        QWidget* parent);

MotivationListTile* campaignTile(KitContext& kit, const MotivationCampaign& campaign, std::function<void()> onTap,
                                 QWidget* parent = nullptr);
MotivationListTile* taskTile(KitContext& kit, const MotivationTask& task, std::function<void()> onTap,
                             QWidget* parent = nullptr);
// A report: its task's reward and title and the report's status.
MotivationListTile* taskExecutionTile(KitContext& kit, const MotivationTaskExecution& execution,
                                      std::function<void()> onTap, QWidget* parent = nullptr);
// The status line's text of a report: "Подтверждено" for points awarded by a task that gives a badge.
QString executionBadgeText(const MotivationTaskExecution& execution);
MotivationListTile* orderTile(KitContext& kit, const MotivationOrder& order, const QString& storageBase,
                              std::function<void()> onTap, QWidget* parent = nullptr);

// A row of choice chips, one per label; the selected one drawn so. Each is a Tab stop.
class MotivationChipsFilter : public QWidget {
    Q_OBJECT
public:
    MotivationChipsFilter(KitContext& kit, std::function<void(int index)> onSelected, QWidget* parent = nullptr);
    void setValues(const QStringList& labels, int selected);
    ZanthChoiceChip* chip(int index) const { return m_chips.value(index); }
    int count() const { return m_chips.size(); }

private:
    KitContext& m_kit;
    std::function<void(int)> m_onSelected;
    QList<ZanthChoiceChip*> m_chips;
    QStringList m_labels;
    int m_selected = -1;
};

// A chip of the wallet's statistics: the label and the points glyph in white on the colour of the
// operation's type; selected, the label alone and the closing glyph. One Tab stop named by its label.
class MotivationWalletChip : public InkSurface {
    Q_OBJECT
public:
    static constexpr char32_t kPointsGlyph = 0xE81C;
    static constexpr char32_t kSelectedGlyph = 0xE805;

    MotivationWalletChip(KitContext& kit, const QString& label, Argb colour, bool selected, std::function<void()> onTap,
                         QWidget* parent = nullptr);
    TextView* label() const { return m_label; }
    GlyphIcon* icon() const { return m_icon; }

private:
    TextView* m_label = nullptr;
    GlyphIcon* m_icon = nullptr;
};

// The text's web and mail addresses as links ("mailto:" before a mail address), the rest escaped:
// what the text holds is never read as markup.
QString linkedHtml(const QString& text);
// The chips in a row that scrolls sideways when they do not fit; takes the chips.
QWidget* chipsRow(MotivationChipsFilter* chips, QWidget* parent);

// The grey caption over a text, or over a given view. Web and mail addresses in the text are links
// that open as the program opens links, by a click or by Tab and Enter.
QWidget* descriptionItem(KitContext& kit, const QString& title, const QString& text, QWidget* parent,
                         QWidget* value = nullptr);
// A row of a 16 × 16 picture and a text, 8 apart, named by its text.
QWidget* pictureRow(KitContext& kit, const QString& picture, const QString& text, QWidget* parent);
// "150" and the bun.
QWidget* rewardBadge(KitContext& kit, std::int64_t points, double size, bool highlighted, QWidget* parent);
// A status line: the glyph and the label in the status's colour.
QWidget* statusBadge(KitContext& kit, const QString& label, const std::optional<MotivationBadge>& badge,
                     bool tinted, QWidget* parent);
// An operation's amount in its type's colour and the points glyph, a block glyph before a
// cancellation's; nothing but the sign when no amount is known.
QWidget* transactionAmount(KitContext& kit, const MotivationWalletTransaction& transaction, double size, QWidget* parent);
// A section of the profile: its grey title over the content.
QWidget* section(KitContext& kit, const QString& title, QWidget* content, QWidget* parent, int spacing = 12);
// The information box: an icon and a text in the accent colour over its ground.
QWidget* noticeBox(KitContext& kit, QWidget* content, ThemedArgb accent, ThemedArgb fill, QWidget* parent);
// A list header: the title and "Все".
QWidget* listHeader(KitContext& kit, const QString& title, std::function<void()> onAll, QWidget* parent);

// The empty result of a list or a page: its picture and text.
QWidget* emptyView(KitContext& kit, const QString& picture, const QString& text, QWidget* parent);
// Shimmering cards while a list loads, named "Загрузка".
QWidget* loadingCards(KitContext& kit, int count, int height, QWidget* parent);

// The loading look of a page's first content: three blocks of four shimmering bars, the first of
// each half as wide as the window. The page's title reads kPreloaderTitle meanwhile.
inline const QString kPreloaderTitle = QStringLiteral("Загрузка...");
QWidget* pagePreloader(KitContext& kit, QWidget* parent);

// A competition's prize card: 228 wide, its title over its description, at most three lines.
inline constexpr int kPrizeCardWidth = 228;
QString prizeCardText(const MotivationTaskInfo& prize);
// The prize list's height: the card's picture and gap (236) and the longest text's lines.
int prizeMaxHeight(const QStringList& texts, const QFont& font);

// A scroll area around a column, on the page's ground.
QWidget* scrollingColumn(QWidget* parent, QVBoxLayout** column, QMargins margins = {24, 16, 24, 24});

} // namespace zanth::motivation
