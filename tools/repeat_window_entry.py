#!/usr/bin/env python3
"""Runs copies of a ctest entry side by side, each on an X server and a home
of its own, with a log of what the X server and the toolkit told the test
program of its windows (CHART_TRACE_WINDOWS), and keeps the logs and output of
the copies that failed. A window test that fails now and then on a loaded
machine shows its failure among a few loaded copies; its log tells the order
in which the desktop answered.

Usage: tools/repeat_window_entry.py <build folder> <entry> [copies] [rounds] [out folder] [programs]
KEEP_TRACES=1 keeps the logs of the copies that passed too. FILTER=<gtest filter> runs
those tests of the entry only; CPUS=<list> (as taskset takes it, e.g. 0,1) holds all copies
to those cores, loaded as on a machine of two; BASE=<number> starts the copies' display
numbers there (400 unless told), so that runs side by side keep apart. With `programs`, the test programs are taken from there instead of <build folder>/bin (a copy of
it, so that the build can go on meanwhile).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time


def entry_of(build, name):
    shown = subprocess.run(["ctest", "--show-only=json-v1", "-R", "^" + re.escape(name) + "$"], cwd=build,
                           capture_output=True, text=True, check=True)
    tests = json.loads(shown.stdout)["tests"]
    if not tests:
        sys.exit("no entry " + name)
    test = tests[0]
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    return test["command"], props.get("ENVIRONMENT", []), props.get("WORKING_DIRECTORY", build)


def main():
    build, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    copies = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    out = os.path.abspath(sys.argv[5] if len(sys.argv) > 5 else "/tmp/window-entry-" + name)
    os.makedirs(out, exist_ok=True)
    command, environment, folder = entry_of(build, name)
    if len(sys.argv) > 6:
        programs = os.path.abspath(sys.argv[6])
        command = [programs + part[len(build) + 4:] if part.startswith(build + "/bin/") else part
                   for part in command]
    failed = 0
    for round_ in range(rounds):
        running = []
        for copy in range(copies):
            tag = "%d-%d" % (round_, copy)
            home = os.path.join(out, "home-" + tag)
            os.makedirs(home, exist_ok=True)
            env = dict(os.environ)
            for pair in environment:
                key, value = pair.split("=", 1)
                env[key] = value
            for key, sub in (("HOME", ""), ("XDG_CONFIG_HOME", "/.config"), ("XDG_CACHE_HOME", "/.cache"),
                             ("XDG_DATA_HOME", "/.local/share"), ("XDG_STATE_HOME", "/.local/state")):
                env[key] = home + sub
            env["CHART_TRACE_WINDOWS"] = os.path.join(out, "trace-" + tag)
            # Each copy looks for a free display from a number of its own.
            cmd = list(command)
            if os.environ.get("FILTER"):
                cmd = [("--gtest_filter=" + os.environ["FILTER"]) if c.startswith("--gtest_filter=") else c for c in cmd]
            if "-n" in cmd:
                cmd[cmd.index("-n") + 1] = str(int(os.environ.get("BASE", "400")) + 10 * copy + round_ % 10)
            if os.environ.get("CPUS"):
                cmd = ["taskset", "-c", os.environ["CPUS"]] + cmd
            log = open(os.path.join(out, "output-" + tag), "w")
            started = time.time()
            running.append((tag, subprocess.Popen(cmd, cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT),
                            started, log))
        for tag, process, started, log in running:
            status = process.wait()
            log.close()
            took = time.time() - started
            print("%s %s in %.0f s" % (tag, "passed" if status == 0 else "FAILED (%d)" % status, took), flush=True)
            shutil.rmtree(os.path.join(out, "home-" + tag), ignore_errors=True)
            if status != 0:
                failed += 1
            elif not os.environ.get("KEEP_TRACES"):
                os.remove(os.path.join(out, "output-" + tag))
                for trace in os.listdir(out):
                    if trace.startswith("trace-" + tag + "."):
                        os.remove(os.path.join(out, trace))
    print("%d of %d copies failed; logs in %s" % (failed, copies * rounds, out))


if __name__ == "__main__":
    main()
