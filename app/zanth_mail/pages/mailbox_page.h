#pragma once

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class TextView;
class InkSurface;
class GlyphIcon;
class VirtualList;
class ZanthBadgeCount;
class PullToRefresh;
} // namespace zanth

#include <QScrollArea>

namespace zanth::mail {

class DazezMailState;
class MailboxState;

// What the mailbox page leaves to its route: where a message opens, the sheet of the folders and
// the snack bar.
struct MailboxPageHooks {
    std::function<void(const QString& href)> openMessage;
    // Shows the panel as a sheet; a chosen folder closes it through closeSheet.
    std::function<void(QWidget* panel)> showFolders;
    std::function<void(QWidget* panel)> closeSheet;
    std::function<void(const QString& text, char32_t icon)> showSnackBar;
};

// "Почта": the open folder's messages, newest first, with paging, the header with the folder's
// name and freshness, and the bottom bar with the folder panel, the unread badge and a refresh.
class MailboxPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 68;
    static constexpr int kPlaceholders = 10;
    static constexpr char32_t kRefreshGlyph = 0xE925;
    static constexpr char32_t kFoldersGlyph = 0xE81B;
    static constexpr char32_t kPanelGlyph = 0xE814;
    static constexpr char32_t kErrorGlyph = 0xE96A;

    MailboxPage(KitContext& kit, DazezMailState& mail, MailboxPageHooks hooks, QWidget* parent = nullptr);

    VirtualList* list() const { return m_list; }
    QWidget* emptyView() const { return m_emptyArea; }
    TextView* folderTitle() const { return m_title; }
    // The floating header over the list's top.
    QWidget* header() const { return m_header; }
    InkSurface* freshness() const { return m_fresh; }
    TextView* freshnessText() const { return m_freshText; }
    ZanthBadgeCount* unreadCounter() const { return m_badge; }
    InkSurface* foldersButton() const { return m_foldersButton; }
    InkSurface* refreshButton() const { return m_refreshButton; }
    // The folder panel as the folders button shows it.
    QWidget* makeFoldersPanel(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void bindRow(QWidget* host, int row);
    void refresh();
    void placeBadgeOnGlyph();
    void placeHeader();

    KitContext& m_kit;
    DazezMailState& m_mail;
    MailboxState& m_folder;
    MailboxPageHooks m_hooks;
    class Rows;
    Rows* m_rows = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_header = nullptr;
    int m_headerOffset = 0;
    int m_lastScroll = 0;
    TextView* m_title = nullptr;
    InkSurface* m_fresh = nullptr;
    GlyphIcon* m_freshGlyph = nullptr;
    TextView* m_freshText = nullptr;
    VirtualList* m_list = nullptr;
    QScrollArea* m_emptyArea = nullptr;
    ZanthBadgeCount* m_badge = nullptr;
    InkSurface* m_foldersButton = nullptr;
    GlyphIcon* m_foldersGlyph = nullptr;
    InkSurface* m_refreshButton = nullptr;
};

} // namespace zanth::mail
