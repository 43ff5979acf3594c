#!/usr/bin/env python3
"""The page's list of the functions that can wait (platform/web/asyncify_list.py), on
small modules written here as text and assembled with binaryen's wasm-as: what it finds
can reach page_wait directly, through a virtual call (call_indirect of a type), through
emcc's invoke_* wrappers and the C++ run time's handlers; and that its check of a built
page fails, naming the function, when one that can wait is not instrumented. Then the
check of the real page.

    asyncify_list_test.py --page build-web/daltrove.html [--wasm-as PATH]
"""

import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "platform", "web"))

import asyncify_list  # noqa: E402

PAGE = None
WASM_AS = "wasm-as"

# Every module imports page_wait and the invoke wrappers, and has asyncify's state and
# asyncify_start_unwind, which sets it; an instrumented function reads the state.
IMPORTS = ["page_wait", "invoke_vi", "invoke_v"]
HEAD = """
(module
 (type $v (func))
 (type $vi (func (param i32)))
 (type $vii (func (param i32 i32)))
 (import "env" "page_wait" (func $page_wait (param f64)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (import "env" "invoke_v" (func $invoke_v (param i32)))
 (global $state (mut i32) (i32.const 0))
 (memory 1)
 (func $asyncify_start_unwind (param i32) (global.set $state (i32.const 1)))
"""
INSTRUMENTED = "(drop (global.get $state))"


class Function:
    """A function of a test module: its name in the program (the symbol map's), its name
    in the text, its parameters and body."""

    def __init__(self, name, wat, body="", params="", instrumented=False):
        self.name = name
        self.wat = wat
        self.text = "(func $%s %s %s %s)\n" % (wat, params,
                                                INSTRUMENTED if instrumented else "", body)


def waits():
    return "(call $page_wait (f64.const 1))"


def calls(wat):
    return "(call $%s)" % wat


def invokes(wrapper, index, arguments=""):
    return "(call $%s %s %s)" % (wrapper, index, arguments)


def virtual(type_name, arguments, index="(i32.load (i32.const 0))"):
    return "(call_indirect (type $%s) %s %s)" % (type_name, arguments, index)


class Page:
    """A module written as a SINGLE_FILE page and its symbol map, in a folder of its own;
    the table, from index 1, holds the functions named (by their text names); packed: the
    module deflated as pack_page.js writes it."""

    def __init__(self, functions, table=(), packed=False):
        self.folder = tempfile.mkdtemp()
        text = HEAD
        if table:
            text += " (table %d funcref)\n (elem (i32.const 1) %s)\n" % (
                len(table) + 1, " ".join("$" + t for t in table))
        text += "".join(f.text for f in functions)
        source = os.path.join(self.folder, "m.wat")
        wasm = os.path.join(self.folder, "m.wasm")
        with open(source, "w") as f:
            f.write(text + ")\n")
        subprocess.run([WASM_AS, source, "-o", wasm], check=True, capture_output=True)
        with open(wasm, "rb") as f:
            module = f.read()
        self.html = os.path.join(self.folder, "page.html")
        with open(self.html, "w") as f:
            if packed:
                f.write('<script>var w="data:application/octet-stream;base64,",p='
                        '"data:application/zlib;base64,%s"</script>'
                        % base64.b64encode(zlib.compress(module, 9)).decode())
            else:
                f.write('<script>var w="data:application/octet-stream;base64,%s"</script>'
                        % base64.b64encode(module).decode())
        # The symbol map: the imports, then the functions, in their order.
        order = IMPORTS + ["asyncify_start_unwind"] + [f.name for f in functions]
        self.symbols = self.html + ".symbols"
        with open(self.symbols, "w") as f:
            f.write("".join("%d:%s\n" % (i, n) for i, n in enumerate(order)))

    def waiting(self):
        module, names = asyncify_list.read_page(self.html, self.symbols)
        return {names[f] for f in module.waiting(names)}

    def check(self):
        """None when the check passes, else its message."""
        try:
            asyncify_list.check(self.html, self.symbols)
        except SystemExit as stop:
            return str(stop)
        return None

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


# (what, functions, table, the functions that can wait)
CASES = [
    ("a direct chain", [
        Function("main", "main", calls("run")),
        Function("daltrove::Run()", "run", calls("sleep")),
        Function("daltrove::Sleep()", "sleep", waits()),
        Function("daltrove::Draw()", "draw"),
    ], (), {"main", "daltrove::Run()", "daltrove::Sleep()"}),
    ("a virtual call reaches the functions of the table of its type that wait", [
        Function("daltrove::WebHost::WaitUntil()", "wait", waits(), "(param i32)"),
        Function("daltrove::WebHost::ToneOn(unsigned int)", "tone", "", "(param i32 i32)"),
        Function("daltrove::Sleep()", "sleep", virtual("vi", "(i32.const 0)")),
        Function("daltrove::ToneOn()", "toneOn", virtual("vii", "(i32.const 0) (i32.const 9)")),
    ], ("wait", "tone"), {"daltrove::WebHost::WaitUntil()", "daltrove::Sleep()"}),
    ("an invoke of a constant index calls the function there only", [
        Function("daltrove::Wait(int)", "wait", waits(), "(param i32)"),
        Function("daltrove::Quiet(int)", "quiet", "", "(param i32)"),
        Function("daltrove::CallsWait()", "callsWait",
                 invokes("invoke_vi", "(i32.const 1)", "(i32.const 0)")),
        Function("daltrove::CallsQuiet()", "callsQuiet",
                 invokes("invoke_vi", "(i32.const 2)", "(i32.const 0)")),
    ], ("wait", "quiet"), {"daltrove::Wait(int)", "daltrove::CallsWait()"}),
    ("an invoke of an index from memory reaches every function of its type", [
        Function("daltrove::Wait(int)", "wait", waits(), "(param i32)"),
        Function("daltrove::Quiet(int)", "quiet", "", "(param i32)"),
        Function("daltrove::RunMachine()", "run",
                 invokes("invoke_vi", "(i32.load (i32.const 0))", "(i32.const 0)")),
    ], ("wait", "quiet"), {"daltrove::Wait(int)", "daltrove::RunMachine()"}),
    ("the new and terminate handlers reach nothing of the program's uninstalled", [
        Function("daltrove::LengthMenu()", "menu", waits()),
        Function("operator new(unsigned long)", "new", virtual("v", "")),
        Function("std::terminate()", "terminate",
                 invokes("invoke_v", "(i32.load (i32.const 0))")),
        Function("daltrove::Allocate()", "allocate", calls("new") + calls("terminate")),
    ], ("menu",), {"daltrove::LengthMenu()"}),
    ("a new handler installed may be any function of its type", [
        Function("daltrove::LengthMenu()", "menu", waits()),
        Function("operator new(unsigned long)", "new", virtual("v", "")),
        Function("std::set_new_handler(void (*)())", "set"),
        Function("daltrove::Allocate()", "allocate", calls("new")),
    ], ("menu",), {"daltrove::LengthMenu()", "operator new(unsigned long)",
                   "daltrove::Allocate()"}),
]


class Waiting(unittest.TestCase):
    def test_what_can_wait(self):
        for what, functions, table, expected in CASES:
            with self.subTest(what):
                page = Page(functions, table)
                try:
                    self.assertEqual(page.waiting(), expected)
                finally:
                    page.close()


class Check(unittest.TestCase):
    """main calls Run, which calls Sleep, which waits; Draw waits for nothing."""

    def page(self, instrumented, packed=False):
        return Page([
            Function("main", "main", calls("run"), "", "main" in instrumented),
            Function("daltrove::Run()", "run", calls("sleep"), "",
                     "daltrove::Run()" in instrumented),
            Function("daltrove::Sleep()", "sleep", waits(), "",
                     "daltrove::Sleep()" in instrumented),
            Function("daltrove::Draw()", "draw"),
        ], packed=packed)

    def test_the_functions_that_can_wait_all_instrumented_pass(self):
        for packed in (False, True):
            with self.subTest(packed=packed):
                page = self.page({"main", "daltrove::Run()", "daltrove::Sleep()"}, packed)
                try:
                    self.assertIsNone(page.check())
                finally:
                    page.close()

    def test_a_function_that_can_wait_left_out_fails_naming_it(self):
        every = {"main", "daltrove::Run()", "daltrove::Sleep()"}
        for left_out, packed in [(f, p) for f in sorted(every) for p in (False, True)]:
            with self.subTest(left_out=left_out, packed=packed):
                page = self.page(every - {left_out}, packed)
                try:
                    message = page.check()
                    self.assertIsNotNone(message)
                    self.assertIn("\n  " + left_out, message)
                    for other in every - {left_out}:
                        self.assertNotIn("\n  " + other, message)
                finally:
                    page.close()


class ThePage(unittest.TestCase):
    def test_the_page_instruments_every_function_that_can_wait(self):
        if not PAGE:
            self.skipTest("no --page")
        self.assertTrue(os.path.exists(PAGE + ".symbols"), PAGE + ".symbols")
        asyncify_list.check(PAGE, PAGE + ".symbols")


def main():
    global PAGE, WASM_AS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page")
    parser.add_argument("--wasm-as", default="wasm-as")
    args, rest = parser.parse_known_args()
    PAGE = args.page
    WASM_AS = args.wasm_as
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
