// Dialogs, sheets and snack bars as the modal routines show them over a page.

#include "gallery.h"

#include "zanth_common/ui/components/zanth_note_dialog.h"
#include "zanth_common/ui/kit/bottom_sheet_header.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/property_with_icon.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/kit/zanth_info_block.h"
#include "zanth_common/ui/kit/zanth_info_card.h"
#include "zanth_common/ui/kit/zanth_info_tip.h"
#include "zanth_common/ui/kit/zanth_modal_bottom_sheet_info.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_notice_horizontal.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_scroll_dialog.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/kit/zanth_terms.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace {

using zanth::KitContext;
using zanth::ZanthModals;

// A painted backdrop without child widgets. The coloured cards and rows of text give the layers
// above something to dim or blur; over a plain fill, a blurred and an unblurred sample would look
// alike.
class GalleryPage : public QWidget {
public:
    // Takes no parent, so whoever creates the page must adopt it. The kit is kept by reference and
    // read again on every paint.
    explicit GalleryPage(KitContext& kit) : m_kit(kit) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Looked up on each paint instead of being stored, so a repaint uses whatever theme the
        // kit has at that moment.
        const auto& colors = m_kit.theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Covers the whole widget before anything else is drawn; the cards and text lie on top, so
        // this has to stay first.
        p.fillRect(rect(), zanth::qcolor(colors.scaffoldBackground));
        const QColor cards[] = {QColor(0x42, 0xAB, 0x44), QColor(0x57, 0x6A, 0xCF), QColor(0xFF, 0x88, 0x1B)};
        // Four cards share three colours: i % 3 gives 0, 1, 2, 0, so the last repeats the first.
        // The step of 150 puts them at x = 16, 166, 316 and 466, and with a width of 136 that
        // leaves gaps of 14.
        for (int i = 0; i < 4; ++i) {
            zanth::Decoration card;
            card.fill = cards[i % 3];
            card.radii = zanth::CornerRadii::all(12);
            zanth::decoration::paint(p, QRectF(16 + i * 150, 16, 136, 80), card);
        }
        p.setPen(zanth::qcolor(colors.bodyText));
        QFont font(QStringLiteral("Inter"));
        // Sized in pixels, not points, so the text keeps its proportion to the 22-pixel line step
        // below whatever the screen's DPI.
        font.setPixelSize(14);
        p.setFont(font);
        // The point given to drawText is the baseline. The rows run from 130 to 130 + 13 * 22 =
        // 416, numbered 1 to 14. In a window 200 high only the first four baselines (130, 152,
        // 174, 196) fall inside, which is still enough to show behind a snack bar.
        for (int line = 0; line < 14; ++line)
            p.drawText(QPointF(16, 130 + line * 22),
                       QStringLiteral("Строка страницы под слоем номер %1").arg(line + 1));
    }

private:
    // Not owned. The kit must live as long as the page can be painted; modal() sees to that by
    // making the kit a child of the same window that holds the page.
    KitContext& m_kit;
};

using Show = std::function<void(ZanthModals&, KitContext&)>;

// A window with the page, the host and the routine's surface over it.
class ModalSample : public QWidget {
public:
    // Does all its work in the constructor and blocks there: it builds the layers from the bottom
    // up, runs the given routine, then lets events run for a while. When it returns, the surface
    // has been opened and has had time to settle.
    ModalSample(KitContext& kit, QSize size, const Show& show) {
        // Must come before the page is placed, because the page copies its geometry from rect().
        resize(size);
        auto* page = new GalleryPage(kit);
        page->setParent(this);
        // Set once. There is no layout or resize handler, so a sample resized later would keep a
        // page of the original size.
        page->setGeometry(rect());
        // Created after the page on purpose of stacking: among siblings Qt puts the later child on
        // top, so the host lies over the page.
        auto* host = new zanth::ZanthOverlayHost(kit, this);
        m_modals = new ZanthModals(kit, *host, nullptr, this);
        // Runs synchronously with the host and the modals ready. Whatever the routine leaves to
        // timers or queued events only moves on in the loop below.
        show(*m_modals, kit);
        // A nested loop, so that animations, timers and deferred layout started by the routine can
        // advance before the sample is used. It handles the whole thread's events, so other code
        // may run in the middle of this constructor.
        QEventLoop loop;
        // The wait is a fixed time, not a signal that the surface is ready, so an entrance longer
        // than 400 ms would be caught midway. It is paid by each modal sample: the sixteen in this
        // gallery add up to about 6.4 seconds.
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Reports the current size as the preferred one. The sample has no layout to derive a hint
    // from, so without this the size chosen in the constructor would not be passed on to whoever
    // asks for a hint.
    QSize sizeHint() const override { return size(); }

private:
    // Assigned in the constructor body before the routine runs, so the routine never sees it null.
    ZanthModals* m_modals = nullptr;
};

// Wraps a routine as a sample. The factory runs after this function has returned, so it captures
// the routine, the size and the flag by value. The defaults serve most dialogs and sheets; wide,
// low and unblurred cases pass their own.
gallery::Sample modal(const QString& state, Show show, QSize size = QSize(600, 520), bool optimized = false) {
    return {state, [show, size, optimized](KitContext& panelKit) -> QWidget* {
                // Each sample gets a kit of its own and takes only the brightness from the
                // panel's. Changes such as the graphics flag below therefore stay within one
                // sample and do not reach its neighbours.
                auto* kit = new KitContext(panelKit.theme().isDark() ? zanth::Brightness::dark
                                                                     : zanth::Brightness::light);
                // Has to be set before the sample is constructed, because that constructor already
                // opens the surface and runs its animation time.
                kit->setOptimizedGraphics(optimized);
                auto* sample = new ModalSample(*kit, size, show);
                // The window needs the kit in its constructor, so the kit comes first and is
                // adopted afterwards. From then on, deleting the sample deletes the kit too; a kit
                // on the stack would leave the page with a dangling reference.
                kit->setParent(sample);
                return sample;
            }};
}

// Shown for the picture only: nobody awaits the result (the routine runs on regardless).
template <typename T> void drop(QCoro::Task<T>&& task) {
    // Moving into a local makes this function the owner of the task handle, which is released on
    // return. T is deduced from the argument, so routines with different result types can all be
    // passed.
    QCoro::Task<T> dropped = std::move(task);
}

// The common two-button question. It returns a fresh value each time, so a sample can change
// title, format or labels without affecting the others.
zanth::ZanthAlertDialog::Settings confirmation() {
    zanth::ZanthAlertDialog::Settings settings;
    settings.title = QStringLiteral("Удалить черновик?");
    settings.description = QStringLiteral("Черновик заявки будет удалён без возможности восстановления.");
    settings.level = zanth::AlertLevel::attention;
    settings.format = zanth::AlertFormat::doubleButton;
    settings.confirmText = QStringLiteral("Удалить");
    settings.cancelText = QStringLiteral("Отмена");
    return settings;
}

// Builds only names and factories; no dialog opens here. Entries made with modal() appear over a
// page with a kit of their own, while the plain entries further down are bare widgets using the
// panel's kit.
const gallery::Registration dialogsGallery("dialogs", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"zanth_alert_dialog",
         {
             modal("failure, blur 10",
                   [](ZanthModals& m, KitContext&) {
                       // The content is the same as in the next sample, so the graphics setting is
                       // the only difference between the two pictures. Keep both texts in step
                       // when editing one.
                       drop(m.showAlertDialog(m.failureDialog(QStringLiteral("Не удалось загрузить данные"),
                                                              QStringLiteral("5f1c2a9e-77d0"))));
                   }),
             modal(
                 "failure, optimized: no blur",
                 [](ZanthModals& m, KitContext&) {
                     drop(m.showAlertDialog(m.failureDialog(QStringLiteral("Не удалось загрузить данные"),
                                                            QStringLiteral("5f1c2a9e-77d0"))));
                 },
                 QSize(600, 520), true),
             modal(
                 "two buttons, wide window: 640",
                 [](ZanthModals& m, KitContext&) { drop(m.showAlertDialog(confirmation())); },
                 QSize(1000, 520)),
             modal("alert message, no close button",
                   [](ZanthModals& m, KitContext&) {
                       // Starts from the two-button question and turns it into a plain message.
                       // The cancel label is still set from confirmation(); it is the format that
                       // asks for a single button.
                       auto settings = confirmation();
                       settings.format = zanth::AlertFormat::singleButton;
                       settings.confirmText = QStringLiteral("Понятно");
                       settings.alertMessage = QStringLiteral("Действие нельзя отменить");
                       settings.showCloseButton = false;
                       drop(m.showAlertDialog(settings));
                   }),
             modal(
                 "empty title, long text scrolls",
                 [](ZanthModals& m, KitContext&) {
                     auto settings = confirmation();
                     settings.title.clear();
                     // The sentence has 32 characters with its trailing space, so forty repeats
                     // make 1280. Together with the lower window of 420 this leaves more text than
                     // fits, which is what brings out the scrolling.
                     settings.description = QStringLiteral("Очень длинное описание диалога. ").repeated(40);
                     drop(m.showAlertDialog(settings));
                 },
                 QSize(600, 420)),
             modal("external link",
                   [](ZanthModals& m, KitContext&) {
                       drop(m.openExternalLink(QUrl(QStringLiteral("https://example.com/a"))));
                   }),
         }});
    elements.push_back({"zanth_note_dialog",
                        {
                            modal("task confirmation",
                                  [](ZanthModals& m, KitContext& kit) {
                                      // Title and level are left at their defaults here; the next
                                      // sample sets both, so the pair shows the dialog with and
                                      // without a heading.
                                      zanth::ZanthNoteDialog::Settings s;
                                      s.description = QStringLiteral("Вы подтверждаете выполнение задачи?");
                                      s.confirmText = QStringLiteral("Подтвердить");
                                      s.cancelText = QStringLiteral("Отмена");
                                      // The kit passed here is the sample's own, not the panel's,
                                      // so the dialog agrees with the page and the host in theme
                                      // and graphics setting.
                                      drop(m.showDialog(new zanth::ZanthNoteDialog(kit, s)));
                                  }),
                            modal(
                                "with a title, wide window: 768",
                                [](ZanthModals& m, KitContext& kit) {
                                    zanth::ZanthNoteDialog::Settings s;
                                    s.title = QStringLiteral("Завершение задачи");
                                    s.level = zanth::AlertLevel::success;
                                    s.description = QStringLiteral("Вы подтверждаете выполнение задачи?");
                                    s.confirmText = QStringLiteral("Подтвердить");
                                    s.cancelText = QStringLiteral("Отмена");
                                    drop(m.showDialog(new zanth::ZanthNoteDialog(kit, s)));
                                },
                                QSize(1000, 620)),
                        }});
    elements.push_back(
        {"sheets",
         {
             modal("actions",
                   [](ZanthModals& m, KitContext&) {
                       // The fields are filled by position, so their order matters. The first two
                       // actions carry a glyph and no colour, the third a red colour and no glyph,
                       // which covers rows with and without an icon in one sheet.
                       QList<zanth::ActionData> actions{{nullptr, QStringLiteral("Редактировать"),
                                                         std::nullopt, QString(QChar(0xE3C9)), std::nullopt},
                                                        {nullptr, QStringLiteral("Поделиться"), std::nullopt,
                                                         QString(QChar(0xE80D)), std::nullopt},
                                                        {nullptr, QStringLiteral("Удалить"),
                                                         QColor(0xF2, 0x30, 0x30), std::nullopt,
                                                         std::nullopt}};
                       drop(m.showActionsPopup(actions));
                   }),
             modal("link actions",
                   [](ZanthModals& m, KitContext&) {
                       // A deep path with a query, so the sheet has to cope with a link much
                       // longer than a usual label.
                       drop(m.showLinkActions(
                           QStringLiteral("https://example.com/articles/very/long/path?x=1")));
                   }),
             modal("copy link",
                   [](ZanthModals& m, KitContext&) {
                       // Called directly, without drop(), unlike the other sheet routines in this
                       // group.
                       m.showModalBottomSheetCopyToClipboard(
                           nullptr, QStringLiteral("Ссылка на портал обучения для сотрудников компании."),
                           QStringLiteral("https://learning.example.org"), QStringLiteral("Портал обучения"));
                   }),
             modal("popup 0.8 with handle",
                   [](ZanthModals& m, KitContext& kit) {
                       auto* text = new zanth::TextView(QStringLiteral("Фильтры"),
                                                        kit.theme().text(zanth::TextRole::headlineSmall));
                       // The text view is the popup's entire content, so its own margins are what
                       // keep the words away from the popup's edges.
                       text->setContentsMargins(24, 24, 24, 24);
                       ZanthModals::PopupOptions options;
                       options.heightFactor = 0.8;
                       options.showSwiper = true;
                       drop(m.showPopup(text, options));
                   }),
             modal("scroll dialog",
                   [](ZanthModals& m, KitContext& kit) {
                       QList<QWidget*> children;
                       // The buttons are numbered from 1 while the index starts at 0, giving
                       // "Пункт 1" to "Пункт 3".
                       for (int i = 0; i < 3; ++i) {
                           zanth::ZanthActionButton::Settings b;
                           b.text = QStringLiteral("Пункт %1").arg(i + 1);
                           // Made without a parent; the finished list goes to the dialog's
                           // constructor, so all the buttons must exist before the dialog does.
                           children.append(new zanth::ZanthActionButton(kit, b));
                       }
                       auto* dialog = new zanth::ZanthScrollDialog(kit, children);
                       // Begins with the host's usual dialog options and changes only the kind, so
                       // everything else follows the host's defaults. The dialog then goes
                       // straight to the host instead of through a modal routine, and there is no
                       // task to drop.
                       auto options = m.host().dialogOptions();
                       options.kind = zanth::OverlayRoute::Kind::free;
                       m.host().show(dialog, options);
                   }),
         }});
    elements.push_back({"snack_bars",
                        {
                            modal(
                                "copied",
                                [](ZanthModals& m, KitContext&) {
                                    // The snack bar samples with short texts use a window 200
                                    // high, so the picture is not mostly empty page.
                                    m.showZanthSnackBar(QStringLiteral("Скопировано в буфер обмена"));
                                },
                                QSize(600, 200)),
                            modal(
                                "success",
                                [](ZanthModals& m, KitContext&) {
                                    m.showZanthSuccessSnackBar(QStringLiteral("Заявка отправлена"));
                                },
                                QSize(600, 200)),
                            modal(
                                "long text, 15 lines at most",
                                [](ZanthModals& m, KitContext&) {
                                    QStringList lines;
                                    // Forty lines are well over the fifteen named in the state, so
                                    // the limit is certain to be reached. Joining them puts a
                                    // newline between neighbours and none at the end, so no blank
                                    // line is added.
                                    for (int i = 0; i < 40; ++i)
                                        lines << QStringLiteral("Строка ошибки %1").arg(i + 1);
                                    ZanthModals::SnackBarOptions options;
                                    options.showCloseButton = true;
                                    m.showZanthSnackBar(lines.join('\n'), options);
                                },
                                QSize(600, 520)),
                        }});
    // These parts are shown on their own: no page, no host and no waiting loop. Each factory just
    // returns the widget, made with the panel's kit.
    elements.push_back(
        {"sheet_parts",
         {
             {"swiper", [](KitContext& kit) -> QWidget* { return new zanth::BottomSheetSwiper(kit); }},
             {"header with back and handle",
              [](KitContext& kit) -> QWidget* {
                  zanth::BottomSheetHeader::Settings s;
                  s.title = QStringLiteral("Выбор получателя");
                  s.backButton = true;
                  s.swipeHandle = true;
                  return new zanth::BottomSheetHeader(kit, s);
              },
              420},
             {"info sheet with note",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthModalBottomSheetInfo::Settings s;
                  s.title = QStringLiteral("Сервис-деск");
                  s.text = QStringLiteral("Обращения в службу поддержки принимаются круглосуточно.");
                  s.note = QStringLiteral("https://servicedesk.example.org");
                  s.backButton = true;
                  zanth::ZanthActionButton::Settings b;
                  b.text = QStringLiteral("Скопировать ссылку");
                  // The button travels inside the settings as a pointer, so it is created before
                  // the sheet and with the same kit.
                  s.actionButton = new zanth::ZanthActionButton(kit, b);
                  return new zanth::ZanthModalBottomSheetInfo(kit, s);
              },
              420},
         }});
    elements.push_back(
        {"notices",
         {
             {"alert: icon and text",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthAlert::Settings s;
                  s.text = QStringLiteral("Заявка будет рассмотрена в течение трёх рабочих дней");
                  s.icon = 59754;
                  // A literal accent, so it stays the same in the light and dark themes; only what
                  // the widget takes from the kit can change.
                  s.accent = QColor(0xFF, 0x88, 0x1B);
                  s.borderWidth = 1;
                  return new zanth::ZanthAlert(kit, s);
              },
              360},
             {"notice horizontal",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthNoticeHorizontal(
                      kit, QStringLiteral("Изменения вступят в силу после повторного входа в приложение."),
                      zanth::qcolor(kit.theme().colors().orangeBackground));
              },
              360},
             {"banner horizontal",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthInfoBanner::Settings s;
                  s.message = QStringLiteral("Есть новые задачи");
                  s.actionLabel = QStringLiteral("Открыть");
                  s.messageColour = zanth::qcolor(kit.theme().colors().bodyText);
                  s.textColour = QColor(0x42, 0xAB, 0x44);
                  // A handler is set but does nothing, so the banner is built as one with an
                  // action and a click in the gallery has no effect.
                  s.onTap = [] {};
                  return new zanth::ZanthInfoBanner(kit, s);
              },
              360},
             {"banner vertical",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthInfoBanner::Settings s;
                  s.message = QStringLiteral("Заполните профиль, чтобы коллеги могли вас найти");
                  s.actionLabel = QStringLiteral("Заполнить");
                  s.messageFontSize = 12;
                  s.messageColour = zanth::qcolor(kit.theme().colors().bodyText);
                  s.textColour = QColor(0xFF, 0x88, 0x1B);
                  // The other vertical-banner settings follow the horizontal one's pattern; this
                  // is what switches the arrangement. The message is also longer, so wrapping can
                  // be seen at a width of 360.
                  s.axis = Qt::Vertical;
                  return new zanth::ZanthInfoBanner(kit, s);
              },
              360},
             {"tip with title",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthInfoTip::Settings s;
                  s.title = QStringLiteral("Совет");
                  s.text = QStringLiteral("Добавьте фото, чтобы заявку обработали быстрее.");
                  s.textColour = zanth::qcolor(kit.theme().colors().bodyText);
                  s.background = zanth::qcolor(kit.theme().colors().orangeBackground);
                  return new zanth::ZanthInfoTip(kit, s);
              },
              360},
             {"info block",
              [](KitContext& kit) -> QWidget* {
                  // Each inner pair of braces builds one item. The first is short and the second
                  // long enough to wrap, so the list shows both a single line and the cut after
                  // the third.
                  return new zanth::ZanthInfoBlock(
                      kit,
                      {{QStringLiteral("Справка готовится до 3 дней")},
                       {QStringLiteral("Получить её можно в офисе или по почте; длинный пункт переносится на "
                                       "следующую строку и обрезается после третьей строки текста")}});
              },
              360},
             {"info block, no items: nothing",
              [](KitContext& kit) -> QWidget* { return new zanth::ZanthInfoBlock(kit, {}); }, 0, 0, true},
             {"info card",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthInfoCard::Settings s;
                  // The child is built before the card, because the settings are passed to the
                  // card's constructor complete.
                  s.child = new zanth::TextView(QStringLiteral("Карточка"),
                                                kit.theme().text(zanth::TextRole::bodyLarge));
                  s.height = 80;
                  s.onTap = [] {};
                  return new zanth::ZanthInfoCard(kit, s);
              },
              360},
             {"info card loading",
              [](KitContext& kit) -> QWidget* {
                  zanth::ZanthInfoCard::Settings s;
                  s.height = 80;
                  // Same height as the loaded card above but with no child or handler, so the two
                  // can be compared without a change in size.
                  s.loading = true;
                  return new zanth::ZanthInfoCard(kit, s);
              },
              360},
             {"terms",
              [](KitContext& kit) -> QWidget* {
                  return new zanth::ZanthTerms(kit,
                                               {QStringLiteral("Ознакомьтесь с правилами."),
                                                QStringLiteral("Подтвердите согласие на обработку данных."),
                                                QStringLiteral("Отправьте заявку.")});
              },
              360},
             {"property with icon",
              [](KitContext& kit) -> QWidget* {
                  zanth::PropertyWithIcon::Settings s;
                  s.text = QStringLiteral("г. Москва, ул. Примерная, д. 1");
                  s.icon = 59754;
                  return new zanth::PropertyWithIcon(kit, s);
              },
              360},
         }});
    return elements;
});

} // namespace
