#!/usr/bin/env python3
"""Prints where a test run's time went: the build's and the suite's minutes and the slowest
tests, from ctest's JUnit report. Usage: test-times.py BUILD_SECONDS SUITE_SECONDS [JUNIT] [N]"""
import sys
import xml.etree.ElementTree as ET


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, suite = (float(a) for a in sys.argv[1:3])
    junit = sys.argv[3] if len(sys.argv) > 3 else ''
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    tests = []
    if junit:
        try:
            for case in ET.parse(junit).getroot().iter('testcase'):
                tests.append((float(case.get('time') or 0), case.get('name') or '?',
                              case.get('status') or ''))
        except (OSError, ET.ParseError) as error:
            print(f'==== no test times: {error}')
    print(f'==== time: build {build / 60:.1f} min, suite {suite / 60:.1f} min'
          + (f' ({len(tests)} tests, {sum(t for t, _, _ in tests) / 60:.1f} min of test time)' if tests else ''))
    if tests:
        print(f'==== the {min(count, len(tests))} slowest tests:')
        for seconds, name, status in sorted(tests, reverse=True)[:count]:
            mark = '' if status in ('run', '') else f'  ({status})'
            print(f'  {seconds:7.1f} s  {name}{mark}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
