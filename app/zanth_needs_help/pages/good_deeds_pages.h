#pragma once

#include "zanth_needs_help/pages/needs_help_pages_context.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace zanth {
class ForHomiesActionButton;
class ForHomiesContentWrapper;
class ZanthClickable;
class ZanthEmptyResult;
class ZanthLink;
class ZanthMenuListTile;
class ZanthShadowedListItem;
}

namespace zanth::needs_help {

class GoodDeedsGrid;

// "Добрые дела": the way to volunteering and the way to the help requests.
class ForHomiesGoodDeedsMain : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesGoodDeedsMain(NeedsHelpPagesContext context, QWidget* parent = nullptr);

    const QList<ZanthMenuListTile*>& rows() const { return m_rows; }

private:
    NeedsHelpPagesContext m_c;
    QList<ZanthMenuListTile*> m_rows;
};

// The help requests that still need help, the way to the archive and the HR contacts.
class ForHomiesGoodDeedsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTip =
        "Проект спешите делать добрые дела создан для оказания помощи и поддержки работникам компании или их "
        "ближайшим родственникам, попавшим в тяжёлую жизненную ситуацию";

    explicit ForHomiesGoodDeedsPage(NeedsHelpPagesContext context, QWidget* parent = nullptr);
    ~ForHomiesGoodDeedsPage() override;

    NeedsHelpState& state() const { return *m_state; }
    ForHomiesContentWrapper* frame() const { return m_frame; }
    // Null unless shown.
    ForHomiesActionButton* archiveButton() const { return m_archive; }
    const QList<ZanthShadowedListItem*>& cards() const { return m_cards; }
    const QList<ZanthLink*>& contacts() const { return m_contacts; }

private:
    void rebuild();

    NeedsHelpPagesContext m_c;
    std::unique_ptr<NeedsHelpState> m_state;
    ForHomiesContentWrapper* m_frame = nullptr;
    ForHomiesActionButton* m_archive = nullptr;
    QList<ZanthShadowedListItem*> m_cards;
    QList<ZanthLink*> m_contacts;
    bool m_rebuildQueued = false;
};

// "Архив добрых дел": the accomplished requests in a grid; a tile opens its request in a sheet.
class GoodDeedsAchievePage : public QWidget {
    Q_OBJECT
public:
    explicit GoodDeedsAchievePage(NeedsHelpPagesContext context, QWidget* parent = nullptr);
    ~GoodDeedsAchievePage() override;

    NeedsHelpState& state() const { return m_store->needsHelpState(); }
    // What shows now; null when absent.
    GoodDeedsGrid* grid() const { return m_grid; }
    GoodDeedsGrid* skeleton() const { return m_skeleton; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }

private:
    void rebuild();

    NeedsHelpPagesContext m_c;
    std::unique_ptr<GoodDeedsAchievePageStateLocal> m_store;
    QWidget* m_content = nullptr;
    GoodDeedsGrid* m_grid = nullptr;
    GoodDeedsGrid* m_skeleton = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    bool m_rebuildQueued = false;
};

// One help request: its picture, publication day, recipient and card number, and its text.
class NeedsHelpDetailPage : public QWidget {
    Q_OBJECT
public:
    // In a sheet the back arrow closes the sheet, not the page beneath it.
    NeedsHelpDetailPage(NeedsHelpPagesContext context, CmsNeedsHelpInfo item, bool inSheet = false,
                        QWidget* parent = nullptr);

    const CmsNeedsHelpInfo& item() const { return m_item; }
    // The labels of the header's tiles, in order.
    QStringList tileLabels() const { return m_labels; }
    // Null without a card number.
    ZanthClickable* cardNumberTile() const { return m_cardTile; }

private:
    QWidget* infoTile(const QString& label, const std::optional<QString>& value, const QString& picture,
                      std::function<void()> onTap, QWidget* parent);

    NeedsHelpPagesContext m_c;
    CmsNeedsHelpInfo m_item;
    QStringList m_labels;
    ZanthClickable* m_cardTile = nullptr;
};

} // namespace zanth::needs_help
