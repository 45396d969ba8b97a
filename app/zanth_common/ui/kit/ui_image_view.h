#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/box_fit.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/picture_box.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class VoradaVadiCachedNetworkImage;

// The one picture element: a network address, a file the user picked or an asset of the kit, with
// its fit, alignment, corner radii or circle, colour filter and an overlay laid over it; the grey
// box with the info glyph for an empty source or a failure.
//
// Sources: only a parsed http(s) address with a host goes to the network (through the cached
// network image, with the back end's token only for its own origin); a "file:" address only when
// the caller marks it as picked by the user; any other address with a scheme ("javascript:",
// "file:" from content) never loads and shows the error box; a path without a scheme is an asset
// of the kit's resources (":/" + the path).
class UIImageView : public QWidget {
    Q_OBJECT
public:
    enum class Shape { rectangle, circle };
    enum class Source { empty, network, file, asset, refused };
    enum class State { loading, loaded, failed };

    struct Settings {
        std::optional<QString> source;
        std::function<QWidget*()> placeholder; // while a network picture loads, without a BlurHash
        std::function<QWidget*()> errorElement;
        std::optional<PictureBox::ColourFilter> colourFilter;
        BoxFit fit = BoxFit::cover;
        QWidget* overlay = nullptr; // taken; laid over the picture
        std::optional<double> width;
        std::optional<double> height;
        std::optional<CornerRadii> cornerRadius;
        Qt::Alignment alignment = Qt::AlignCenter;
        std::optional<QColor> backgroundColour;
        Shape shape = Shape::rectangle;
        QMap<QString, QString> extraHeaders;
        bool errorIcon = false;
        // Kept for callers: a splash of an enclosing ink surface is drawn over the picture by an ink
        // surface laid over it (as the picture button does), not by the picture.
        bool ink = false;
        std::optional<QString> cacheKey;
        // There is no router to fly the picture between pages yet: the setting draws nothing.
        std::optional<bool> hero;
        std::function<void()> onLoaded; // each time the loaded picture is painted
        std::optional<QString> blurHash;
        QByteArray blurHashPixels; // an encoded picture decoded in place of the BlurHash
        bool userPickedFile = false;
        // A network picture is decoded for this size instead of the element's: a viewer that
        // zooms asks for more pixels than it shows at first.
        std::optional<QSize> decodeSize;
        // The texts laid over the picture (the caller's title, its labels): the picture, the
        // grey box of an empty source or a failure included, is veiled with the theme's black
        // (under white texts) or white (under dark ones) as far as they need to read on it.
        std::function<QList<const TextView*>()> textsOver;
    };

    static constexpr char32_t kInfoGlyph = 59754;
    static constexpr QRgb kBoxGrey = kImageViewStyle.boxGrey;

    UIImageView(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~UIImageView() override;

    static Source sourceKind(const std::optional<QString>& source, bool userPickedFile);
    // BlurHash decoding size: 32 on the longer side of the aspect (width / height, else 1).
    static QSize blurHashSize(std::optional<double> width, std::optional<double> height);

    Source source() const { return m_source; }
    State state() const { return m_state; }
    const Settings& settings() const { return m_settings; }
    // The glyph the box shows now (the empty-source or error box), if any.
    std::optional<char32_t> shownGlyph() const;
    QWidget* overlay() const { return m_overlay; }
    // The tag a network picture with the hero setting flies under between pages (its address);
    // empty otherwise.
    const QString& heroTag() const { return m_heroTag; }
    // The widget property that carries the tag, which the navigator's flights look for.
    static constexpr const char* kHeroTagProperty = "zanthHeroTag";
    VoradaVadiCachedNetworkImage* networkImage() const { return m_network; }
    // The decoded picture it shows once loaded (null before and after a failure): a viewer that
    // zooms draws the part in view from it instead of scaling the whole element.
    QImage loadedImage() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged(UIImageView::State state);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureBox* makeBox(QColor background) const;
    PictureBox* errorBox() const;
    QWidget* blurHashPlaceholder() const;
    void showPicture(PictureBox* box);
    // The caller's error element when given, else the grey error box.
    void showFailure();
    void setState(State state);
    void loadAsset();
    void loadFile();
    void layoutChildren();

    KitContext& m_kit;
    Settings m_settings;
    Source m_source;
    State m_state = State::loading;
    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_body;
    VoradaVadiCachedNetworkImage* m_network = nullptr;
    QString m_heroTag;
    Lifetime m_lifetime;
};

} // namespace zanth
