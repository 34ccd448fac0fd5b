#!/usr/bin/env python3
"""A program's man page against its --help: the synopsis and the OPTIONS section name exactly the
options --help lists, each with the same value name, and the same positional arguments; for the
asset tool, each command of --help has its entry under COMMANDS with its own options and
arguments as `COMMAND --help` gives them.

    man_pages_match_help.py PROGRAM MAN_PAGE [PROGRAM MAN_PAGE ...]

Prints every difference and exits 1 when there is any; the pages are read as man renders them.
"""
import os
import re
import subprocess
import sys

HELP_OPTION = re.compile(r"^\s+(?:-\w,)?(--[\w-]+)(?: ([A-Z][\w.]*))?(?:\s{2,}|$)")
BRACKET = re.compile(r"\[([^][]+)\]")
ALWAYS = {"--help", "--version"}  # every program's; the synopsis gives them a line of their own


def rendered(page):
    """The page as man shows it, in ASCII, one paragraph a line, without overstriking."""
    env = dict(os.environ, MANWIDTH="1000", MAN_KEEP_FORMATTING="")
    text = subprocess.run(["man", "-E", "ascii", "-l", page], env=env, check=True,
                          capture_output=True, text=True).stdout
    return re.sub(r".\x08", "", text)


def sections(text):
    """Each section's lines by its heading."""
    found, current = {}, None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            current = line
            found[current] = []
        elif current:
            found[current].append(line)
    return found


def help_of(program, *words):
    """From `program [words] --help`: {option: value name or None}, and the positionals of
    the usage line (the words after [OPTIONS], or after the command)."""
    out = subprocess.run([program, *words, "--help"], check=True, capture_output=True,
                         text=True).stdout
    options, inside = {}, False
    for line in out.splitlines():
        if line.strip() in ("Options:", "Positionals:", "Subcommands:"):
            inside = line.strip() == "Options:"
            continue
        match = HELP_OPTION.match(line) if inside else None
        if match:
            options[match.group(1)] = match.group(2)
    usage = next(line for line in out.splitlines() if line.startswith("usage:"))
    positionals = [w for w in usage.split()[2 + len(words):] if w not in ("[OPTIONS]",)]
    return options, positionals, out


def commands_of(help_text):
    """The commands the Subcommands section of a --help lists."""
    lines = help_text.split("Subcommands:", 1)[1].splitlines()
    return [m.group(1) for m in (re.match(r"^  ([\w-]+)\s{2,}", line) for line in lines) if m]


def synopsis_options(words):
    """{option: value name or None} of the bracketed groups, as `[--data DIR]`."""
    options = {}
    for group in BRACKET.findall(words):
        parts = group.split()
        if parts and parts[0].startswith("--") and "|" not in group:
            options[parts[0]] = parts[1] if len(parts) > 1 else None
    return options


def tags(page, section):
    """The tags of the tagged paragraphs (.TP) of a section, as words: `.BI \\-\\-data " DIR"`
    is "--data DIR". Read from the page's source, since man sets a short tag on one line with
    its text."""
    lines = open(page, encoding="utf-8").read().splitlines()
    found, inside = [], False
    for at, line in enumerate(lines):
        if line.startswith(".SH"):
            inside = line.split(None, 1)[1].strip('"') == section
        elif inside and line.startswith(".TP") and at + 1 < len(lines):
            tag = lines[at + 1].split(None, 1)
            text = tag[1] if tag[0].startswith(".") and len(tag) > 1 else lines[at + 1]
            text = re.sub(r"\\f[BIRP]", "", text.replace("\\-", "-")).replace('"', "")
            found.append(" ".join(text.split()).replace(" ,", ","))
    return found


def option_entries(page):
    """{option: value name or None} of the OPTIONS section's entries ("-h, --help" is --help)."""
    options = {}
    for tag in tags(page, "OPTIONS"):
        match = re.match(r"^(?:-\w, )?(--[\w-]+)(?: (\S+))?$", tag)
        if match:
            options[match.group(1)] = match.group(2)
    return options


def compare(what, page_options, help_options, problems):
    if page_options != help_options:
        problems.append(f"{what}: the page has {sorted(page_options.items(), key=str)}, "
                        f"--help {sorted(help_options.items(), key=str)}")


def check_program(program, page, problems):
    name = os.path.basename(program)
    parts = sections(rendered(page))
    synopsis = " ".join(line.strip() for line in parts.get("SYNOPSIS", []))
    options, positionals, text = help_of(program)
    compare(f"{page}: OPTIONS", option_entries(page),
            options if "Subcommands:" not in text else
            dict(options, **command_options(program, text)), problems)
    for word in ALWAYS & set(options):
        if word not in synopsis:
            problems.append(f"{page}: the synopsis leaves out {word}")
    if "Subcommands:" in text:
        check_commands(program, page, text, problems)
        return
    first = synopsis.split(f"{name} ", 2)[1] if f"{name} " in synopsis else ""
    compare(f"{page}: SYNOPSIS", synopsis_options(first),
            {o: v for o, v in options.items() if o not in ALWAYS}, problems)
    trailing = BRACKET.sub("", first).split()
    trailing = trailing[:trailing.index(name)] if name in trailing else trailing
    if trailing != positionals:
        problems.append(f"{page}: the synopsis's arguments are {trailing}, --help's {positionals}")


def command_options(program, text):
    """Every option of every command of the asset tool, as the OPTIONS section lists them."""
    options = {}
    for command in commands_of(text):
        options.update(help_of(program, command)[0])
    return options


def check_commands(program, page, text, problems):
    entries = {}
    for tag in tags(page, "COMMANDS"):
        name, _, rest = tag.partition(" ")
        entries[name] = rest
    commands = commands_of(text)
    if sorted(entries) != sorted(commands):
        problems.append(f"{page}: COMMANDS lists {sorted(entries)}, --help {sorted(commands)}")
    for command in commands:
        if command not in entries:
            continue
        options, positionals, _ = help_of(program, command)
        compare(f"{page}: COMMANDS {command}", synopsis_options(entries[command]),
                {o: v for o, v in options.items() if o not in ALWAYS}, problems)
        if BRACKET.sub("", entries[command]).split() != positionals:
            problems.append(f"{page}: {command} takes {entries[command]!r} on the page, "
                            f"{positionals} in --help")


def main(arguments):
    problems = []
    for program, page in zip(arguments[::2], arguments[1::2]):
        check_program(program, page, problems)
    for problem in problems:
        print(problem)
    print(f"{len(arguments) // 2} man pages against --help: {len(problems)} differences")
    return 1 if problems or not arguments else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
