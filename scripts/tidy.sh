#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ source of the project that a built
# tree compiles (Qt's generated moc, qrc and qmlcache sources excepted), on all cores. Fails on
# any finding but the functions listed in scripts/tidy_allowed.txt, and on a line of that list
# that matches no finding any more, so that the list only shrinks.
# Each source's findings are kept in BUILD_DIR/tidy-cache under a hash of its compile command,
# its text and the text of every header it included (Ninja's record), the checks and the
# clang-tidy version: a run checks again only the sources that one of those changed for.
# Usage: scripts/tidy.sh BUILD_DIR   (configured and built with Ninja: the generated headers and
# the record of included headers must exist)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${1:?usage: scripts/tidy.sh BUILD_DIR}" && pwd)

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "no compile_commands.json in $build_dir: configure and build it first" >&2
  exit 2
fi
if ! command -v clang-tidy-14 >/dev/null 2>&1; then
  echo "clang-tidy-14 not found: install the Debian package clang-tidy-14 (scripts/setup.sh does)" >&2
  exit 2
fi

exec python3 - "$here" "$build_dir" "$(nproc 2>/dev/null || echo 2)" <<'EOF'
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

root, build_dir, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
allowed_path = os.path.join(root, "scripts", "tidy_allowed.txt")
cache_dir = os.path.join(build_dir, "tidy-cache")
# The compile commands are GCC's: clang warns on the GCC-only flags, and -Werror would make
# errors of warnings that the checks leave out.
tidy = ["clang-tidy-14", "-p", build_dir, "--quiet",
        "--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-error"]
diagnostic = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([\w.,-]+)\]$")
test_macro = re.compile(r"^\s*(?:TYPED_)?TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)")
short_checks = {
    "readability-function-size": "size",
    "readability-function-cognitive-complexity": "complexity",
}

# The project's sources that the build compiles, the build tree's own (generated) excepted.
with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as database:
    entries = [entry for entry in json.load(database)
               if entry["file"].startswith(root + "/") and not entry["file"].startswith(build_dir + "/")]

# The headers each object included, from Ninja's record (none for another generator).
included = {}
try:
    record = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True)
    recorded = record.stdout.splitlines() if record.returncode == 0 else []
except OSError:
    recorded = []
target = None
for line in recorded:
    if line and not line.startswith(" "):
        target = line.split(": #deps", 1)[0] if "(VALID)" in line else None
        if target is not None:
            included[target] = []
    elif line.strip() and target is not None:
        included[target].append(line.strip())

digests = {}


def digest_of(path):
    if path not in digests:
        try:
            with open(os.path.join(build_dir, path), "rb") as data:
                digests[path] = hashlib.sha256(data.read()).hexdigest()
        except OSError:
            digests[path] = "missing"
    return digests[path]


version = subprocess.run(["clang-tidy-14", "--version"], capture_output=True, text=True).stdout
# The .clang-tidy files that apply: in the sources' folders and the folders above them.
folders = set()
for entry in entries:
    folder = os.path.dirname(entry["file"])
    while folder.startswith(root) and folder not in folders:
        folders.add(folder)
        folder = os.path.dirname(folder)
configs = "".join(folder + digest_of(os.path.join(folder, ".clang-tidy")) for folder in sorted(folders))


def cache_key(entry):
    """None when the headers the source included are not on record."""
    words = entry.get("arguments") or shlex.split(entry["command"])
    output = words[words.index("-o") + 1] if "-o" in words else None
    headers = included.get(output)
    if not headers:
        return None
    text = version + configs + entry["command"] + entry["file"] + digest_of(entry["file"])
    text += "".join(path + digest_of(path) for path in headers)
    return hashlib.sha256(text.encode()).hexdigest()


def check(entry):
    key = cache_key(entry)
    stored = os.path.join(cache_dir, key) if key else None
    if stored and os.path.exists(stored):
        with open(stored, encoding="utf-8") as cached:
            return 0, cached.read(), True
    run = subprocess.run(tidy + [entry["file"]], capture_output=True, text=True)
    if stored and run.returncode == 0:
        os.makedirs(cache_dir, exist_ok=True)
        with open(stored + ".new", "w", encoding="utf-8") as fresh:
            fresh.write(run.stdout)
        os.replace(stored + ".new", stored)
    return run.returncode, run.stdout + run.stderr, False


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


with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    results = list(pool.map(check, entries))

findings = {}
failures = []
for entry, (status, output, _) in zip(entries, results):
    found = False
    for line in output.splitlines():
        match = diagnostic.match(line)
        if not match:
            continue
        found = True
        path, row, column, _, message, checks = match.groups()
        relative = path[len(root) + 1:] if path.startswith(root + "/") else path
        findings[(relative, int(row), int(column), checks.split(",")[0])] = (
            message, function_name(path, int(row), message))
    if status != 0 and not found:
        failures.append(f"clang-tidy failed on {entry['file']} (exit status {status}):\n{output}")

allowed = {}
with open(allowed_path, encoding="utf-8") as listing:
    for number, entry in enumerate(listing, 1):
        words = entry.split("#", 1)[0].split()
        if not words:
            continue
        if len(words) != 3 or words[2] not in short_checks.values():
            print(f"scripts/tidy_allowed.txt:{number}: expected: SOURCE FUNCTION size|complexity")
            sys.exit(1)
        allowed[tuple(words)] = number

used = set()
left = []
for (path, row, column, check_name), (message, function) in sorted(findings.items()):
    key = (path, function, short_checks.get(check_name, ""))
    if key in allowed:
        used.add(key)
    else:
        left.append(f"{path}:{row}:{column}: {message} [{check_name}]")
stale = sorted((number, key) for key, number in allowed.items() if key not in used)

for failure in failures:
    print(failure)
for finding in left:
    print(finding)
for number, (path, function, check_name) in stale:
    print(f"scripts/tidy_allowed.txt:{number}: {function} in {path} is within the {check_name} threshold "
          "now: delete the line")
checked = sum(1 for _, _, cached in results if not cached)
summary = f"clang-tidy: {len(entries)} sources, {checked} checked now and {len(entries) - checked} unchanged"
if failures or left or stale:
    print(f"{summary}; {len(left)} finding(s), {len(stale)} line(s) of scripts/tidy_allowed.txt to delete")
    sys.exit(1)
print(f"{summary}; no findings beyond the {len(used)} allowed in scripts/tidy_allowed.txt")
EOF
