#!/usr/bin/env python3
"""The recurrence cases of the test back end's expander, expanded by python-dateutil.

Prints one JSON document: each case's first start (wall time), zone, rule, exception dates,
window and the occurrence starts dateutil gives inside the window, as UTC texts
("2025-03-31T08:00:00Z"). The stand's own expander is held to the same starts by
tests/teststand/calendar_rrule_test.cpp. Exit 77 when dateutil is not installed.
"""
import json
import re
import sys
from datetime import datetime, timezone

try:
    from dateutil.rrule import rrulestr
    from zoneinfo import ZoneInfo
except ImportError:
    print("python3-dateutil is not installed", file=sys.stderr)
    sys.exit(77)

# name, first start (wall time), zone, rule, exception starts (wall time), window (UTC)
CASES = [
    ("daily count", "2025-01-06T09:00", "Europe/Moscow", "FREQ=DAILY;COUNT=5", [], ("2025-01-01", "2025-02-01")),
    ("daily interval", "2025-01-06T09:00", "Europe/Moscow", "FREQ=DAILY;INTERVAL=3;COUNT=6", [], ("2025-01-01", "2025-02-01")),
    ("weekdays stand-up", "2025-03-03T09:30", "Europe/Moscow", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", [], ("2025-03-01", "2025-03-20")),
    ("weekly plain", "2025-01-07T11:00", "Europe/Moscow", "FREQ=WEEKLY;COUNT=4", [], ("2025-01-01", "2025-03-01")),
    ("weekly until", "2025-01-07T11:00", "Europe/Moscow", "FREQ=WEEKLY;BYDAY=TU;UNTIL=20250204T080000Z", [], ("2025-01-01", "2025-03-01")),
    ("weekly until excludes later", "2025-01-07T11:00", "Europe/Moscow", "FREQ=WEEKLY;BYDAY=TU;UNTIL=20250204T075959Z", [], ("2025-01-01", "2025-03-01")),
    ("every two weeks wkst su", "2025-01-05T10:00", "Europe/Moscow", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SU;WKST=SU;COUNT=8", [], ("2025-01-01", "2025-04-01")),
    ("every two weeks wkst mo", "2025-01-05T10:00", "Europe/Moscow", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,SU;WKST=MO;COUNT=8", [], ("2025-01-01", "2025-04-01")),
    ("monthly second tuesday", "2025-01-14T15:00", "Europe/Moscow", "FREQ=MONTHLY;BYDAY=2TU;COUNT=6", [], ("2025-01-01", "2026-01-01")),
    ("monthly last friday", "2025-01-31T16:00", "Europe/Moscow", "FREQ=MONTHLY;BYDAY=-1FR;COUNT=6", [], ("2025-01-01", "2026-01-01")),
    ("monthly 31st", "2025-01-31T12:00", "Europe/Moscow", "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=7", [], ("2025-01-01", "2027-01-01")),
    ("monthly plain from the 31st", "2025-01-31T12:00", "Europe/Moscow", "FREQ=MONTHLY;COUNT=5", [], ("2025-01-01", "2027-01-01")),
    ("monthly first and last", "2025-02-01T09:00", "Europe/Moscow", "FREQ=MONTHLY;BYMONTHDAY=1,-1;COUNT=6", [], ("2025-01-01", "2026-01-01")),
    ("monthly second to last", "2025-01-30T09:00", "Europe/Moscow", "FREQ=MONTHLY;BYMONTHDAY=-2;COUNT=4", [], ("2025-01-01", "2026-01-01")),
    ("monthly interval", "2025-01-15T09:00", "Europe/Moscow", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15;COUNT=4", [], ("2025-01-01", "2026-01-01")),
    ("leap day", "2024-02-29T10:00", "Europe/Moscow", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;COUNT=3", [], ("2024-01-01", "2037-01-01")),
    ("yearly anniversary", "2024-03-08T00:00", "Europe/Moscow", "FREQ=YEARLY", [], ("2024-01-01", "2028-01-01")),
    ("yearly months", "2025-01-10T10:00", "Europe/Moscow", "FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=10;COUNT=4", [], ("2025-01-01", "2028-01-01")),
    ("yearly first monday of march", "2025-03-03T10:00", "Europe/Moscow", "FREQ=YEARLY;BYMONTH=3;BYDAY=1MO;COUNT=3", [], ("2025-01-01", "2028-01-01")),
    ("monthly weekdays of a month", "2025-05-05T10:00", "Europe/Moscow", "FREQ=MONTHLY;BYMONTH=5;BYDAY=MO;COUNT=5", [], ("2025-01-01", "2027-01-01")),
    ("count with an exception", "2025-01-06T09:00", "Europe/Moscow", "FREQ=DAILY;COUNT=5", ["2025-01-08T09:00"], ("2025-01-01", "2025-02-01")),
    ("weekly with exceptions", "2025-01-06T09:00", "Europe/Moscow", "FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6", ["2025-01-08T09:00", "2025-01-13T09:00"], ("2025-01-01", "2025-02-01")),
    ("berlin call over summer time", "2025-03-17T10:00", "Europe/Berlin", "FREQ=WEEKLY;BYDAY=MO", [], ("2025-03-01", "2025-04-15")),
    ("berlin call back to winter", "2025-10-20T10:00", "Europe/Berlin", "FREQ=WEEKLY;BYDAY=MO;COUNT=3", [], ("2025-10-01", "2025-12-01")),
    ("window inside a long series", "2024-01-01T09:00", "Europe/Moscow", "FREQ=DAILY;COUNT=999999999", [], ("2025-06-10", "2025-06-13")),
    ("daily by weekday filter", "2025-01-04T08:00", "Europe/Moscow", "FREQ=DAILY;BYDAY=SA,SU;COUNT=4", [], ("2025-01-01", "2025-02-01")),
    ("monthly last weekday", "2025-01-31T18:00", "Europe/Moscow", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=6", [], ("2025-01-01", "2026-01-01")),
    ("monthly first weekday from mid-month", "2025-01-15T09:00", "Europe/Moscow", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1;COUNT=4", [], ("2025-01-01", "2026-01-01")),
    ("monthly second and second-to-last weekday", "2025-01-02T09:00", "Europe/Moscow", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=2,-2;COUNT=6", [], ("2025-01-01", "2026-01-01")),
    ("weekly last of three days", "2025-01-06T10:00", "Europe/Moscow", "FREQ=WEEKLY;BYDAY=MO,WE,FR;BYSETPOS=-1;COUNT=4", [], ("2025-01-01", "2025-03-01")),
    ("yearly last day of a quarter month", "2025-03-31T12:00", "Europe/Moscow", "FREQ=YEARLY;BYMONTH=3,6,9,12;BYMONTHDAY=-1;BYSETPOS=-1;COUNT=3", [], ("2025-01-01", "2029-01-01")),
    ("a position past the period's days", "2025-02-03T09:00", "Europe/Moscow", "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=5;COUNT=3", [], ("2025-01-01", "2027-01-01")),
    ("daily date until", "2027-01-05T08:00", "Europe/Moscow", "FREQ=DAILY;INTERVAL=3;UNTIL=20270120", [], ("2027-01-01", "2027-02-01")),
    ("berlin weekly date until", "2025-03-24T23:30", "Europe/Berlin", "FREQ=WEEKLY;BYDAY=MO;UNTIL=20250407", [], ("2025-03-01", "2025-05-01")),
    ("weekly wall-time until", "2025-01-07T11:00", "Europe/Moscow", "FREQ=WEEKLY;BYDAY=TU;UNTIL=20250204T110000", [], ("2025-01-01", "2025-03-01")),
]

DATE_UNTIL = re.compile(r"UNTIL=(\d{8})(?=;|$)")
WALL_UNTIL = re.compile(r"UNTIL=(\d{8}T\d{6})(?=;|$)")


def stand_reading(rule, zone):
    """The rule with its UNTIL as the stand reads it, in UTC, which dateutil needs beside a start in
    a zone: a date alone is that whole day in the series' zone (RFC 5545's inclusive bound; dateutil
    would stop at its midnight), a wall time without "Z" is the series' own."""
    tz = ZoneInfo(zone)

    def whole_day(match):
        day = datetime.strptime(match.group(1), "%Y%m%d").replace(hour=23, minute=59, second=59, tzinfo=tz)
        return "UNTIL=" + day.astimezone(timezone.utc).strftime("%Y%m%dT%H%M%SZ")

    def wall_time(match):
        at = datetime.strptime(match.group(1), "%Y%m%dT%H%M%S").replace(tzinfo=tz)
        return "UNTIL=" + at.astimezone(timezone.utc).strftime("%Y%m%dT%H%M%SZ")

    return WALL_UNTIL.sub(wall_time, DATE_UNTIL.sub(whole_day, rule))


def utc_text(value):
    return value.astimezone(timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def expand(start, zone, rule, exceptions, window):
    tz = ZoneInfo(zone)
    first = datetime.fromisoformat(start).replace(tzinfo=tz)
    low = datetime.fromisoformat(window[0]).replace(tzinfo=timezone.utc)
    high = datetime.fromisoformat(window[1]).replace(tzinfo=timezone.utc)
    skipped = {datetime.fromisoformat(e).replace(tzinfo=tz) for e in exceptions}
    starts = []
    for occurrence in rrulestr(stand_reading(rule, zone), dtstart=first):
        if occurrence >= high:
            break
        if occurrence >= low and occurrence not in skipped:
            starts.append(utc_text(occurrence))
    return starts


def main():
    cases = []
    for name, start, zone, rule, exceptions, window in CASES:
        tz = ZoneInfo(zone)
        cases.append({
            "name": name,
            "start": start,
            "zone": zone,
            "rule": rule,
            "except": [utc_text(datetime.fromisoformat(e).replace(tzinfo=tz)) for e in exceptions],
            "from": window[0] + "T00:00:00Z",
            "to": window[1] + "T00:00:00Z",
            "starts": expand(start, zone, rule, exceptions, window),
        })
    json.dump({"cases": cases}, sys.stdout, ensure_ascii=False, indent=1)
    print()


if __name__ == "__main__":
    main()
