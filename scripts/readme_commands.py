#!/usr/bin/env python3
"""Runs every command block of the README, so that each works as written.

  readme_commands.py README BUILD_DIR

- A ```sh block of make commands alone is run as a dry run (make -n), from
  the repository: the suite runs inside `make test`, and the real thing would
  build and test again. A dry run still fails on a target or a variable that
  the Makefile does not have.
- Any other ```sh block runs in bash from a scratch folder laid out as the
  repository is for it: a copy of examples/ and `build` standing for BUILD_DIR.
- An ```igor block is typed into that build's xophost in the copy of
  examples/, as Igor's command line would take it.
A block fails on a non-zero exit status or on anything written to standard
error. Prints one line per block; exits 1 if any failed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# A fence may be indented, as inside a list item; so is its body.
FENCE = re.compile(r"^( *)```(\w*)\n(.*?)^\1```$", re.S | re.M)


def blocks(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    for match in FENCE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        indent = len(match.group(1))
        body = "".join(l[indent:] for l in match.group(3).splitlines(True))
        yield line, match.group(2), body


def make_only(body):
    lines = [l for l in body.splitlines() if l.strip()]
    return bool(lines) and all(l.startswith("make ") for l in lines)


# The suite may run under make, whose settings are no part of the README's commands.
ENVIRONMENT = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MAKELEVEL", "MFLAGS")}


def run(command, cwd, given=None):
    done = subprocess.run(command, cwd=cwd, input=given, capture_output=True, text=True,
                          env=ENVIRONMENT)
    problem = None
    if done.returncode != 0:
        problem = "exit status %d" % done.returncode
    elif done.stderr:
        problem = "standard error"
    return problem, done.stdout + done.stderr


def main():
    readme, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    repository = os.path.dirname(readme)
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copytree(os.path.join(repository, "examples"), os.path.join(scratch, "examples"))
        os.symlink(build, os.path.join(scratch, "build"))
        examples = os.path.join(scratch, "examples")
        for line, kind, body in blocks(readme):
            if kind == "sh" and make_only(body):
                how = "dry run"
                problem, output = None, ""
                for command in body.split("\n"):
                    if command.strip() and problem is None:
                        problem, output = run(["make", "-n"] + command.split()[1:], repository)
            elif kind == "sh":
                how = "run"
                problem, output = run(["bash", "-e", "-c", body], scratch)
            elif kind == "igor":
                how = "run through xophost"
                problem, output = run([os.path.join(build, "xophost"), "-"], examples, body)
            else:
                continue
            print("%s:%d: %s block, %s: %s" % (os.path.basename(readme), line, kind, how, problem or "ok"))
            if problem:
                failed = 1
                print("\n".join(output.splitlines()[-40:]))
    return failed


if __name__ == "__main__":
    sys.exit(main())
