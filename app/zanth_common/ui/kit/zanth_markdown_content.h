#pragma once

#include "kit_context.h"
#include "markdown_style_sheet.h"
#include "zanth_common/ui/primitives/box_fit.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class MarkdownTextBlock;
class UIImageView;
class ZanthClickable;

enum class MarkdownImageMode { standart, fullWidth, withoutImage };

// Markdown of the back end's content or of a reading document, laid out at its full height inside
// its padding (the page around it scrolls): text blocks cut at the pictures, each picture a press-
// scaling image view that opens the gallery of all the text's pictures. Pictures load only from
// http(s) or, for addresses of the file storage ("getFile"), from the back end's storage; relative
// addresses belong to the back end. A link offers to open or copy it; mail and phone links go to
// the system. Without a sheet of its own it follows the switches of the theme.
class ZanthMarkdownContent : public QWidget {
    Q_OBJECT
public:
    using ImageTap =
        std::function<void(QWidget* context, const QStringList& urls, std::optional<int> startIndex)>;

    struct Settings {
        QString text;
        QMargins padding;
        BoxFit imageFit = BoxFit::cover;
        CornerRadii imageRadius = CornerRadii::all(16);
        std::optional<double> imageHeight = 196;
        ImageTap onImageTap;
        std::optional<MarkdownStyleSheet> styleSheet;
        MarkdownImageMode imageMode = MarkdownImageMode::standart;
        bool preview = false;       // reduced pictures ("?preview=true"); the gallery gets the full ones
        QStringList extraImageUrls; // first in the gallery
        // Content of the back end: its pictures load only from the back end's own origins (its
        // address, the file storage, relative addresses), and its links open only on the web, in
        // the mail or on the phone; any other scheme does nothing.
        bool backendContent = false;
        // When given, a link opens only with one of these schemes (lower case); others do nothing.
        std::optional<QStringList> allowedLinkSchemes;
        // Off: no picture of the text is fetched, each stays out of the content.
        bool loadPictures = true;
    };

    static constexpr double kPictureGap = 8;

    ZanthMarkdownContent(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ZanthMarkdownContent() override;

    // The gallery's list: the extra pictures, then those of the text that load.
    const QStringList& imageUrls() const { return m_imageUrls; }
    QList<MarkdownTextBlock*> textBlocks() const;
    QList<UIImageView*> pictures() const;
    QList<ZanthClickable*> pictureButtons() const { return m_buttons; }
    // The address a picture of the text is loaded from (after the storage rewrite and the prefix).
    QString pictureAddress(int index) const { return m_addresses.value(index); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Block {
        QWidget* widget = nullptr;
        bool picture = false;
        UIImageView* image = nullptr;
    };

    bool picturePermitted(const QString& address) const;
    void linkTapped(const QString& target);
    void pictureTapped(const QString& address);
    double pictureWidth(const Block& block, int width) const;
    double pictureHeight(const Block& block, double pictureWidth) const;
    int layoutBlocks(int width, bool place) const;

    KitContext& m_kit;
    Settings m_settings;
    MarkdownStyleSheet m_sheet;
    QList<Block> m_blocks;
    QList<ZanthClickable*> m_buttons;
    QStringList m_addresses;
    QStringList m_imageUrls;
    QStringList m_origins;
};

} // namespace zanth
