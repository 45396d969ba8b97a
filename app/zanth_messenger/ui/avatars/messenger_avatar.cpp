/*
 * Draws round avatars for people and rooms, rows of overlapping ones, and an editable one that
 * opens a menu for choosing a picture. Callers fill a Settings value, by hand or through forUser
 * and forRoom, and setSettings takes it in, reloads the picture if needed and repaints; painting
 * then picks a picture, initials or an icon from what has loaded so far. The editable avatar wraps
 * a plain one and hands a chosen file to its owner through callbacks. AvatarCrops wraps the
 * cropping callback to record the files it yields, so that those never sent are deleted with it.
 */
#include "messenger_avatar.h"

#include "zanth_common/ui/theme/theme_palette.h"

#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/vorada_vadi_cached_network_image.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>

namespace zanth::messenger {

// Upper-cases first, then takes one character from each word until count is reached. Double spaces
// give empty pieces, which are skipped without being counted: "anna  lee" splits into "ANNA", ""
// and "LEE" and gives "AL" for a count of 2.
QString initialsByDisplayName(const std::optional<QString>& name, int count) {
    if (!name || name->trimmed().isEmpty())
        return QStringLiteral("@");
    QString initials;
    int taken = 0;
    for (const QString& piece : name->toUpper().split(QLatin1Char(' '))) {
        if (taken >= count)
            break;
        if (piece.trimmed().isEmpty())
            continue;
        initials += piece.at(0);
        ++taken;
    }
    // Reached with nothing collected when count is zero or less, so callers get "@" rather than an
    // empty string.
    return initials.isEmpty() ? QStringLiteral("@") : initials;
}

MessengerAvatar::MessengerAvatar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setAttribute(Qt::WA_Hover);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    // m_picture is still null here, so setSettings cannot take the picture for unchanged and the
    // first load is always made.
    setSettings(std::move(settings));
}

MessengerAvatar::Settings MessengerAvatar::forUser(const User& user, double size,
                                                   std::optional<double> initialsSize, bool isBold,
                                                   bool showIsOnline, bool showCorvane) {
    Settings s;
    s.avatarUrl = user.avatarUrl();
    s.name = user.displayName();
    s.size = size;
    s.initialsSize = initialsSize;
    s.isBold = isBold;
    // The flags can only hide the online dot and the badge; the user's own state must agree before
    // either is shown.
    s.isOnline = showIsOnline && user.isOnline();
    s.corvaneBadge = showCorvane && user.isCorvane();
    return s;
}

MessengerAvatar::Settings MessengerAvatar::forRoom(const Room& room, double size,
                                                   std::function<void()> onTap) {
    Settings s;
    s.size = size;
    s.onTap = std::move(onTap);
    // The favorite room returns early with a fixed gradient and glyph and without a name or
    // address, so no picture is ever requested for it.
    if (room.isFavorite()) {
        const MessengerColors& colors = messengerColors();
        s.gradient = std::make_pair(qcolor(colors.savedRoomStart), qcolor(colors.savedRoomEnd));
        s.showInitials = false;
        s.icon = kSavedRoomGlyph;
        return s;
    }
    const bool direct = room.isDirectChat();
    s.avatarUrl = room.avatarUri();
    s.name = room.title();
    // Direct chats show two initials and channels one. For other rooms showInitials is false while
    // showIcon keeps its default of true, so paintEvent falls through to the default glyph.
    s.showInitials = direct || room.isChannel();
    s.initialsCount = direct ? 2 : 1;
    s.isOnline = direct && room.isOnline();
    s.corvaneBadge = direct && isCorvaneUpn(fetchUserUpn(room.directChatMatrixId()));
    return s;
}

void MessengerAvatar::setSettings(Settings settings) {
    // Must be worked out before m_settings is overwritten. Size is part of it because the
    // thumbnail is requested at that size. With a local file or no address m_picture is null, so
    // applyPicture runs again on each call; that also picks up a file rewritten under the same
    // path.
    const bool samePicture = settings.avatarUrl == m_settings.avatarUrl &&
                             settings.localFile == m_settings.localFile && settings.size == m_settings.size &&
                             m_picture;
    m_settings = std::move(settings);
    // Only an avatar that can be tapped takes part in Tab navigation, and this is what brings key
    // presses to keyPressEvent.
    setFocusPolicy(m_settings.onTap ? Qt::TabFocus : Qt::NoFocus);
    setCursor(m_settings.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Rounded up so that a fractional circle fits: a size of 20.5 gives a widget of 21, while
    // painting still uses 20.5.
    const int side = int(std::ceil(m_settings.size));
    setFixedSize(side, side);
    setAccessibleName(m_settings.semanticLabel.value_or(m_settings.name.value_or(QString())));
    if (!samePicture)
        applyPicture();
    update();
}

// Drops the old picture, then sets up at most one source: the local file or a network loader.
// Deleting the loader resets the QPointer to null, so the early returns below leave no stale
// picture behind.
void MessengerAvatar::applyPicture() {
    delete m_picture;
    m_local = QImage();
    if (!m_settings.localFile.isEmpty()) {
        m_local = QImage(m_settings.localFile);
        // A local file rules out the network even when it cannot be read; the avatar then shows
        // its initials or icon.
        return;
    }
    if (!m_settings.avatarUrl || m_settings.avatarUrl->isEmpty())
        return;
    const double scale = devicePixelRatioF();
    VoradaVadiCachedNetworkImage::Settings image;
    // The thumbnail is asked for in device pixels and laid out in logical ones: size 40 on a
    // screen with ratio 2 requests 80 by 80.
    image.imageUrl =
        getThumbnail(*m_settings.avatarUrl, m_settings.size * scale, m_settings.size * scale).toString();
    image.httpHeaders = m_settings.headers;
    image.width = m_settings.size;
    image.height = m_settings.size;
    // Drawn by us, clipped to the circle: the loader only fetches.
    image.imageBuilder = [](const QImage&) { return nullptr; };
    m_picture = new VoradaVadiCachedNetworkImage(m_kit, image, this);
    // The loader stays hidden as a child and serves as a source of image data. Its stateChanged
    // repaints this widget, which is how initials give way to the picture once it arrives.
    m_picture->hide();
    connect(m_picture, &VoradaVadiCachedNetworkImage::stateChanged, this, qOverload<>(&QWidget::update));
}

VoradaVadiCachedNetworkImage* MessengerAvatar::picture() const {
    return m_picture.data();
}

// A loaded state with a null image does not count, so the fallback is painted instead of an empty
// circle.
bool MessengerAvatar::showsPicture() const {
    if (!m_local.isNull())
        return true;
    return m_picture && m_picture->state() == VoradaVadiCachedNetworkImage::State::loaded &&
           !m_picture->image().isNull();
}

QString MessengerAvatar::initials() const {
    return initialsByDisplayName(m_settings.name, m_settings.initialsCount);
}

// An explicit gradient, such as the one forRoom sets, wins over the colours derived from the name.
QColor MessengerAvatar::gradientStart() const {
    return m_settings.gradient
               ? m_settings.gradient->first
               : QColor::fromRgba(text::gradientStartColor(m_settings.name.value_or(QString())));
}

QColor MessengerAvatar::gradientEnd() const {
    return m_settings.gradient
               ? m_settings.gradient->second
               : QColor::fromRgba(text::gradientEndColor(m_settings.name.value_or(QString())));
}

QSize MessengerAvatar::sizeHint() const {
    const int side = int(std::ceil(m_settings.size));
    return {side, side};
}

void MessengerAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = m_settings.size;
    const QRectF circle(0, 0, size, size);
    QPainterPath clip;
    clip.addEllipse(circle);
    // The clip holds only for the gradient and what is drawn on it; the matching restore lets the
    // badge and the online dot reach beyond the circle.
    painter.save();
    painter.setClipPath(clip);
    QLinearGradient gradient(0, 0, 0, size);
    gradient.setColorAt(0, gradientStart());
    gradient.setColorAt(1, gradientEnd());
    // Painted first in every case, so it also shows through the transparent parts of a picture.
    painter.fillRect(circle, gradient);
    // showsPicture() is asked before m_picture is used because the loader may be null; the last
    // branch just yields the null m_local.
    const QImage& shown = !m_local.isNull() ? m_local : (showsPicture() ? m_picture->image() : m_local);
    if (!shown.isNull()) {
        // The picture is scaled to cover the circle and centred, and the clip cuts the excess. A
        // 200 by 100 picture in a circle of 40 becomes 80 by 40 and is drawn from x = -20 to 60.
        const QSizeF scaled = QSizeF(shown.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, shown);
    } else if (m_settings.showInitials) {
        QFont font = m_kit.theme().text(TextRole::titleMedium).font();
        // By default size 40 gives 16 pixel letters. Qt does not accept a pixel size of zero or
        // less, which a circle of 8 would give, hence the floor of 1.
        font.setPixelSize(std::max(1, int(std::round(m_settings.initialsSize.value_or(size / 2 - 4)))));
        font.setWeight(m_settings.isBold ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(qcolor(m_kit.theme().colors().white));
        painter.drawText(circle, Qt::AlignCenter, initials());
    } else if (m_settings.showIcon) {
        glyph::paint(painter, circle, m_settings.icon.value_or(kDefaultGlyph), size / 2 - 2,
                     qcolor(m_kit.theme().colors().white), ZanthTheme::iconFamily());
    }
    painter.restore();
    if (m_settings.corvaneBadge)
        paintCorvaneBadge(painter);
    if (m_settings.isOnline) {
        // A 10 pixel dot placed 1 pixel in from the top and right edges: for size 40 it spans x
        // from 29 to 39 and y from 1 to 11.
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(messengerColors().onlineDot));
        painter.drawEllipse(QRectF(size - 1 - 10, 1, 10, 10));
    }
}

// Lays a label over the lowest kBadgeHeight pixels, across the full width: for size 40 it covers y
// from 28 to 40. Both branches must leave the pen set to the text colour, since the text is drawn
// after them.
void MessengerAvatar::paintCorvaneBadge(QPainter& painter) {
    const double size = m_settings.size;
    const QRectF label(0, size - kBadgeHeight, size, kBadgeHeight);
    QFont font = m_kit.theme().text(TextRole::labelSmall).font();
    font.setPixelSize(10);
    painter.save();
    painter.setFont(font);
    const QColor end = gradientEnd();
    if (m_kit.optimizedGraphics()) {
        // A solid label: no blur of what lies behind it.
        QColor shadow(0, 0, 0, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        // The shadow is the label's shape grown by one pixel on each side and moved down by one,
        // so it shows as a thin rim under the fill.
        painter.drawRoundedRect(label.translated(0, 1).adjusted(-1, -1, 1, 1), 8, 8);
        QColor fill = end;
        fill.setAlphaF(0.9);
        painter.setBrush(fill);
        painter.drawRoundedRect(label, 8, 8);
        painter.setPen(qcolor(m_kit.theme().colors().white));
    } else {
        // Frosted glass: the picture under it shows through a pale veil.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(label, 4, 4);
        // The name's colour, darkened as far as it takes to read at 4.5:1 on the veil over the
        // darkest picture.
        QColor ink = end;
        // Each step divides the colour's brightness by 1.12. The limit of 24 steps ends the loop
        // at about a fifteenth of the original brightness even if the ratio has not been reached.
        for (int step = 0; step < 24 && contrastRatio(ink.rgba(), messengerColors().corvaneVeilOverBlack) < 4.5; ++step)
            ink = ink.darker(112);
        painter.setPen(ink);
    }
    painter.drawText(label, Qt::AlignCenter, QStringLiteral("Корвейн"));
    painter.restore();
}

// The tap counts on release and only inside the widget, so dragging off cancels it. Without onTap
// the event goes to QWidget, which ignores it and so lets it pass to the parent.
void MessengerAvatar::mouseReleaseEvent(QMouseEvent* event) {
    if (m_settings.onTap && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        event->accept();
        m_settings.onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// The keyboard counterpart of a tap; other keys go on to QWidget so that they keep their usual
// handling.
void MessengerAvatar::keyPressEvent(QKeyEvent* event) {
    if (m_settings.onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space)) {
        m_settings.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

double MessengerAvatarGroup::circleSize(MessengerScale scale) {
    switch (scale) {
    case MessengerScale::medium:
        return 20;
    case MessengerScale::large:
        return 24;
    // The regular scale leaves the switch and shares the final return with any value not listed.
    case MessengerScale::regular:
        break;
    }
    return 16;
}

// Each circle after the first covers 0.3 of its neighbour. Three circles of 20 take 60 - 2 * 6 =
// 48. Below two circles there is no overlap to subtract, and zero circles give a width of 0.
double MessengerAvatarGroup::widthFor(int circles, double size) {
    if (circles < 2)
        return circles * size;
    return circles * size - (circles - 1) * 0.3 * size;
}

// A positive leftOut is used as it stands and the length of the list is then not considered.
// Otherwise the rest is what exceeds kShown: 6 users give "+2" and 4 give nothing. A leftOut of
// zero is treated like a missing one, and 100 or more is shown as "+99".
std::optional<QString> MessengerAvatarGroup::restText(int users, std::optional<int> leftOut) {
    const int shown = std::min(users, kShown);
    int rest = 0;
    if (leftOut && *leftOut > 0)
        rest = *leftOut;
    else if (shown < users)
        rest = users - shown;
    else
        return std::nullopt;
    return rest < 100 ? QStringLiteral("+%1").arg(rest) : QStringLiteral("+99");
}

// Users are read once, here; the class has no setter for them, so a changed member list needs a
// new group.
MessengerAvatarGroup::MessengerAvatarGroup(KitContext& kit, const QList<User>& users, MessengerScale scale,
                                           std::optional<int> leftOut, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_size(circleSize(scale)) {
    m_avatars = std::min(int(users.size()), kShown);
    m_rest = restText(int(users.size()), leftOut);
    for (int i = 0; i < m_avatars; ++i) {
        MessengerAvatar::Settings s =
            MessengerAvatar::forUser(users.at(i), m_size, m_size / 2, true, false, false);
        auto* avatar = new MessengerAvatar(kit, std::move(s), this);
        // Steps of 0.7 of the size, rounded to whole pixels: at size 16 the avatars stand at 0,
        // 11, 22 and 34.
        avatar->move(int(std::round(i * m_size - i * 0.3 * m_size)), 0);
    }
    // Comes last because the width is computed from m_avatars and m_rest.
    setFixedSize(sizeHint());
}

double MessengerAvatarGroup::groupWidth() const {
    return widthFor(m_avatars + (m_rest ? 1 : 0), m_size);
}

QSize MessengerAvatarGroup::sizeHint() const {
    return {int(std::ceil(groupWidth())), int(std::ceil(m_size))};
}

// Paints only the counter circle, as the avatars are child widgets and draw themselves. Children
// lie above their parent's painting, so the last avatar covers the left edge of this circle.
void MessengerAvatarGroup::paintEvent(QPaintEvent*) {
    if (!m_rest)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same step as for the avatars, so the counter ends where the widget does: with 4 avatars
    // of 20 it starts at 56 and ends at 76, which is widthFor(5, 20).
    const double left = m_avatars * m_size - m_avatars * 0.3 * m_size;
    const QRectF circle(left, 0, m_size, m_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(m_kit.theme().colors().background));
    painter.drawEllipse(circle);
    QFont font = m_kit.theme().text(TextRole::titleSmall).font();
    font.setPixelSize(std::max(1, int(std::round(m_size / 2))));
    painter.setFont(font);
    painter.setPen(qcolor(m_kit.theme().pick(messengerColors().counterDark, m_kit.theme().colors().white)));
    painter.drawText(circle, Qt::AlignCenter, *m_rest);
}

namespace {

// The dark layer with the camera glyph over an avatar that may be changed.
class EditLayer : public QWidget {
public:
    EditLayer(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        // Lets clicks through to the editable avatar underneath, which handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(0, 0, width(), height());
        painter.setPen(Qt::NoPen);
        // Black at 77 of 255, about 30 percent, so the picture stays visible under the white
        // glyph.
        painter.setBrush(QColor(0, 0, 0, 77));
        painter.drawEllipse(circle);
        glyph::paint(painter, circle, MessengerAvatarEditable::kCameraGlyph, 30,
                     qcolor(m_kit.theme().colors().white), ZanthTheme::iconFamily());
    }

private:
    KitContext& m_kit;
};

} // namespace

// The avatar and the layer must both exist before setSettings, which uses them without a check.
MessengerAvatarEditable::MessengerAvatarEditable(KitContext& kit, ZanthModals* modals, Settings settings,
                                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_modals(modals) {
    setFixedSize(int(kSize), int(kSize));
    m_avatar = new MessengerAvatar(kit, {}, this);
    // The inner avatar must not receive the mouse itself, since the menu is opened by this
    // widget's own release handler.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layer = new EditLayer(kit, this);
    m_layer->setGeometry(0, 0, int(kSize), int(kSize));
    setSettings(std::move(settings));
}

void MessengerAvatarEditable::setSettings(Settings settings) {
    m_settings = std::move(settings);
    MessengerAvatar::Settings avatar;
    avatar.avatarUrl = m_settings.avatarUrl;
    avatar.name = m_settings.name;
    avatar.size = kSize;
    // With initials and icon both off, an avatar without a picture shows the bare gradient, which
    // leaves the centre free for the camera glyph.
    avatar.showInitials = false;
    avatar.showIcon = false;
    avatar.localFile = m_settings.file;
    // Passing no label, rather than an empty one, lets the inner avatar fall back to the name.
    avatar.semanticLabel =
        accessibleName().isEmpty() ? std::nullopt : std::optional<QString>(accessibleName());
    m_avatar->setSettings(std::move(avatar));
    m_layer->setVisible(m_settings.isEditable);
    m_layer->raise();
    setFocusPolicy(m_settings.isEditable ? Qt::TabFocus : Qt::NoFocus);
    setCursor(m_settings.isEditable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Builds the entries anew on each call from the current settings. The first two hold a weak
// pointer, so choosing one after this widget is gone does nothing; the removal entry appears only
// when onRemove is set.
QList<ActionData> MessengerAvatarEditable::menuActions() {
    QPointer<MessengerAvatarEditable> self(this);
    QList<ActionData> actions;
    actions.append({[self] {
                        if (self)
                            self->crop(false);
                    },
                    QStringLiteral("Выбрать фотографию"), std::nullopt, std::nullopt, std::nullopt});
    actions.append({[self] {
                        if (self)
                            self->crop(true);
                    },
                    QStringLiteral("Сделать снимок"), std::nullopt, std::nullopt, std::nullopt});
    if (m_settings.onRemove)
        actions.append({m_settings.onRemove, QStringLiteral("Удалить выбранный"),
                        QColor::fromRgba(ZanthModals::kCriticalColour), std::nullopt, std::nullopt});
    return actions;
}

void MessengerAvatarEditable::openMenu() {
    // m_modals is a weak pointer and reads null once the modals are destroyed, in which case a tap
    // has no effect.
    if (!m_settings.isEditable || !m_modals)
        return;
    spawn(this, m_modals->showActionsPopup(menuActions()), "MessengerAvatarEditable::menu");
}

void MessengerAvatarEditable::crop(bool fromCamera) {
    if (!m_settings.cropImage)
        return;
    // The callback is called here, while the widget surely exists. The lambda then owns the
    // returned task and is mutable because awaiting it moves it out of the capture.
    auto cropping = m_settings.cropImage(fromCamera);
    spawn(
        this,
        [self = QPointer<MessengerAvatarEditable>(this), cropping = std::move(cropping)]() mutable -> QCoro::Task<void> {
            const std::optional<QString> picture = co_await std::move(cropping);
            // The settings of now: the page may have changed them while the picture was chosen.
            if (!self || !picture || picture->isEmpty() || !self->m_settings.onSelected)
                co_return;
            self->m_settings.onSelected(*picture);
        },
        "MessengerAvatarEditable::crop");
}

void MessengerAvatarEditable::mouseReleaseEvent(QMouseEvent* event) {
    // Unlike the plain avatar, the condition here is isEditable; when it is false the release is
    // left to QWidget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_settings.isEditable) {
        event->accept();
        openMenu();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MessengerAvatarEditable::keyPressEvent(QKeyEvent* event) {
    if (m_settings.isEditable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Space)) {
        openMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

// files lists the recorded squares in the order their croppings ended, and sent names the ones the
// destructor must spare.
struct AvatarCrops::Made {
    QStringList files;
    QSet<QString> sent;
    bool gone = false;
};

AvatarCrops::AvatarCrops() : m_made(std::make_shared<Made>()) {}

// Deletes each recorded file that sent() has not named, so sent() must be called before this
// object goes. The result of the removal is ignored, so a file already missing is no problem.
AvatarCrops::~AvatarCrops() {
    m_made->gone = true;
    for (const QString& file : std::as_const(m_made->files)) {
        if (!m_made->sent.contains(file))
            QFile::remove(file);
    }
}

AvatarCrops::CropImage AvatarCrops::recording(CropImage crop) {
    // An empty function stays empty because a wrapper around it would pass the check in
    // MessengerAvatarEditable::crop and then throw when called.
    if (!crop)
        return {};
    return [made = m_made, crop = std::move(crop)](bool fromCamera) -> QCoro::Task<std::optional<QString>> {
        auto cropping = crop(fromCamera);
        std::optional<QString> square = co_await std::move(cropping);
        // A cancelled cropping leaves no file, so its result is handed on without being recorded.
        if (!square || square->isEmpty())
            co_return square;
        if (made->gone) {
            QFile::remove(*square);
            co_return std::nullopt;
        }
        made->files.append(*square);
        co_return square;
    };
}

// Paths are compared as exact strings, so this needs the same path that the cropping returned.
// Repeated calls change nothing, and a path that was never recorded has no effect, since the
// destructor walks only through files.
void AvatarCrops::sent(const std::optional<QString>& file) {
    if (file && !file->isEmpty())
        m_made->sent.insert(*file);
}

// Includes the squares already marked as sent.
QStringList AvatarCrops::made() const {
    return m_made->files;
}

} // namespace zanth::messenger
