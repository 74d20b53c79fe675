#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ source of the project that a built
# tree compiles (Qt's generated moc, qrc and qmlcache sources excepted), on all cores. Fails on
# any finding but the functions listed in scripts/tidy_allowed.txt, and on a line of that list
# that matches no finding any more, so that the list only shrinks.
# Several trees may be given: a source that an earlier tree compiles is checked there alone, so
# `scripts/tidy.sh build build/web` adds the web's own sources (web/) to the native tree's. An
# emscripten tree's commands run em++, which clang-tidy cannot: they are checked as clang++-14 with
# emscripten's own flags (`em++ --cflags`: the WebAssembly target, its sysroot and include folders,
# its defines), so the web's sources are read against the headers they are built with.
# Each source's findings are kept in BUILD_DIR/tidy-cache under a hash of its compile command,
# its text and the text of every header it included (Ninja's record), the checks and the
# clang-tidy version: a run checks again only the sources that one of those changed for.
# Usage: scripts/tidy.sh BUILD_DIR [MORE_BUILD_DIRS...]   (each configured and built with Ninja:
# the generated headers and the record of included headers must exist)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -eq 0 ]; then
  echo "usage: scripts/tidy.sh BUILD_DIR [MORE_BUILD_DIRS...]" >&2
  exit 2
fi
build_dirs=()
for dir in "$@"; do
  build_dirs+=("$(cd "$dir" && pwd)")
  if [ ! -f "${build_dirs[-1]}/compile_commands.json" ]; then
    echo "no compile_commands.json in ${build_dirs[-1]}: configure and build it first" >&2
    exit 2
  fi
done
if ! command -v clang-tidy-14 >/dev/null 2>&1; then
  echo "clang-tidy-14 not found: install the Debian package clang-tidy-14 (scripts/setup.sh does)" >&2
  exit 2
fi

exec python3 - "$here" "$(nproc 2>/dev/null || echo 2)" "${build_dirs[@]}" <<'EOF'
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

root, jobs, build_dirs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
allowed_path = os.path.join(root, "scripts", "tidy_allowed.txt")
# The native compile commands are GCC's: clang warns on the GCC-only flags, and -Werror would
# make errors of warnings that the checks leave out.
tidy_options = ["--quiet", "--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-error"]
diagnostic = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([\w.,-]+)\]$")
test_macro = re.compile(r"^\s*(?:TYPED_)?TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)")
short_checks = {
    "readability-function-size": "size",
    "readability-function-cognitive-complexity": "complexity",
}


def emscripten_flags(compiler):
    """What em++ adds to clang's command line for a compile, less its backend options (-mllvm)
    and -fignore-exceptions, which the builds' -fexceptions overrides."""
    words = shlex.split(subprocess.run([compiler, "--cflags"], capture_output=True, text=True, check=True).stdout)
    flags = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-mllvm":
            skip = True
        elif word != "-fignore-exceptions":
            flags.append(word)
    return flags


class Tree:
    """One build tree: its compile commands for the sources no earlier tree compiles, the headers
    each object included, and its cache of findings."""

    def __init__(self, build_dir, checked_before):
        self.build_dir = build_dir
        self.cache_dir = os.path.join(build_dir, "tidy-cache")
        self.database_dir = build_dir
        with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as database:
            # The project's sources, the build tree's own (generated) excepted.
            self.entries = [entry for entry in json.load(database)
                            if entry["file"].startswith(root + "/") and not entry["file"].startswith(build_dir + "/")
                            and entry["file"] not in checked_before]
        self.included = self.headers_on_record()
        compiler = self.words(self.entries[0])[0] if self.entries else ""
        if os.path.basename(compiler) in ("em++", "emcc"):
            self.as_clang(emscripten_flags(compiler))

    @staticmethod
    def words(entry):
        return entry.get("arguments") or shlex.split(entry["command"])

    def as_clang(self, flags):
        """The commands as clang++-14 runs them for em++, in a database of their own."""
        for entry in self.entries:
            entry["command"] = shlex.join(["clang++-14"] + flags + self.words(entry)[1:])
            entry.pop("arguments", None)
        self.database_dir = os.path.join(self.build_dir, "tidy-commands")
        os.makedirs(self.database_dir, exist_ok=True)
        with open(os.path.join(self.database_dir, "compile_commands.json.new"), "w", encoding="utf-8") as database:
            json.dump(self.entries, database, indent=1)
        os.replace(os.path.join(self.database_dir, "compile_commands.json.new"),
                   os.path.join(self.database_dir, "compile_commands.json"))

    def headers_on_record(self):
        """The headers each object included, from Ninja's record (none for another generator)."""
        included = {}
        try:
            record = subprocess.run(["ninja", "-C", self.build_dir, "-t", "deps"], capture_output=True, text=True)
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
        return included

    def digest_of(self, path):
        """Of a path as the record gives it: relative to the tree, or absolute."""
        return file_digest(os.path.join(self.build_dir, path))

    def cache_key(self, entry):
        """None when the headers the source included are not on record."""
        words = self.words(entry)
        output = words[words.index("-o") + 1] if "-o" in words else None
        headers = self.included.get(output)
        if not headers:
            return None
        text = version + configs_of(entry["file"]) + entry["command"] + entry["file"] + self.digest_of(entry["file"])
        text += "".join(path + self.digest_of(path) for path in headers)
        return hashlib.sha256(text.encode()).hexdigest()

    def check(self, entry):
        key = self.cache_key(entry)
        stored = os.path.join(self.cache_dir, key) if key else None
        if stored and os.path.exists(stored):
            with open(stored, encoding="utf-8") as cached:
                return 0, cached.read(), True
        run = subprocess.run(["clang-tidy-14", "-p", self.database_dir] + tidy_options + [entry["file"]],
                             capture_output=True, text=True)
        if stored and run.returncode == 0:
            os.makedirs(self.cache_dir, exist_ok=True)
            with open(stored + ".new", "w", encoding="utf-8") as fresh:
                fresh.write(run.stdout)
            os.replace(stored + ".new", stored)
        return run.returncode, run.stdout + run.stderr, False


file_digests = {}


def file_digest(path):
    if path not in file_digests:
        try:
            with open(path, "rb") as data:
                file_digests[path] = hashlib.sha256(data.read()).hexdigest()
        except OSError:
            file_digests[path] = "missing"
    return file_digests[path]


trees = []
checked_before = set()
for build_dir in build_dirs:
    trees.append(Tree(build_dir, checked_before))
    checked_before.update(entry["file"] for entry in trees[-1].entries)
jobs_to_run = [(tree, entry) for tree in trees for entry in tree.entries]

version = subprocess.run(["clang-tidy-14", "--version"], capture_output=True, text=True).stdout


def configs_of(source):
    """The .clang-tidy files that apply to a source: in its folder and the folders above it."""
    folder = os.path.dirname(source)
    text = ""
    while folder.startswith(root):
        text += folder + file_digest(os.path.join(folder, ".clang-tidy"))
        folder = os.path.dirname(folder)
    return text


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
    results = list(pool.map(lambda job: job[0].check(job[1]), jobs_to_run))

findings = {}
failures = []
for (_, entry), (status, output, _) in zip(jobs_to_run, results):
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
summary = f"clang-tidy: {len(jobs_to_run)} sources, {checked} checked now and {len(jobs_to_run) - checked} unchanged"
if failures or left or stale:
    print(f"{summary}; {len(left)} finding(s), {len(stale)} line(s) of scripts/tidy_allowed.txt to delete")
    sys.exit(1)
print(f"{summary}; no findings beyond the {len(used)} allowed in scripts/tidy_allowed.txt")
EOF
