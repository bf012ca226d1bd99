"""Writes the figures of one scripts/bench run into bench/README.md, between its marks.

One table per bench program: a row per case, its time and every counter it printed, so a figure
sits beside its anchor (the counters of one case come from one run). Each table names the run it
comes from; a run of some programs only (scripts/bench PROGRAM...) writes their tables again and
keeps the others as they were.
Usage: bench_table.py JSON_DIR README UPTIME CORES
"""
import datetime
import json
import os
import re
import sys

BEGIN = "<!-- bench:figures begin (scripts/bench writes this part) -->"
END = "<!-- bench:figures end -->"
HEAD = re.compile(r"^`(bench_\w+)`(.*):$")


def fmt(v):
    if isinstance(v, float):
        if v == 0:
            return "0"
        if abs(v) >= 100:
            return f"{v:,.0f}"
        if abs(v) >= 10:
            return f"{v:.1f}"
        return f"{v:.3g}"
    return str(v)


SKIP = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
        "aggregate_name", "aggregate_unit", "error_occurred", "error_message"}


def table(path):
    data = json.load(open(path))
    rows = [b for b in data.get("benchmarks", []) if b.get("run_type", "iteration") == "iteration"]
    if not rows:
        return []
    counters = []
    for b in rows:
        for k in b:
            if k not in SKIP and k not in counters:
                counters.append(k)
    lines = ["| case | time | " + " | ".join(counters) + " |",
             "|---|---|" + "---|" * len(counters)]
    for b in rows:
        t = f"{fmt(b['real_time'])} {b['time_unit']}"
        cells = [fmt(b[k]) if k in b else "" for k in counters]
        lines.append(f"| {b['name']} | {t} | " + " | ".join(cells) + " |")
    return lines


def load_average(uptime):
    m = re.search(r"load average: (.*)$", uptime.strip())
    return m.group(1) if m else uptime.strip()


def old_tables(section):
    """The tables already written, by program, each with the run it names."""
    lines = section.split("\n")
    # Tables written before each named its run share the run named at the top.
    shared = ""
    m = re.search(r"Written by `scripts/bench` at (.*?) on (\d+) cores; `uptime` before the run:\n`(.*?)`",
                  section)
    if m:
        shared = f" ({m.group(1)}, {m.group(2)} cores, load average {load_average(m.group(3))})"
    tables, name = {}, None
    for line in lines:
        h = HEAD.match(line)
        if h:
            name = h.group(1)
            tables[name] = [f"`{name}`{h.group(2) or shared}:"]
            continue
        if name and line != END:
            tables[name].append(line)
    for name in tables:
        while tables[name] and tables[name][-1] == "":
            tables[name].pop()
        tables[name].append("")
    return tables


def main():
    jdir, readme, uptime, cores = sys.argv[1:5]
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    run = f" ({when}, {cores} cores, load average {load_average(uptime)})"
    text = open(readme).read()
    tables = {}
    if BEGIN in text and END in text:
        tables = old_tables(text[text.index(BEGIN):text.index(END) + len(END)])
    for name in sorted(os.listdir(jdir)):
        if not name.endswith(".json"):
            continue
        lines = table(os.path.join(jdir, name))
        if lines:
            tables[name[:-5]] = [f"`{name[:-5]}`{run}:", ""] + lines + [""]
    part = [BEGIN, "",
            "Written by `scripts/bench`; each table names its run: the time, the cores and the load",
            "averages `uptime` gave just before it. Release build; `bench_render_fill` under Xvfb with",
            "`LP_NUM_THREADS=2` at 1280x720, `bench_render_fill_1920x1080` on every thread at 1920x1080.",
            ""]
    for name in sorted(tables):
        part += tables[name]
    part.append(END)
    if BEGIN in text and END in text:
        head = text[:text.index(BEGIN)]
        tail = text[text.index(END) + len(END):]
        text = head + "\n".join(part) + tail
    else:
        text = text.rstrip("\n") + "\n\n## Latest figures\n\n" + "\n".join(part) + "\n"
    open(readme, "w").write(text)


if __name__ == "__main__":
    main()
