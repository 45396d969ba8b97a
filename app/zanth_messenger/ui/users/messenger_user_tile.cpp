/*
 * Turns a room member into a list row and supplies the id and role texts that go with it. The row
 * also carries the member's id as a dynamic property, made by the same function that callers use
 * for the card they open, so the two always match.
 */
#include "messenger_user_tile.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

namespace zanth::messenger {

namespace {
constexpr int kUserTileAvatar = 40;
constexpr int kUserTileAvatarGap = 12;
} // namespace

// An absent state key and an empty one end the same way, so the result is never empty.
QString userCardId(const User& user) {
    const QString id = user.stateKey().value_or(QString());
    return id.isEmpty() ? QStringLiteral("@unknown") : id;
}

QString userTileRole(const User& user) {
    QString role = user.role();
    // Other memberships leave the role text as it is.
    if (user.membership() == Membership::invite)
        role += QStringLiteral(" (приглашён)");
    return role;
}

ZanthListTile* makeMessengerUserTile(KitContext& kit, const User& user, QWidget* trailing,
                                     std::function<void()> onTap) {
    ZanthListTile::Settings row;
    row.leading = new MessengerAvatar(kit, MessengerAvatar::forUser(user, kUserTileAvatar));
    row.indentLeading = kUserTileAvatarGap;
    row.value = userDisplayName(user);
    row.valueTextStyle = kit.theme().text(TextRole::bodyLarge).withSize(16);
    row.valueMaxLines = 1;
    row.subTitle = userTileRole(user);
    row.trailing = trailing;
    row.onTap = std::move(onTap);
    auto* tile = new ZanthListTile(kit, std::move(row));
    tile->setObjectName(QStringLiteral("MessengerUserTile"));
    tile->setProperty("userId", userCardId(user));
    // A row is as high as it needs, however much room a list leaves below its rows.
    QSizePolicy policy = tile->sizePolicy();
    // Maximum makes the size hint the upper limit: a layout gives surplus height to something
    // else, such as a stretch under the rows.
    policy.setVerticalPolicy(QSizePolicy::Maximum);
    tile->setSizePolicy(policy);
    return tile;
}

} // namespace zanth::messenger
