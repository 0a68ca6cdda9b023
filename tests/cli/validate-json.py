#!/usr/bin/env python3
"""Holds every JSON document tolvane-config printed in the tests to the published schema.

Usage: validate-json.py SCHEMA DIRECTORY [--require-commands]
       validate-json.py SCHEMA --examples DOCUMENT.md

Each file in DIRECTORY is one run of the program the tests captured: its first line the
program's arguments as a JSON array, the rest what it printed on standard output with --json.
Every such output must be one JSON document that the schema takes, and an empty DIRECTORY
fails, so that a capture that broke cannot pass for a check. With --require-commands,
the documents must also cover every command, a run on several ports and a stopped run, so that
a suite that stopped capturing cannot pass for one that checked everything. With --examples,
every ```json block of the document that follows a command line ("$ tolvane-config ...") is
held to the schema instead, so that the document and the schema say one thing.
"""
import json
import pathlib
import sys

import jsonschema


def kinds(document):
    """The kinds of run a document shows: its command, and whether it was several ports or
    stopped."""
    found = {document.get("command")}
    if "status" in document and "ports" in document:
        found.add("several ports")
    runs = [document] + [port.get("result") or {} for port in document.get("ports", [])
                         if isinstance(port, dict)]
    if any(isinstance(run, dict) and run.get("result") == "stopped" for run in runs):
        found.add("stopped")
    return found


def examples(markdown):
    """(command line, JSON text) of every ```json block after a "$ tolvane-config" line."""
    found, command, block = [], None, None
    for line in markdown.read_text().splitlines():
        if block is not None:
            if line == "```":
                if command:
                    found.append((command, "\n".join(block)))
                block, command = None, None
            else:
                block.append(line)
        elif line.startswith("$ tolvane-config "):
            command = line[2:]
        elif line == "```json":
            block = []
    return found


def check_examples(validator, markdown):
    failures = []
    shown = examples(markdown)
    for command, text in shown:
        for problem in validator.iter_errors(json.loads(text)):
            where = "/".join(str(part) for part in problem.absolute_path) or "(document)"
            failures.append(f"{command}: {where}: {problem.message}")
    if not shown:
        failures.append(f"{markdown} shows no example")
    for failure in failures:
        print(failure)
    print(f"{len(shown)} examples of {markdown.name} checked, {len(failures)} problems")
    return 1 if failures else 0


def main():
    schema_path = pathlib.Path(sys.argv[1])
    if sys.argv[2] == "--examples":
        schema = json.loads(schema_path.read_text())
        jsonschema.Draft202012Validator.check_schema(schema)
        return check_examples(jsonschema.Draft202012Validator(schema), pathlib.Path(sys.argv[3]))
    directory = pathlib.Path(sys.argv[2])
    require = "--require-commands" in sys.argv[3:]
    schema = json.loads(schema_path.read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures, seen, count = [], set(), 0
    for path in sorted(directory.glob("*.txt")) if directory.is_dir() else []:
        args, _, output = path.read_text(encoding="utf-8", errors="replace").partition("\n")
        count += 1
        try:
            document = json.loads(output)
        except json.JSONDecodeError as error:
            failures.append(f"{args}: not one JSON document ({error})")
            continue
        problems = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
        for problem in problems:
            where = "/".join(str(part) for part in problem.absolute_path) or "(document)"
            failures.append(f"{args}: {where}: {problem.message}")
        if isinstance(document, dict):
            seen |= kinds(document)
    wanted = {"ports", "detect", "read", "save", "set", "apply", "verify", "several ports",
              "stopped"}
    if count == 0:
        failures.append(f"no document in {directory}: nothing was captured to check")
    if require and not wanted <= seen:
        failures.append("no document of: " + ", ".join(sorted(wanted - seen)))
    for failure in failures:
        print(failure)
    print(f"{count} documents checked against {schema_path.name}, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
