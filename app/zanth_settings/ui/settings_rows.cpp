/*
 * Builds the shared pieces that settings pages are laid out from, and handles keyboard cycling and
 * store errors for those pages. The builders attach what they make to the given parent and return
 * it, so a page places the widget but does not delete it. Colours are set inside followTheme
 * callbacks, which read the theme they are handed. cycleTab and keepTabInside work on the same set
 * of Tab stops, while showServiceErrors watches a store that several pages may share.
 */
#include "settings_rows.h"

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::settings {

namespace {

// The switch, not its row, is the Tab stop, named by the row's title.
void nameSwitch(ZanthListTile* row, const QString& id, const QString& title) {
    row->setObjectName(id);
    row->setFocusPolicy(Qt::NoFocus);
    // A trailing widget of another kind fails the cast and gets no name. With the id "push", the
    // knob is called "pushSwitch".
    if (auto* toggle = qobject_cast<ZanthSwitcher*>(row->trailing())) {
        toggle->knob()->setAccessibleName(title);
        toggle->knob()->setObjectName(id + QStringLiteral("Switch"));
    }
}

} // namespace

QWidget* sectionHeader(KitContext& kit, const QString& text, std::function<void()> onTap, QWidget* parent) {
    auto* header = new InkSurface(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 8, 24, 8);
    auto* label = themedText(
        kit, text,
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::labelMedium).withColour(qcolor(theme.colors().typographyGrey));
        },
        header);
    row->addWidget(label);
    header->setAccessibleName(text);
    // A header without an action leaves the focus chain, so Tab does not halt on plain text.
    if (onTap) {
        header->setOnTap(std::move(onTap));
        FocusRing::attach(header);
    } else {
        header->setFocusPolicy(Qt::NoFocus);
    }
    return header;
}

QWidget* divider(KitContext& kit, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // The line has no frame or content of its own: it is visible only because the background is
    // filled with the palette's Window colour set below.
    line->setAutoFillBackground(true);
    followTheme(kit, line, [line](const ZanthTheme& theme) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().divider));
        line->setPalette(palette);
    });
    return line;
}

ZanthListTile* linkRow(KitContext& kit, const QString& id, const QString& title, std::function<void()> onTap,
                       QWidget* parent) {
    ZanthListTile::Settings settings;
    settings.value = title;
    settings.onTap = std::move(onTap);
    settings.semanticLabelValue = title;
    auto* tile = new ZanthListTile(kit, settings, parent);
    tile->setObjectName(id);
    tile->setAccessibleName(title);
    FocusRing::attach(tile);
    return tile;
}

ZanthListTile* settingRow(KitContext& kit, SettingData& setting, const QString& id, bool disabled, QWidget* parent) {
    ZanthListTile::SettingOptions options;
    options.isDisabled = disabled;
    ZanthListTile* tile = ZanthListTile::setting(kit, setting, options, parent);
    nameSwitch(tile, id, setting.title);
    return tile;
}

ZanthListTile* switchRow(KitContext& kit, const QString& id, const QString& title, std::function<void(bool)> onChanged,
                         QWidget* parent) {
    ZanthListTile::SwitcherOptions options;
    options.padding = QMargins(24, 0, 16, 0);
    // The row is built with false whatever the stored value is, so the caller has to bring in the
    // real one through the returned row.
    ZanthListTile* row = ZanthListTile::switcher(kit, false, std::move(onChanged), title, options, parent);
    nameSwitch(row, id, title);
    return row;
}

QWidget* settingsAppBar(KitContext& kit, const QString& title, std::function<void()> onBack, QWidget* parent) {
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.onBack = std::move(onBack);
    auto* appBar = new ZanthAppBar(kit, bar, parent);
    appBar->setFixedHeight(appBar->preferredHeight());
    return appBar;
}

void themedBackground(KitContext& kit, QWidget* widget, Argb ThemeColors::*slot) {
    widget->setAutoFillBackground(true);
    // The slot is a pointer to a member of ThemeColors, so the same callback picks the matching
    // colour out of whichever theme it is given.
    followTheme(kit, widget, [widget, slot](const ZanthTheme& theme) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().*slot));
        widget->setPalette(palette);
    });
}

void keepTabInside(QWidget* page) {
    markTabRing(page);
}

bool cycleTab(QWidget* page, bool next) {
    const QList<QWidget*> stops = tabStops(page);
    // False tells the caller that focus did not move.
    if (stops.isEmpty())
        return false;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    // Going back adds size - 1 instead of subtracting 1, which keeps the operand of % from turning
    // negative. With three stops, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 +
    // 2) % 3 = 2. Focus outside the page gives -1, and the cycle then enters at the first or the
    // last stop.
    const qsizetype to = at < 0 ? (next ? 0 : stops.size() - 1) : (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* scrollingColumn(QWidget* page, const QString& name) {
    auto* area = new QScrollArea(page);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(name);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 24);
    list->setSpacing(0);
    // The content is made without a parent because the scroll area takes ownership here. setWidget
    // also switches the content's background fill on, so the call that turns it off has to come
    // after this one.
    area->setWidget(content);
    content->setAutoFillBackground(false);
    // The page must already have a layout, since the area is added to it unchecked.
    page->layout()->addWidget(area);
    return content;
}

void showServiceErrors(QWidget* page, UserServiceSettingsState* service, ShowError show) {
    if (!service || !show)
        return;
    QPointer<UserServiceSettingsState> store(service);
    bind(page, service->bindableError(), [page, store, show](const QString& error) {
        if (error.isEmpty() || !store)
            return;
        // The zero timer puts this off until the error's change has been fully delivered, as
        // clearing the error inside its own notification would change it again midway. With the
        // page as context, the call is dropped if the page is destroyed first.
        QTimer::singleShot(0, page, [store, show] {
            // Another page over the same store may have shown it already.
            if (!store || store->error().isEmpty())
                return;
            // Both texts are copied before clearError(). Clearing comes before showing, so a
            // second page's queued call finds an empty error and stops.
            const QString error = store->error();
            const QString requestId = store->requestId();
            store->clearError();
            spawn(store.data(), show(error, requestId), "a settings page's error");
        });
    });
}

} // namespace zanth::settings
