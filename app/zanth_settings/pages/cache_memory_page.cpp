/*
 * Shows how much the cache takes and lets the user empty it. The theme and three values of the
 * store all lead to refresh(), which works out the whole row again from the store's present state,
 * so the order in which changes arrive does not matter. The constructor makes the widgets first,
 * then the bindings, and starts measuring last. refresh() uses the widgets without testing them,
 * so they must exist before anything can call it.
 */
#include "cache_memory_page.h"

#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_settings/ui/busy_line.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::settings {

namespace {

const QString kClearing = QStringLiteral("Идет отчистка кеша...");
const QString kMeasuring = QStringLiteral("Получение размера кеша...");
const QString kClear = QStringLiteral("Очистить кеш");

} // namespace

CacheMemoryPage::CacheMemoryPage(SettingsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("CacheMemoryPage"));
    KitContext& kit = *m_context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Использование памяти"), m_context.close, this));
    QWidget* content = scrollingColumn(this, QStringLiteral("CacheMemoryContent"));
    // The cast relies on scrollingColumn giving its content a QVBoxLayout; another kind of layout
    // there would break it without a compile error.
    auto* list = static_cast<QVBoxLayout*>(content->layout());
    list->addSpacing(12);

    // The factory may be empty, and the page then runs without a store. A store that is made
    // becomes the page's child and is deleted with it.
    m_store = m_context.makeCacheMemory ? m_context.makeCacheMemory() : nullptr;
    if (m_store)
        m_store->setParent(this);
    // A local copy lets the tap handler capture the store alone, without the page.
    CacheMemoryState* store = m_store;

    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 4, 24, 4);
    FlatTextButton::Settings button;
    button.text = kClear;
    button.style = kit.theme().text(TextRole::bodyLarge);
    button.padding = QMargins(8, 8, 8, 8);
    button.onTap = [store] {
        // The flags are tested here as well as in refresh(), so a tap that arrives before the
        // button is disabled cannot start a second clearing or cut into a measurement.
        if (store && !store->isLoading() && !store->isCleanInProgress())
            spawn(store, store->clearCache(), "CacheMemoryState::clearCache");
    };
    m_button = new FlatTextButton(button, content);
    m_button->setObjectName(QStringLiteral("CacheClearBtn"));
    m_button->setAccessibleName(kClear);
    FocusRing::attach(m_button);
    row->addWidget(m_button);
    row->addStretch(1);
    // The placeholder and the size text share the end of the row; refresh() shows one of them and
    // hides the other.
    m_placeholder = new BoxSkeleton(kit, 48, 16, 4, content);
    m_placeholder->setFixedSize(48, 16);
    m_placeholder->setObjectName(QStringLiteral("CacheSizePlaceholder"));
    row->addWidget(m_placeholder, 0, Qt::AlignVCenter);
    m_size = new TextView(QString(), kit.theme().text(TextRole::bodyLarge), content);
    m_size->setObjectName(QStringLiteral("CacheSizeText"));
    row->addWidget(m_size, 0, Qt::AlignVCenter);
    list->addLayout(row);

    m_busy = new BusyLine(kit, content);
    m_busy->setObjectName(QStringLiteral("CacheClearProgress"));
    m_busy->hide();
    list->addWidget(m_busy);

    auto* info = themedText(
        kit,
        QStringLiteral("Данные приложения, недавно загруженные изображения и другая информация сохраняются в кеш, "
                       "чтобы приложение работало быстрее.\nДля экономии места на телефоне можно очистить кеш."),
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().typographyGrey));
        },
        content);
    info->setObjectName(QStringLiteral("CacheMemoryInfo"));
    auto* infoRow = new QHBoxLayout;
    infoRow->setContentsMargins(24, 12, 24, 0);
    infoRow->addWidget(info);
    list->addLayout(infoRow);
    list->addStretch(1);

    // The size text and the caption carry colours taken from the theme at the time they were
    // styled, so a theme change has to go through refresh() too.
    followTheme(kit, this, [this](const ZanthTheme&) { refresh(); });
    if (store) {
        bind(this, store->bindableIsLoading(), [this](bool) { refresh(); });
        bind(this, store->bindableIsCleanInProgress(), [this](bool) { refresh(); });
        bind(this, store->bindableShowCacheSize(), [this](const QString&) { refresh(); });
        // Started after the bindings are in place, so the changes it makes to the loading flag and
        // the size reach the page.
        spawn(store, store->initialize(), "CacheMemoryState::initialize");
    }
}

CacheMemoryPage::~CacheMemoryPage() {
    // What the worker still measures or deletes no longer reaches the store.
    if (m_store)
        spawn(m_store, m_store->dispose(), "CacheMemoryState::dispose");
}

// Clearing takes precedence over measuring. If both flags are set, clearing is true and measuring
// false: the caption is kClearing, the busy line shows, and the size text stays in place of the
// placeholder.
void CacheMemoryPage::refresh() {
    const ZanthTheme& theme = m_context.kit->theme();
    const bool clearing = m_store && m_store->isCleanInProgress();
    const bool measuring = m_store && m_store->isLoading() && !clearing;
    const QString text = clearing ? kClearing : measuring ? kMeasuring : kClear;
    const bool idle = !clearing && !measuring;
    m_button->label()->setText(text);
    m_button->label()->setStyle(theme.text(TextRole::bodyLarge)
                                    .withColour(qcolor(idle ? theme.colors().accentText : theme.colors().disabledText)));
    m_button->setAccessibleName(text);
    // Without a store the caption is that of an idle page, yet the button stays disabled, as there
    // is nothing to clear with.
    m_button->setEnabled(idle && m_store);
    m_placeholder->setVisible(measuring);
    m_size->setVisible(!measuring);
    m_size->setText(m_store ? m_store->showCacheSize() : QString());
    m_size->setStyle(theme.text(TextRole::bodyLarge));
    m_busy->setVisible(clearing);
}

} // namespace zanth::settings
