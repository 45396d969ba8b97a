#pragma once

#include "zanth_common/services/network/http_types.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class KitContext;
class VoradaVadiCachedNetworkImage;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

class Room;
class User;

// "иван петрович сидоров" -> "ИП": the first characters of the first `count` words of the name
// in upper case; "@" for a missing, empty or blank name.
QString initialsByDisplayName(const std::optional<QString>& name, int count = 2);

// One circular picture of a person or a room: the picture when it loads, else initials or an
// icon on the name's gradient, with an optional online dot and the Corvane label along its foot.
class MessengerAvatar : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kDefaultGlyph = 59620;
    static constexpr char32_t kSavedRoomGlyph = 59645;

    struct Settings {
        std::optional<QUrl> avatarUrl;
        std::optional<QString> name;
        double size = 40;
        std::function<void()> onTap;
        bool showInitials = true;
        std::optional<double> initialsSize;
        bool showIcon = true;
        int initialsCount = 2;
        std::optional<char32_t> icon;
        std::optional<std::pair<QColor, QColor>> gradient;
        bool isOnline = false;
        bool isBold = false;
        bool corvaneBadge = false;
        QString localFile; // a picture picked on this device, shown before avatarUrl
        std::optional<QString> semanticLabel;
        HeaderList headers; // sent with the picture's request
    };

    MessengerAvatar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    static constexpr double kBadgeHeight = 12;

    static Settings forUser(const User& user, double size, std::optional<double> initialsSize = {},
                            bool isBold = false, bool showIsOnline = true, bool showCorvane = true);
    // The saved-messages room gets its fixed green picture; others their title's initials
    // (groups the default icon).
    static Settings forRoom(const Room& room, double size, std::function<void()> onTap = {});

    void setSettings(Settings settings);
    const Settings& settings() const { return m_settings; }
    QString initials() const;
    QColor gradientStart() const;
    QColor gradientEnd() const;
    // The picture's loader while one is asked for, else null.
    VoradaVadiCachedNetworkImage* picture() const;
    bool showsPicture() const;
    bool showsCorvaneBadge() const { return m_settings.corvaneBadge; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyPicture();
    void paintCorvaneBadge(QPainter& painter);

    KitContext& m_kit;
    Settings m_settings;
    QPointer<VoradaVadiCachedNetworkImage> m_picture;
    QImage m_local;
};

// A row of small overlapping member avatars with a "+N" circle for the rest.
class MessengerAvatarGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShown = 4;
    // The circle's size for the messenger's text scale.
    static double circleSize(MessengerScale scale);
    // The group's width for `circles` circles (avatars and the "+N" one).
    static double widthFor(int circles, double size);
    // "+N" (capped at "+99"), or nothing when nobody is left out.
    static std::optional<QString> restText(int users, std::optional<int> leftOut);

    MessengerAvatarGroup(KitContext& kit, const QList<User>& users, MessengerScale scale = MessengerScale::regular,
                         std::optional<int> leftOut = {}, QWidget* parent = nullptr);

    int avatarCount() const { return m_avatars; }
    std::optional<QString> rest() const { return m_rest; }
    double groupWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    double m_size;
    int m_avatars = 0;
    std::optional<QString> m_rest;
};

// The picture of a channel or group being made or edited, 80 across: the room's picture or the
// one just picked, under a dark layer with a camera glyph while it may be changed. A tap offers
// to pick a picture, to take one and, when it can be forgotten, to drop the picked one. Nothing
// is uploaded here: the page's store keeps the file until the form is saved.
class MessengerAvatarEditable : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSize = 80;
    static constexpr char32_t kCameraGlyph = 59464;

    struct Settings {
        std::optional<QUrl> avatarUrl;
        std::optional<QString> name;
        bool isEditable = true;
        QString file; // the picture picked on this device, if any
        std::function<void(const QString& file)> onSelected;
        std::function<void()> onRemove; // none: no "Удалить выбранный"
        // "Выбрать фотографию" (false) and "Сделать снимок" (true): the picture cropped to the
        // round avatar (ZanthMediaDialogs::goToCropImage); none when anything was cancelled.
        // None: the entries do nothing.
        std::function<QCoro::Task<std::optional<QString>>(bool fromCamera)> cropImage;
    };

    MessengerAvatarEditable(KitContext& kit, ZanthModals* modals, Settings settings, QWidget* parent = nullptr);

    void setSettings(Settings settings);
    const Settings& settings() const { return m_settings; }
    MessengerAvatar* avatar() const { return m_avatar; }
    // The entries of the sheet a tap opens, in order.
    QList<ActionData> menuActions();

    QSize sizeHint() const override { return {int(kSize), int(kSize)}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openMenu();
    void crop(bool fromCamera);

    KitContext& m_kit;
    QPointer<ZanthModals> m_modals;
    Settings m_settings;
    MessengerAvatar* m_avatar = nullptr;
    QWidget* m_layer = nullptr;
};

// The squares a form's avatar was cropped to: files of the cache only the form knows of. Those
// the form did not send go with it, and so does one whose cropping ends after the form went.
class AvatarCrops {
public:
    using CropImage = std::function<QCoro::Task<std::optional<QString>>(bool fromCamera)>;

    AvatarCrops();
    ~AvatarCrops();
    AvatarCrops(const AvatarCrops&) = delete;
    AvatarCrops& operator=(const AvatarCrops&) = delete;

    // The form's cropping, remembering each square it hands out; none stays none.
    CropImage recording(CropImage crop);
    // The square the form sends stays: the upload reads it after the form may have gone.
    void sent(const std::optional<QString>& file);
    QStringList made() const;

private:
    struct Made;
    std::shared_ptr<Made> m_made;
};

} // namespace zanth::messenger
