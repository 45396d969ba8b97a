/*
 * Builds the page that lists the user's folders, offers a row for adding one, and suggests four
 * names to start from. The constructor lays out the fixed parts once; rebuildMyFolders redraws
 * just the block of the user's own folders when the store's list changes. Nothing is edited here:
 * a tap goes out through openEditor with a name or none and a mode, and a changed list comes back
 * through the binding. The kit and folders pointers are dereferenced unchecked, so both must be
 * set, while openEditor may be empty.
 */
#include "available_folders_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// A code point from Unicode's private use area: it shows as an icon only in a font that draws one
// there.
constexpr char32_t kFoldersAddGlyph = 0xE80C;

} // namespace

// The fifteenth letter of the heading is the Latin "E", as the product writes it.
const AvailableFoldersPage::Recommended AvailableFoldersPage::kRecommended[4] = {
    {"Работа", "Чат с рабочими сообщениями"},
    {"Личные", "Сообщения из личных чатов"},
    {"Каналы", "Сообщения из каналов"},
    {"Группы", "Сообщения из групп"},
};

AvailableFoldersPage::AvailableFoldersPage(AvailableFoldersPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("AvailableFoldersPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Создать папку");
    bar.onBack = m_context.back;
    column->addWidget(new ZanthAppBar(kit, std::move(bar)));

    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 24);
    contentColumn->setSpacing(0);
    // Left empty here and filled by rebuildMyFolders. Since this layout takes its place before the
    // add row, folder rows appended later still come out above that row.
    m_myFolders = new QVBoxLayout;
    m_myFolders->setSpacing(0);
    contentColumn->addLayout(m_myFolders);
    m_addRow = makeAccentActionRow(kit, kFoldersAddGlyph, QStringLiteral("Добавить папку"),
                                   [this] {
                                       if (m_context.openEditor)
                                           m_context.openEditor(std::nullopt, CreateFolderMode::create);
                                   },
                                   QStringLiteral("@idAddFolderBtn"));
    contentColumn->addWidget(m_addRow);
    // The Latin letter is joined on separately so that it stands out in the source. A comparison
    // with the heading typed wholly in Cyrillic will therefore fail.
    m_recommendedTitle = makeSectionTitle(kit, QString::fromUtf8("РЕКОМЕНДОВАННЫ") + QLatin1Char('E') +
                                                   QString::fromUtf8(" ПАПКИ"));
    contentColumn->addWidget(m_recommendedTitle);
    // Dividers go between the rows and not after the last, so the four recommendations get three
    // of them.
    bool first = true;
    for (const Recommended& folder : kRecommended) {
        if (!first)
            contentColumn->addWidget(new ZanthDivider(kit));
        first = false;
        const QString name = QString::fromUtf8(folder.name);
        FlatTextButton::Settings create;
        create.text = QStringLiteral("Создать");
        create.style = theme.text(TextRole::bodyLarge).withWeight(500).withColour(qcolor(theme.colors().accentText));
        create.padding = QMargins(8, 8, 0, 8);
        // Opens the editor in create mode with the name filled in. The row itself is given no tap
        // handler, so it is the button that creates.
        create.onTap = [this, name] {
            if (m_context.openEditor)
                m_context.openEditor(name, CreateFolderMode::create);
        };
        auto* button = new FlatTextButton(create);
        button->setObjectName(QStringLiteral("@idRowCreateBtn"));
        button->setAccessibleName(QStringLiteral("@idRowCreateBtn"));
        ZanthListTile::Settings row;
        row.value = name;
        row.subTitle = QString::fromUtf8(folder.description);
        row.subTitleStyle = theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText));
        row.semanticLabelValue = QStringLiteral("@idRowName");
        row.semanticLabelSubTitle = QStringLiteral("@idRowDescription");
        row.trailing = button;
        row.padding = QMargins(24, 12, 24, 12);
        auto* tile = new ZanthListTile(kit, std::move(row));
        tile->setObjectName(QStringLiteral("recommendedFolder"));
        contentColumn->addWidget(tile);
        m_recommendedRows << tile;
    }
    contentColumn->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // Must come after setWidget, which switches the content's background fill on; set earlier, it
    // would be overwritten and the content would paint over what lies behind it.
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    ZanthActionButton::Settings done;
    done.text = QStringLiteral("Готово");
    // Does the same as the app bar's back, as this page holds no changes of its own to save. The
    // check matters because calling an empty std::function throws.
    done.onTap = [this] {
        if (m_context.back)
            m_context.back();
    };
    auto* doneButton = new ZanthActionButton(kit, done);
    doneButton->setObjectName(QStringLiteral("@idDoneBtn"));
    doneButton->setAccessibleName(QStringLiteral("@idDoneBtn"));
    BottomActionWrapper::Settings bottom;
    bottom.child = doneButton;
    bottom.positioned = false;
    column->addWidget(new BottomActionWrapper(kit, bottom));

    // Bound last, since the callback fills the m_myFolders layout made above.
    bindAll(this, {m_context.folders->bindableUserFolders()}, [this] { rebuildMyFolders(); });
}

// Throws the old rows away and builds the block anew, so rows never have to be matched to folders.
// With no folders it stops after the clearing, which leaves neither heading nor rows.
void AvailableFoldersPage::rebuildMyFolders() {
    qDeleteAll(m_folderRows);
    m_folderRows.clear();
    // Deleting a widget also takes it out of its layout. The pointer is cleared because
    // myFoldersTitle() hands it out and the early return below would otherwise leave it dangling;
    // on the first run it is null, which delete accepts.
    delete m_myTitle;
    m_myTitle = nullptr;
    const QList<FolderPtr> folders = m_context.folders->userFolders();
    if (folders.isEmpty())
        return;
    KitContext& kit = *m_context.kit;
    m_myTitle = makeSectionTitle(kit, QStringLiteral("ПАПКИ"));
    m_myFolders->addWidget(m_myTitle);
    for (const FolderPtr& folder : folders) {
        const QString name = folder->name();
        ZanthListTile::Settings row;
        row.value = name;
        row.trailing = new GlyphIcon(ZanthTheme::iconFamily(), ZanthListTile::arrowGlyph, 12,
                                     qcolor(kit.theme().colors().icon));
        row.padding = QMargins(24, 14, 24, 14);
        // Keeps a copy of the name, not the folder, because the editor is told which folder to
        // edit by name.
        row.onTap = [this, name] {
            if (m_context.openEditor)
                m_context.openEditor(name, CreateFolderMode::edit);
        };
        // One holder for the tile and its divider, so that deleting a single entry of m_folderRows
        // removes both. Here the last row keeps its divider too, as the add row follows it.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("userFolderRow"));
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        holderColumn->setSpacing(0);
        holderColumn->addWidget(new ZanthListTile(kit, std::move(row)));
        holderColumn->addWidget(new ZanthDivider(kit));
        m_myFolders->addWidget(holder);
        m_folderRows << holder;
    }
}

} // namespace zanth::messenger
