#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ source of the project that a built
# tree compiles (Qt's generated moc, qrc and qmlcache sources excepted), all cores at once. Fails
# on any finding but the functions listed in scripts/tidy_allowed.txt, and on a line of that list
# that matches no finding any more, so that the list only shrinks.
# Usage: scripts/tidy.sh BUILD_DIR   (configured and built: generated headers must exist)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:?usage: scripts/tidy.sh BUILD_DIR}" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "no compile_commands.json in $build_dir: configure and build it first" >&2
  exit 2
fi
if ! command -v run-clang-tidy-14 >/dev/null 2>&1; then
  echo "run-clang-tidy-14 not found: install the Debian package clang-tidy-14 (scripts/setup.sh does)" >&2
  exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The sources under the project folder, the build tree's own excepted (a Python regex).
sources="^(?!$build_dir/)$here/"
# The compile commands are GCC's: clang warns on the GCC-only flags, and -Werror would make
# errors of warnings that the checks leave out.
status=0
run-clang-tidy-14 -p "$build_dir" -j "$jobs" -quiet -clang-tidy-binary clang-tidy-14 \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error "$sources" >"$log" 2>&1 || status=$?

python3 - "$here" "$log" "$status" "$here/scripts/tidy_allowed.txt" <<'EOF'
import re
import sys

root, log_path, status, allowed_path = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
diagnostic = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([\w.,-]+)\]$")
test_macro = re.compile(r"^\s*(?:TYPED_)?TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)")
short_checks = {
    "readability-function-size": "size",
    "readability-function-cognitive-complexity": "complexity",
}


def function_name(path, line, message):
    """The function a size finding is about: a test body as Suite.Name, any lambda as lambda."""
    if message.startswith("lambda "):
        return "lambda"
    named = re.match(r"function '([^']*)'", message)
    if not named:
        return None
    if named.group(1) == "TestBody":
        try:
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read().splitlines()
            test = test_macro.match(text[line - 1])
            if test:
                return f"{test.group(1)}.{test.group(2)}"
        except (OSError, IndexError):
            pass
    return named.group(1)


with open(log_path, encoding="utf-8", errors="replace") as log:
    lines = [re.sub(r"\x1b\[[0-9;]*m", "", line.rstrip("\n")) for line in log]

findings = {}
for line in lines:
    match = diagnostic.match(line)
    if not match:
        continue
    path, row, column, _, message, checks = match.groups()
    check = checks.split(",")[0]
    relative = path[len(root) + 1:] if path.startswith(root + "/") else path
    findings[(relative, int(row), int(column), check)] = (message, function_name(path, int(row), message))

allowed = {}
with open(allowed_path, encoding="utf-8") as listing:
    for number, entry in enumerate(listing, 1):
        words = entry.split("#", 1)[0].split()
        if not words:
            continue
        if len(words) != 3 or words[2] not in short_checks.values():
            print(f"{allowed_path}:{number}: expected: SOURCE FUNCTION size|complexity")
            sys.exit(1)
        allowed[tuple(words)] = number

used = set()
left = []
for (path, row, column, check), (message, function) in sorted(findings.items()):
    key = (path, function, short_checks.get(check, ""))
    if key in allowed:
        used.add(key)
    else:
        left.append(f"{path}:{row}:{column}: {message} [{check}]")
stale = sorted((number, key) for key, number in allowed.items() if key not in used)

for finding in left:
    print(finding)
for number, (path, function, check) in stale:
    print(f"scripts/tidy_allowed.txt:{number}: {function} in {path} is within the {check} threshold "
          "now: delete the line")
if status != 0 and not left:
    # clang-tidy itself failed (a source it cannot parse is reported as an error finding above).
    print("\n".join(lines[-40:]))
    print(f"clang-tidy failed (exit status {status})")
    sys.exit(1)
if left or stale:
    print(f"clang-tidy: {len(left)} finding(s), {len(stale)} line(s) of scripts/tidy_allowed.txt to delete")
    sys.exit(1)
print(f"clang-tidy: no findings beyond the {len(used)} allowed in scripts/tidy_allowed.txt")
EOF
