#!/usr/bin/env python3
"""Plants co_await forms in a temporary tree and checks which lines the check names."""

import os
import subprocess
import sys
import tempfile

# (source line, whether the check must name it)
LINES = [
    ("auto sending = transport.send(std::move(request));", False),
    ("const HttpReply reply = co_await std::move(sending);", False),
    ("co_await awaiter;", False),
    ("results.push_back(co_await std::move(m_running.task));", False),
    ("if (!co_await this->ready) co_return;", False),
    ('log("co_await f()"); // co_await g()', False),
    ("const auto reply = co_await transport.send(request);", True),
    ("co_await qCoro(reply).waitForFinished();", True),
    ("co_await load({.force = true});", True),
    ("x = c ? co_await a : co_await b;", True),
    ("co_await", True),  # its operand is the lambda on the next line
    ("    [&]() -> QCoro::Task<void> { co_return; }();", False),
]


def main(script):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "app", "stores"))
        path = os.path.join(root, "app", "stores", "planted.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(line for line, _ in LINES) + "\n")
        run = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
    named = {int(line.split(":")[1]) for line in run.stdout.splitlines() if line.startswith("app/stores/planted.cpp:")}
    expected = {number for number, (_, bad) in enumerate(LINES, start=1) if bad}
    if run.returncode == 0 or named != expected:
        print(run.stdout, run.stderr)
        print(f"expected lines {sorted(expected)} to be named, got {sorted(named)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
