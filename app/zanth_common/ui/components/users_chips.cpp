/*
 * Shows a list of users as one line of chips that scrolls sideways without visible scroll bars. A
 * binding on the caller's list runs rebuild(), which drops the old chips and makes new ones in
 * list order. Removing a chip just calls the caller's callback; the row changes when the bound
 * list does.
 */
#include "users_chips.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace zanth {

UsersChips::UsersChips(KitContext& kit, QBindable<QList<ZanthUser>> users, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setFixedHeight(kHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* strip = new QWidget;
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(24, 0, 24, 0);
    m_row->setSpacing(8);
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false);
    outer->addWidget(scroll);
    zanth::bind(this, users, [this](const QList<ZanthUser>& list) { rebuild(list); });
}

QString UsersChips::chipLabel(const ZanthUser& user, UsersChipsNameFormat format) {
    const bool hasMail = user.email && !user.email->isEmpty();
    // The email stands in only when name and surname are both empty; with no email either, the
    // chosen format is used even if it gives an empty label.
    if (!hasMail || !user.name.isEmpty() || !user.surname.isEmpty()) {
        switch (format) {
        case UsersChipsNameFormat::firstName:
            return user.name;
        case UsersChipsNameFormat::shortName:
            return user.shortName();
        case UsersChipsNameFormat::fullName:
            return user.fullName();
        }
    }
    return *user.email;
}

void UsersChips::rebuild(const QList<ZanthUser>& users) {
    // A chip's own remove action can change the list and lead here while that chip is still
    // handling the tap, so it is deleted later.
    for (ZanthChip* chip : m_chips)
        chip->deleteLater();
    m_chips.clear();
    // This also takes out the stretch added last time; the items do not own the chips.
    while (QLayoutItem* item = m_row->takeAt(0))
        delete item;
    for (const ZanthUser& user : users) {
        ZanthChip::Settings s;
        s.label = chipLabel(user, m_settings.nameFormat);
        // A user without a upn cannot match a locked one and so stays removable.
        const bool locked = user.upn && std::any_of(m_settings.locked.cbegin(), m_settings.locked.cend(),
                                                    [&](const ZanthUser& l) { return l.upn == user.upn; });
        if (m_settings.onRemove && !locked) {
            const auto remove = m_settings.onRemove;
            s.onRemove = [remove, user] { remove(user); };
        }
        s.fill = qcolor(m_kit.theme().colors().chipFill);
        auto* chip = new ZanthChip(m_kit, s);
        m_row->addWidget(chip);
        m_chips << chip;
    }
    m_row->addStretch(1);
}

} // namespace zanth
