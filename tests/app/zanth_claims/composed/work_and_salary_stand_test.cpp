// The certificates' form over the stand, driven by its controls: the bodies of the six types as the
// service records them, the copies, the receipt form, the year and birth-date wheels, and the
// reception points' failure with its retry.

#include "claims_pages_stand.h"
#include "zanth_claims/forms/pages/work_and_salary/work_and_salary_creation_page.h"
#include "zanth_claims/forms/stores/work_and_salary/work_and_salary_creation_local_state.h"
#include "zanth_claims/services/claim_reception_points_repository.h"
#include "zanth_claims/stores/claim_reception_points_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/utils/clock.h"

#include <QLineEdit>
#include <QTest>

#include <boost/json/parse.hpp>

namespace zanth::claims {
namespace {

using namespace testsupport;

// Shared by the scripted replies and the request counts, so both speak of the same address. A
// different spelling in one place would leave a script unused or count nothing.
const QString kPointsPath = QStringLiteral("/lumo-requests/api/v1/pickuppoints/list/");
const char* const kBirthAllowancePoint =
    R"({"success": true, "data": [{"id": 7, "namePoint": "Офис на Мира, 12", "regionName": "Москва", "regionId": "77",)"
    R"( "deliverySchedule": "пн–пт", "claimType": ["BIRTH_ALLOWANCE"]}]})";

// Each test drives real widgets through the helpers below: open a form, choose a point, send, then
// read what the stand recorded. The clock stands at 14 March 2026, so the form's years are fixed:
// the current one is 2026 and the other chip gives 2025.
class WorkAndSalaryStand : public stand::ClaimsPagesStand {
protected:
    // The clock is pinned before a test opens its form, because the year a form starts with comes
    // from it. With the real clock the expected 2026 and 2025 would stop matching.
    void SetUp() override {
        ClaimsPagesStand::SetUp();
        clock::setNow([] { return QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC); });
    }
    // The base goes first, so whatever it takes down still sees the pinned day; the empty function
    // then takes the pinned one away, and later tests don't inherit March 2026.
    void TearDown() override {
        ClaimsPagesStand::TearDown();
        clock::setNow({});
    }
    // One state from the registry serves every form opened in a test. What an earlier form loaded
    // is therefore still in reach of the next one, which is why a test may have to check that it
    // was cleared.
    static ClaimReceptionPointsState& points() { return ServiceRegistry::instance().get<ClaimReceptionPointsState>(); }
    // Replaces the form on show. The old page is deleted and its pointer nulled before events run,
    // so nothing handled in settle() meets a dead page; on the first call the delete of a null
    // pointer does nothing. A pointer from an earlier open() must not be used afterwards.
    WorkAndSalaryCreationPage* open(ClaimType type) {
        delete page;
        page = nullptr;
        settle();
        auto* form = show(new WorkAndSalaryCreationPage({context(), &points()}, type));
        // A timeout is recorded as a failure but doesn't stop the helper, so the caller still gets
        // the form and may fail again further on.
        EXPECT_TRUE(waitFor([form] { return form->store().isInitialized() && !form->store().isLoading(); }));
        settle();
        return form;
    }
    bool enabled(WorkAndSalaryCreationPage* form) { return form->wrapper()->button()->showsEnabled(); }
    // Puts the first loaded point straight into the store, without the dropdown. ASSERT leaves
    // this helper alone and not the calling test, so with no points the test goes on without a
    // choice.
    void choosePoint(WorkAndSalaryCreationPage* form) {
        ASSERT_FALSE(points().pickupPoints().isEmpty());
        form->store().setPickupPoint(points().pickupPoints().front());
        settle(2);
    }
    // Taps the button, waits for the request and then for the success message, closes the message
    // and returns the newest body. The message has to be closed here, or it would still be up when
    // the caller opens its next form.
    boost::json::object sendAndRecord(WorkAndSalaryCreationPage* form) {
        // Bodies pile up over a test, so the wait is relative: for the third form sent, before is
        // 2 and the wait ends at 3. A fixed count of 1 would already be met by an earlier send.
        const size_t before = received("create").size();
        EXPECT_TRUE(enabled(form));
        tap(form->wrapper()->button());
        EXPECT_TRUE(waitFor([&] { return received("create").size() == before + 1; }));
        EXPECT_TRUE(waitFor([&] { return showing(QStringLiteral("Запрос отправлен")); }));
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        settle();
        return boost::json::parse(received("create").back()).as_object();
    }
    // Finds the last column of the picker that holds anything, which is where the year stands;
    // empty columns are passed over. Null means the sheet isn't there, is no such picker or has no
    // filled column yet, so callers can wait on it.
    ZanthWheelColumn* yearColumn(const char* sheet) {
        auto* picker = qobject_cast<ExtWheelDatePicker*>(named(sheet));
        if (!picker)
            return nullptr;
        // Both reverse iterators must come from one list. Asking the picker anew for each could
        // hand out iterators of two different copies.
        const QList<ZanthWheelColumn*> columns = picker->columns();
        for (auto it = columns.rbegin(); it != columns.rend(); ++it)
            if (!(*it)->isEmpty())
                return *it;
        return nullptr;
    }
    // A missing field gives a text of its own, so it can't pass for an empty field where a test
    // expects no text.
    QString fieldText(const char* name) {
        auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name));
        return edit ? edit->text() : QStringLiteral("<none>");
    }
};

TEST_F(WorkAndSalaryStand, TheBodiesOfTheSixTypesCarryWhatTheirTypeNeedsAndNoMore) {
    // Each row names a type, the changes made to its fresh form and the body expected from them.
    // An empty fill sends the defaults, and UNIT marks the place of the unit's number, put in when
    // the row runs.
    const struct {
        ClaimType type;
        std::function<void(WorkAndSalaryCreationLocalState&)> fill;
        const char* expected; // without the point and the form of receipt
    } cases[] = {
        {ClaimType::personnelReference, {}, R"({"claimType":"PERSONNEL_REFERENCE","vspNumber":"UNIT","dataForReference":["JOB_ADDRESS","SALARY","EXPERIENCE"],"amount":1})"},
        {ClaimType::personnelReference,
         [](WorkAndSalaryCreationLocalState& s) {
             // Takes away the three items a new reference starts with; for experience, no value
             // does what false does for the others. The list is then sent as an empty array and
             // its key stays.
             s.changeNoteSalary(false), s.changeNoteJobAddress(false), s.changeNoteExperience(std::nullopt);
         },
         R"({"claimType":"PERSONNEL_REFERENCE","vspNumber":"UNIT","dataForReference":[],"amount":1})"},
        {ClaimType::personnelReference,
         [](WorkAndSalaryCreationLocalState& s) {
             // Vacation is switched on last and yet is written first, so the list doesn't follow
             // the order of the calls. The two blanks of the description go out untrimmed, and one
             // increase makes the amount 2.
             s.changeNoteVacation(true);
             s.descriptionController().setText(QStringLiteral("  "));
             s.increaseCount();
         },
         R"({"claimType":"PERSONNEL_REFERENCE","vspNumber":"UNIT","description":"  ","dataForReference":["VACATION","JOB_ADDRESS","SALARY","EXPERIENCE"],"amount":2})"},
        {ClaimType::workBook, [](WorkAndSalaryCreationLocalState& s) { s.descriptionController().setText(QStringLiteral("нет")); },
         R"({"claimType":"WORK_BOOK","vspNumber":"UNIT","amount":1})"},
        {ClaimType::ndfl2, [](WorkAndSalaryCreationLocalState& s) { s.setYear(2024); },
         R"({"claimType":"NDFL2","vspNumber":"UNIT","amount":1,"year":2024})"},
        {ClaimType::childCare,
         [](WorkAndSalaryCreationLocalState& s) {
             // A single blank is sent as the name. Saving without setting a date first confirms
             // the one the store starts with, 1 January 2016.
             s.fioController().setText(QStringLiteral(" "));
             s.saveKidBirthDate();
         },
         R"({"claimType":"CHILD_CARE","vspNumber":"UNIT","fioChild":" ","dateBirth":"2016-01-01"})"},
        {ClaimType::birthAllowance,
         [](WorkAndSalaryCreationLocalState& s) {
             // A name of 2000 characters has to arrive whole, and 29 February has to survive as a
             // date. Setting the date and saving it are separate steps, as on the sheet, where
             // turning the wheel comes before confirming.
             s.fioController().setText(QString(2000, QLatin1Char('a')));
             s.setKidBirthDate(QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC));
             s.saveKidBirthDate();
         },
         ""},
        {ClaimType::socialProtection, [](WorkAndSalaryCreationLocalState& s) { s.changeMonthInterval(6); },
         R"({"claimType":"SOCIAL_PROTECTION","vspNumber":"UNIT","period":6})"},
    };
    // Every row gets its own form, so nothing filled in for one type can reach the body of the
    // next.
    for (const auto& c : cases) {
        // No point at the stand serves the birth allowance: this one is the reply's alone.
        if (c.type == ClaimType::birthAllowance)
            stand.script({.method = "GET", .path = kPointsPath, .json = kBirthAllowancePoint});
        // The reply has to be scripted before this call, since the form loads its points while it
        // opens.
        auto* form = open(c.type);
        ASSERT_TRUE(form->store().claimType()) << claimType2Str(c.type).toStdString();
        choosePoint(form);
        // A row without changes holds an empty function, and calling that would throw.
        if (c.fill)
            c.fill(form->store());
        settle(2);
        boost::json::object body = sendAndRecord(form);
        // These checks hold for every type. The two keys are then removed, so the expected texts
        // carry just what differs between types.
        EXPECT_EQ(body.at("formReceipt").as_string(), "ON_PAPER_COPY");
        ASSERT_TRUE(body.contains("receivingPoint"));
        // The whole point is sent and not its id alone. For the birth allowance the six keys are
        // id, namePoint, regionName, regionId, deliverySchedule and claimType.
        EXPECT_EQ(body.at("receivingPoint").as_object().size(), 6u);
        EXPECT_FALSE(body.contains("hasFiles"));
        body.erase("formReceipt");
        body.erase("receivingPoint");
        // Must come before the replacement below: this row's expected text is empty, so find()
        // would report no position and replace() would throw. The long name is checked by its
        // length instead.
        if (c.type == ClaimType::birthAllowance) {
            EXPECT_EQ(body.at("fioChild").as_string().size(), 2000u);
            EXPECT_EQ(body.at("dateBirth").as_string(), "2024-02-29");
            continue;
        }
        std::string expected = c.expected;
        expected.replace(expected.find("UNIT"), 4, unit->toStdString());
        // Boost.JSON compares objects by their keys and values and not by order, so an extra or
        // missing key fails here but a changed order doesn't.
        EXPECT_EQ(body, boost::json::parse(expected).as_object()) << boost::json::serialize(body);
    }
    // Without a unit the key stays, empty.
    unit = std::nullopt;
    // The request leaves out a number that was never set, so the empty text seen here has to be
    // put in on the form's side.
    auto* form = open(ClaimType::workBook);
    choosePoint(form);
    EXPECT_EQ(sendAndRecord(form).at("vspNumber").as_string(), "");
    EXPECT_EQ(poppedTo.back(), QStringLiteral("work_and_salary"));
}

TEST_F(WorkAndSalaryStand, CopiesStayBetweenOneAndFiveAndOnlyTheWorkBookChoosesItsForm) {
    auto* form = open(ClaimType::workBook);
    EXPECT_TRUE(showing(QStringLiteral("Заказать справку")));
    EXPECT_TRUE(showing(QStringLiteral("Отправить запрос")));
    EXPECT_TRUE(showing(QStringLiteral("Копия трудовой книжки")));
    auto* instructions = named("WorkAndSalaryCreationPage__receiveInstractions");
    ASSERT_TRUE(instructions);
    EXPECT_TRUE(static_cast<TextView*>(instructions)->text().startsWith(QStringLiteral("Уважаемый коллега!\n\n")));
    EXPECT_EQ(instructions->accessibleName(), QStringLiteral("@idDescription"));
    // Looks the button up at each call instead of keeping a pointer, so every check reads the
    // button that is on the page at that moment.
    auto button = [&](const char* name) { return static_cast<ZanthIconButton*>(named(name)); };
    // A button at its limit has no tap handler, and that is how the page shows that one copy is
    // the least.
    EXPECT_FALSE(button("decreaseCountKey")->settings().onTap);
    // Going from one copy to five takes four taps. The two turns left over find no handler and tap
    // nothing, which shows that the count stops by itself.
    for (int i = 0; i < 6; ++i) {
        if (auto* more = button("increaseCountKey"); more && more->settings().onTap)
            tap(more);
        settle(2);
    }
    EXPECT_EQ(form->store().count(), 5);
    EXPECT_FALSE(button("increaseCountKey")->settings().onTap);
    EXPECT_TRUE(button("decreaseCountKey")->settings().onTap);
    auto* reciept = named("recieptFormKey");
    ASSERT_TRUE(reciept);
    EXPECT_EQ(reciept->accessibleName(), QStringLiteral("@idReceiptFormList"));
    EXPECT_EQ(named("receivingPointKey")->accessibleName(), QStringLiteral("@idReceivingPointList"));
    EXPECT_FALSE(static_cast<ClaimCreationPageDropdown*>(reciept)->dropdown()->settings().isDisabled);
    // The button waits for a point.
    EXPECT_FALSE(enabled(form));
    choosePoint(form);
    EXPECT_TRUE(enabled(form));

    // Deletes the work book's page, so form and the widgets looked up above are dead from here on.
    open(ClaimType::ndfl2);
    auto* other = static_cast<ClaimCreationPageDropdown*>(named("recieptFormKey"));
    EXPECT_TRUE(other->dropdown()->settings().isDisabled);
    // The dropdown is locked but not empty: it shows the paper form. The check must stop the test
    // when there is no value, because the next line reads through it.
    ASSERT_TRUE(other->dropdown()->settings().value);
    EXPECT_EQ(other->dropdown()->settings().value->title, QStringLiteral("На бумажном носителе"));
}

TEST_F(WorkAndSalaryStand, TheYearWheelMovesTheStoreAtOnceAndTheFieldOnlyWhenChosen) {
    auto* form = open(ClaimType::ndfl2);
    auto* current = static_cast<ZanthChoiceChip*>(named("currentYearChipKey"));
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->isSelected());
    EXPECT_EQ(fieldText("ndflYearTextFieldKey"), QStringLiteral("2026"));
    // Despite its key, this chip picks the year before the current one: 2025 under the clock of
    // March 2026.
    tap(named("nextYearChipKey"));
    settle(2);
    EXPECT_EQ(form->store().year(), 2025);
    EXPECT_EQ(fieldText("ndflYearTextFieldKey"), QStringLiteral("2025"));
    EXPECT_TRUE(static_cast<ZanthChoiceChip*>(named("nextYearChipKey"))->isSelected());

    // Turned two years back, then "ОТМЕНА": the store keeps the year, the field its text.
    QTest::mouseClick(window.findChild<QLineEdit*>(QStringLiteral("ndflYearTextFieldKey")), Qt::LeftButton);
    // Waits for a filled column and not just for the sheet, since the helper gives null until the
    // wheel has its years.
    ASSERT_TRUE(waitFor([&] { return yearColumn("ndflDatePickerKey") != nullptr; }));
    settle();
    ZanthWheelColumn* wheel = yearColumn("ndflDatePickerKey");
    wheel->setFocus();
    // Each Up goes back one year, 2025 to 2024 to 2023. Events are run between the presses so that
    // the first turn has taken effect before the second begins.
    QTest::keyClick(wheel, Qt::Key_Up);
    settle(6);
    QTest::keyClick(wheel, Qt::Key_Up);
    settle(6);
    // The store already holds 2023 although nothing has been confirmed.
    ASSERT_TRUE(waitFor([&] { return form->store().year() == 2023; })) << form->store().year();
    auto* buttons = named("ndflYearSheet")->findChild<DateTimePickerActionButtons*>();
    ASSERT_TRUE(buttons);
    tap(buttons->cancelButton());
    ASSERT_TRUE(waitFor([&] { return !named("ndflDatePickerKey"); }));
    EXPECT_EQ(form->store().year(), 2023);
    EXPECT_EQ(fieldText("ndflYearTextFieldKey"), QStringLiteral("2025"));
    // The chips follow the store and not the field: 2023 is neither 2026 nor 2025, so neither is
    // selected, while the field still reads 2025.
    EXPECT_FALSE(static_cast<ZanthChoiceChip*>(named("currentYearChipKey"))->isSelected());
    EXPECT_FALSE(static_cast<ZanthChoiceChip*>(named("nextYearChipKey"))->isSelected());
}

// The three conditions are met one by one, and the button is read after each: with the point alone
// and with point and name it stays off, and the confirmed date turns it on.
TEST_F(WorkAndSalaryStand, AChildTypeNeedsANameAConfirmedDateAndAPoint) {
    auto* form = open(ClaimType::childCare);
    choosePoint(form);
    EXPECT_FALSE(enabled(form));
    // One blank is a name.
    auto* fio = window.findChild<QLineEdit*>(QStringLiteral("fioKidFieldKey"));
    ASSERT_TRUE(fio);
    fio->setFocus();
    QTest::keyClick(fio, Qt::Key_Space);
    settle(2);
    EXPECT_FALSE(enabled(form));
    // The store has a starting date from the outset, but the field stays empty until a date is
    // confirmed, so the user isn't shown a date nobody chose.
    EXPECT_EQ(fieldText("dateKidBirthTextFieldKey"), QString());
    QTest::mouseClick(window.findChild<QLineEdit*>(QStringLiteral("dateKidBirthTextFieldKey")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return named("dateKidBirthSheet") != nullptr; }));
    settle();
    auto* buttons = named("dateKidBirthSheet")->findChild<DateTimePickerActionButtons*>();
    // Confirms without turning the wheel, which accepts the starting date, 1 January 2016.
    tap(buttons->confirmButton());
    ASSERT_TRUE(waitFor([&] { return form->store().isKidBirthDateFilled(); }));
    EXPECT_FALSE(fieldText("dateKidBirthTextFieldKey").isEmpty());
    EXPECT_EQ(form->store().kidBirthDate().date(), QDate(2016, 1, 1));
    EXPECT_TRUE(enabled(form));
}

TEST_F(WorkAndSalaryStand, PointsThatFailToLoadOfferARetryAndItsCrossLeavesTheForm) {
    // An empty list counts as a failure even though the reply says success. The script answers the
    // first request; the retry below gets the stand's own points.
    stand.script({.method = "GET", .path = kPointsPath, .json = R"({"success": true, "data": []})"});
    auto* form = open(ClaimType::socialProtection);
    settle(10);
    QWidget* dialog = nullptr;
    // The lambda stores what it finds, so the pointer is ready for use as soon as the wait
    // succeeds.
    ASSERT_TRUE(waitFor([&] { return (dialog = named("ReceptionPointsFailedDialog")) != nullptr; }));
    settle();
    EXPECT_TRUE(showing(QStringLiteral("Не удалось загрузить адреса пунктов выдачи заявок")));
    tap(labelled(dialog, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(waitFor([] { return !points().pickupPoints().isEmpty(); }));
    settle();
    EXPECT_FALSE(named("ReceptionPointsFailedDialog"));
    EXPECT_EQ(wentBack, 0);
    // The month chips of the certificate.
    tap(named("intervalChipFor6MonthKey"));
    settle(2);
    EXPECT_EQ(form->store().selectedMonthInterval(), 6);

    // A point of a type the app does not know fails the reading: the same dialog; its cross leaves.
    stand.script({.method = "GET",
                  .path = kPointsPath,
                  .json = R"({"success": true, "data": [{"id": 9, "namePoint": "Старый", "claimType": ["TELEPORT"]}]})"});
    // The social-protection points of the form before are not offered for the work book.
    open(ClaimType::workBook);
    settle(10);
    ASSERT_TRUE(waitFor([&] { return (dialog = named("ReceptionPointsFailedDialog")) != nullptr; }));
    // The state is shared between forms, so the failed reading must also leave none of the earlier
    // form's points behind.
    EXPECT_TRUE(points().pickupPoints().isEmpty());
    settle();
    // Escape sent to the dialog takes the way of its cross: no new request, and the form is left
    // exactly once.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &escape);
    ASSERT_TRUE(waitFor([&] { return wentBack == 1; }));
}

TEST_F(WorkAndSalaryStand, ATypeNoPointServesMeetsTheFailureAndItsRetryAsksAgain) {
    auto* form = open(ClaimType::birthAllowance);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = named("ReceptionPointsFailedDialog")) != nullptr; }));
    settle();
    EXPECT_TRUE(showing(QStringLiteral("Произошла ошибка")));
    EXPECT_TRUE(showing(QStringLiteral("Не удалось загрузить адреса пунктов выдачи заявок")));
    // Opening the form has already asked at least once, so the retry is measured against the count
    // taken here.
    const auto asked = [this] { return stand.requests(kPointsPath).size(); };
    const size_t before = asked();
    EXPECT_EQ(stand.requests(kPointsPath).back().query, "claimType=BIRTH_ALLOWANCE");
    // The retry asks the stand again, which still has none: the dialog comes back, nothing can be sent.
    tap(labelled(dialog, QStringLiteral("@idModalBtn")));
    // The request is awaited before the dialog. The other way round, the first dialog could still
    // be found and pass for the one that follows the retry.
    ASSERT_TRUE(waitFor([&] { return asked() == before + 1; }));
    ASSERT_TRUE(waitFor([&] { return (dialog = named("ReceptionPointsFailedDialog")) != nullptr; }));
    settle();
    EXPECT_TRUE(points().pickupPoints().isEmpty());
    EXPECT_FALSE(form->store().pickupPoint());
    EXPECT_FALSE(enabled(form));
    EXPECT_TRUE(received("create").empty());
    EXPECT_EQ(wentBack, 0);
}

TEST_F(WorkAndSalaryStand, AThousandPointsAreAllOfferedAndTheLastCanBeChosen) {
    // This list of texts hides the fixture's points() inside the test, so the choice is checked
    // through the form's store.
    QStringList points;
    for (int i = 1; i <= 1000; ++i)
        points << QStringLiteral(R"({"id": %1, "namePoint": "Пункт %1", "regionName": "Регион", "regionId": "1",)"
                                 R"( "deliverySchedule": "пн–пт", "claimType": ["NDFL2"]})")
                      .arg(i);
    // The joined entries take the place of the one marker in the outer text. Each entry had its
    // own two markers filled with the same number before that, as id and in the name.
    stand.script({.method = "GET", .path = kPointsPath,
                  .json = QStringLiteral(R"({"success": true, "data": [%1]})").arg(points.join(QLatin1Char(','))).toStdString()});
    auto* form = open(ClaimType::ndfl2);
    auto* dropdown = static_cast<ClaimCreationPageDropdown*>(named("receivingPointKey"));
    ASSERT_TRUE(dropdown);
    // Stops the test on a wrong size, since back() on an empty list is undefined.
    ASSERT_EQ(dropdown->dropdown()->settings().items.size(), 1000);
    EXPECT_EQ(dropdown->dropdown()->settings().items.back().title, QStringLiteral("Пункт 1000, Регион"));
    // As a user with the keyboard: the field opens its menu, Up from nothing lands on the last item.
    ZanthDropdown* field = dropdown->dropdown();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return field->isOpen() && field->menu(); }));
    settle(2);
    // The layer the menu opens on takes the keys while it is open.
    QWidget* menu = named("DropdownMenuLayer");
    ASSERT_TRUE(menu);
    // With nothing highlighted, Up wraps round to the end, so one press reaches item 1000 and
    // Return chooses it.
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Return);
    settle(2);
    EXPECT_FALSE(field->isOpen());
    ASSERT_TRUE(form->store().pickupPoint());
    EXPECT_EQ(form->store().pickupPoint()->id, 1000);
    EXPECT_TRUE(enabled(form));
}

// Needs no stand, as the options are built from plain values. The title joins name and region with
// a comma, the key is the id as text, 42 giving "42", and a form with two parts lists both labels.
TEST(WorkAndSalaryOptions, PointsReadAsNameAndRegionAndFormsByTheirLabels) {
    ClaimReceivingPoint point;
    point.id = 42;
    point.namePoint = QStringLiteral("Офис");
    point.regionName = QStringLiteral("Москва");
    const ZanthDropdownOption option = RequestPickupPointDropdownOption::option(point);
    EXPECT_EQ(option.title, QStringLiteral("Офис, Москва"));
    EXPECT_EQ(option.key, QStringLiteral("42"));
    EXPECT_EQ(RecieptFormTypeDropdownOption::label(RecieptFormType::scanAndPaperCopy),
              QStringLiteral("Скан-копия, На бумажном носителе"));
}

} // namespace
} // namespace zanth::claims
