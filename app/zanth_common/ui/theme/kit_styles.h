#pragma once

// The kit elements' own values from the design, one constexpr style per element: the colours only
// that element uses, its shadows and the numbers that go with them. Colours that several elements
// share are slots of ThemeColors (zanth_theme.h); a "light / dark" pair is an ArgbPair that the
// theme picks from.

#include "app_colors.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QColor>
#include <QPointF>

#include <array>

namespace zanth {

struct ShadowSpec {
    Argb colour = 0;
    double dx = 0;
    double dy = 0;
    double blur = 0;
    double spread = 0;
};

inline BoxShadow boxShadow(const ShadowSpec& shadow) {
    return BoxShadow{QColor::fromRgba(shadow.colour), QPointF(shadow.dx, shadow.dy), shadow.blur,
                     shadow.spread};
}

// The shadows most cards and sheets share: black at 8 %, below the element.
inline constexpr ShadowSpec kSoftShadowBelow{0x14000000, 0, 8, 12};

struct CardSwiperStyle {
    std::array<ShadowSpec, 2> backCardShadows{ShadowSpec{0x26A9ADB4, 0, 4, 120},
                                              ShadowSpec{0x19000000, 0, 10, 20}};
    Argb firstBackCard = 0xFF42AB44;                 // at 40 %
    Argb secondBackCard = 0xFF7DC15D;                // at 66 %
    ArgbPair likeBackground{0xFFE2F6E2, 0xFF363636}; // the light one at 40 %
    Argb infoRightCard = 0xFFE2F6E2;                 // at 90 %
    ArgbPair infoEdgeButton{0xFFF3F4F7, 0xFF585757};
    ShadowSpec infoHeaderShadow = kSoftShadowBelow;
    ShadowSpec cardShadow{0x14000000, 0, 4, 12};
    double cardRadius = 12;
};
inline constexpr CardSwiperStyle kCardSwiperStyle{};

struct ListTileStyle {
    int titleSizePx = 12; // the theme's large title style at this size
    int valueSizePx = 16; // the theme's large body style at this size
    int valueMaxLines = 2;
    int subtitleMaxLines = 4;
    int paddingHorizontal = 24;
    int paddingVertical = 12;
    int titleValueGap = 4;
    int valueSubtitleGap = 4;
    int inkMs = 200;
    // A value style of exactly this colour takes the theme's body colour instead.
    Argb replacedValueColour = 0xFF000000;
    int arrowSizePx = 16;
};
inline constexpr ListTileStyle kListTileStyle{};

struct ImageViewStyle {
    Argb boxGrey = 0xFFBDBDBD; // the empty and the failed picture's box
};
inline constexpr ImageViewStyle kImageViewStyle{};

// The picture viewers, black whatever the theme: the ground, the bars' and the thumbnail strip's
// veil (black at 55 %: at 45 % the white title read 3.4:1 over a pale photo), their text and icons, a thumbnail's ground while it loads and the frame of
// the thumbnail the keyboard is on.
struct ViewerStyle {
    Argb ground = 0xFF000000;
    Argb veil = app_colors::photoTextVeil;
    Argb foreground = 0xFFFFFFFF;
    Argb thumbnailGround = 0xFF333333;
    Argb focusFrame = 0xFFFFFFFF;
};
inline constexpr ViewerStyle kViewerStyle{};

struct ChartStyle {
    Argb noData = 0xFFEBEDF0; // a segment or a bar without a value
};
inline constexpr ChartStyle kChartStyle{};

struct FieldStyleValues {
    Argb lightOutline = 0xFFD8D8D8;
    ArgbPair readOnlyFill{0xFFF0F2F4, 0xFF585757};
    ArgbPair multiLineFill{0xFFFFFFFF, 0xFF161616};
};
inline constexpr FieldStyleValues kFieldStyleValues{};

struct FileTileStyle {
    Argb docIcon = 0xFF2B579A;
    Argb pdfIcon = 0xFFE2352B;
    Argb addTile = 0xFFEBEDF0;
    Argb addGlyph = 0xB2000000;
    Argb progressTrack = 0xFFEBEDF0;
};
inline constexpr FileTileStyle kFileTileStyle{};

// The cropper: a dark ground as the camera page's, the picture dimmed outside its round frame.
struct CropperStyle {
    Argb ground = 0xFF1C1C1C;
    Argb scrim = 0x96000000;
    Argb frame = 0xDCFFFFFF;
    Argb focus = 0xA0FFFFFF;
};
inline constexpr CropperStyle kCropperStyle{};

// The attachment control of forms: the broken limits' red lines, the add button's grey ground
// and its greyed caption while no file may join.
struct AttachControlStyle {
    Argb warning = 0xFFF23030;
    ArgbPair buttonFill{0xFFEBEDF0, withOpacity(0xFFC9CACC, 0.15)};
    Argb disabledCaption = 0xFF585757;
};
inline constexpr AttachControlStyle kAttachControlStyle{};

struct MonthCalendarStyle {
    // Red days; the design's red reads at 3:1 on the dark dialog, the dark one at 5:1.
    ArgbPair holiday{0xFFF23030, 0xFFFF8080};
};
inline constexpr MonthCalendarStyle kMonthCalendarStyle{};

struct QuickActionsStyle {
    Argb critical = 0xFFF23030;
    Argb disabledGlyph = 0xFFBDBDBD;
    ShadowSpec boxShadow{0x4C000000, 0, 4, 12};
    ArgbPair reactionsFill{0xFFEBEDF0, 0x26C9CACC};
    // Around the row the keys stand on: at least 3:1 against the menu's fill in either theme
    // (the deep green on the light menu, the gradient's light green on the dark one).
    ArgbPair highlightRing{0xFF248341, 0xFF7DC15D};
};
inline constexpr QuickActionsStyle kQuickActionsStyle{};

struct DropdownStyle {
    ArgbPair highlight{0x10000000, 0x1FFFFFFF};
};
inline constexpr DropdownStyle kDropdownStyle{};

struct AlertMessageStyle {
    Argb orange = 0xFFFF881B;
};
inline constexpr AlertMessageStyle kAlertMessageStyle{};

struct AppBarStyle {
    Argb animatedShadow = 0x19313131;
    Argb headerDelegateShadow = 0x11000000;
    Argb translucentForeground = 0xB2FFFFFF;
};
inline constexpr AppBarStyle kAppBarStyle{};

struct SheetStyle {
    ShadowSpec headerShadow{0x11000000, 0, 2, 8, 8};
    ShadowSpec actionShadow{0x14000000, 0, -8, 12};
    ShadowSpec infoActionShadow{0x14000000, 0, 4, 15, 10};
    ArgbPair infoShadow{0xFFBDBDBD, 0xFF585757};
};
inline constexpr SheetStyle kSheetStyle{};

struct WheelStyle {
    ArgbPair selection{0x1F767680, 0x3D767680};
    ArgbPair inactive{0xFF999999, 0xFF757575};
};
inline constexpr WheelStyle kWheelStyle{};

struct ProgressStyle {
    Argb readingTint = 0x66161616; // 0xFF161616 at 40 %
    Argb readingActive = 0xFFFFCB05;
    Argb circularBackground = 0x4D000000;
};
inline constexpr ProgressStyle kProgressStyle{};

struct CheckboxStyle {
    ArgbPair disabled{0x61000000, 0x62FFFFFF};
    ArgbPair unselected{0x8A000000, 0xB3FFFFFF};
    Argb outline = 0xFFBDBDBD;
};
inline constexpr CheckboxStyle kCheckboxStyle{};

struct ContentCardStyle {
    Argb previewDarken = 0x4D000000;
    Argb previewTopLabel = 0xB2FFFFFF;
    Argb previewFavouriteBackground = 0x80000000;
    Argb headerPictureBackground = 0xFFF5F5F5;
    Argb dashboardTitle = 0xFF1C1C1C;
    ArgbPair contactsText{0xFF363636, 0xFFF5F5F5};
    Argb statisticEstimateFill = 0xFFF5F7F9;
};
inline constexpr ContentCardStyle kContentCardStyle{};

// The home page: its moving background and the two-colour diagonals of its dashboard and channel
// cards, each a pair (top left, bottom right).
struct HomeCardStyle {
    std::array<Argb, 5> backgroundGradient{0xB4F1F4F4, 0xDCD7F2D8, 0xB4FFECDB, 0xDCD7F2D8, 0xB4F6EBFF};
    std::array<ArgbPair, 4> dashboard{ArgbPair{0xFFE2F6E2, 0xFFB9E6BA}, ArgbPair{0xFFFFF3D6, 0xFFFFDC8F},
                                      ArgbPair{0xFFE5F1FF, 0xFFB7D3FF}, ArgbPair{0xFFFDE3E3, 0xFFF6B9B9}};
    std::array<Argb, 3> channelPastel{0xFFE2F6E2, 0xFFFFF3D6, 0xFFE5F1FF};
    ArgbPair channelWide{0xFF0047FF, 0xFF6DABF3};
    Argb wideTitle = 0xFFFFFFFF;
};
inline constexpr HomeCardStyle kHomeCardStyle{};

// A mail row: its "Прочесть" pane.
struct MailTileStyle {
    ArgbPair readPane{0xFF0047FF, 0xFF4781D9};
};
inline constexpr MailTileStyle kMailTileStyle{};

// The home page's appeals banner: its outline in the dark theme and the blue-grey under its
// placeholder.
struct HomeBannerStyle {
    Argb darkOutline = 0xFFB0B1B2;
    Argb placeholderBackground = 0xFF607D8B;
};
inline constexpr HomeBannerStyle kHomeBannerStyle{};

struct MenuTileStyle {
    std::array<Argb, 6> generatedLight{0xFF7DC15D, 0xFFCDB5F9, 0xFFF2BA9B,
                                       0xFFF4FCD7, 0xFFFDE3E3, 0xFFDADDFD};
    std::array<Argb, 6> generatedDark{0xFF248341, 0xFF8B6BE5, 0xFFF2BA9B, 0xFFFFF8BB, 0xFFFFD0D0, 0xFF6DABF3};
    Argb forHomiesIconTile = 0xFF7DC15D;
    Argb propertyBlue = 0xFF4781D9;
    Argb shadowedItem = 0x0A606060;
};
inline constexpr MenuTileStyle kMenuTileStyle{};

struct NoticeStyle {
    Argb bannerFill = 0x26C9CACC;
    Argb infoBlockLight = 0xFFE5F1FF;
    Argb tabCounter = 0xFFFF9900;
};
inline constexpr NoticeStyle kNoticeStyle{};

struct ModalsStyle {
    Argb divider = 0xFFEBEDF0;
    Argb linkGrey = 0xFF969696;
    Argb successGreen = 0xFF78B979;
    Argb critical = 0xFFF23030;
};
inline constexpr ModalsStyle kModalsStyle{};

struct ReadingStyle {
    Argb link = 0xFF2196F3;
    Argb lightHeadline = 0xFF1C1C1C;
    ArgbPair body{0xFF363636, 0xFFF5F7F9};
};
inline constexpr ReadingStyle kReadingStyle{};

} // namespace zanth
