#!/usr/bin/env python3
"""Renames members of one class throughout the tree, by symbol, not by text.

    tools/rename_members.py tools/renames/TImageEditorForm.txt [-p build] [-j 4] [--dry-run]

The mapping file names the class and lists its renames, one a line:

    # comments and blank lines are ignored
    class TImageEditorForm
    Image1 EditorPicture          # a data member or a member function
    ::PopupMenu1Popup PicturePopupMenuStates   # a free function, by its qualified name
    object Panel2 ToolPanel       # a "Panel2" string literal (an object name)
    in editor/tools/MenuStates.cpp   # a file where the object lines apply too

Each member is renamed with clang-rename-14, which resolves every use to its
declaration: `Image1` of TImageEditorForm changes, `Image1` of any other class
stays. The compile database (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
gives each translation unit's flags; only units that mention an old name, or
include a header that does, are parsed. The replacements of all units are
merged (a header seen by many units gets each change once), checked against the
old text and applied. Files under the build folder are never written.

`object` lines replace the string literal "Old" by "New" in the files the
member renames touched and the files of `in` lines (object names looked up by
findChild or MenuItem).
Occurrences of the literal in other files are listed for review, as are the
old names still present in the touched files (members of other classes that
share the name, or uses the parser could not see).
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

import yaml

CLANG_RENAME = "clang-rename-14"


def read_mapping(path):
    cls, members, objects, extra = None, [], [], []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "class" and len(words) == 2:
                cls = words[1]
            elif words[0] == "in" and len(words) == 2:
                extra.append(words[1])
            elif words[0] == "object" and len(words) == 3:
                objects.append((words[1], words[2]))
            elif len(words) == 2:
                members.append((words[0], words[1]))
            else:
                sys.exit(f"{path}:{number}: cannot read '{line}'")
    if not cls:
        sys.exit(f"{path}: no 'class' line")
    for old, new in members + objects:
        if not re.fullmatch(r"[A-Za-z_]\w*", new) or not re.fullmatch(r"(::)?[A-Za-z_]\w*(::\w+)*", old):
            sys.exit(f"{path}: '{new}' is not an identifier")
    olds = [o for o, _ in members]
    if len(set(olds)) != len(olds):
        sys.exit(f"{path}: an old name is listed twice")
    return cls, members, objects, extra


def source_files(root, build):
    out = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=root, capture_output=True, text=True, check=True)
    return [os.path.join(root, p) for p in out.stdout.split() if not os.path.abspath(os.path.join(root, p)).startswith(build)]


def mentions(path, pattern):
    with open(path, encoding="utf-8", errors="replace") as f:
        return bool(pattern.search(f.read()))


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def include_closures(root, files):
    """Each file's set of repository files it includes, directly or not, itself among them."""
    direct = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            names = INCLUDE.findall(f.read())
        found = set()
        for name in names:
            for base in (root, os.path.dirname(path)):
                candidate = os.path.abspath(os.path.join(base, name))
                if candidate in direct or os.path.exists(candidate):
                    found.add(candidate)
                    break
        direct[path] = found
    closures = {}

    def closure(path, seen):
        if path in closures:
            return closures[path]
        seen.add(path)
        out = {path}
        for child in direct.get(path, ()):
            if child not in seen:
                out |= closure(child, seen)
        return out

    for path in files:
        closures[path] = closure(path, set())
    return closures


def declaring_headers(files, cls, members):
    """The headers that declare the class, and those that declare the free functions."""
    patterns = [re.compile(r"\b(class|struct)\s+" + re.escape(cls) + r"\b[^;]*\{")]
    patterns += [re.compile(r"^\w[\w:<>, *&]*\s" + re.escape(o[2:]) + r"\s*\(", re.M)
                 for o, _ in members if o.startswith("::")]
    headers = set()
    for path in files:
        if path.endswith(".h"):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if any(p.search(text) for p in patterns):
                headers.add(path)
    return headers


def units_to_parse(root, build, database, pattern, cls, members):
    """Units that can see the class and mention an old name themselves or in a header
    they include (that header seeing the class too), and one unit for each declaring header."""
    files = [os.path.abspath(p) for p in source_files(root, build)]
    closures = include_closures(root, files)
    declaring = declaring_headers(files, cls, members)
    if not declaring:
        sys.exit(f"no header declares {cls}")
    # A new name the class already sees (its own member, a base's, a type) would be shadowed or clash.
    taken = set()
    for header in declaring:
        for path in closures[header]:
            with open(path, encoding="utf-8", errors="replace") as f:
                taken |= set(re.findall(r"\b[A-Za-z_]\w*\b", f.read()))
    clashes = sorted({n for _, n in members} & taken)
    if clashes:
        sys.exit(f"{cls}: already in use where the class is declared: {', '.join(clashes)}")
    sees = {p for p in files if closures[p] & declaring}
    relevant = {p for p in sees if mentions(p, pattern)}
    units, covered = [], set()
    for entry in database:
        path = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(build) or path not in closures:
            continue
        if closures[path] & (relevant - declaring) or not (closures[path] & declaring) <= covered:
            units.append(entry)
            covered |= closures[path] & declaring
    return units


def rename_unit(entry, build, pairs_file, workdir):
    path = entry["file"]
    fixes = os.path.join(workdir, f"{abs(hash(path))}.yaml")
    cmd = [CLANG_RENAME, "-p", build, "--force", f"--input={pairs_file}", f"--export-fixes={fixes}", path]
    run = subprocess.run(cmd, capture_output=True, text=True)
    errors = [l for l in run.stderr.splitlines() if ": error:" in l]
    if run.returncode != 0 or errors:
        return path, None, run.stderr
    if not os.path.exists(fixes):
        return path, [], ""
    with open(fixes, encoding="utf-8") as f:
        data = yaml.safe_load(f) or {}
    return path, data.get("Replacements") or [], ""


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("mapping")
    ap.add_argument("-p", dest="build", default="build", help="build folder with compile_commands.json")
    ap.add_argument("-j", dest="jobs", type=int, default=4)
    ap.add_argument("--dry-run", action="store_true", help="list the changes, write nothing")
    args = ap.parse_args()

    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True).stdout.strip()
    build = os.path.abspath(args.build)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)
    cls, members, objects, extra = read_mapping(args.mapping)
    if not members and not objects:
        return
    old_names = {o.lstrip(":"): n for o, n in members}
    pattern = re.compile(r"\b(" + "|".join(map(re.escape, old_names)) + r")\b") if members else None

    touched = set()
    if members:
        units = units_to_parse(root, build, database, pattern, cls, members)
        print(f"{cls}: {len(members)} names, parsing {len(units)} units", file=sys.stderr)
        with tempfile.TemporaryDirectory() as workdir:
            pairs_file = os.path.join(workdir, "pairs.yaml")
            with open(pairs_file, "w", encoding="utf-8") as f:
                yaml.safe_dump([{"QualifiedName": o[2:] if o.startswith("::") else f"{cls}::{o}", "NewName": n}
                                for o, n in members], f)
            replacements = {}
            failed = False
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                for path, found, stderr in pool.map(lambda e: rename_unit(e, build, pairs_file, workdir), units):
                    if found is None:
                        print(f"failed on {path}:\n{stderr}", file=sys.stderr)
                        failed = True
                        continue
                    for r in found:
                        file = os.path.abspath(r["FilePath"])
                        if file.startswith(build) or not file.startswith(root):
                            continue
                        key = (file, r["Offset"], r["Length"])
                        if replacements.get(key, r["ReplacementText"]) != r["ReplacementText"]:
                            sys.exit(f"conflicting replacements at {key}")
                        replacements[key] = r["ReplacementText"]
            if failed:
                sys.exit("nothing written: a unit did not parse")
        by_file = {}
        for (file, offset, length), text in replacements.items():
            by_file.setdefault(file, []).append((offset, length, text))
        for file, changes in sorted(by_file.items()):
            with open(file, "rb") as f:
                data = f.read()
            for offset, length, text in sorted(changes, reverse=True):
                old = data[offset:offset + length].decode()
                if old_names.get(old) != text:
                    sys.exit(f"{file}@{offset}: '{old}' is not an old name of '{text}'")
                data = data[:offset] + text.encode() + data[offset + length:]
            print(f"  {os.path.relpath(file, root)}: {len(changes)}", file=sys.stderr)
            touched.add(file)
            if not args.dry_run:
                with open(file, "wb") as f:
                    f.write(data)

    touched |= {os.path.abspath(os.path.join(root, p)) for p in extra}
    for old, new in objects:
        literal = re.compile(r'"' + re.escape(old) + r'"')
        for file in sorted(touched):
            with open(file, encoding="utf-8") as f:
                text = f.read()
            text, count = literal.subn(f'"{new}"', text)
            if count:
                print(f'  {os.path.relpath(file, root)}: "{old}" -> "{new}" x{count}', file=sys.stderr)
                if not args.dry_run:
                    with open(file, "w", encoding="utf-8") as f:
                        f.write(text)
        for file in source_files(root, build):
            if os.path.abspath(file) not in touched and mentions(file, literal):
                print(f'  review: "{old}" also in {os.path.relpath(file, root)}', file=sys.stderr)

    if pattern:
        for file in sorted(touched):
            with open(file, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if pattern.search(line):
                        print(f"  left: {os.path.relpath(file, root)}:{number}: {line.strip()}", file=sys.stderr)


if __name__ == "__main__":
    main()
