#pragma once

#include "home_navigation.h"

#include <QCoroTask>
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

namespace zanth {
class HomeAppealsSource;
class InkSurface;
class KitContext;
} // namespace zanth

namespace zanth::workspace {

// The picture of the appeals banner: a Base64 text in the kit's assets.
inline constexpr char kAppealsBannerAsset[] =
    "packages/zanth_common/assets/images/banners/appeals_banner.txt";

// The banner's picture from its Base64 text; a null image for a text that is not Base64 or not a
// picture.
QImage decodeBannerText(const QByteArray& text);
// The picture of a banner file (an asset path or a file), read and decoded on a worker once per
// path: later callers share the first one's result.
QCoro::Task<QImage> bannerPicture(QString path);

// The banner of the first unviewed appeal: the BlurHash placeholder until the picture is decoded,
// then the picture faded in; a tap opens the appeal's news.
class AppealsForHomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kAspect = 2.725;
    static constexpr int kRadius = 12;
    static constexpr int kFadeMs = 300;
    static constexpr char kBlurHash[] = "L69G{*n49F_NxWITIUt8I?T0o#ad";

    AppealsForHomePage(KitContext& kit, std::function<void()> onTap,
                       QString picturePath = kAppealsBannerAsset, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    InkSurface* surface() const { return m_surface; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    InkSurface* m_surface = nullptr;
    QImage m_placeholder;
    QImage m_picture;
    double m_shown = 0; // the picture's opacity
    QVariantAnimation m_fade;
};

// The appeals banner of the office flavour: nothing without appeals, the placeholder card while a
// shown list reloads, else the first appeal's banner.
class HomeCeoBannerSection : public QWidget {
    Q_OBJECT
public:
    HomeCeoBannerSection(KitContext& kit, HomeAppealsSource& appeals, HomeNavigation navigation,
                         QString picturePath = kAppealsBannerAsset, QWidget* parent = nullptr);

    AppealsForHomePage* banner() const { return m_banner; }
    QWidget* placeholder() const { return m_placeholder; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void sizePlaceholder();

    KitContext& m_kit;
    HomeAppealsSource& m_appeals;
    HomeNavigation m_navigation;
    QString m_picturePath;
    AppealsForHomePage* m_banner = nullptr;
    QWidget* m_placeholder = nullptr;
};

} // namespace zanth::workspace
