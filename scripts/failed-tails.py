#!/usr/bin/env python3
"""Prints the last lines of each failed test's output from ctest's log."""
import sys

TAIL = 25


def outputs(log_path):
    """Yields (name, lines of output) for every test in the log."""
    name, lines, inside = None, [], False
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for raw in log:
            line = raw.rstrip("\n")
            if not inside and " Test: " in line and line.split(" Test: ", 1)[0].replace("/", "").isdigit():
                name, lines = line.split(" Test: ", 1)[1], []
            elif name and line == "Output:":
                inside, lines = None, []
            elif inside is None:
                inside = True  # the dashes under "Output:"
            elif inside and line.endswith("<end of output>"):
                head = line[: -len("<end of output>")]
                if head:
                    lines.append(head)
                yield name, lines
                name, inside = None, False
            elif inside:
                lines.append(line)


def main():
    log_path, failed_path = sys.argv[1], sys.argv[2]
    try:
        with open(failed_path, encoding="utf-8", errors="replace") as failed:
            names = {line.strip().split(":", 1)[-1] for line in failed if line.strip()}
        found = {name: lines for name, lines in outputs(log_path) if name in names}
    except OSError as error:
        print(f"no ctest log to read: {error}")
        return 0
    for name in sorted(names):
        print(f"==== the last lines of {name}")
        for line in found.get(name, ["(no output in the log)"])[-TAIL:]:
            print("    " + line[:300])
    return 0


if __name__ == "__main__":
    sys.exit(main())
