/*
 * Builds the rows that show a user directory profile, one plain and tappable, one with a checkbox.
 * Both take their avatar and shown name from the same two helpers, so they agree on size, badge
 * and fallback name. Each builder fills a settings struct, moves it into a new tile and passes
 * that tile no parent, so the caller has to put it into a layout or a widget.
 */
#include "matrix_profile_list_tile.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

namespace zanth::messenger {

namespace {

constexpr int kAvatarSize = 40;
constexpr int kAvatarGap = 12;

// The label is the text a screen reader gets for the avatar: the plain row passes none, the
// checkbox row whatever its caller supplied.
MessengerAvatar* profileAvatar(KitContext& kit, const MatrixProfile& profile, std::optional<QString> label) {
    MessengerAvatar::Settings avatar;
    avatar.size = kAvatarSize;
    avatar.avatarUrl = profile.avatarUrl;
    avatar.name = profile.displayName;
    avatar.semanticLabel = std::move(label);
    avatar.corvaneBadge = isCorvaneProfile(profile);
    return new MessengerAvatar(kit, std::move(avatar));
}

// Only an absent name falls back to the user id; a name that is set but empty stays empty.
QString shownName(const MatrixProfile& profile) {
    return profile.displayName.value_or(profile.userId);
}

} // namespace

ZanthListTile* makeMatrixProfileListTile(KitContext& kit, const MatrixProfile& profile, std::function<void()> onTap,
                                         std::optional<QColor> hoverColor) {
    ZanthListTile::Settings row;
    row.leading = profileAvatar(kit, profile, std::nullopt);
    row.indentLeading = kAvatarGap;
    row.value = shownName(profile);
    row.valueMaxLines = 2;
    row.onTap = std::move(onTap);
    row.hoverColor = hoverColor;
    auto* tile = new ZanthListTile(kit, std::move(row));
    tile->setObjectName(QStringLiteral("MatrixProfileListTile"));
    return tile;
}

ZanthListTile* makeMatrixProfileWithCheckboxListTile(KitContext& kit, const MatrixProfile& profile,
                                                     bool isSelected, std::function<void(bool)> onChanged,
                                                     ProfileCheckboxLabels labels) {
    ListTileCheckboxOptions options;
    options.leading = profileAvatar(kit, profile, labels.avatar);
    options.indentLeading = kAvatarGap;
    options.shape = ZanthCheckboxShape::circle;
    options.semanticLabelCheckbox = labels.checkbox;
    options.semanticLabelValue = labels.name;
    options.valueMaxLines = 2;
    // QMargins takes left, top, right, bottom, hence the alternating horizontal and vertical
    // values.
    const QMargins padding(kListTileStyle.paddingHorizontal, kListTileStyle.paddingVertical,
                           kListTileStyle.paddingHorizontal, kListTileStyle.paddingVertical);
    auto* tile = ZanthListTile::checkbox(kit, isSelected, std::move(onChanged), {}, padding, shownName(profile),
                                         std::move(options));
    tile->setObjectName(QStringLiteral("MatrixProfileWithCheckboxListTile"));
    return tile;
}

} // namespace zanth::messenger
