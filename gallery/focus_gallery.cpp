// The kit's controls as they look with the keyboard's focus: the 2-px ring in the accent.

#include "gallery.h"

#include "zanth_common/ui/components/month_calendar.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QHBoxLayout>

namespace {

using zanth::KitContext;

// Every control inside shows its ring at once, as one of them would with the focus.
QWidget* ringed(QWidget* root) {
    for (auto* surface : root->findChildren<zanth::InkSurface*>()) {
        if (surface->isInteractive())
            zanth::FocusRing::setForced(surface, true);
    }
    for (auto* box : root->findChildren<zanth::ZanthCheckbox*>())
        zanth::FocusRing::setForced(box, true);
    if (auto* calendar = qobject_cast<zanth::MonthCalendar*>(root))
        zanth::FocusRing::setForced(calendar, true);
    return root;
}

QWidget* row(const QList<QWidget*>& widgets) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(16);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addStretch();
    return box;
}

QWidget* actionButtons(KitContext& kit) {
    QList<QWidget*> buttons;
    for (const auto type : {zanth::ZanthActionButtonType::main, zanth::ZanthActionButtonType::outlined,
                            zanth::ZanthActionButtonType::grayButton}) {
        zanth::ZanthActionButton::Settings s;
        s.text = QStringLiteral("Подтвердить");
        s.type = type;
        s.greyBorder = type == zanth::ZanthActionButtonType::outlined;
        s.onTap = [] {};
        auto* button = new zanth::ZanthActionButton(kit, s);
        button->setFixedWidth(160);
        buttons << button;
    }
    return row(buttons);
}

QWidget* smallControls(KitContext& kit) {
    zanth::ZanthCheckbox::Settings off;
    off.onChanged = [](bool) {};
    zanth::ZanthCheckbox::Settings on = off;
    on.value = true;
    zanth::ZanthIconButton::Settings icon;
    icon.icon = 59397;
    icon.onTap = [] {};
    icon.tooltip = QStringLiteral("Закрыть");
    return row({new zanth::ZanthCheckbox(kit, off), new zanth::ZanthCheckbox(kit, on),
                new zanth::ZanthIconButton(kit, icon)});
}

const gallery::Registration focusGallery("focus", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"focus_ring",
         {
             {"unfocused", [](KitContext& kit) { return actionButtons(kit); }, 540},
             {"action buttons focused: main, outlined, grey",
              [](KitContext& kit) { return ringed(actionButtons(kit)); }, 540},
             {"check boxes and an icon button focused",
              [](KitContext& kit) { return ringed(smallControls(kit)); }},
             {"month calendar, the keyboard's day",
              [](KitContext& kit) -> QWidget* {
                  const QDate today(2024, 3, 14);
                  return ringed(new zanth::MonthCalendar(kit, zanth::MonthCalendar::standard(today, today)));
              },
              350},
         }});
    return elements;
});

} // namespace
