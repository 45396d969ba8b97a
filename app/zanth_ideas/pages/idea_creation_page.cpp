/*
 * Builds and runs a page on which a user creates or edits an idea in steps: type, category, form,
 * then files. The store holds the data and the current step, and the tiles, fields and buttons act
 * on it. Its changed() signal leads to refresh(), which compares string keys for the frame, the
 * section and the bottom bar and rebuilds only the parts whose key differs. Its confirmed() signal
 * leads to showConfirmed(), which answers a sending with a dialog and can then leave the page. Tap
 * handlers reach the page or the store through a QPointer, because either may be gone by the time
 * they run.
 */
#include "zanth_ideas/pages/idea_creation_page.h"

#include "zanth_common/stores/storage_files_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/visibility_focusing.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/sliver_bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_back_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/ui/centered_box.h"
#include "zanth_ideas/ui/idea_effect_statistic.h"
#include "zanth_ideas/ui/your_ideas_stepper.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QApplication>
#include <QFrame>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include <QScrollBar>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

const QString kWizardPicture = QStringLiteral("packages/zanth_common/assets/images/pages/create_idea.png");
const QString kGlobalPicture = QStringLiteral("packages/zanth_common/assets/images/your_ideas/global.png");
const QString kRegionPicture = QStringLiteral("packages/zanth_common/assets/images/your_ideas/only_region.png");
// "в" and "региональной" kept together by a no-break space.
const QString kEconomyCardTitle = QStringLiteral("Экономический эффект за год в\u00A0региональной сети Банка");
// Width divided by height: a cell 170 wide is int(170 / 1.087) = 156 high.
constexpr double kCellRatio = 1.087;
// Used between the grid's columns and rows, and also between the rows of the subcategory list.
constexpr int kCategoryGap = 12;
constexpr int kGridInset = 24;

// Keeps the ASCII digits in their order and drops everything else, so "12 a3" becomes "123".
// QChar::isDigit() also accepts digits of other scripts, hence the second test on the code. Text
// without digits gives an empty string.
QString digitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    return digits;
}

// The name goes on the widget and on the first InkSurface found below it. A widget without such a
// surface just gets its own name.
void nameForReader(QWidget* widget, const QString& name) {
    widget->setAccessibleName(name);
    if (auto* surface = widget->findChild<InkSurface*>())
        surface->setAccessibleName(name);
}

// A long field scrolled into sight above a covering keyboard when it takes the focus (with no such
// keyboard, as on the desktop, it stays where it is).
QWidget* keptInSight(ZanthTextFieldStateLocal& state, ZanthTextField_long* field, QWidget* parent) {
    // The focus node is the one inside the field's own state, so the wrapper reacts to this
    // field's focus and to no other.
    VisibilityFocusing::Settings s;
    s.focusNode = state.focusNode();
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    s.curve = ease;
    s.durationMs = 150;
    // The builder ignores the node it is given and returns the field made beforehand, so the
    // caller can finish setting up the field before wrapping it.
    return new VisibilityFocusing(s, [field](FocusNode&) { return field; }, parent);
}

// A line one pixel high, drawn purely by its background. Without autoFillBackground the palette's
// Window colour would not be painted and the line would stay invisible.
QWidget* formDivider(KitContext& kit, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    // Only the Window role is replaced, in a copy of the line's present palette, so its other
    // roles survive a change of theme.
    followTheme(kit, line, [line](const ZanthTheme& theme) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().divider));
        line->setPalette(palette);
    });
    return line;
}

// Two columns of cells of one aspect ratio, 12 apart, 24 from the sides; as high as its rows.
class CellGrid : public QWidget {
public:
    // The grid has no layout of its own. The height-for-width policy makes the surrounding layout
    // ask heightForWidth(), so the cells keep their ratio at whatever width the page has.
    explicit CellGrid(QWidget* parent = nullptr) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The grid becomes the cell's parent and so its owner. Cells are to be added before the grid
    // is shown: setParent() leaves a widget hidden, and it is resizeEvent() that gives the cells
    // their place.
    void add(QWidget* cell) {
        cell->setParent(this);
        m_cells.append(cell);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    // An odd last cell takes a row of its own. Five cells at width 400 make (5 + 1) / 2 = 3 rows
    // of 156 with two gaps of 12, 492 in all. An empty grid returns 0, as the formula would
    // otherwise give a negative height of one gap.
    int heightForWidth(int width) const override {
        const int rows = int((m_cells.size() + 1) / 2);
        return rows == 0 ? 0 : rows * cellHeight(width) + (rows - 1) * kCategoryGap;
    }
    QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    // Cell i stands in column i % 2 and row i / 2. At width 400, cell 3 lies at x = 24 + 182 = 206
    // and y = 156 + 12 = 168. The sizes come from the same helpers as heightForWidth(), so the
    // rows fill exactly the height that was asked for.
    void resizeEvent(QResizeEvent*) override {
        const int w = cellWidth(width());
        const int h = cellHeight(width());
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setGeometry(kGridInset + (i % 2) * (w + kCategoryGap), (i / 2) * (h + kCategoryGap), w, h);
    }

private:
    // Takes off both side insets and the gap, then halves the rest: (400 - 48 - 12) / 2 = 170. The
    // lower bound of 1 keeps the width positive when the grid is narrower than its insets, as it
    // can be before the first layout.
    static int cellWidth(int width) { return std::max(1, (width - 2 * kGridInset - kCategoryGap) / 2); }
    static int cellHeight(int width) { return int(cellWidth(width) / kCellRatio); }
    QList<QWidget*> m_cells;
};

// The dimming layer with the spinner over the whole page while the store works.
class Veil : public QWidget {
public:
    // The veil lies above the other children of the page, so clicks on it do not reach the
    // controls underneath. It has no place in the page's layout: the page sets its geometry and
    // decides when it shows.
    Veil(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new ZanthCircularProgressIndicator(kit, {}, this), 0, Qt::AlignCenter);
        setAccessibleName(QStringLiteral("Загрузка"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The colour is read from the theme at each paint, so a repaint is enough to pick up
        // another theme.
        p.fillRect(rect(), qcolor(m_kit.theme().colors().spinnerVeil));
    }

private:
    KitContext& m_kit;
};

} // namespace

// The order of the steps matters. The store must exist before rebuildFrame(), which reads the
// title and the step from it, and the signals are connected before initialize() is started, so
// that what the store reports while loading reaches refresh().
IdeaCreationPage::IdeaCreationPage(IdeaCreationContext context, std::optional<Idea> idea, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("IdeaCreationPage"));
    // Made from m_context because the context argument has already been moved from. The page is
    // the store's parent and deletes it.
    m_store = new IdeaCreateOrEditState(m_context.store, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Made before the first frame, since rebuildFrame() raises it above the wrapper it has just
    // added, and hidden until refresh() finds the store's network busy.
    m_veil = new Veil(*m_context.kit, this);
    m_veil->hide();
    rebuildFrame();
    connect(m_store, &IdeaCreateOrEditState::changed, this, &IdeaCreationPage::refresh);
    connect(m_store, &IdeaCreateOrEditState::confirmed, this, [this](bool isDraft) {
        // A draft's saving is answered by the draft question that started it.
        if (!isDraft)
            spawn(this, showConfirmed(), "IdeaCreationPage::showConfirmed");
    });
    // A control that takes the focus (Tab, a click) is brought clear of the bottom bar.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepVisible(now); });
    // The idea is moved into the store. Without one there is no initial idea to hand over, and the
    // page starts on a new one.
    spawn(this, m_store->initialize(std::move(idea)), "IdeaCreationPage::initialize");
}

// The store is a child of the page and is deleted only in the QObject destructor, after the page's
// own members are gone. Without the disconnect, a changed() raised during dispose() would run
// refresh() on a page that is being taken apart.
IdeaCreationPage::~IdeaCreationPage() {
    // The store's fields go with the page; their controllers are let go first.
    disconnect(m_store, nullptr, this, nullptr);
    // The task is tied to the store and not to the page, whose destruction has already begun.
    spawn(m_store, m_store->dispose(), "IdeaCreationPage::dispose");
}

YourIdeasDialogsContext IdeaCreationPage::dialogs() const {
    return {m_context.kit, m_context.modals, m_context.firstName};
}

// Scrolls only for controls inside the steps. Focus in the bottom bar, in a dialog or elsewhere in
// the application arrives here too, because the signal belongs to the whole application, and is
// ignored.
void IdeaCreationPage::keepVisible(QWidget* focused) {
    if (!focused || !m_stepsHost || !m_wrapper || !m_stepsHost->isAncestorOf(focused))
        return;
    CollapsingScrollView* view = m_wrapper->scrollView();
    if (!view)
        return;
    QWidget* port = view->viewport();
    // The position is measured in the viewport, so a negative top means that the control begins
    // above the visible part.
    const int top = focused->mapTo(port, QPoint(0, 0)).y();
    const int bottomBar = m_bottomHost && m_bottomHost->isVisible() ? m_bottomHost->height() : 0;
    // The bottom bar covers the lower end of the viewport, so its height is taken off, with 16
    // more for air. A viewport of 600 under a bar of 64 leaves 520.
    const int visibleBottom = port->height() - bottomBar - 16;
    // A control taller than half the visible height counts only by that half. A long text field
    // therefore does not make the page jump on focus while its upper part is in sight. With 520
    // visible, a control 40 high at top 500 reaches 540, so the offset grows by 500 - 173 = 327.
    const int bottom = top + std::min(focused->height(), visibleBottom / 2);
    // Brought to the upper third, so that what it opens below it (a menu) has room too.
    if (bottom > visibleBottom)
        view->setOffset(view->offset() + (top - visibleBottom / 3));
    else if (top < 0)
        view->setOffset(std::max(0.0, view->offset() + top - 16));
}

// The veil is not part of the layout, so it has to be stretched over the page by hand on each
// resize.
void IdeaCreationPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
}

// Title and delete flag, such as "title|1" when the bin is to be shown. The bin needs an initial
// idea that is either a draft or failed verification. The flag has to stay last, because
// rebuildFrame() reads it back from the end of the key.
QString IdeaCreationPage::frameKey() const {
    const bool showDelete = m_store->initialIdea() && (m_store->isDraftMode() || m_store->isVerificationFailedMode());
    return m_store->pageTitle() + QLatin1Char('|') + QString::number(showDelete);
}

// Lists the values that decide which widgets a section consists of, with "-" for one not set. The
// texts of the fields are left out on purpose of the comparison: typing leaves the key as it was,
// so the field being typed in is not replaced. A control that appears or changes with some new
// value of the store needs that value added here.
QString IdeaCreationPage::sectionKey() const {
    const IdeaCreateOrEditState& s = *m_store;
    IdeaCreateOrEditEffectState& effect = m_store->effectState();
    return QStringList{QString::number(s.currentStep()), QString::number(int(s.mode())),
                       s.category() ? QString::number(s.category()->id) : QStringLiteral("-"),
                       QString::number(s.categories().size()),
                       QString::number(m_store->categoriesNetworkState().isLoading()),
                       QString::number(m_store->categoriesNetworkState().hasNetworkError()),
                       effect.effectType() ? QString::number(int(*effect.effectType())) : QStringLiteral("-"),
                       QString::number(effect.isTimeEconomyEffect()), QString::number(effect.isResourceEconomyEffect())}
        .join(QLatin1Char('|'));
}

// The same idea for the bar. The two validity flags are part of it, so the buttons are made anew
// when typing turns the form valid or invalid, while other keystrokes leave them alone.
QString IdeaCreationPage::bottomKey() const {
    const IdeaCreateOrEditState& s = *m_store;
    return QStringList{QString::number(s.currentStep()), QString::number(s.isFinalPage()),
                       QString::number(s.isShowNextButton()), QString::number(s.isFormPage()),
                       QString::number(s.isFormValidated()), QString::number(s.isFormValidatedFull()),
                       s.confirmButtonText()}
        .join(QLatin1Char('|'));
}

// Replaces the wrapper with all it holds: header, stepper, steps and bottom bar. refresh() comes
// here only when the title or the delete flag has changed, as smaller changes are handled by
// rebuilding a section or the bar.
void IdeaCreationPage::rebuildFrame() {
    KitContext& kit = *m_context.kit;
    if (m_wrapper)
        delete m_wrapper.data();
    // The cards belonged to the old form. Emptying the list keeps refreshEffectCards() from
    // touching them.
    m_cards.clear();
    // Stored before the settings are filled in, since the test for the bin below reads it.
    m_frameKey = frameKey();

    UIImageView::Settings picture;
    picture.source = kWizardPicture;
    picture.fit = BoxFit::cover;
    auto* header = new UIImageView(kit, picture);
    header->setAccessibleName(QStringLiteral("Создание идеи"));

    auto* band = new QWidget;
    auto* bandColumn = new QVBoxLayout(band);
    bandColumn->setContentsMargins(24, 12, 24, 8);
    bandColumn->setSpacing(8);
    m_stepper = new YourIdeasStepper(kit, m_store->stepsLength(), m_store->currentStep(), band);
    bandColumn->addWidget(m_stepper);
    // Created empty; the text is set at the end of this method, and later by refresh() whenever
    // the step moves.
    m_stepCaption = themedText(kit, QString(), [](const ZanthTheme& t) {
        return t.text(TextRole::bodyMedium).withColour(qcolor(t.colors().typographyGrey));
    }, band);
    bandColumn->addWidget(m_stepCaption, 0, Qt::AlignHCenter);

    m_stepsHost = new QWidget;
    m_stepsHost->setObjectName(QStringLiteral("IdeaCreationPage__steps"));
    auto* steps = new QVBoxLayout(m_stepsHost);
    steps->setContentsMargins(0, 0, 0, 0);
    m_bottomHost = new QWidget;
    auto* bottom = new QHBoxLayout(m_bottomHost);
    bottom->setContentsMargins(24, 8, 24, 16);
    bottom->setSpacing(12);

    SliverBottomSheetPageWrapper::Settings settings;
    settings.title = m_store->pageTitle();
    settings.header = header;
    settings.pinnedBand = band;
    // The wrapper is told the band's height beforehand. Beyond the stepper's diameter, 12 + 8 + 8
    // = 28 of the 48 are the band's margins and spacing, which leaves 20 for the caption. A change
    // to those margins or to the caption's text style has to be matched here.
    settings.pinnedBandHeight = YourIdeasStepper::kDiameter + 48;
    settings.children = {m_stepsHost};
    settings.bottomAction = m_bottomHost;
    settings.contentPadding = QMargins(0, 0, 0, 0);
    settings.draft = m_store->isDraftMode();
    // Only the flag is tested: frameKey() puts it after the title, so a title of any wording
    // cannot be mistaken for it.
    if (m_frameKey.endsWith(QLatin1String("|1"))) {
        ZanthIconButton::Settings bin;
        bin.icon = kDeleteGlyph;
        bin.iconSize = 20;
        bin.semanticLabel = QStringLiteral("Удалить");
        bin.tooltip = QStringLiteral("Удалить");
        QPointer<IdeaCreationPage> self(this);
        // False asks about deleting the draft; the save button in the bottom bar passes true to
        // the same method.
        bin.onTap = [self] {
            if (self)
                self->askAboutDraft(false);
        };
        settings.actions = {new ZanthIconButton(kit, bin)};
    }
    m_wrapper = new SliverBottomSheetPageWrapper(kit, std::move(settings), this);
    m_layout->addWidget(m_wrapper);
    m_sectionKey.clear();
    m_bottomKey.clear();
    // Both hosts are new and empty, so the section and the bar are built here without comparing
    // keys; each call stores its own key for the next refresh(). The hosts must exist first, as
    // rebuildBottom() also sets the margins of the steps' layout.
    rebuildSection();
    rebuildBottom();
    m_stepper->set(m_store->stepsLength(), m_store->currentStep());
    // Steps are counted from 0 in the store and from 1 for the user: step 0 of 4 reads "Шаг 1 из
    // 4".
    m_stepCaption->setText(QStringLiteral("Шаг ") + QString::number(m_store->currentStep() + 1) + QStringLiteral(" из ") +
                           QString::number(m_store->stepsLength()));
    // A child added later is stacked on top, so the new wrapper would otherwise cover the veil.
    if (m_veil)
        m_veil->raise();
}

// Brings the page in line with the store after each changed(). A changed() raised while this runs
// is dropped, not queued, which stops a rebuild from starting inside another one. A return added
// further down would have to reset m_refreshing, or the page would never update again.
void IdeaCreationPage::refresh() {
    if (m_refreshing)
        return;
    m_refreshing = true;
    if (frameKey() != m_frameKey) {
        rebuildFrame();
    } else {
        m_stepper->set(m_store->stepsLength(), m_store->currentStep());
        const QString caption = QStringLiteral("Шаг ") + QString::number(m_store->currentStep() + 1) +
                                QStringLiteral(" из ") + QString::number(m_store->stepsLength());
        m_stepCaption->setText(caption);
        m_stepCaption->setAccessibleName(caption);
        // The section and the bar are compared separately. A form that turns valid, for instance,
        // changes the bar's key but not the section's, so the text fields and their cursor stay as
        // they are.
        if (sectionKey() != m_sectionKey)
            rebuildSection();
        if (bottomKey() != m_bottomKey)
            rebuildBottom();
        // Comes after a possible rebuild, so that the values go to the cards now on screen.
        refreshEffectCards();
    }
    if (m_veil) {
        m_veil->setGeometry(rect());
        // The veil follows the network state of the whole idea. Loading the categories has a state
        // of its own and shows skeleton cells in place of the veil.
        m_veil->setVisible(m_store->network().isLoading());
        m_veil->raise();
    }
    // Last, when the page already shows the state that the dialog is about.
    scheduleDueDialog();
    m_refreshing = false;
}

// Swaps the content of the steps host, which holds one section at a time. The section is chosen by
// the store's step predicates, and the files step is what remains when the other three say no.
void IdeaCreationPage::rebuildSection() {
    m_sectionKey = sectionKey();
    // Emptied before the old section is deleted; economyForm() fills the list again if the new
    // section contains it.
    m_cards.clear();
    // A keyboard user keeps their place: the control of the same name takes the focus again.
    const FocusAcrossRebuild keyboard(m_section);
    if (m_section)
        delete m_section.data();
    QWidget* built = nullptr;
    if (m_store->isTypePage())
        built = typesSection();
    else if (m_store->isCategoriesPage())
        built = categoriesSection();
    else if (m_store->isFormPage())
        built = formSection();
    else
        built = filesSection();
    m_section = built;
    m_stepsHost->layout()->addWidget(built);
    // Done after the new section has joined the host, when its controls are part of the page and
    // can take the focus.
    keyboard.restore(built);
}

// The common shell of the steps. A title makes a heading row that also leads back; a missing or
// empty one is replaced by 20 of free space. The content is put into the frame's layout, which
// makes it a child of the frame, so callers may create it without a parent.
QWidget* IdeaCreationPage::sectionFrame(const QString& name, const std::optional<QString>& title,
                                        std::function<void()> back, QWidget* content, QMargins insets) {
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("IdeaCreationPage__") + name);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    if (title && !title->isEmpty()) {
        ZanthBackButton::Settings button;
        button.label = *title;
        button.onTap = back;
        // A title without a back action still shows, just without the arrow.
        button.hideIcon = !back;
        auto* arrow = new ZanthBackButton(*m_context.kit, button, frame);
        arrow->setAccessibleName(*title);
        column->addWidget(arrow);
    } else {
        column->addSpacing(20);
    }
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(insets);
    inner->addWidget(content);
    column->addLayout(inner);
    return frame;
}

namespace {

constexpr int kCategoryIconPixels = 512;

// With a picture, the tile's height is shared 65 to 35 between picture and title. Without one, as
// for subcategories, the title has the tile to itself.
QWidget* categoryItem(KitContext& kit, const QString& title, const std::optional<QString>& image,
                      std::function<void()> onTap) {
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    if (image) {
        UIImageView::Settings picture;
        picture.source = *image;
        picture.fit = BoxFit::contain;
        // Decoded for the tile's size when made, before the grid has laid it out, the icon was
        // a few pixels stretched: it is decoded as large as a tile draws it.
        picture.decodeSize = QSize(kCategoryIconPixels, kCategoryIconPixels);
        column->addWidget(new UIImageView(kit, picture, face), 65);
    }
    auto* text = themedText(kit, title, [](const ZanthTheme& t) { return t.text(TextRole::titleSmall); }, face);
    // Two lines at most, so that a long name does not push into the picture's share.
    text->setMaxLines(2);
    column->addWidget(text, image ? 35 : 1);
    ZanthClickable::Settings tap;
    tap.onTap = std::move(onTap);
    tap.border = ZanthClickableBorder{CornerRadii::all(16), qcolor(kit.theme().pick(kIdeasStyle.cardBorder)), 1};
    auto* tile = new ZanthClickable(kit, face, tap);
    tile->setObjectName(QStringLiteral("IdeaCreationPage__categoryItem"));
    // The clickable's surface is named too, since the title inside it is a separate widget.
    nameForReader(tile, title);
    return tile;
}

// The box and the row around it both toggle the value through the same handler.
QWidget* checkboxTile(KitContext& kit, const QString& title, bool value, std::function<void(bool)> onChanged) {
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    ZanthCheckbox::Settings box;
    box.value = value;
    box.onChanged = onChanged;
    box.shape = ZanthCheckboxShape::roundedRectangle;
    box.semanticLabelCheckbox = title;
    auto* checkbox = new ZanthCheckbox(kit, box, face);
    checkbox->setAccessibleName(title);
    row->addWidget(checkbox);
    row->addWidget(themedText(kit, title, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, face), 1);
    ZanthClickable::Settings tap;
    // The value is the one from when the tile was built, and the row reports its opposite. That
    // stays right because both effect flags are in sectionKey(): a change of either builds the
    // tile again with the new value.
    tap.onTap = [onChanged, value] { onChanged(!value); };
    auto* tile = new ZanthClickable(kit, face, tap);
    tile->setObjectName(QStringLiteral("IdeaCreationPage__checkboxTile"));
    // The box is the Tab stop; the row's surface takes the pointer.
    if (auto* surface = tile->findChild<InkSurface*>()) {
        surface->setFocusPolicy(Qt::NoFocus);
        surface->setAccessibleName(title);
    }
    return tile;
}

} // namespace

// The first step. A tile only sets the type in the store; the next section appears when the store
// reports the change.
QWidget* IdeaCreationPage::typesSection() {
    KitContext& kit = *m_context.kit;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* caption = themedText(kit, QStringLiteral("К чему относится идея?"),
                               [](const ZanthTheme& t) { return t.text(TextRole::titleMedium); }, content);
    caption->setAccessibleName(QStringLiteral("К чему относится идея?"));
    // The caption has a row with its own side margins because the column has none: the grid beside
    // it already insets its cells by the same 24.
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(kGridInset, 0, kGridInset, 0);
    captionRow->addWidget(caption);
    column->addLayout(captionRow);
    auto* grid = new CellGrid(content);
    QPointer<IdeaCreateOrEditState> store(m_store);
    grid->add(categoryItem(kit, QStringLiteral("Вся организация"), kGlobalPicture, [store] {
        if (store)
            store->setType(IdeaType::globalIdea);
    }));
    grid->add(categoryItem(kit, QStringLiteral("Мой регион"), kRegionPicture, [store] {
        if (store)
            store->setType(IdeaType::regionIdea);
    }));
    column->addWidget(grid);
    return sectionFrame(QStringLiteral("typesSection"), std::nullopt, {}, content, {});
}

// Shows one of four things: the subcategories of the chosen category, a retry view, skeleton
// cells, or the grid of top-level categories.
QWidget* IdeaCreationPage::categoriesSection() {
    KitContext& kit = *m_context.kit;
    QPointer<IdeaCreateOrEditState> store(m_store);
    const auto children = m_store->categoryChildren();
    if (children) {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(kGridInset, 0, kGridInset, 0);
        column->setSpacing(kCategoryGap);
        // Each tile captures its category by value, so a later tap does not depend on the list
        // walked here.
        for (const IdeaCategory& child : *children)
            column->addWidget(categoryItem(kit, child.name, std::nullopt, [store, child] {
                if (store)
                    store->setCategory(child);
            }));
        // The chosen category's name is the heading, so category() has to be set whenever
        // categoryChildren() returns a value. Back leads up within the categories and not to the
        // type step.
        return sectionFrame(QStringLiteral("categoriesSection"), m_store->category()->name, [store] {
            if (store)
                store->backToPreviousCategory();
        }, list, {});
    }
    QWidget* content = nullptr;
    NetworkState& loading = m_store->categoriesNetworkState();
    // An error is tested before loading, so if both were reported at once the retry view would
    // win.
    if (loading.hasNetworkError()) {
        ZanthRetryView::Settings retry;
        retry.errorText = QStringLiteral("Не удалось получить категории");
        retry.onRetry = [store] {
            if (store)
                spawn(store, store->loadCategories(), "IdeaCreationPage::retryCategories");
        };
        auto* view = new ZanthRetryView(kit, retry);
        view->setObjectName(QStringLiteral("IdeaCreationPage__categoriesRetry"));
        content = centeredBox(view);
    } else if (loading.isLoading()) {
        auto* grid = new CellGrid;
        // Five cells fill two and a half rows, so the page has about the shape of a filled grid
        // while it waits.
        for (int i = 0; i < 5; ++i)
            grid->add(new InfoCardSkeleton(kit, 120, 16));
        content = grid;
    } else {
        auto* grid = new CellGrid;
        for (const IdeaCategory& category : m_store->categories()) {
            // Subcategories do not belong in this grid; they are listed under their parent once it
            // has been chosen.
            if (category.parentId)
                continue;
            grid->add(categoryItem(kit, category.name, category.iconUrl(m_context.storageBase), [store, category] {
                if (store)
                    store->setCategory(category);
            }));
        }
        content = grid;
    }
    return sectionFrame(QStringLiteral("categoriesSection"), QStringLiteral("Выберите категорию"), [store] {
        if (store)
            store->goToSelectType();
    }, content, {});
}

// The texts live in field states owned by the store, and the widgets here only show and edit them.
// Deleting the section, on a change of step or of effect, therefore loses nothing that was typed.
QWidget* IdeaCreationPage::formSection() {
    KitContext& kit = *m_context.kit;
    QPointer<IdeaCreateOrEditState> store(m_store);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(24, 0, 24, 0);
    ZanthTextField_long::Settings title;
    title.hint = QStringLiteral("Введите название идеи");
    title.minLines = 3;
    title.maxLines = 5;
    // The limit is the store's own constant, so it is to be changed there and not here.
    title.maxLength = IdeaCreateOrEditState::kTitleMaxLength;
    title.showLengthLine = true;
    auto* titleField = new ZanthTextField_long(kit, m_store->titleState(), title, content);
    titleField->setObjectName(QStringLiteral("IdeaCreationPage__title"));
    titleField->setAccessibleName(QStringLiteral("Название"));
    fields->addWidget(keptInSight(m_store->titleState(), titleField, content));
    column->addLayout(fields);
    column->addWidget(formDivider(kit, content));

    ZanthTextField_long::Settings text;
    text.hint = QStringLiteral("Укажите описание идеи");
    text.minLines = 5;
    text.maxLines = 5;
    auto* descriptionBox = new QWidget;
    auto* descriptionColumn = new QVBoxLayout(descriptionBox);
    descriptionColumn->setContentsMargins(24, 0, 24, 0);
    auto* descriptionField = new ZanthTextField_long(kit, m_store->descriptionState(), text, descriptionBox);
    descriptionField->setObjectName(QStringLiteral("IdeaCreationPage__description"));
    descriptionField->setAccessibleName(QStringLiteral("Описание"));
    descriptionColumn->addWidget(keptInSight(m_store->descriptionState(), descriptionField, descriptionBox));
    ZanthSectionWrapper::Settings description;
    description.title = QStringLiteral("Описание");
    description.child = descriptionBox;
    description.titleWeight = 500;
    column->addWidget(new ZanthSectionWrapper(kit, description, content));
    column->addWidget(formDivider(kit, content));
    // The effect block is made without a parent; adding it to the column makes it a child of the
    // content.
    column->addWidget(effectView());
    return sectionFrame(QStringLiteral("createFormSection"), QStringLiteral("Название"), [store] {
        if (store)
            store->backToPreviousCategory();
    }, content, {});
}

// The dropdown is shown in any case, and what follows depends on the effect type: one text field
// for quality, the calculation form for economy, nothing while no type is chosen. The type is part
// of sectionKey(), so picking another kind builds the whole section again.
QWidget* IdeaCreationPage::effectView() {
    KitContext& kit = *m_context.kit;
    IdeaCreateOrEditEffectState& effect = m_store->effectState();
    QPointer<IdeaCreateOrEditState> store(m_store);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("IdeaCreationPage__effectView"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(12);
    ZanthDropdown::Settings kind;
    for (const IdeaEffectOption& option : effect.effectOptions())
        kind.items << ZanthDropdownOption{std::nullopt, option.title};
    // With nothing chosen yet the value stays unset, leaving the hint to name the field.
    if (const auto chosen = effect.effectOption())
        kind.value = ZanthDropdownOption{std::nullopt, chosen->title};
    kind.hint = QStringLiteral("Ожидаемый эффект");
    kind.onChanged = [store](const ZanthDropdownOption& picked) {
        if (!store)
            return;
        // The dropdown's items carry only a title, so the picked one is matched back to its option
        // by that title. The titles must differ: the loop goes on after a match, and of two equal
        // ones the last would be set.
        for (const IdeaEffectOption& option : store->effectState().effectOptions())
            if (option.title == picked.title)
                store->effectState().setEffectOption(option);
    };
    auto* dropdown = new ZanthDropdown(kit, kind, box);
    dropdown->setObjectName(QStringLiteral("IdeaCreationPage__effectKind"));
    dropdown->setAccessibleName(QStringLiteral("Ожидаемый эффект"));
    column->addWidget(dropdown);
    const auto type = effect.effectType();
    if (type == IdeaEffectType::quality) {
        ZanthTextField_long::Settings text;
        text.hint = QStringLiteral("Опишите ожидаемый эффект от идеи");
        text.minLines = 5;
        text.maxLines = 5;
        auto* field = new ZanthTextField_long(kit, effect.expectedEffectState(), text, box);
        field->setObjectName(QStringLiteral("IdeaCreationPage__expectedEffect"));
        field->setAccessibleName(QStringLiteral("Опишите ожидаемый эффект от идеи"));
        column->addWidget(keptInSight(effect.expectedEffectState(), field, box));
    } else if (type == IdeaEffectType::economy) {
        column->addWidget(economyForm());
    }
    ZanthSectionWrapper::Settings section;
    section.title = QStringLiteral("Ожидаемый эффект");
    section.child = box;
    section.titleWeight = 500;
    return new ZanthSectionWrapper(kit, section);
}

// Two blocks, savings of time and of a resource, each made of a checkbox, its input fields and a
// result card, with a green card for the total below. The results are strings formatted by the
// store; nothing is calculated here.
QWidget* IdeaCreationPage::economyForm() {
    KitContext& kit = *m_context.kit;
    IdeaCreateOrEditEffectState& effect = m_store->effectState();
    QPointer<IdeaCreateOrEditState> store(m_store);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("IdeaCreationPage__economyForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Adds one input to the form. The fields of an unticked effect stay in view but are read-only
    // and disabled, so the layout does not jump when the box is ticked. With digits set, input
    // passes through digitsOnly().
    const auto field = [&](ZanthTextFieldStateLocal& state, const QString& label, bool enabled, bool digits,
                           const char* name) {
        ZanthTextField::Settings s;
        s.label = label;
        s.readOnly = !enabled;
        s.showCounter = false;
        s.semanticLabel = label;
        if (digits)
            s.inputFormatters = {&digitsOnly};
        auto* input = new ZanthTextField(kit, state, s, form);
        input->setObjectName(QStringLiteral("IdeaCreationPage__") + QLatin1String(name));
        input->setAccessibleName(label);
        input->setEnabled(enabled);
        column->addWidget(input);
    };
    // Turns a builder of dialog content into a tap handler. The builder is kept by value and runs
    // at the tap, so no content is made for a popup that is never opened.
    const auto popup = [this](std::function<QWidget*(KitContext&)> content) {
        QPointer<IdeaCreationPage> self(this);
        return [self, content] {
            if (self)
                spawn(self, YourIdeasDialogs::popupInformation(self->dialogs(), content(*self->m_context.kit)),
                      "IdeaCreationPage::popup");
        };
    };
    const bool time = effect.isTimeEconomyEffect();
    const bool resource = effect.isResourceEconomyEffect();
    column->addWidget(checkboxTile(kit, QStringLiteral("Эффект за счет экономии времени"), time, [store](bool v) {
        if (store)
            store->effectState().setTimeEconomyEffect(v);
    }));
    field(effect.operationsPerDayState(), QStringLiteral("Кол-во операций в день"), time, true, "operationsPerDay");
    field(effect.timePerOperationState(), QStringLiteral("Время на одну операцию, мин"), time, true, "timePerOperation");
    auto* timeCard = new IdeaEffectStatistic(kit, kEconomyCardTitle, effect.formattedEconomy(),
                                             IdeaEffectStatistic::Ground::grey, popup(&YourIdeasDialogs::timeEconomyInfo), form);
    column->addWidget(timeCard);
    column->addWidget(checkboxTile(kit, QStringLiteral("Эффект за счет экономии ресурса"), resource, [store](bool v) {
        if (store)
            store->effectState().setResourceEconomyEffect(v);
    }));
    // The resource's name is the one free text in this form; the other inputs take digits only.
    field(effect.resourceNameState(), QStringLiteral("Введите наименование ресурса"), resource, false, "resourceName");
    field(effect.consumptionPerDayState(), QStringLiteral("Введите расход ресурса в день, шт"), resource, true, "consumptionPerDay");
    field(effect.consumptionPriceState(), QStringLiteral("Введите стоимость ресурса, руб"), resource, true, "consumptionPrice");
    auto* resourceCard = new IdeaEffectStatistic(kit, kEconomyCardTitle, effect.formattedResourceEconomy(),
                                                 IdeaEffectStatistic::Ground::grey,
                                                 popup(&YourIdeasDialogs::resourceEconomyInfo), form);
    column->addWidget(resourceCard);
    auto* totalCard = new IdeaEffectStatistic(kit, QStringLiteral("Итог общий"), effect.formattedTotalEconomy(),
                                              IdeaEffectStatistic::Ground::green, popup(&YourIdeasDialogs::totalInfo), form);
    column->addWidget(totalCard);
    // The order is fixed as time, resource, total, because refreshEffectCards() addresses the
    // cards by index.
    m_cards = {timeCard, resourceCard, totalCard};
    return form;
}

// Typing a number leaves the section's key unchanged, so the cards get their new values here while
// the fields keep their focus and cursor.
void IdeaCreationPage::refreshEffectCards() {
    // The list has three entries only while the economy form is on screen; for the other steps and
    // effects it is empty and there is nothing to update.
    if (m_cards.size() != 3)
        return;
    IdeaCreateOrEditEffectState& effect = m_store->effectState();
    m_cards[0]->setValue(effect.formattedEconomy());
    m_cards[1]->setValue(effect.formattedResourceEconomy());
    m_cards[2]->setValue(effect.formattedTotalEconomy());
}

// The last step. The attached files are kept in the store's attach state, so they outlast this
// section when the user goes back to the form.
QWidget* IdeaCreationPage::filesSection() {
    KitContext& kit = *m_context.kit;
    QPointer<IdeaCreateOrEditState> store(m_store);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(16);
    AttachFilesNode::Options options;
    options.inlineAddButton = true;
    options.showButtonCamera = true;
    auto* node = AttachFilesNode::withMaxFilesCountAndSizeDescription(m_store->attachFilesState(), m_context.attachHooks,
                                                                      options, content);
    column->addWidget(node);
    // A reason for the change is asked for only when an existing idea is edited. The mode is part
    // of sectionKey(), so the field comes and goes with it.
    if (m_store->isEditMode()) {
        ZanthTextField_long::Settings reason;
        reason.hint = QStringLiteral("Введите причину изменения идеи");
        reason.minLines = 5;
        reason.maxLines = 5;
        auto* field = new ZanthTextField_long(kit, m_store->commentState(), reason);
        field->setAccessibleName(QStringLiteral("Комментарий"));
        ZanthSectionWrapper::Settings comment;
        comment.title = QStringLiteral("Комментарий");
        comment.child = keptInSight(m_store->commentState(), field, nullptr);
        comment.titleWeight = 400;
        column->addWidget(new ZanthSectionWrapper(kit, comment, content));
    }
    return sectionFrame(QStringLiteral("attachFsSection"), QStringLiteral("Добавьте файлы"), [store] {
        if (store)
            store->goToForm();
    }, content, {});
}

// Empties the bar and fills it for the current step: draft and confirm on the final page, draft
// and next on the form, next alone before it, or nothing. A button that may not act yet is made
// without onTap, and bottomKey() brings the call back here when that changes.
void IdeaCreationPage::rebuildBottom() {
    m_bottomKey = bottomKey();
    KitContext& kit = *m_context.kit;
    QLayout* row = m_bottomHost->layout();
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted.
    // Leaving out the widget would keep the old button visible in the host, outside the row.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    IdeaCreateOrEditState& s = *m_store;
    QPointer<IdeaCreationPage> self(this);
    // A button the form does not let press yet still shows, greyed: it stays a Tab stop, so that
    // a keyboard user finds it after the step's last control instead of landing on the rail.
    const auto reachable = [](ZanthActionButton* button) {
        button->surface()->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    const auto saveDraft = [&] {
        ZanthActionButton::Settings b;
        b.text = QStringLiteral("Сохранить ");
        b.type = ZanthActionButtonType::outlined;
        b.greyBorder = true;
        b.semanticLabel = QStringLiteral("Сохранить черновик");
        // Saving needs the full validation, as confirming does, whereas going on to the files
        // needs only isFormValidated().
        if (s.isFormValidatedFull())
            b.onTap = [self] {
                if (self)
                    self->askAboutDraft(true);
            };
        auto* button = new ZanthActionButton(kit, b, m_bottomHost);
        button->setObjectName(QStringLiteral("IdeaCreationPage__saveDraft"));
        return reachable(button);
    };
    // The final page is left out because it has its own pair of buttons. That pair is also shown
    // while isViewInsetsBottom() holds, unlike the next button.
    const bool bar = !isViewInsetsBottom() && s.isShowNextButton() && !s.isFinalPage();
    if (s.isFinalPage()) {
        row->addWidget(saveDraft());
        ZanthActionButton::Settings b;
        b.text = s.confirmButtonText();
        b.type = ZanthActionButtonType::main;
        b.semanticLabel = s.confirmButtonText();
        if (s.isFormValidatedFull())
            b.onTap = [self] {
                if (self)
                    spawn(self, self->confirmPressed(), "IdeaCreationPage::confirm");
            };
        auto* confirm = new ZanthActionButton(kit, b, m_bottomHost);
        confirm->setObjectName(QStringLiteral("IdeaCreationPage__confirm"));
        row->addWidget(reachable(confirm));
        // Equal stretch gives both buttons the same width.
        static_cast<QHBoxLayout*>(row)->setStretch(0, 1);
        static_cast<QHBoxLayout*>(row)->setStretch(1, 1);
    } else if (bar) {
        if (s.isFormPage())
            row->addWidget(saveDraft());
        ZanthActionButton::Settings b;
        b.text = QStringLiteral("Далее");
        b.type = ZanthActionButtonType::outlined;
        b.greyBorder = true;
        b.semanticLabel = QStringLiteral("Далее");
        // Controls the caption's colour alone; whether the button acts is decided separately
        // below. Outside the form there is nothing to validate, so the caption keeps its normal
        // colour.
        const bool valid = !s.isFormPage() || s.isFormValidated();
        if (!valid)
            b.textStyle = kit.theme().text(TextRole::labelLarge).withColour(qcolor(kit.theme().colors().disabledCaption));
        // On step 1 the button leads to the form and needs no valid form yet. On the form it works
        // once isFormValidated() holds, and then leads to the files.
        if (s.isShowNextButton() && (s.currentStep() == 1 || s.isFormValidated()))
            b.onTap = [self] {
                if (!self)
                    return;
                // The step is read at the tap, not when the button was made.
                if (self->m_store->currentStep() == 1)
                    self->m_store->goToForm();
                else
                    self->m_store->goToAppendFiles();
            };
        auto* next = new ZanthActionButton(kit, b, m_bottomHost);
        next->setObjectName(QStringLiteral("IdeaCreationPage__next"));
        row->addWidget(reachable(next));
        // The last button takes the spare width. On the form that is index 1, with the draft
        // button keeping its natural width; on the category step it is index 0.
        static_cast<QHBoxLayout*>(row)->setStretch(row->count() - 1, 1);
    }
    // An empty bar is hidden, and keepVisible() then takes nothing off the visible height for it.
    m_bottomHost->setVisible(row->count() > 0);
    // The content keeps free room under the bar, so that its last controls scroll clear of it
    // and a menu they open has room below them.
    if (m_stepsHost && m_stepsHost->layout())
        m_stepsHost->layout()->setContentsMargins(0, 0, 0, row->count() > 0 ? 80 + 48 + 160 : 0);
}

// Opens a dialog the store has asked for, once per request. Both the type and the flag have to say
// so: the type may remain set after the flag has been cleared.
void IdeaCreationPage::scheduleDueDialog() {
    if (m_store->ideaDialogType() == IdeaAlertDialogType::none || !m_store->isShowAlertDialog())
        return;
    // Copied before the flag is cleared, so the timer shows the dialog that was asked for even if
    // the store has moved on by then.
    const IdeaAlertDialogType type = m_store->ideaDialogType();
    // Cleared in the frame that sees it, so later rebuilds never show it again.
    m_store->setShowAlertDialog(false);
    QPointer<IdeaCreationPage> self(this);
    // A delay of 0 runs the dialog from the event loop, after refresh() has returned, and not in
    // the middle of a rebuild. As the timer's context, the page cancels the call by being
    // destroyed.
    QTimer::singleShot(0, this, [self, type] {
        if (self)
            spawn(self, self->showDialogOf(type), "IdeaCreationPage::dialog");
    });
}

// Shows the dialog and acts on the answer. The page can be closed while a dialog is open, so self
// is tested after each wait before anything of the page is used.
QCoro::Task<void> IdeaCreationPage::showDialogOf(IdeaAlertDialogType type) {
    QPointer<IdeaCreationPage> self(this);
    // Used only ahead of the first co_await on a path; after it the store is reached through self,
    // as the reference may no longer be valid.
    IdeaCreateOrEditState& s = *m_store;
    switch (type) {
    case IdeaAlertDialogType::none:
        co_return;
    case IdeaAlertDialogType::draft: {
        // The cross and Escape keep the draft as a tap outside does; only "Отменить" deletes it.
        auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::draftFound());
        const IdeaDialogAnswer answer = co_await std::move(asking);
        // Deleting the found draft does not close the page, so the user can go on here.
        if (self && answer == IdeaDialogAnswer::cancel) {
            auto deleting = self->m_store->deleteIdea();
            co_await std::move(deleting);
        }
        co_return;
    }
    case IdeaAlertDialogType::verificationFailed: {
        auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::infectedFile());
        const IdeaDialogAnswer answer = co_await std::move(asking);
        // Here the same answer leaves the page and deletes nothing.
        if (self && answer == IdeaDialogAnswer::cancel)
            self->returnToIdeas();
        co_return;
    }
    case IdeaAlertDialogType::errorFile: {
        // Files can fail in two places, so the names from the attach state come first and those
        // from its storage state follow. They are gathered before the wait, while the page
        // certainly exists.
        const QString names = s.attachFilesState().fileErrorNames() + s.attachFilesState().storageFilesState().fileErrorNames();
        auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::failedToLoad(names));
        const IdeaDialogAnswer answer = co_await std::move(asking);
        if (self && answer == IdeaDialogAnswer::cancel) {
            auto deleting = self->m_store->deleteIdea();
            co_await std::move(deleting);
            // Deleting is a second wait in which the page can go away, hence the second test.
            // Leaving comes after it, so the list of ideas is opened once the deletion has ended.
            if (self)
                self->returnToIdeas();
        }
        co_return;
    }
    case IdeaAlertDialogType::virusFile: {
        auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::virusToLoad(
                                                           s.attachFilesState().storageFilesState().fileRejectedNames()));
        // This dialog only informs: its answer is not looked at and the page stays open.
        co_await std::move(asking);
        co_return;
    }
    }
}

// Asks before saving (true) or deleting (false) a draft. The dialog's task receives the store and
// both ways out, so the work after the answer is done there. The confirmed() of a draft is for the
// same reason passed over in the constructor.
void IdeaCreationPage::askAboutDraft(bool save) {
    // Both questions end on the user's own ideas, their tab chosen before the pop.
    std::function<void()> showMine = m_context.showMyIdeas;
    auto asking = save ? YourIdeasDialogs::ideaSaveDraftAlert(dialogs(), *m_store, showMine, m_context.popToIdeas)
                       : YourIdeasDialogs::ideaDeleteDraftAlert(dialogs(), *m_store, showMine, m_context.popToIdeas);
    spawn(this, std::move(asking), save ? "IdeaCreationPage::saveDraft" : "IdeaCreationPage::delete");
}

// Either hook may be unset and is then skipped. The tab is chosen first, so the right list is
// already in place when the page closes.
void IdeaCreationPage::returnToIdeas() {
    if (m_context.showMyIdeas)
        m_context.showMyIdeas();
    if (m_context.popToIdeas)
        m_context.popToIdeas();
}

// Awaits the sending and does nothing with the outcome itself.
QCoro::Task<void> IdeaCreationPage::confirmPressed() {
    // What follows runs on the store's confirmed(), so a retry from the no-connection page ends
    // the same way as this press.
    auto confirming = m_store->confirm();
    co_await std::move(confirming);
}

// Answers a finished sending in this order: network error, no success, files to be scanned, edited
// idea, new idea. The error comes first, so a failed sending is never thanked for.
QCoro::Task<void> IdeaCreationPage::showConfirmed() {
    // One sending, one answer: a second confirmed() while the first is shown is dropped.
    if (m_answering)
        co_return;
    m_answering = true;
    QPointer<IdeaCreationPage> self(this);
    // Resets the flag on every way out, early returns included. Without it one answered sending
    // would block the answers to all later ones. The page may be gone by then, so the flag is
    // reached through self.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_answering = false;
    });
    IdeaCreateOrEditState& s = *m_store;
    if (s.network().hasNetworkError()) {
        // Without a modals object the error is cleared with no dialog.
        if (m_context.modals) {
            auto showing = m_context.modals->showFailureDialog(s.network().error(), s.network().requestId());
            co_await std::move(showing);
        }
        // Cleared after the dialog has closed, since the dialog is about this very error, and so
        // that the store does not keep it for the next attempt.
        if (self)
            self->m_store->clearError();
        co_return;
    }
    if (!s.hasJustSuccessfullyCompleted())
        co_return;
    // Tested before the edit mode, so an edited idea with files gets the scan message and not the
    // thanks. The page is left whatever the answer is.
    if (s.hasPayload()) {
        auto scanning = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::filesScan());
        co_await std::move(scanning);
        if (self)
            self->returnToIdeas();
        co_return;
    }
    if (s.isEditMode()) {
        auto asking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::editedThanks());
        const IdeaDialogAnswer answer = co_await std::move(asking);
        // Dismissing these thanks keeps the user on the page; any other answer leaves it. The scan
        // message and the thanks for a new idea make no such difference.
        if (self && answer != IdeaDialogAnswer::dismissed)
            self->returnToIdeas();
        co_return;
    }
    // The getter is optional, and without it the thanks are built with an empty name.
    const QString name = m_context.firstName ? m_context.firstName() : QString();
    auto thanking = YourIdeasDialogs::ask(dialogs(), YourIdeasDialogs::createdThanks(name, s.createdIdea()));
    co_await std::move(thanking);
    if (self)
        self->returnToIdeas();
}

} // namespace zanth::ideas
