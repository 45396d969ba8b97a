// Page frames: the collapsing sheet page, the content page, the form page and the sign-in layout.

#include "gallery.h"

#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/left_illustration_wrap.h"
#include "zanth_common/ui/kit/sliver_bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/vertical_list_skeleton_wrapper.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;

// A green gradient standing in for a header picture.
class Picture : public QWidget {
protected:
    // The gradient runs from the widget's top-left to its bottom-right corner and is rebuilt from
    // the current size on each paint, so it fills whatever area the page gives it. The class sets
    // no size of its own; the host decides the height.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x42, 0xAB, 0x44));
        g.setColorAt(1, QColor(0x57, 0x6A, 0xCF));
        p.fillRect(rect(), g);
    }
};

// Builds count text widgets numbered from 1; a count of 0 gives an empty list. They have no parent
// yet, so the caller must pass the list on to something that takes them, such as frameColumn or a
// page's children.
QList<QWidget*> paragraphs(KitContext& kit, int count) {
    QList<QWidget*> list;
    for (int i = 0; i < count; ++i)
        list.append(new zanth::TextView(
            QStringLiteral("Абзац %1. Сотрудники могут подать заявку через портал, она будет рассмотрена в "
                           "течение трёх рабочих дней.")
                .arg(i + 1),
            kit.theme().text(zanth::TextRole::bodyLarge)));
    return list;
}

// Adding a child to the layout makes box its parent, so box deletes the whole column with itself.
// The box is returned without a parent and the caller has to place it.
QWidget* frameColumn(const QList<QWidget*>& children) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

// Builds the sheet in one state: offset is how far its content is scrolled, so 0 leaves the header
// expanded and larger values collapse it. The pointer has the concrete type because scrollView()
// is needed here before the samples return it as a plain QWidget.
zanth::SliverBottomSheetPageWrapper* sheetPage(KitContext& kit, bool loading, int offset,
                                               bool draft = false) {
    zanth::SliverBottomSheetPageWrapper::Settings s;
    // While loading, the title is absent rather than an empty string, which is a different value
    // of the optional.
    s.title = loading ? std::nullopt : std::optional<QString>(QStringLiteral("Новая идея"));
    s.loading = loading;
    s.header = new Picture;
    s.children = paragraphs(kit, 12);
    s.draft = draft;
    auto* page = new zanth::SliverBottomSheetPageWrapper(kit, s);
    // Same size as the 480 x 640 the samples ask for, so the geometry drawPanel sets later leaves
    // the page at the size it had when the offset was applied.
    page->resize(480, 640);
    // Showing comes before the offset: Qt lays a widget out when it is shown, so the scroll view
    // has its geometry by the next line. The page is a window of its own for a moment; reparenting
    // in drawPanel hides it, and showing the panel brings it back.
    page->show();
    page->scrollView()->setOffset(offset);
    return page;
}

// The constructor runs during static initialisation, before main, and just stores this lambda.
// Widgets may be created only once a QApplication exists, so everything that builds one stays
// inside the lambdas, which main reaches later. Each make function is called once per theme and
// must return a new widget every time, because the panel takes ownership of it.
const gallery::Registration framesGallery("frames", [] {
    QList<gallery::Element> elements;
    // The samples differ in the scroll offset and the two flags: 0, 60 and 400 step through the
    // collapse, and the loading one stays at 0.
    elements.push_back(
        {"sliver_bottom_sheet_page_wrapper",
         {
             {"expanded, draft", [](KitContext& kit) -> QWidget* { return sheetPage(kit, false, 0, true); },
              480, 640},
             {"half collapsed", [](KitContext& kit) -> QWidget* { return sheetPage(kit, false, 60); }, 480,
              640},
             {"collapsed: title in the bar",
              [](KitContext& kit) -> QWidget* { return sheetPage(kit, false, 400); }, 480, 640},
             {"loading", [](KitContext& kit) -> QWidget* { return sheetPage(kit, true, 0); }, 480, 640},
         }});
    elements.push_back({"zanth_cms_content_page_wrapper",
                        {
                            {"content",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthCmsContentPageWrapper::Settings s;
                                 s.title =
                                     QStringLiteral("Корпоративный забег: итоги и фотографии участников");
                                 // The content is a single widget, unlike the sheet's list of
                                 // children, so the paragraphs are first joined into a column.
                                 s.content = frameColumn(paragraphs(kit, 6));
                                 s.contentPadding = QMargins(24, 16, 24, 16);
                                 s.imageUrl =
                                     QStringLiteral("packages/zanth_common/assets/images/news/none.png");
                                 s.draft = true;
                                 return new zanth::ZanthCmsContentPageWrapper(kit, s);
                             },
                             480, 640},
                            {"loading",
                             [](KitContext& kit) -> QWidget* {
                                 // No content is set: this state shows the page before there is
                                 // anything to put in it.
                                 zanth::ZanthCmsContentPageWrapper::Settings s;
                                 s.title = QStringLiteral("Новость");
                                 s.loading = true;
                                 return new zanth::ZanthCmsContentPageWrapper(kit, s);
                             },
                             480, 640},
                        }});
    elements.push_back({"bottom_sheet_page_wrapper",
                        {
                            {"form with action",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::BottomSheetPageWrapper::Settings s;
                                 s.title = QStringLiteral("Новая заявка");
                                 s.children = paragraphs(kit, 3);
                                 s.contentPadding = QMargins(24, 24, 24, 24);
                                 // The colour comes from the kit's theme, so the light and dark
                                 // panels get different values from the same code.
                                 s.contentColour = zanth::qcolor(kit.theme().colors().background);
                                 zanth::ZanthActionButton::Settings b;
                                 b.text = QStringLiteral("Отправить");
                                 // An empty handler is enough, since drawing a panel taps nothing.
                                 b.onTap = [] {};
                                 // The button is created without a parent and handed to the page
                                 // through the settings, as the children are.
                                 s.bottomAction = new zanth::ZanthActionButton(kit, b);
                                 s.roundedBottomAction = true;
                                 s.bottomActionShadow = true;
                                 return new zanth::BottomSheetPageWrapper(kit, s);
                             },
                             480, 520},
                            {"loading veil",
                             [](KitContext& kit) -> QWidget* {
                                 // Title, paragraphs, padding and colour repeat those of the form
                                 // above, which leaves the loading flag and the bottom button as
                                 // the differences between the two pictures.
                                 zanth::BottomSheetPageWrapper::Settings s;
                                 s.title = QStringLiteral("Новая заявка");
                                 s.children = paragraphs(kit, 3);
                                 s.contentPadding = QMargins(24, 24, 24, 24);
                                 s.contentColour = zanth::qcolor(kit.theme().colors().background);
                                 s.loading = true;
                                 return new zanth::BottomSheetPageWrapper(kit, s);
                             },
                             480, 520},
                        }});
    // One element may group several widgets: both land in layout_frames.png. The widest sample
    // sets the column width, so 800 plus a margin of 16 on each side makes 832 per theme, if no
    // caption is wider. The skeleton gives just a width of 400, and sampleSize works out its
    // height.
    elements.push_back(
        {"layout_frames",
         {
             {"left illustration",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::LeftIllustrationWrap(kit, frameColumn(paragraphs(kit, 2)));
              },
              800, 400},
             {"vertical list skeleton",
              [](KitContext& kit) -> QWidget* { return new zanth::VerticalListSkeletonWrapper(kit); }, 400},
         }});
    return elements;
});

} // namespace
