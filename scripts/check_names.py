#!/usr/bin/env python3
"""The naming rule of docs/architecture.md, applied to every header of src/.

Each name a header declares (namespaces, classes, structs, enums and their
values, functions, members, aliases, and the header's own file name) is
split into words. A word is accepted when it is English (the system's word
list), one of our abbreviations (scripts/check_names_words.txt), a word of
the guide's glossary, or part of a name of the program that stands whole
inside the name (docs/program-names.txt: `frmDFCorps` in `frmDFCorpsSave`).
Any other word is French of ours, and the name a finding:

    file:line: name (word)

Findings already known are kept in scripts/check_names_baseline.txt. The
check fails on a finding missing from it, and on an entry of it no longer
found, so the file only shrinks; --update rewrites it.

    python3 scripts/check_names.py [--root DIR] [--update] [--all]
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ROOT = os.path.dirname(HERE)
# Both spellings: the code writes Colour and Labour.
ENGLISH_LISTS = ("/usr/share/dict/american-english", "/usr/share/dict/british-english")

# Words of the language and of Qt and the standard library, not names.
KEYWORDS = {
    "alignas", "alignof", "auto", "bool", "break", "case", "catch", "char", "class", "const", "consteval",
    "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
    "false", "final", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace",
    "new", "noexcept", "nullptr", "operator", "override", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
    "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "signals",
    "slots", "concept",
}

WORD = re.compile(r"[A-Z]+(?=[A-Z][a-z])|[A-Z]?[a-z]+|[A-Z]+|[0-9]+")


def split_words(name):
    """The words of an identifier, in order: camel case, capitals and digits."""
    return WORD.findall(name)


# --- the lists -------------------------------------------------------------


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def english_words(path=None):
    words = set()
    for candidate in [path] if path else ENGLISH_LISTS:
        if os.path.exists(candidate):
            with open(candidate, encoding="utf-8", errors="replace") as f:
                # Proper nouns left out: "Cree" would pass for "crée".
                words |= {w.strip() for w in f if w.strip().islower() and "'" not in w}
    if not words:
        sys.exit("check_names: no English word list (scripts/setup.sh installs wamerican and wbritish)")
    return words


def glossary_words(guide_path):
    """The bold words of the guide's glossary section."""
    with open(guide_path, encoding="utf-8") as f:
        text = f.read()
    start = text.find("\n## Glossary")
    if start < 0:
        sys.exit("check_names: no Glossary section in " + guide_path)
    end = text.find("\n## ", start + 1)
    section = text[start:end if end > 0 else len(text)]
    return {w for w in re.findall(r"\*\*([A-Za-z0-9]+)\*\*", section)}


class Rule:
    def __init__(self, program_names, glossary, english, abbreviations):
        # Names that may stand whole inside another, and whose words are
        # then accepted: the program's and the glossary's.
        self.whole = {n.lower() for n in program_names} | {g.lower() for g in glossary}
        self.longest = max((len(split_words(n)) for n in list(program_names) + list(glossary)), default=1)
        self.accepted = english | {a.lower() for a in abbreviations} | {g.lower() for g in glossary}
        # The pieces of a namespace written as one lowercase word
        # ("accountingtransfer", "cletariff").
        self.pieces = {w for w in self.accepted if len(w) >= 3}

    def compound(self, word):
        """Whether a lowercase word is made of accepted words end to end."""
        if not word.islower():
            return False
        ends = {0}
        for end in range(3, len(word) + 1):
            if any(start in ends and word[start:end] in self.pieces for start in range(0, end - 2)):
                ends.add(end)
        return len(word) in ends

    @staticmethod
    def known(word, words):
        """In `words`, as it stands or in the singular or plural."""
        return word in words or word + "s" in words or (word.endswith(("s", "x")) and word[:-1] in words)

    def french_words(self, name, namespace=False):
        """The words of `name` the rule does not accept, in order."""
        words = split_words(name)
        covered = [False] * len(words)
        for i in range(len(words)):
            joined = ""
            for j in range(i, min(len(words), i + self.longest)):
                joined += words[j].lower()
                if self.known(joined, self.whole):
                    for k in range(i, j + 1):
                        covered[k] = True
        found = []
        for word, ok in zip(words, covered):
            if ok or word.isdigit() or len(word) == 1:
                continue
            lower = word.lower()
            if self.known(lower, self.accepted):
                continue
            if namespace and self.compound(word):
                continue
            found.append(word)
        return found


# --- the names a header declares -------------------------------------------


def strip_code(text):
    """Comments, strings, characters and preprocessor lines blanked, lines kept."""
    out = []
    i, n = 0, len(text)
    blank = lambda s: re.sub(r"[^\n]", " ", s)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(blank(text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                close = ")" + m.group(1) + '"'
                j = text.find(close, i + m.end())
                j = n if j < 0 else j + len(close)
                out.append(blank(text[i:j]))
                i = j
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        elif c == "#" and not text[text.rfind("\n", 0, i) + 1:i].strip():
            # A preprocessor line, with its continuations.
            j = i
            while True:
                e = text.find("\n", j)
                if e < 0:
                    e = n
                    break
                if text[e - 1] != "\\":
                    break
                j = e + 1
            out.append(blank(text[i:e]))
            i = e
        else:
            out.append(c)
            i += 1
    return "".join(out)


TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|[0-9][\w.']*|\S")
SCOPES = ("namespace", "class", "struct", "union", "enum")
# A word in capitals: a macro (Q_OBJECT, an export mark), never a name of ours.
MACRO = re.compile(r"^[A-Z][A-Z0-9_]*$")


def tokens_of(code):
    line = 1
    pos = 0
    for m in TOKEN.finditer(code):
        line += code.count("\n", pos, m.start())
        pos = m.start()
        yield m.group(), line


def declared_names(text):
    """(name, line, is a namespace) for each name a header declares, in order."""
    toks = list(tokens_of(strip_code(text)))
    names = []
    stack = []  # kinds of the open scopes: "namespace", "class", "enum"
    statement = []
    i = 0

    def skip_group(i, open_, close):
        depth = 0
        while i < len(toks):
            if toks[i][0] == open_:
                depth += 1
            elif toks[i][0] == close:
                depth -= 1
                if depth == 0:
                    return i + 1
            i += 1
        return i

    def finish(statement, body_follows=False):
        decl = declaration_name(statement, stack[-1] if stack else "namespace", body_follows)
        if decl:
            names.append((decl[0], decl[1], False))

    while i < len(toks):
        tok, line = toks[i]
        if tok == "{":
            head = [t for t, _ in statement]
            kind = scope_kind(head)
            if kind:
                for k, t in enumerate(head):
                    if t in SCOPES and k + 1 < len(head):
                        rest = [s for s in statement[k + 1:] if s[0] not in ("class", "struct")]
                        rest = strip_attributes(rest)
                        if rest and re.match(r"^[A-Za-z_]\w*$", rest[0][0]) and not MACRO.match(rest[0][0]):
                            names.append((rest[0][0], rest[0][1], kind == "namespace"))
                        break
                stack.append(kind)
                statement = []
                i += 1
            else:
                # A function's body or a braced initialiser: the declaration
                # before it is one, its inside is not.
                finish(statement, body_follows=True)
                statement = []
                i = skip_group(i, "{", "}")
                # "int x{0};" and "} value;" leave a ";" or a declarator.
                continue
        elif tok == "}":
            if stack and stack[-1] == "enum":
                finish(statement)
            statement = []
            if stack:
                stack.pop()
            i += 1
        elif tok == ";":
            finish(statement)
            statement = []
            i += 1
        elif tok == "," and stack and stack[-1] == "enum":
            finish(statement)
            statement = []
            i += 1
        elif tok == ":" and statement and statement[-1][0] in ("public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"):
            statement = []
            i += 1
        elif MACRO.match(tok) and tok.startswith("Q_"):
            # Q_OBJECT, Q_PROPERTY(...), Q_DECLARE_METATYPE(...): no ";".
            i += 1
            if i < len(toks) and toks[i][0] == "(":
                i = skip_group(i, "(", ")")
        else:
            statement.append((tok, line))
            i += 1
    return names


def strip_attributes(statement):
    """The statement without its [[attributes]]."""
    out, depth = [], 0
    for k, t in enumerate(statement):
        if t[0] == "[" and (depth or (k + 1 < len(statement) and statement[k + 1][0] == "[")):
            depth += 1
            continue
        if depth:
            if t[0] == "]":
                depth -= 1
            continue
        out.append(t)
    return out


def scope_kind(head):
    """What a "{" after `head` opens: "namespace", "class", "enum", or None
    for a body or an initialiser."""
    if "template" in head and head[:1] == ["template"]:
        # template <...> class X: the template's own brackets hold no scope.
        depth = 0
        for k, t in enumerate(head):
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
                if depth == 0:
                    head = head[k + 1:]
                    break
    if "(" in head or "=" in head and "enum" not in head:
        return None
    for t in head:
        if t == "namespace":
            return "namespace"
        if t == "enum":
            return "enum"
        if t in ("class", "struct", "union"):
            return "class"
    if head[:2] == ["extern", "C"]:
        return "namespace"
    return None


def declaration_name(statement, scope, body_follows):
    """The name a statement declares, or None."""
    statement = strip_attributes(statement)
    words = [t for t, _ in statement]
    if not words:
        return None
    if scope == "enum":
        return statement[0] if re.match(r"^[A-Za-z_]\w*$", words[0]) else None
    if words[0] in ("friend", "static_assert", "return") or "operator" in words:
        return None
    if words[0] in ("class", "struct", "union", "enum") and not body_follows:
        return None  # declared ahead, defined elsewhere
    if words[0] == "using":
        if "=" in words:
            k = words.index("=")
            return statement[k - 1] if k > 1 else None
        return None  # using a name declared elsewhere
    if words[0] == "typedef":
        cut = statement
    else:
        cut = []
        depth = 0
        for t in statement:
            if t[0] in ("<", "(", "["):
                if t[0] != "<" and depth == 0:
                    break
                depth += 1
            elif t[0] in (">", ")", "]"):
                depth -= 1
            elif depth == 0 and t[0] in ("=", ":"):
                break
            if depth == 0 or t[0] == "<":
                cut.append(t)
    # The last plain identifier before the cut is the declared one.
    for t in reversed(cut):
        if t[0] == "::":
            return None  # a member defined out of its class: declared there
        if re.match(r"^[A-Za-z_]\w*$", t[0]):
            if t[0] in KEYWORDS:
                return None
            # A qualified name ("Class::member") is declared elsewhere.
            k = statement.index(t)
            if k > 0 and statement[k - 1][0] in ("::", "~"):
                return None
            return t
    return None


# --- the check -------------------------------------------------------------


def findings_in(root, rule):
    src = os.path.join(root, "src")
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(".h"):
                continue
            path = os.path.join(folder, file)
            rel = os.path.relpath(path, root)
            seen = set()
            stem = file[:-2]
            for word in rule.french_words(stem):
                found.append((rel, 1, stem, word))
            seen.add(stem)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for name, line, namespace in declared_names(text):
                if name in seen:
                    continue
                seen.add(name)
                for word in rule.french_words(name, namespace):
                    found.append((rel, line, name, word))
    return found


def entry(finding):
    rel, _, name, word = finding
    return "%s: %s (%s)" % (rel, name, word)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=DEFAULT_ROOT, help="the repository (default: this script's)")
    ap.add_argument("--english", help="an English word list, one word a line")
    ap.add_argument("--baseline", help="the known findings (default: scripts/check_names_baseline.txt)")
    ap.add_argument("--update", action="store_true", help="rewrite the baseline with today's findings")
    ap.add_argument("--all", action="store_true", help="print every finding, known or not")
    args = ap.parse_args(argv)

    root = os.path.abspath(args.root)
    rule = Rule(
        read_lines(os.path.join(root, "docs", "program-names.txt")),
        glossary_words(os.path.join(root, "docs", "architecture.md")),
        english_words(args.english),
        read_lines(os.path.join(root, "scripts", "check_names_words.txt")),
    )
    baseline_path = args.baseline or os.path.join(root, "scripts", "check_names_baseline.txt")
    found = findings_in(root, rule)

    if args.update:
        with open(baseline_path, "w", encoding="utf-8") as f:
            f.write("# Names of headers that hold a French word of ours, known and left to rename.\n")
            f.write("# Written by scripts/check_names.py --update; it may only shrink.\n")
            for e in sorted({entry(x) for x in found}):
                f.write(e + "\n")
        print("check_names: %d findings written to %s" % (len(found), os.path.relpath(baseline_path, root)))
        return 0

    known = set(read_lines(baseline_path)) if os.path.exists(baseline_path) else set()
    new = [x for x in found if entry(x) not in known]
    gone = sorted(known - {entry(x) for x in found})
    for x in found if args.all else new:
        print("%s:%d: %s (%s)" % x)
    for e in gone:
        print("%s: no longer found: remove it from the baseline (--update)" % e)
    print("check_names: %d findings, %d new, %d known no longer found" % (len(found), len(new), len(gone)))
    return 1 if new or gone else 0


if __name__ == "__main__":
    sys.exit(main())
