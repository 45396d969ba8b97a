/*
 * Supplies one employee record as JSON text, together with the list of its top-level keys. Tests
 * parse the text afresh for each object they need, read it into the user model, and compare the
 * keys of the model's output with the list, position by position. The text and the list are kept
 * in step by hand, so a new key belongs in both, at the place where the writer puts it. Keys of
 * nested objects such as the boss, the unit or the badges stay out of the list, and nothing here
 * changes while the tests run.
 */
#pragma once

// One employee record holding every key of the full form, and its keys in the writer's order.

#include <QStringList>

namespace users_test {

// The json delimiter lets the text hold quotes and brackets freely; the literal ends at the
// closing bracket followed by that word and a quote. Tests compare many of these values literally,
// so an edit here usually needs one there. Some spellings matter: localDateCreate ends in Z and is
// UTC, while the top-level beginDate has no zone and is read as local time; birthDate is day,
// month, year; and status is lower case although the model writes it in upper case. The boss is
// deliberately partial in form: it lacks keys such as role and state, which must read as defaults.
inline constexpr const char* kFullRecord = R"json({
    "guid": "0f6b1c9e-2a44-4d1b-9a57-3e2d7c1b5a01",
    "localDateCreate": "2021-04-12T07:30:00.000Z",
    "localDateUpdate": "2024-11-03T09:15:20.000Z",
    "userPrincipalName": "ivan.petrov@go.lumo.test",
    "region": {
        "id": "77",
        "sShortName": "МСК",
        "sName": "Москва"
    },
    "firstName": "Иван",
    "lastName": "Петров",
    "middleName": "Сергеевич",
    "titleDisplay": "Ведущий инженер",
    "absencePeriods": [
        {
            "personalNumber": "000123",
            "nameAbsence": "Ежегодный отпуск",
            "typeAbsence": "0100",
            "beginDate": "2025-01-09T00:00:00.000Z",
            "endDate": "2025-01-22T00:00:00.000Z"
        }
    ],
    "absenceStatus": "VACATION",
    "absenceStatusDisplay": "В отпуске",
    "beginDate": "2025-01-09T00:00:00",
    "endDate": "2025-01-22T00:00:00",
    "contactName": "Петров Иван",
    "role": "req-participant",
    "userType": "EMPLOYEE",
    "displayName": "Петров Иван Сергеевич",
    "distinguishedName": "CN=Петров Иван,OU=Users,DC=go,DC=lumo,DC=test",
    "rsvp": true,
    "titleGuid": "title-42",
    "vacancyDisplay": "Инженер 1 категории",
    "vacancyGuid": "vac-7",
    "persa": "0000",
    "subPersa": "0101",
    "image": "https://img.lumo.test/avatars/ivan.png",
    "workTime": "09:00-18:00",
    "hasExternalData": false,
    "birthDate": "05.03.1985",
    "state": "ACTIVE",
    "email": "Ivan.Petrov@go.lumo.test",
    "postCode": "101000",
    "personnelNumber": "000123",
    "oldPersonalNumber": "A-123",
    "snils": "112-233-445 95",
    "materialStatus": "MARRIED",
    "gender": "MALE",
    "wageCategory": "B2",
    "city": "Москва",
    "address": "ул. Тестовая, 1",
    "workPhone": "+7 (495) 111-22-33, доб. 1350",
    "mobilePhone": "79161234567",
    "generalPc": "PC-0042",
    "isBoss": false,
    "boss": {
        "guid": "5d1e0a77-8f3b-4c29-b6e0-9a4f2c3d7e02",
        "userPrincipalName": "olga.smirnova@go.lumo.test",
        "firstName": "Ольга",
        "lastName": "Смирнова",
        "middleName": "Павловна",
        "isBoss": true,
        "localDateCreate": "2019-01-01T00:00:00.000Z",
        "localDateUpdate": "2024-01-01T00:00:00.000Z",
        "gender": "FEMALE",
        "unitId": "dep-it"
    },
    "bossGuid": "5d1e0a77-8f3b-4c29-b6e0-9a4f2c3d7e02",
    "unit": {
        "guid": "dep-it",
        "name": "Департамент ИТ",
        "departmentType": "D",
        "hasChild": true
    },
    "badges": [
        {
            "id": 7,
            "upn": "ivan.petrov@go.lumo.test",
            "name": "Наставник",
            "description": "За помощь коллегам",
            "assignedDate": "2024-06-01T10:00:00.000Z",
            "fileInfo": {
                "id": 501,
                "filename": "mentor.png",
                "fileType": "png",
                "fileStatus": "DONE"
            }
        }
    ],
    "unitId": "dep-it",
    "offsetTimeZone": "+03:00",
    "status": "accepted",
    "officeName": "5-214",
    "isFavourite": false,
    "isVip": false
})json";

// Gives the expected result for a record in which every optional field is set. The order is part
// of the expectation, because QStringList compares element by element: swapping two entries fails
// the writer's test even though the same keys are present. A record with unset fields writes fewer
// keys, so this list fits just the full one.
inline const QStringList& fullRecordKeys() {
    // Built at the first call and then shared by later ones, so the returned reference stays valid
    // until the program ends. As the function is inline, the files that include this header use
    // the same list.
    static const QStringList keys{"guid",
                                  "localDateCreate",
                                  "localDateUpdate",
                                  "userPrincipalName",
                                  "region",
                                  "firstName",
                                  "lastName",
                                  "middleName",
                                  "titleDisplay",
                                  "absencePeriods",
                                  "absenceStatus",
                                  "absenceStatusDisplay",
                                  "beginDate",
                                  "endDate",
                                  "contactName",
                                  "role",
                                  "userType",
                                  "displayName",
                                  "distinguishedName",
                                  "rsvp",
                                  "titleGuid",
                                  "vacancyDisplay",
                                  "vacancyGuid",
                                  "persa",
                                  "subPersa",
                                  "image",
                                  "workTime",
                                  "hasExternalData",
                                  "birthDate",
                                  "state",
                                  "email",
                                  "postCode",
                                  "personnelNumber",
                                  "oldPersonalNumber",
                                  "snils",
                                  "materialStatus",
                                  "gender",
                                  "wageCategory",
                                  "city",
                                  "address",
                                  "workPhone",
                                  "mobilePhone",
                                  "generalPc",
                                  "isBoss",
                                  "boss",
                                  "bossGuid",
                                  "unit",
                                  "badges",
                                  "unitId",
                                  "offsetTimeZone",
                                  "status",
                                  "officeName",
                                  "isFavourite",
                                  "isVip"};
    return keys;
}

} // namespace users_test
