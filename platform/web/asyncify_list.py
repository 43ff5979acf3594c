#!/usr/bin/env python3
"""The functions of the page that can be on the stack when it waits, from its call graph.

The page waits by unwinding the stack back to the browser (ASYNCIFY) at page_wait; only
the functions instrumented for that may be on the stack then. This script reads a wasm
module (through binaryen's wasm-dis) as a call graph: each direct call, each indirect
call to every function of the table whose type it has (a virtual call or a call through
a pointer can reach no other), and each invoke_* import of emcc's exception handling as
the indirect call it makes. The functions that can reach page_wait are those that can
wait.

    asyncify_list.py derive PAGE.html SYMBOLS LIST
        writes the functions that can wait, one a line, for -sASYNCIFY_ONLY=@LIST, from a
        page linked as the real one is but for that list
    asyncify_list.py check PAGE.html SYMBOLS [--remove]
        fails, naming them, when a function of the page that can wait is not instrumented,
        and with --remove removes the page then

Each reads the wasm inside the page (SINGLE_FILE) and the function names that
--emit-symbol-map wrote beside it.
"""

import base64
import collections
import os
import re
import subprocess
import sys
import tempfile
import zlib

PAUSE = "page_wait"

TYPE = re.compile(r"^ \(type \$(\S+) \(func(.*)\)\)$")
IMPORT = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)\)\)$')
FUNC = re.compile(r"^ \(func \$(\S+)(.*)$")
ELEM = re.compile(r"^ \(elem ")
CALL = re.compile(r"\((?:return_)?call \$([^\s()]+)")
CALL_INDIRECT = re.compile(r"\((?:return_)?call_indirect (?:\$\S+ )?\(type \$([^\s()]+)\)")
GLOBAL_GET = re.compile(r"\(global\.get \$([^\s()]+)\)")
GLOBAL_SET = re.compile(r"\(global\.set \$([^\s()]+)")
VALUES = r"(?:i32|i64|f32|f64|v128)(?: (?:i32|i64|f32|f64|v128))*"
PARAMS = re.compile(r"\(param((?: \$\S+)? %s)\)" % VALUES)
RESULT = re.compile(r"\(result (%s)\)" % VALUES)
# emcc's invoke wrappers: invoke_<result><params> calls the table's function at its first
# argument with the rest.
INVOKE = re.compile(r"^invoke_([vijfd])([ijfd]*)$")
LETTERS = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}

CONST = re.compile(r"^\s*\(i32\.const (-?\d+)\)")

# The handlers of the C++ run time: operator new calls the new handler and std::terminate
# the terminate handler, each through a pointer, to what std::set_new_handler and
# std::set_terminate installed. Where the module never calls the setter, the handler is
# the run time's own, which does not wait.
HANDLERS = [
    ("operator new", "std::set_new_handler"),
    ("std::__2::__libcpp_allocate", "std::set_new_handler"),
    ("std::terminate()", "std::set_terminate"),
]

# calls: (callee, its first operand where that is a constant, else None); indirect: the
# types of its call_indirect.
Function = collections.namedtuple(
    "Function", "name signature calls indirect globals_read globals_set")


def unescape(name):
    """A name as binaryen prints it (\\28 for "(") as the module holds it."""
    return re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    """(params, results) of a func header or type, as tuples of value types."""
    params = []
    for group in PARAMS.findall(text):
        params += [t for t in group.split() if not t.startswith("$")]
    results = []
    for group in RESULT.findall(text):
        results += group.split()
    return tuple(params), tuple(results)


class Module:
    """The call graph of a wasm module: its functions, imports and table."""

    def __init__(self, wasm):
        text = subprocess.run([os.environ.get("WASM_DIS", "wasm-dis"), wasm], check=True,
                              capture_output=True, text=True).stdout
        self.types = {}
        self.imports = {}  # name -> signature
        self.functions = {}  # name -> Function
        self.table = []  # the functions of the table, from table_base on
        self.table_base = 0
        current = None
        lines = text.splitlines()
        for i, line in enumerate(lines):
            if line.startswith(" (") and current is not None and not line.startswith(" (func"):
                current = None
            m = FUNC.match(line)
            if m:
                name, rest = unescape(m.group(1)), m.group(2)
                typed = re.match(r" \(type \$(\S+)\)", rest)
                sig = self.types[typed.group(1)] if typed else signature(rest)
                current = Function(name, sig, set(), set(), set(), set())
                self.functions[name] = current
                continue
            if current is not None:
                # Each call with its first operand where that is a constant: an invoke
                # wrapper's table index.
                for escaped in CALL.findall(line):
                    rest = line.split("(call $" + escaped, 1)[-1]
                    first = CONST.match(rest) or (CONST.match(lines[i + 1])
                                                  if i + 1 < len(lines) else None)
                    constant = int(first.group(1)) if first else None
                    current.calls.add((unescape(escaped), constant))
                current.indirect.update(CALL_INDIRECT.findall(line))
                current.globals_read.update(GLOBAL_GET.findall(line))
                current.globals_set.update(GLOBAL_SET.findall(line))
                continue
            m = TYPE.match(line)
            if m:
                self.types[m.group(1)] = signature(m.group(2))
                continue
            m = IMPORT.match(line)
            if m:
                self.imports[unescape(m.group(1))] = signature(m.group(2))
                continue
            if ELEM.match(line):
                offset = re.search(r"\(i32\.const (\d+)\)", line)
                self.table_base = int(offset.group(1)) if offset else 0
                entries = re.findall(r"\$([^\s()]+)", line.split(")", 1)[1])
                self.table += [unescape(n) for n in entries]

    def signature_of(self, name):
        if name in self.functions:
            return self.functions[name].signature
        return self.imports[name]

    def waiting(self, names):
        """The functions that can reach page_wait; names maps the module's names to the
        program's (the identity where the module has its own)."""
        by_type = collections.defaultdict(set)
        for target in self.table:
            by_type[self.signature_of(target)].add(target)
        program = [names.get(n, n) for n in self.functions]
        installed = {setter for _, setter in HANDLERS
                     if any(p.startswith(setter) for p in program)}
        callers = collections.defaultdict(set)
        for f in self.functions.values():
            name = names.get(f.name, f.name)
            # A handler's call reaches nothing of the program's where nothing installs one.
            handler = any(name.startswith(prefix) and setter not in installed
                          for prefix, setter in HANDLERS)
            for callee, first in f.calls:
                callers[callee].add(f.name)
                invoke = INVOKE.match(names.get(callee, callee))
                if not invoke or callee not in self.imports:
                    continue
                if first is not None and 0 <= first - self.table_base < len(self.table):
                    callers[self.table[first - self.table_base]].add(f.name)
                elif not handler:
                    result, params = invoke.groups()
                    sig = (tuple(LETTERS[c] for c in params),
                           () if result == "v" else (LETTERS[result],))
                    for target in by_type[sig]:
                        callers[target].add(f.name)
            if handler:
                continue
            for type_name in f.indirect:
                for target in by_type[self.types[type_name]]:
                    callers[target].add(f.name)
        pause = [n for n in self.imports if names.get(n, n) == PAUSE]
        if not pause:
            sys.exit("asyncify_list: the module imports no %s" % PAUSE)
        seen = set(pause)
        todo = list(pause)
        while todo:
            for caller in callers[todo.pop()]:
                if caller not in seen:
                    seen.add(caller)
                    todo.append(caller)
        return {n for n in seen if n in self.functions}


def page_wasm(page, folder):
    """The wasm module inside a SINGLE_FILE page, written into folder: as emcc wrote it, or
    deflated as pack_page.js packs it."""
    with open(page) as f:
        text = f.read()
    found = re.findall(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", text)
    packed = re.findall(r"data:application/zlib;base64,([A-Za-z0-9+/=]+)", text)
    if found:
        wasm = base64.b64decode(max(found, key=len))
    elif packed:
        wasm = zlib.decompress(base64.b64decode(max(packed, key=len)))
    else:
        sys.exit("asyncify_list: %s holds no wasm module" % page)
    path = folder + "/page.wasm"
    with open(path, "wb") as f:
        f.write(wasm)
    return path


def symbol_names(module, symbols):
    """The module's function names (binaryen's $N and $fimport$N) mapped to those of the
    symbol map, whose numbers count the imports first, then the functions."""
    by_index = {}
    with open(symbols) as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            if index.isdigit():
                by_index[int(index)] = unescape(name)
    names = {}
    for i, name in enumerate(module.imports):
        names[name] = by_index.get(i, name)
    for i, name in enumerate(module.functions):
        names[name] = by_index.get(len(module.imports) + i, name)
    return names


def read_page(page, symbols):
    """The page's module and its function names."""
    with tempfile.TemporaryDirectory() as folder:
        module = Module(page_wasm(page, folder))
    return module, symbol_names(module, symbols)


def pattern(name):
    """A name as emcc and binaryen's ASYNCIFY lists take it: each character they would read
    as another (emcc reads "." as a space and "?" as a comma, binaryen a comma as the end of
    an entry) as the wildcard "*"; a name whose brackets do not pair, as the demangler
    writes some, which binaryen cannot read, with every run of signs as "*"."""
    if name.count("(") != name.count(")") or name.count("<") != name.count(">"):
        return re.sub(r"[^A-Za-z0-9_: ~]+", "*", name)
    return re.sub(r"[.,?]", "*", name)


def derive(page, symbols, out):
    module, names = read_page(page, symbols)
    waiting = sorted(names[f] for f in module.waiting(names))
    with open(out, "w") as f:
        f.write("".join(pattern(n) + "\n" for n in waiting if not n.startswith("dynCall_")))
    print("asyncify_list: %d of %d functions can wait" % (len(waiting), len(module.functions)))


def check(page, symbols, remove=False):
    module, names = read_page(page, symbols)
    # The instrumented functions read the state that asyncify_start_unwind sets.
    starts = [f for f, program in names.items() if program == "asyncify_start_unwind"]
    if not starts:
        sys.exit("asyncify_list: the page has no asyncify_start_unwind: built without ASYNCIFY?")
    state = module.functions[starts[0]].globals_set
    # asyncify's own functions, and emcc's dynCall_* exports: each only forwards its
    # arguments from an invoke_* import to the table, and is called again by that import,
    # with the same arguments, on the way back.
    own = {f for f, program in names.items() if program.startswith(("asyncify_", "dynCall_"))}
    instrumented = {f.name for f in module.functions.values()
                    if f.globals_read & state and f.name not in own}
    missing = sorted(names[f] for f in module.waiting(names) - instrumented - own)
    if missing:
        if remove:
            os.remove(page)  # the page would break at a wait: no page at all
        sys.exit("asyncify_list: %s: %d functions can wait but are not instrumented for it "
                 "(the ASYNCIFY_ONLY list lacks them):\n  %s"
                 % (page, len(missing), "\n  ".join(missing)))
    print("asyncify_list: every one of the %d functions that can wait is instrumented (%d are)"
          % (len(module.waiting(names)), len(instrumented)))


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "derive":
        derive(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "check" and sys.argv[4:] in ([], ["--remove"]):
        check(sys.argv[2], sys.argv[3], remove=len(sys.argv) == 5)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
